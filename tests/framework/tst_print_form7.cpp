/*
 * Drives a report window with real clicks, keys and menu commands, and checks its tool bar, how
 * leaving a field ties in with a button's action, and how it recovers from errors. SampleReport
 * writes an "exit:" entry when its code field is left and an "action:" entry when its handler
 * runs, so the order of entries in log is what the tests compare. Tests that depend on focus go
 * through showAndFocus first, which also empties the log. Where a message is expected or ruled
 * out, a MessageCatcher is set up before the form.
 */
#include "framework/C_Print_Form7.h"
#include "framework/NumEdit.h"
#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"
#include "ui/Abort.h"
#include "ui/Messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <stdexcept>

using namespace r13;
using framework::TCF_Print_Form7;

namespace {

// A small report window: a code field validated on exit, a numeric field with a range, and a
// Visualiza action that the test supplies. Imprime keeps the base's empty handler.
class SampleReport : public TCF_Print_Form7 {
public:
    SampleReport()
    {
        setWindowTitle(QStringLiteral("R99 - Relatório de Exemplo"));
        auto *label = new QLabel(QStringLiteral("Código"), this);
        label->setGeometry(10, 52, 90, 21);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
        edtCodigo->setGeometry(105, 52, 70, 21);
        number->setObjectName(QStringLiteral("number"));
        number->setGeometry(105, 80, 70, 21);
        number->setDecimals(0);
        number->setMinValue(1);
        number->setMaxValue(10);
        // The starting value lies inside the 1 to 10 range, so leaving this field untouched is not
        // stopped by the range check.
        number->setValue(1);
        other->setObjectName(QStringLiteral("other"));
        other->setGeometry(105, 108, 200, 21);
        setExitHandler(edtCodigo, [this] { edtCodigoExit(); });
    }

    // Logs before running the test's action, so an action that throws still leaves its entry. The
    // entry names the sending button and the code at that moment, such as "action:B_Visualiza:12".
    // Sender must not be null; an empty action leaves just the entry.
    void B_VisualizaClick(QObject *Sender) override
    {
        log.append(QStringLiteral("action:") + Sender->objectName() + QLatin1Char(':') + edtCodigo->text());
        if (action)
            action(Sender);
    }

    // After this both buttons reach B_VisualizaClick, and only Sender tells them apart.
    void bindImprimeToVisualiza() { EventoImprimeFilho = EventoVisualizaFilho; }

    // The order of these three fields matters: Qt's default tab order follows creation, so Tab
    // from edtCodigo lands on number, which ordinaryFocusLossRunsTheExitHandler relies on. The
    // form is their parent and deletes them.
    QLineEdit *edtCodigo = new QLineEdit(this);
    framework::TNumEdit *number = new framework::TNumEdit(this);
    QLineEdit *other = new QLineEdit(this);
    std::function<void(QObject *)> action;
    QStringList log;

private:
    void edtCodigoExit()
    {
        // Logged before the check, so a rejected code leaves its entry too.
        log.append(QStringLiteral("exit:") + edtCodigo->text());
        if (edtCodigo->text() == QLatin1String("999")) {
            ui::showMessage(ui::MessageKind::Warning, QStringLiteral("Código não encontrado!"));
            // Reset ahead of Abort, so the next exit finds 0 and passes instead of warning again.
            edtCodigo->setText(QStringLiteral("0"));
            ui::Abort();
        }
    }
};

// Shows the window with field focused; the exit of the field that had the focus first has run.
bool showAndFocus(SampleReport &form, QWidget *field)
{
    form.show();
    if (!QTest::qWaitForWindowActive(&form))
        return false;
    field->setFocus(Qt::TabFocusReason);
    // Lets exit processing queued by the focus change run now; otherwise its entry could land in
    // the log after the clear below.
    QCoreApplication::processEvents();
    form.log.clear();
    return field->hasFocus();
}

} // namespace

// The class holds no state: each test builds its own form, so tests do not depend on one another's
// order. A slot ending in _data supplies the rows for the slot of the same name, which runs once
// per row.
class tst_Print_Form7 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void toolBarButtonsAsLaidOut_data();
    void toolBarButtonsAsLaidOut();
    void popupMenuIsThereButNotAttached();
    void printDialogOffersAPageRange();
    void reentryThroughANestedLoopIsDropped();
    void imprimeWithoutAHandlerOnlyLeavesTheField();
    void exitProcessingRunsBeforeTheAction_data();
    void exitProcessingRunsBeforeTheAction();
    void rangeCheckOfTheActiveFieldStopsTheAction();
    void nextClickAfterAnErrorRuns();
    void oneHandlerTellsTheButtonsApartBySender();
    void ordinaryFocusLossRunsTheExitHandler();
    void sairClosesTheWindow();
    void looksLikeADesktopWindow();
};

void tst_Print_Form7::toolBarButtonsAsLaidOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");

    // Buttons are 65 wide and sit edge to edge: 5 + 65 = 70 for Imprime, 70 + 65 = 135 for the
    // divider, and its 8 pixels put Sair at 143. Changing one width moves everything to its right.
    QTest::newRow("Visualiza") << "B_Visualiza" << 5 << "&Visualiza"
                               << "Exibir o relatório em vídeo";
    QTest::newRow("Imprime") << "B_Imprime" << 70 << "&Imprime"
                             << "Imprimir o relatório";
    QTest::newRow("Sair") << "B_Sair" << 143 << "&Sair"
                          << "Fechar a janela";
}

void tst_Print_Form7::toolBarButtonsAsLaidOut()
{
    QFETCH(QString, name);
    QFETCH(int, left);
    QFETCH(QString, caption);
    QFETCH(QString, hint);

    TCF_Print_Form7 form;
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Relatorio"));
    QCOMPARE(form.size(), QSize(481, 199));
    auto *button = form.findChild<QToolButton *>(name);
    QVERIFY(button);
    // Measured in the tool bar's coordinates, so the result holds even if the button sits in a
    // nested container.
    QCOMPARE(button->mapTo(form.ToolBar1(), QPoint(0, 0)).x(), left);
    QCOMPARE(button->size(), QSize(65, 26));
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), hint);
    QVERIFY(button->font().bold());
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    QVERIFY(button->autoRaise());
    QCOMPARE(button->focusPolicy(), Qt::NoFocus); // clicking leaves the field's focus alone
    auto *divider = form.findChild<QWidget *>(QStringLiteral("Template_Separator2"));
    QCOMPARE(divider->mapTo(form.ToolBar1(), QPoint(0, 0)).x(), 135);
    QCOMPARE(divider->width(), 8);
}

void tst_Print_Form7::popupMenuIsThereButNotAttached()
{
    SampleReport form;
    QVERIFY(showAndFocus(form, form.other));
    QMenu *menu = form.Print_PopupMenu();
    QStringList items;
    for (QAction *item : menu->actions())
        items << item->objectName() + QLatin1Char('|') + item->text() + QLatin1Char('|') +
                     item->shortcut().toString(QKeySequence::PortableText);
    // Each entry is name|text|shortcut; the separator has neither text nor shortcut, hence "N2||".
    QCOMPARE(items, (QStringList{"Visualiza1|&Visualiza|Ctrl+I", "Imprime1|&Imprime|Ctrl+P", "N2||",
                                 "Sair1|&Sair|Ctrl+F4"}));
    QVERIFY(menu->actions().at(2)->isSeparator());

    QTest::keyClick(form.other, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(form.log.isEmpty());

    menu->actions().at(0)->trigger(); // a menu command runs what the button runs
    QCOMPARE(form.log, QStringList{"action:B_Visualiza:"});
}

void tst_Print_Form7::printDialogOffersAPageRange()
{
    TCF_Print_Form7 form;
    QPrintDialog *dialog = form.PrintDialog1();
    // A second call must return the same dialog, not a new one.
    QCOMPARE(form.PrintDialog1(), dialog);
    QVERIFY(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
}

void tst_Print_Form7::reentryThroughANestedLoopIsDropped()
{
    test::MessageCatcher messages;
    SampleReport form;
    // Without this a click on Imprime would log nothing in any case, and its being dropped would
    // go unseen.
    form.bindImprimeToVisualiza();
    QVERIFY(showAndFocus(form, form.other));
    bool busyInside = false;
    form.action = [&form](QObject *) {
        QDialog preview(&form);
        preview.exec();
    };
    // Set up before the click, because exec() holds the click until the dialog closes. The
    // callback runs inside that nested loop, tries both buttons and the menu while the first
    // action is still busy, then accepts the dialog so that the outer click can return.
    const test::ModalWatch watch = test::whenModalShown<QDialog>([&](QDialog *preview) {
        busyInside = form.BotaoClicado();
        form.B_Visualiza()->click();
        form.B_Imprime()->click();
        form.Print_PopupMenu()->actions().at(0)->trigger();
        preview->accept();
    });

    form.B_Visualiza()->click();

    QVERIFY(watch.fired());
    QVERIFY(busyInside);
    QCOMPARE(form.log, QStringList{"action:B_Visualiza:"});
    QCOMPARE(messages.count(), 0);
    QVERIFY(!form.BotaoClicado());
}

void tst_Print_Form7::imprimeWithoutAHandlerOnlyLeavesTheField()
{
    test::MessageCatcher messages;
    SampleReport form;
    QVERIFY(showAndFocus(form, form.edtCodigo));
    form.edtCodigo->setText(QStringLiteral("12"));

    form.B_Imprime()->click();

    // The exit entry without an action entry shows that leaving the field is the button's work,
    // not the handler's.
    QCOMPARE(form.log, QStringList{"exit:12"});
    QVERIFY(!form.edtCodigo->hasFocus());
    QCOMPARE(messages.count(), 0);
    QVERIFY(!form.BotaoClicado());
}

void tst_Print_Form7::exitProcessingRunsBeforeTheAction_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("focusStays");

    QTest::newRow("valid code: validated, then the action sees it")
        << "12" << QStringList{"exit:12", "action:B_Visualiza:12"} << QStringList() << false;
    // Leaving with 999 logs the exit, warns, resets the text to 0 and aborts, so no action entry
    // follows and the focus stays.
    QTest::newRow("unknown code: warning, reset, no action")
        << "999" << QStringList{"exit:999"} << QStringList{"Código não encontrado!"} << true;
}

void tst_Print_Form7::exitProcessingRunsBeforeTheAction()
{
    QFETCH(QString, code);
    QFETCH(QStringList, log);
    QFETCH(QStringList, messages);
    QFETCH(bool, focusStays);

    test::MessageCatcher catcher;
    SampleReport form;
    QVERIFY(showAndFocus(form, form.edtCodigo));
    QTest::keyClicks(form.edtCodigo, code);

    // The buttons take no focus, so a click alone would not move it; the exit has to come from the
    // button's own processing.
    QTest::mouseClick(form.B_Visualiza(), Qt::LeftButton);
    QCoreApplication::processEvents(); // nothing queued may run the exit a second time

    QCOMPARE(form.log, log);
    QCOMPARE(catcher.texts(), messages);
    QCOMPARE(form.edtCodigo->hasFocus(), focusStays);
    QVERIFY(!form.BotaoClicado());
}

void tst_Print_Form7::rangeCheckOfTheActiveFieldStopsTheAction()
{
    SampleReport form;
    QVERIFY(showAndFocus(form, form.number));
    // The field holds 1, so the typed digits give 11, or 111 if they join it; both are above the
    // maximum of 10.
    QTest::keyClicks(form.number, QStringLiteral("11"));
    // Created after the typing, so it counts only the beep caused by the click.
    QSignalSpy beeped(form.number, &framework::TNumEdit::beeped);

    form.B_Visualiza()->click();

    QVERIFY(form.log.isEmpty());
    QVERIFY(form.number->hasFocus());
    QCOMPARE(beeped.count(), 1);
    QVERIFY(!form.BotaoClicado());
}

void tst_Print_Form7::nextClickAfterAnErrorRuns()
{
    test::MessageCatcher messages;
    SampleReport form;
    QVERIFY(showAndFocus(form, form.other));
    form.action = [&form](QObject *) {
        // The entry is logged before the action runs, so the size is 1 on the first click, which
        // throws, and 2 on the second, which goes through.
        if (form.log.size() == 1)
            throw std::runtime_error("ORA-00942: a tabela ou view não existe");
    };

    form.B_Visualiza()->click();
    QCOMPARE(messages.texts(), QStringList{"ORA-00942: a tabela ou view não existe"});
    QCOMPARE(messages.last().kind, ui::MessageKind::Error);
    QVERIFY(!form.BotaoClicado());

    form.B_Visualiza()->click();
    QCOMPARE(form.log.size(), 2);
    QCOMPARE(messages.count(), 1);
}

void tst_Print_Form7::oneHandlerTellsTheButtonsApartBySender()
{
    SampleReport form;
    form.bindImprimeToVisualiza();
    QVERIFY(showAndFocus(form, form.other));
    form.B_Imprime()->click();
    // The menu command must report the button as Sender, not the menu item, so both entries read
    // alike.
    form.Print_PopupMenu()->actions().at(1)->trigger();
    QCOMPARE(form.log, (QStringList{"action:B_Imprime:", "action:B_Imprime:"}));
}

void tst_Print_Form7::ordinaryFocusLossRunsTheExitHandler()
{
    test::MessageCatcher messages;
    SampleReport form;
    QVERIFY(showAndFocus(form, form.edtCodigo));
    QTest::keyClicks(form.edtCodigo, QStringLiteral("999"));

    QTest::keyClick(form.edtCodigo, Qt::Key_Tab);
    QVERIFY(form.number->hasFocus());
    // Focus has already reached number at this point; the exit handler's rejection, which sends it
    // back, arrives through the event loop.
    QCoreApplication::processEvents();

    QCOMPARE(messages.texts(), QStringList{"Código não encontrado!"});
    QCOMPARE(form.edtCodigo->text(), QStringLiteral("0"));
    QVERIFY(form.edtCodigo->hasFocus()); // sent back to the field it could not leave

    QTest::keyClick(form.edtCodigo, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QVERIFY(form.number->hasFocus());
    // Two entries only: being sent back to the field does not run its exit again.
    QCOMPARE(form.log, (QStringList{"exit:999", "exit:0"}));
}

void tst_Print_Form7::sairClosesTheWindow()
{
    SampleReport form;
    QVERIFY(showAndFocus(form, form.other));
    QTest::mouseClick(form.B_Sair(), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
}

void tst_Print_Form7::looksLikeADesktopWindow()
{
    SampleReport form;
    form.edtCodigo->setText(QStringLiteral("12"));
    form.number->setValue(1234);
    form.number->setMaxValue(99999);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form)); // a bare X server has no window manager to activate it
    const QImage image = form.grab().toImage();

    const QString path = qEnvironmentVariable("R13_SCREENSHOT_PATH");
    if (!path.isEmpty())
        QVERIFY(image.save(path));

    // With the form 481 wide this samples x = 461, well clear of the fields, the widest of which
    // ends at 105 + 200 = 305.
    QCOMPARE(image.pixelColor(form.width() - 20, 20), QColor(Qt::white));   // the strip
    QVERIFY(image.pixelColor(form.width() - 20, 100) != QColor(Qt::white)); // the body
    int navy = 0;
    const QRect visualiza(form.B_Visualiza()->mapTo(&form, QPoint(0, 0)), form.B_Visualiza()->size());
    // Only pixels of exactly the caption colour count. Smoothed glyph edges blend with the
    // background and are missed, so the test asks for a low minimum rather than an exact number.
    for (int y = visualiza.top(); y <= visualiza.bottom(); ++y)
        for (int x = visualiza.left(); x <= visualiza.right(); ++x)
            navy += image.pixelColor(x, y) == QColor(0, 0, 128) ? 1 : 0;
    QVERIFY(navy > 10);
}

QTEST_MAIN(tst_Print_Form7)
#include "tst_print_form7.moc"
