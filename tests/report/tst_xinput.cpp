// The report window driven through a real X server, with keys and clicks that travel the window
// system's queue as a person's do: the question that must not turn a click aimed at Cancelar into
// a Sim, the date edits, the Exportar menu, the lookups and Qt's file dialog, from the keyboard.
#include "framework/PrintSetupDialog.h"
#include "framework/RequestProgress.h"
#include "framework/U_Preview7.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "support/Exceptions.h"
#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"
#include "support/ReportWindowShown.h"
#include "support/WindowFixture.h"
#include "support/XInput.h"
#include "ui/Abort.h"
#include "ui/FileFolders.h"
#include "ui/QuestionPlacement.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace r13;
using report::TF_RMapeamentoDesossaV6;
namespace x = test::x;

namespace {

// How long a window may take to show after the keys or click that ask for it: a loaded machine
// (a CI run beside other builds) takes seconds where an idle one takes milliseconds.
constexpr int ShowsWithin = 30000;

QPushButton *buttonNamed(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons())
        if (button->text() == text)
            return qobject_cast<QPushButton *>(button);
    return nullptr;
}

// Every request asks first: one quarter is over the limit.
void askBeforeEveryRequest()
{
    QFile settings(ui::userSettingsPath());
    QDir().mkpath(QFileInfo(settings).absolutePath());
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[aviso]\nlinhas=1\n");
}

// Answers the preview of a request that was started, and says so.
test::ModalWatch closeAnyPreview()
{
    return test::whenModalShown<framework::TCF_Preview7>([](framework::TCF_Preview7 *preview) {
        if (!QTest::qWaitFor([preview] { return preview->Executed(); }))
            qWarning("the preview laid out no pages");
        preview->close();
    });
}

// The cell text of `name`'s row in the file dialog's list, column `column`.
QString fileColumn(QFileDialog *dialog, const QString &name, int column)
{
    const QTreeView *view = dialog->findChild<QTreeView *>();
    if (!view)
        return {};
    const QAbstractItemModel *model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row)
        if (model->index(row, 0, root).data().toString() == name)
            return model->index(row, column, root).data().toString();
    return {};
}

// Runs `then` once `menu` shows: a tool button's menu runs a loop of its own.
void whenMenuShown(QMenu *menu, std::function<void()> then)
{
    auto *poll = new QTimer(menu);
    QObject::connect(poll, &QTimer::timeout, menu, [poll, menu, then = std::move(then)] {
        if (!menu->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        then();
    });
    poll->start(10);
}

QProgressDialog *progressWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QProgressDialog *>(widget))
            return dialog;
    return nullptr;
}

} // namespace

// Notes the progress window's text whenever an event is delivered while it shows.
class LabelWatch : public QObject {
public:
    explicit LabelWatch(QStringList &labels) : m_labels(labels)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        const QProgressDialog *progress = progressWindow();
        if (progress && progress->isVisible() &&
            (m_labels.isEmpty() || m_labels.last() != progress->labelText()))
            m_labels << progress->labelText();
        return false;
    }

private:
    QStringList &m_labels;
};

class tst_XInput : public QObject, test::DrivesReportWindow {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    void init()
    {
        plant = std::make_unique<WindowFixture>();
        VERIFY_NO_THROW(plant->create());
        QFile::remove(ui::userSettingsPath());
        x::moveTo({5, 5});
    }

    void cleanup()
    {
        window.reset();
        plant.reset();
    }

    // Regression: the question opened where the progress window had been, its Sim under the
    // pointer aimed at Cancelar, and the click started the long request.
    void aClickAimedElsewhereNeverAnswersSim()
    {
        askBeforeEveryRequest();
        showWindow();
        allDays();

        // Where Sim opens while the pointer is out of the way.
        QRect simWhenClear;
        {
            const test::ModalWatch question =
                test::whenModalShown<QMessageBox>([&simWhenClear](QMessageBox *box) {
                    QVERIFY(QTest::qWaitForWindowExposed(box));
                    simWhenClear = x::globalRect(buttonNamed(box, QStringLiteral("&Sim")));
                    buttonNamed(box, QStringLiteral("&Não"))->click();
                });
            x::key(QStringLiteral("alt+v"));
            QTRY_VERIFY_WITH_TIMEOUT(question.fired(), ShowsWithin);
        }
        QVERIFY(!simWhenClear.isEmpty());

        // The pointer there, as on Cancelar of the progress window, and its click arriving as the
        // question shows.
        x::moveTo(simWhenClear.center());
        const test::ModalWatch preview = closeAnyPreview();
        QRect simUnderPointer;
        bool answered = false;
        const test::ModalWatch question =
            test::whenModalShown<QMessageBox>([&simUnderPointer, &answered](QMessageBox *box) {
                QVERIFY(QTest::qWaitForWindowExposed(box));
                simUnderPointer = x::globalRect(buttonNamed(box, QStringLiteral("&Sim")));
                x::xdotool({QStringLiteral("click"), QStringLiteral("1")});
                answered = QTest::qWaitFor([box] { return !box->isVisible(); }, 2000);
                if (!answered)
                    buttonNamed(box, QStringLiteral("&Não"))->click();
            });
        x::key(QStringLiteral("alt+v"));
        QTRY_VERIFY_WITH_TIMEOUT(question.fired(), ShowsWithin);
        x::settle(300);
        QVERIFY2(!simUnderPointer.contains(simWhenClear.center()), "Sim opened under the pointer");
        QVERIFY2(answered, "the click answered nothing");
        QVERIFY2(!preview.fired(), "the click started the request");
    }

    // A click on Sim the moment it shows is taken for one meant for what was there before; a
    // deliberate one a moment later starts the request.
    void simTakesNoClickInItsFirstMoment()
    {
        askBeforeEveryRequest();
        TF_RMapeamentoDesossaV6 &w = showWindow();
        allDays();
        const test::ModalWatch preview = closeAnyPreview();
        bool openAfterEarlyClick = false;
        const test::ModalWatch question =
            test::whenModalShown<QMessageBox>([&openAfterEarlyClick](QMessageBox *box) {
                QVERIFY(QTest::qWaitForWindowExposed(box));
                QPushButton *sim = buttonNamed(box, QStringLiteral("&Sim"));
                x::click(x::centreOf(sim));
                x::settle(100);
                openAfterEarlyClick = box->isVisible();
                x::settle(ui::ArmDelay);
                x::click(x::centreOf(sim));
            });
        x::click(x::centreOf(w.B_Visualiza()));
        QTRY_VERIFY_WITH_TIMEOUT(question.fired(), ShowsWithin);
        QVERIFY2(openAfterEarlyClick, "Sim took the click of its first moment");
        QTRY_VERIFY2(preview.fired(), "Sim took no deliberate click");
    }

    void calendarOpensFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("F4") << QStringLiteral("F4");
        QTest::newRow("Alt+Down") << QStringLiteral("alt+Down");
    }

    // Regression: Alt+Down stepped the date back a day and F4 did nothing.
    void calendarOpensFromTheKeyboard()
    {
        QFETCH(QString, keys);
        TF_RMapeamentoDesossaV6 &w = showWindow();
        QDateEdit *date = w.cxDateEditDataAbate();
        const QDate before = date->date();
        x::click(x::centreOf(date));
        QTRY_VERIFY(date->hasFocus());
        x::key(keys);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QVERIFY(QApplication::activePopupWidget()->findChild<QCalendarWidget *>());
        QCOMPARE(date->date(), before);
        // Chosen with the keys: a day back, Enter.
        x::key(QStringLiteral("Left"));
        x::key(QStringLiteral("Return"));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(date->date(), before.addDays(-1));
    }

    void dateTypedAfterOneClick_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("slaughter date") << QStringLiteral("cxDateEditDataAbate") << QStringLiteral("15032024")
                                        << QDateTime(QDate(2024, 3, 15), QTime(0, 0));
        QTest::newRow("slaughter date with slashes")
            << QStringLiteral("cxDateEditDataAbateFinal") << QStringLiteral("15/03/2024")
            << QDateTime(QDate(2024, 3, 15), QTime(0, 0));
        QTest::newRow("deboning date and time")
            << QStringLiteral("cxDateEditDataDesossaInicial") << QStringLiteral("15/03/2024 06:30:00")
            << QDateTime(QDate(2024, 3, 15), QTime(6, 30));
    }

    // Regression: one click put the cursor inside the day and every digit typed was refused.
    void dateTypedAfterOneClick()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QDateTime, expected);
        TF_RMapeamentoDesossaV6 &w = showWindow();
        w.cbFiltrarDataDesossa()->setChecked(true);
        w.cbFiltrarDataDesossaClick(w.cbFiltrarDataDesossa());
        auto *date = w.findChild<QDateTimeEdit *>(edit);
        QVERIFY(date);
        // On the day, a little inside it.
        x::click(date->mapToGlobal(QPoint(10, date->height() / 2)));
        QTRY_VERIFY(date->hasFocus());
        x::type(typed);
        x::key(QStringLiteral("Tab"));
        QTRY_VERIFY(!date->hasFocus());
        QCOMPARE(date->dateTime(), expected);
    }

    // Regression: the menu opened by Alt+X had no item chosen, so Enter did nothing.
    void exportMenuTakesEnterAtOnce()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        const test::ModalWatch saveAs =
            test::whenModalShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
        QMenu *menu = w.B_Exportar()->menu();
        bool escaped = false;
        whenMenuShown(menu, [menu, &escaped] {
            x::key(QStringLiteral("Return"));
            // Enter that chose nothing leaves the menu open: closed here, the test goes on.
            escaped = !QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000);
            if (escaped)
                menu->close();
        });
        x::key(QStringLiteral("alt+x"));
        QTRY_VERIFY(saveAs.fired() || escaped);
        QVERIFY2(saveAs.fired(), "Enter chose no export");
    }

    // Regression: Tab moved from cell to cell and never left the grid.
    void tabLeavesTheLookupGrid()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        bool gridFocused = false;
        bool leftGrid = false;
        const test::ModalWatch lookup = test::whenModalShown<search::TF_PesquisaGlobal7Report>(
            [&gridFocused, &leftGrid](search::TF_PesquisaGlobal7Report *dialog) {
                QVERIFY(QTest::qWaitForWindowActive(dialog));
                QTableView *grid = dialog->grid();
                x::click(
                    grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(0, 1)).center()));
                gridFocused = QTest::qWaitFor([grid] { return grid->hasFocus(); });
                x::key(QStringLiteral("Tab"));
                leftGrid = QTest::qWaitFor([grid] { return !grid->hasFocus(); }, 1000);
                x::key(QStringLiteral("Escape"));
            });
        x::click(x::centreOf(w.btnFamília()));
        QTRY_VERIFY_WITH_TIMEOUT(lookup.fired(), ShowsWithin);
        QVERIFY(gridFocused);
        QVERIFY(leftGrid);
    }

    // Regression: a family's word stayed in the box and emptied the qualification list. The same
    // lookup opened again keeps its word, so typing replaces it.
    void aLookupStartsWithoutAnotherLookupsWord()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        const auto lookupWith =
            [](std::function<void(search::TF_PesquisaGlobal7Report *, QLineEdit *)> check) {
                return test::whenModalShown<search::TF_PesquisaGlobal7Report>(
                    [check](search::TF_PesquisaGlobal7Report *dialog) {
                        QVERIFY(QTest::qWaitForWindowActive(dialog));
                        auto *word = dialog->findChild<QLineEdit *>(QStringLiteral("Word_Search"));
                        QTRY_VERIFY(word->hasFocus());
                        check(dialog, word);
                        x::key(QStringLiteral("Escape"));
                    });
            };
        {
            const test::ModalWatch family = lookupWith([](auto *, QLineEdit *) {
                x::type(QStringLiteral("ZZZ"));
                x::key(QStringLiteral("Return"));
                x::settle();
            });
            x::click(x::centreOf(w.btnFamília()));
            QTRY_VERIFY_WITH_TIMEOUT(family.fired(), ShowsWithin);
        }
        QString familyAgain;
        {
            const test::ModalWatch family =
                lookupWith([&](auto *, QLineEdit *word) { familyAgain = word->text(); });
            x::click(x::centreOf(w.btnFamília()));
            QTRY_VERIFY_WITH_TIMEOUT(family.fired(), ShowsWithin);
        }
        QCOMPARE(familyAgain, QStringLiteral("ZZZ"));
        QString qualificationWord = QStringLiteral("unread");
        int qualificationRows = -1;
        {
            const test::ModalWatch qualification = lookupWith([&](auto *dialog, QLineEdit *word) {
                qualificationWord = word->text();
                qualificationRows = dialog->rows().rowCount();
            });
            x::click(x::centreOf(w.btnHabiitacao()));
            QTRY_VERIFY_WITH_TIMEOUT(qualification.fired(), ShowsWithin);
        }
        QCOMPARE(qualificationWord, QString());
        QVERIFY(qualificationRows > 0);
    }

    void keysWhileTheRequestWorks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("cancels");
        QTest::newRow("Esc") << QStringLiteral("Escape") << true;
        QTest::newRow("a letter") << QStringLiteral("a") << false;
    }

    // Regression: a key pressed while a request worked, before its progress window showed, was
    // held, then thrown away once the progress window blocked the window it was meant for: an Esc
    // was lost and the request ran on. Now Esc cancels at once, and any other key brings the
    // progress window up at once (the person sees why nothing else answers) and goes no further.
    void keysWhileTheRequestWorks()
    {
        QFETCH(QString, key);
        QFETCH(bool, cancels);
        TF_RMapeamentoDesossaV6 &w = showWindow();
        w.edtOrdemProducao()->setFocus();
        framework::RequestProgress progress(&w);
        bool aborted = false;
        bool shownBeforeItsSecond = false;
        try {
            const framework::RequestProgress::Stretch work(progress);
            x::key(key);
            // Two seconds of work that tells its progress now and then.
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 2000) {
                QThread::msleep(5);
                progress.step(clock.elapsed(), 2000);
                if (clock.elapsed() < 900)
                    shownBeforeItsSecond = shownBeforeItsSecond || progress.isShown();
            }
        } catch (const ui::EAbort &) {
            aborted = true;
        }
        QCOMPARE(aborted, cancels);
        if (!cancels)
            QVERIFY2(shownBeforeItsSecond, "the key showed nothing");
        QCOMPARE(w.edtOrdemProducao()->toPlainText(), QString());
    }

    // Regression: Imprime to a file wrote the whole PDF on the window's thread under a stale
    // "Gerando o relatório" with a dead Cancelar. Now the request's progress window says it writes.
    void imprimeWritesItsFileUnderTheProgressWindow_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("PDF") << true;
        QTest::newRow("report file") << false;
    }

    void imprimeWritesItsFileUnderTheProgressWindow()
    {
        QFETCH(bool, pdf);
        QTemporaryDir folder;
        const QString path = folder.filePath(pdf ? QStringLiteral("mapa.pdf") : QStringLiteral("mapa.r13"));
        TF_RMapeamentoDesossaV6 &w = showWindow();
        allDays();
        framework::RequestProgress::setShowDelay(0);
        const auto restore = qScopeGuard([] { framework::RequestProgress::setShowDelay(1000); });
        const test::ModalWatch setup = test::whenModalShown<framework::PrintSetupDialog>(
            [pdf, path](framework::PrintSetupDialog *dialog) {
                (pdf ? dialog->pdfChoice() : dialog->reportFileChoice())->click();
                dialog->fileName()->setText(path);
                dialog->accept();
            });
        QStringList labels;
        QTimer watch;
        connect(&watch, &QTimer::timeout, &watch, [&labels] {
            if (QProgressDialog *progress = progressWindow(); progress && progress->isVisible())
                labels << progress->labelText();
        });
        watch.start(1);
        // A short write may show its text between two of the timer's looks: every event looks too.
        LabelWatch everyEvent(labels);
        test::MessageCatcher messages;
        x::key(QStringLiteral("alt+i"));
        QTRY_VERIFY(!messages.texts().isEmpty());
        QVERIFY2(messages.last().text.startsWith(QStringLiteral("Arquivo gravado")),
                 qPrintable(messages.last().text));
        QVERIFY(QFileInfo::exists(path));
        QVERIFY2(std::any_of(labels.cbegin(), labels.cend(),
                             [](const QString &label) {
                                 return label.startsWith(QStringLiteral("Gravando o arquivo"));
                             }),
                 qPrintable(labels.join(QLatin1Char('|'))));
        QVERIFY(w.B_Imprime()->isEnabled());
    }

    // Regression: under a plain "C" session the dialog wrote "1.14 MiB" and "18 Dec 2026 01:35:24".
    void fileDialogWritesBrazilianSizesAndDates()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("maio.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(1200000));
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(1, 35, 24)),
                                 QFileDevice::FileModificationTime));
        file.close();
        ui::rememberFolder(folder.filePath(QStringLiteral("outro.pdf")));

        TF_RMapeamentoDesossaV6 &w = showWindow();
        QString size;
        QString modified;
        const test::ModalWatch saveAs = test::whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
            if (!QTest::qWaitFor(
                    [&] { return !fileColumn(dialog, QStringLiteral("maio.csv"), 1).isEmpty(); }))
                qWarning("the dialog did not list the file");
            size = fileColumn(dialog, QStringLiteral("maio.csv"), 1);
            modified = fileColumn(dialog, QStringLiteral("maio.csv"), 3);
            dialog->reject();
        });
        QMenu *menu = w.B_Exportar()->menu();
        whenMenuShown(menu, [menu] {
            // The CSV: chosen with the mouse, as the first item may be what Enter would take.
            QAction *csv = menu->actions().at(1);
            x::click(menu->mapToGlobal(menu->actionGeometry(csv).center()));
        });
        x::click(x::centreOf(w.B_Exportar()));
        QTRY_VERIFY_WITH_TIMEOUT(saveAs.fired(), ShowsWithin);
        QCOMPARE(size, QStringLiteral("1,14 MB"));
        QCOMPARE(modified, QStringLiteral("18/12/2026 01:35"));
    }
};

QTEST_MAIN(tst_XInput)
#include "tst_xinput.moc"
