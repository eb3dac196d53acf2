#include "framework/NumEdit.h"
#include "framework/PrintSetupDialog.h"
#include "framework/U_Preview7.h"
#include "report/layout/DeboningMapData.h"
#include "report/layout/DeboningMapLayout.h"
#include "report/window/SavedFilters.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "reporting/layout/PageSet.h"
#include "reporting/viewer/PageViewer.h"
#include "search/C_PesquisaMultiplaSelecao7.h"
#include "support/Exceptions.h"
#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"
#include "support/ReportWindowShown.h"
#include "support/WindowFixture.h"
#include "ui/FileFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace r13;
using report::TF_RMapeamentoDesossaV6;
using test::MessageCatcher;

namespace {

// The pages a Visualiza shows, once laid out; the preview is closed.
std::shared_ptr<const reporting::PageSet> previewPages(TF_RMapeamentoDesossaV6 &w)
{
    std::shared_ptr<const reporting::PageSet> pages;
    const test::ModalWatch watch =
        test::whenModalShown<framework::TCF_Preview7>([&pages](framework::TCF_Preview7 *preview) {
            if (!QTest::qWaitFor([preview] { return preview->Executed(); }))
                qWarning("the preview laid out no pages");
            pages = preview->ppViewer1()->pages();
            preview->close();
        });
    QTest::mouseClick(w.B_Visualiza(), Qt::LeftButton);
    return pages;
}

QString firstText(const reporting::PageSet &pages, const QString &name)
{
    const std::vector<reporting::PageItem> items = pages.itemsNamed(0, name);
    return items.empty() ? QString() : items.front().text;
}

QAbstractButton *buttonNamed(QWidget *dialog, const QString &text)
{
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

QAction *menuAction(QMenu *menu, const QString &text)
{
    Q_EMIT menu->aboutToShow(); // the menu lists the saved sets when it opens
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The newest submenu titled `title` (the menu is filled anew each time it opens).
QMenu *subMenu(QMenu *menu, const QString &title)
{
    Q_EMIT menu->aboutToShow();
    QMenu *found = nullptr;
    for (QMenu *sub : menu->findChildren<QMenu *>())
        if (sub->title() == title && menu->actions().contains(sub->menuAction()))
            found = sub;
    return found;
}

// Answers the next question box with the button whose text is `answer` ("&Sim" or "&Não").
test::ModalWatch answerQuestion(const QString &answer, QString *question = nullptr)
{
    return test::whenModalShown<QMessageBox>([answer, question](QMessageBox *box) {
        // As read: without the invisible joiners that keep a hyphenated word on one line.
        if (question)
            *question = box->text().remove(QChar(0x2060));
        // Sim takes clicks only a moment after it shows.
        for (QAbstractButton *button : box->buttons())
            if (button->text() == answer && QTest::qWaitFor([button] { return button->isEnabled(); }))
                QTest::mouseClick(button, Qt::LeftButton);
    });
}

} // namespace

// The report window in a person's hands: lookups, keys, messages, saved filters, printing to a
// file, focus, and a request that finds nothing.
class tst_WindowHandling : public QObject, test::DrivesReportWindow {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The tests answer Qt's own file dialog; Windows' native one is out of their reach.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void init()
    {
        plant = std::make_unique<WindowFixture>();
        VERIFY_NO_THROW(plant->create());
        QFile::remove(report::SavedFilters::defaultFile());
        QFile::remove(ui::userSettingsPath());
    }

    void cleanup()
    {
        window.reset();
        plant.reset();
    }

    // Regression: the order lookup listed an order once per deboning row, and ticking them all
    // put each order in the memo as often.
    void orderLookupListsEachOrderOnce()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        QStringList listed;
        const test::ModalWatch lookup = test::whenModalShown<search::TF_PesquisaMultiplaSelecao7>(
            [&listed](search::TF_PesquisaMultiplaSelecao7 *dialog) {
                for (int r = 0; r < dialog->rows().rowCount(); ++r)
                    listed << dialog->rows().cell(r, 1).toString();
                dialog->b_SelecionarTodosClick();
                dialog->B_OKClick();
            });
        w.edtOrdemProducao()->setFocus();
        QTest::keyClick(w.edtOrdemProducao(), Qt::Key_F3);
        QVERIFY(lookup.fired());
        const QVariantList orders = plant->column(
            {QStringLiteral("SELECT DISTINCT OP.ID_TABELA_PCP FROM KEPLO_PCP.ORDEM_PRODUCAO OP"),
             QStringLiteral(
                 "  JOIN KEPLO_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO"),
             QStringLiteral("  JOIN KEPLO_PCP.TABELA_PCP P ON P.ID_TABELA_PCP = OP.ID_TABELA_PCP"),
             QStringLiteral(
                 "  JOIN KEPLO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = P.ID_LINHA_PRODUCAO"),
             QStringLiteral(" WHERE LP.TIPO_PROCESSO = 'D' ORDER BY 1")});
        QStringList expected;
        for (const QVariant &order : orders)
            expected << order.toString();
        QVERIFY(expected.size() > 1);
        QCOMPARE(listed, expected);
        QCOMPARE(w.edtOrdemProducao()->toPlainText().split(QLatin1Char('\n')), expected);
    }

    // Regression: nothing put a second line into the orders memo, as Enter (rightly) moves on.
    void ctrlEnterStartsANewLineInTheOrdersMemo()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        QPlainTextEdit *memo = w.edtOrdemProducao();
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("12"));
        QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(memo, QStringLiteral("15"));
        QTest::keyClick(memo, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        QTest::keyClicks(memo, QStringLiteral("17"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("12\n15\n17"));
        QVERIFY(memo->hasFocus());

        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(memo->toPlainText(), QStringLiteral("12\n15\n17"));
        QCOMPARE(w.focusWidget(), static_cast<QWidget *>(w.cbCamarasSequestro()));
        VERIFY_NO_THROW(w.MontarFiltroOP());
        QCOMPARE(w.listaOPFiltro(), QStringLiteral("12, 15, 17"));
    }

    // Regression: with no active window (the window manager hands the activation back a moment
    // after a dialog closes) a message opened at the screen's top-left corner.
    void messageOpensOverItsWindow()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        w.cbFiltrarDataDesossa()->setChecked(true);
        w.cbFiltrarDataDesossaClick(w.cbFiltrarDataDesossa());
        w.cxDateEditDataDesossaInicial()->setDateTime(QDateTime(QDate(2024, 3, 10), QTime(6, 0)));
        w.cxDateEditDataDesossaFinal()->setDateTime(QDateTime(QDate(2024, 3, 9), QTime(6, 0)));
        QApplication::setActiveWindow(nullptr);
        QWidget *parent = nullptr;
        QRect where;
        const test::ModalWatch box = test::whenModalShown<QMessageBox>([&](QMessageBox *message) {
            parent = message->parentWidget();
            where = message->frameGeometry();
            message->accept();
        });
        QTest::mouseClick(w.B_Visualiza(), Qt::LeftButton);
        QVERIFY(box.fired());
        QCOMPARE(parent, static_cast<QWidget *>(&w));
        QVERIFY2(w.frameGeometry().contains(where.center()), qPrintable(QStringLiteral("%1,%2 %3,%4")
                                                                            .arg(where.center().x())
                                                                            .arg(where.center().y())
                                                                            .arg(w.x())
                                                                            .arg(w.y())));
    }

    // Regressions: an empty name closed the dialog before the warning; an existing name was
    // replaced, and a set deleted, without asking.
    void savedFiltersAskBeforeReplacingOrDeleting()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        VERIFY_NO_THROW(w.saveFilters(QStringLiteral("Turno 1"), false));
        const report::SavedFilters store(QStringLiteral("DEMO@1"));
        const std::optional<QString> before = store.text(QStringLiteral("Turno 1"));
        QVERIFY(before);
        w.ckbExibePeso()->setChecked(false); // what a replacement would save
        const MessageCatcher messages;

        QStringList steps;
        const test::ModalWatch dialogWatch = test::whenModalShown<QDialog>([&](QDialog *dialog) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("edtNomeFiltro"));
            QAbstractButton *save = buttonNamed(dialog, QStringLiteral("Salvar"));
            QVERIFY(name && save);
            // An empty name: a warning, and the dialog stays for the name.
            QTest::mouseClick(save, Qt::LeftButton);
            steps << QStringLiteral("empty:%1:%2").arg(messages.last().text).arg(int(dialog->isVisible()));
            // An existing name: asked; Não keeps the dialog and the saved set.
            QTest::keyClicks(name, QStringLiteral("Turno 1"));
            QString question;
            {
                const test::ModalWatch no = answerQuestion(QStringLiteral("&Não"), &question);
                QTest::mouseClick(save, Qt::LeftButton);
                steps << QStringLiteral("no:%1:%2").arg(int(no.fired())).arg(int(dialog->isVisible()));
            }
            steps << question;
            const test::ModalWatch yes = answerQuestion(QStringLiteral("&Sim"));
            QTest::mouseClick(save, Qt::LeftButton);
            steps << QStringLiteral("yes:%1:%2").arg(int(yes.fired())).arg(int(dialog->isVisible()));
            if (dialog->isVisible())
                dialog->reject();
        });
        QAction *saveAction = menuAction(w.B_Filtros()->menu(), QStringLiteral("Salvar filtros atuais..."));
        QVERIFY(saveAction);
        saveAction->trigger();
        QVERIFY(dialogWatch.fired());
        QCOMPARE(steps, (QStringList{QStringLiteral("empty:Informe um nome para os filtros.:1"),
                                     QStringLiteral("no:1:1"),
                                     QStringLiteral("Já existem filtros salvos com o nome \"Turno 1\". "
                                                    "Deseja substituí-los?"),
                                     QStringLiteral("yes:1:0")}));
        const std::optional<QString> after = store.text(QStringLiteral("Turno 1"));
        QVERIFY(after && *after != *before);

        // Excluir asks too: Não keeps the set, Sim deletes it.
        for (const QString &answer : {QStringLiteral("&Não"), QStringLiteral("&Sim")}) {
            QMenu *remove = subMenu(w.B_Filtros()->menu(), QStringLiteral("Excluir"));
            QVERIFY(remove);
            QAction *one = remove->actions().value(0);
            QVERIFY(one && one->text() == QLatin1String("Turno 1"));
            QString question;
            const test::ModalWatch asked = answerQuestion(answer, &question);
            one->trigger();
            QVERIFY(asked.fired());
            QCOMPARE(question, QStringLiteral("Excluir os filtros salvos \"Turno 1\"?"));
            QCOMPARE(w.savedFilterSets().isEmpty(), answer == QLatin1String("&Sim"));
        }
    }

    // Regressions: Imprime to a file with the defaults failed where ~/Documents does not exist;
    // the range read "De 1 a 1" before the pages were known; nothing said the file was written;
    // the next time started in Documents again.
    void printingToAFileWithTheDefaults()
    {
#ifndef Q_OS_WIN
        // An account without a Documents folder.
        QTemporaryDir home;
        const QByteArray previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", previousHome); });
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("Documents"))));
#endif
        TF_RMapeamentoDesossaV6 &w = showWindow();
        const MessageCatcher messages;
        QString written;
        QString rangeEnd;
        bool refused = false;
        const test::ModalWatch first =
            test::whenModalShown<framework::PrintSetupDialog>([&](framework::PrintSetupDialog *dialog) {
                rangeEnd = dialog->toPage()->text();
                dialog->pdfChoice()->setChecked(true);
                written = dialog->fileName()->text();
                dialog->pageRange()->setChecked(true); // "De 1 a última": every page
                QTest::mouseClick(buttonNamed(dialog, QStringLiteral("Imprimir")), Qt::LeftButton);
                refused = dialog->isVisible(); // a folder that does not exist keeps it open
                if (refused)
                    dialog->reject();
            });
        QTest::mouseClick(w.B_Imprime(), Qt::LeftButton);
        QVERIFY(first.fired());
        QVERIFY2(!refused, qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(rangeEnd, framework::PrintSetupDialog::LastPageText);
        const QFileInfo file(QDir::fromNativeSeparators(written));
        QVERIFY2(file.isFile() && file.size() > 0, qPrintable(written));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Arquivo gravado: %1").arg(written)});

        // Written elsewhere, the next file is offered there.
        QTemporaryDir elsewhere;
        const QString second = QDir::toNativeSeparators(elsewhere.filePath(QStringLiteral("outro.pdf")));
        QString offered;
        for (const bool again : {false, true}) {
            const test::ModalWatch watch =
                test::whenModalShown<framework::PrintSetupDialog>([&](framework::PrintSetupDialog *dialog) {
                    offered = dialog->fileName()->text();
                    dialog->pdfChoice()->setChecked(true);
                    if (!again)
                        dialog->fileName()->setText(second);
                    dialog->accept();
                });
            QTest::mouseClick(w.B_Imprime(), Qt::LeftButton);
            QVERIFY(watch.fired());
        }
        QCOMPARE(QFileInfo(QDir::fromNativeSeparators(offered)).absolutePath(),
                 QFileInfo(QDir::fromNativeSeparators(second)).absolutePath());
    }

    // Regression: after the order error the focus came back to Linha Produção, where Down then
    // changed the line; the bad line is now selected in the memo.
    void orderErrorLeavesTheFocusOnTheBadLine()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        QComboBox *line = w.DBLookupComboBoxLinha();
        const int chosen = line->currentIndex();
        w.edtOrdemProducao()->setPlainText(QStringLiteral("12\n27x\n15"));
        w.edtOrdemProducao()->setFocus();
        const MessageCatcher messages;
        QTest::mouseClick(w.B_Visualiza(), Qt::LeftButton);
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().text.contains(QStringLiteral("27x")), qPrintable(messages.last().text));
        QCOMPARE(w.focusWidget(), static_cast<QWidget *>(w.edtOrdemProducao()));
        QCOMPARE(w.edtOrdemProducao()->textCursor().selectedText(), QStringLiteral("27x"));
        QTest::keyClick(w.focusWidget(), Qt::Key_Down);
        QCOMPARE(line->currentIndex(), chosen);
        QVERIFY(!w.BotaoClicado());
    }

    // Regression: the drop-down focused at start looked unfocused until the first Tab, so an
    // arrow key changed the line unseen.
    void theFocusedFieldShowsItFromTheStart()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        QComboBox *line = w.DBLookupComboBoxLinha();
        QTRY_COMPARE(w.focusWidget(), static_cast<QWidget *>(line));
        const QImage focused = line->grab().toImage();
        w.edtFamilia()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!line->hasFocus());
        const QImage unfocused = line->grab().toImage();
        QVERIFY(focused != unfocused);
    }

    // Regression: a request that found nothing printed the header without its line and SIF
    // and no word of it. The header keeps what the same line prints with rows, and says so.
    void emptyResultKeepsTheHeaderAndSaysSo()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        allDays();
        std::shared_ptr<const reporting::PageSet> pages = previewPages(w);
        QVERIFY(pages && pages->pageCount() > 0);
        const QString lineText = firstText(*pages, QStringLiteral("ppedtLinhaProducao"));
        const QString sif = firstText(*pages, QStringLiteral("ppedtInspecaoFederal"));
        QVERIFY(!lineText.isEmpty() && sif.startsWith(QStringLiteral("Serviço de Inspeção Federal - ")));
        QVERIFY(firstText(*pages, QStringLiteral("ppLblNadaEncontrado")).isEmpty());

        w.cbFiltrarDataAbate()->setChecked(true);
        w.cbFiltrarDataAbateClick(w.cbFiltrarDataAbate());
        w.cxDateEditDataAbate()->setDate(QDate(2001, 1, 1));
        w.cxDateEditDataAbateFinal()->setDate(QDate(2001, 1, 2));
        pages = previewPages(w);
        QVERIFY(pages && pages->pageCount() == 1);
        QCOMPARE(w.reportData()->cds_Relatorio.rowCount(), 0);
        QCOMPARE(firstText(*pages, QStringLiteral("ppLblLinhaSemDados")), lineText);
        QCOMPARE(firstText(*pages, QStringLiteral("ppLblSifSemDados")), sif);
        QCOMPARE(firstText(*pages, QStringLiteral("ppLblNadaEncontrado")), report::layout::NothingFoundText);
        QCOMPARE(firstText(*pages, QStringLiteral("ppLblDataAbate")), QStringLiteral("01/01/2001"));
    }
};

QTEST_MAIN(tst_WindowHandling)
#include "tst_windowhandling.moc"
