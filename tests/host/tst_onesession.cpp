// The library's one database session as a host drives it, in this process: LibExit from the host's
// own events while a request runs (in every phase), two windows whose requests interleave, windows
// opened and closed again and again, and a cancelled statement that must not hold the next one.
#include "db/ThreadedBackend.h"
#include "framework/PrintSetupDialog.h"
#include "framework/RequestProgress.h"
#include "framework/U_Preview7.h"
#include "host/Library.h"
#include "r13.h"
#include "report/layout/DeboningMapData.h"
#include "report/layout/DeboningMapReport.h"
#include "report/window/LocalSettings.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "reporting/output/PageArchive.h"
#include "reporting/viewer/PageViewer.h"
#include "session/RolePasswordSetting.h"
#include "session/U_Global_Library.h"
#include "support/DemoPlantFile.h"
#include "support/Exceptions.h"
#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"
#include "support/ReportWindowShown.h"
#include "support/StatementHold.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QThreadPool>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

using namespace r13;
using report::TF_RMapeamentoDesossaV6;

namespace {

// The threads' names, for a failure's message.
QString threadNames()
{
    QStringList names;
#ifdef Q_OS_LINUX
    for (const QString &task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
#endif
    return names.join(QStringLiteral(", "));
}

// Threads of this process, where the system tells; -1 elsewhere.
int threadCount()
{
#ifdef Q_OS_LINUX
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
#else
    return -1;
#endif
}

// What the host's own event does once the library's request reaches a point: polls from a zero
// timer, which runs inside whatever loop the library serves.
class HostEvent : public QObject {
public:
    HostEvent(std::function<bool()> reached, std::function<void()> act)
    {
        connect(&m_timer, &QTimer::timeout, this, [this, reached = std::move(reached), act = std::move(act)] {
            if (!reached())
                return;
            m_timer.stop();
            done = true;
            act();
        });
        m_timer.start(0);
    }
    bool done = false;

private:
    QTimer m_timer;
};

bool progressShows(const QString &phase)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *progress = qobject_cast<QProgressDialog *>(widget))
            if (progress->isVisible())
                for (const QString &one : phase.split(QLatin1Char('|')))
                    if (progress->labelText().startsWith(one))
                        return true;
    return false;
}

QMessageBox *largeRequestQuestion()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget))
            if (box->isVisible() && box->text().contains(QStringLiteral("Continuar?")))
                return box;
    return nullptr;
}

void answer(QMessageBox *box, bool yes)
{
    for (QAbstractButton *button : box->buttons())
        if (box->buttonRole(button) == (yes ? QMessageBox::YesRole : QMessageBox::NoRole)) {
            // Sim takes clicks only a moment after it shows.
            const QPointer<QAbstractButton> alive(button);
            if (QTest::qWaitFor([alive] { return !alive || alive->isEnabled(); }) && alive)
                alive->click();
            return;
        }
}

// Closes every preview that opens and answers Sim to every large-request question that `mine`
// accepts, as each shows (a timer started before may wait until the loop it fired in returns).
class Answers : public QObject {
public:
    explicit Answers(std::function<bool(QMessageBox *)> mine = [](QMessageBox *) { return true; })
        : m_mine(std::move(mine))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int previews = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *preview = qobject_cast<framework::TCF_Preview7 *>(watched)) {
            closeOnceShowing(preview);
        } else if (auto *box = qobject_cast<QMessageBox *>(watched);
                   box && box->text().contains(QStringLiteral("Continuar?")) && m_mine(box)) {
            QMetaObject::invokeMethod(
                box, [box] { answer(box, true); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // Once its first pages are there: a close while it lays them out, before its loop runs, would
    // leave that loop waiting.
    void closeOnceShowing(QPointer<framework::TCF_Preview7> preview)
    {
        QTimer::singleShot(20, this, [this, preview] {
            if (!preview || !preview->isVisible())
                return;
            if (!preview->Executed())
                return closeOnceShowing(preview);
            ++previews;
            preview->close();
        });
    }

    std::function<bool(QMessageBox *)> m_mine;
};

} // namespace

class tst_OneSession : public QObject {
    Q_OBJECT

    TestConfiguration configuration;
    test::DemoPlantFile plant;
    QTemporaryDir out;
    int threadsBefore = 0;

    static TF_RMapeamentoDesossaV6 *openWindow()
    {
        if (Ex_F_RMapeamentoDesossaV6(nullptr, 0) != 0)
            return nullptr;
        TF_RMapeamentoDesossaV6 *window = host::Library::instance()->F_RMapeamentoDesossaV6;
        window->selectLineById(2);
        window->cbFiltrarDataAbate()->setChecked(false);
        window->cbFiltrarDataAbateClick(window->cbFiltrarDataAbate());
        window->edtOrdemProducao()->setPlainText(QString());
        return window;
    }

    QVariantList column(const QString &sql) const
    {
        QVariantList values;
        db::Query query(session::Global_Library->DBXConnection, {sql});
        query.open();
        for (int r = 0; r < query.rowCount(); ++r)
            values << query.cell(r, 0);
        return values;
    }

    static QStringList ordersRead(const TF_RMapeamentoDesossaV6 &window)
    {
        const db::ClientDataSet &rows = window.reportData()->cds_Relatorio;
        const int column = rows.fieldByName(QStringLiteral("OP")).index();
        QStringList orders;
        for (int r = 0; r < rows.rowCount(); ++r)
            if (!orders.contains(rows.cell(r, column).toString()))
                orders << rows.cell(r, column).toString();
        orders.sort();
        return orders;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("R13_FALHAS", "resultado");
        framework::RequestProgress::setShowDelay(0);
        VERIFY_NO_THROW(plant.create(3, 60));
        qputenv(session::RolePasswordSetting::environmentVariable, plant.options.rolePassword.toUtf8());
    }

    void cleanupTestCase() { framework::RequestProgress::setShowDelay(1000); }

    void init()
    {
        QFile::remove(report::localSettingsPath());
        threadsBefore = threadCount();
        host::startLibrary();
        QVERIFY2(host::Library::instance(), qPrintable(host::loadError()));
        const QByteArray text = plant.connectionText();
        QCOMPARE(DBSyncXE(nullptr, nullptr, text.constData()), 0);
    }

    void cleanup()
    {
        // A library stopped under a request goes once its handlers have unwound.
        QTRY_VERIFY(!host::Library::instance());
        host::unloadLibrary();
        QCOMPARE(session::Global_Library, nullptr);
        // Qt's own pool (the preview's) keeps idle threads for a while; ours must all be gone.
        QThreadPool::globalInstance()->waitForDone();
        // A joined thread may take the system a moment to leave the list.
        if (threadsBefore > 0)
            QTRY_VERIFY2_WITH_TIMEOUT(threadCount() == threadsBefore, qPrintable(threadNames()), 1000);
    }

    // The host calls LibExit from its own event while a modeless window's request runs, in each
    // of its phases: the request ends as cancelled, nothing is shown, the host goes on.
    void libExitDuringARequest_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("heldStatement"); // held on the database's thread until LibExit
        const QString report = QStringLiteral("ORDER BY DATA_ENTRADA");
        const QString legend = QStringLiteral("SUM(QUANTIDADE_TRASEIRO)");
        QTest::newRow("Visualiza, check") << "Visualiza"
                                          << "Calculando o tamanho do relatório" << QString();
        QTest::newRow("Visualiza, question") << "Visualiza"
                                             << "?" << QString();
        QTest::newRow("Visualiza, statement") << "Visualiza"
                                              << "Consultando o banco de dados" << report;
        QTest::newRow("Visualiza, layout") << "Visualiza"
                                           << "Gerando o relatório: página" << QString();
        QTest::newRow("Visualiza, legend") << "Visualiza"
                                           << "Gerando o relatório: legenda" << legend;
        QTest::newRow("Visualiza, preview") << "Visualiza"
                                            << "preview" << QString();
        QTest::newRow("Imprime, layout or file")
            << "Imprime"
            << "Gerando o relatório: página|Gravando o arquivo" << QString();
        QTest::newRow("preview, report file written") << "Salvar"
                                                      << "Gravando o arquivo" << QString();
        QTest::newRow("preview, report file read") << "Abrir"
                                                   << "Lendo o arquivo" << QString();
        QTest::newRow("planilha, writing") << "0"
                                           << "Gravando o arquivo" << QString();
        QTest::newRow("CSV, writing") << "1"
                                      << "Gravando o arquivo" << QString();
        QTest::newRow("rastreabilidade, writing") << "2"
                                                  << "Gravando o arquivo" << QString();
    }
    void libExitDuringARequest()
    {
        QFETCH(QString, action);
        QFETCH(QString, phase);
        QFETCH(QString, heldStatement);
        const test::MessageCatcher messages;
        TF_RMapeamentoDesossaV6 *window = openWindow();
        QVERIFY(window);
        if (phase == QLatin1String("?") || phase.startsWith(QLatin1String("Calculando")))
            test::writeLargeRequestLimits(1, 1);
        std::optional<test::StatementHold> hold;
        if (!heldStatement.isEmpty())
            hold.emplace(heldStatement);

        const QString file = out.filePath(QStringLiteral("saida-%1").arg(QTest::currentDataTag()));
        // The preview's own requests: a report file written by its Imprime or read by its Abrir.
        const bool fromPreview = action == QLatin1String("Salvar") || action == QLatin1String("Abrir");
        bool previewActed = false;
        std::optional<HostEvent> previewStep;
        if (fromPreview)
            previewStep.emplace([] { return framework::CF_Preview7 && framework::CF_Preview7->Executed(); },
                                [&] {
                                    previewActed = true;
                                    const QPointer<framework::TCF_Preview7> preview = framework::CF_Preview7;
                                    if (action == QLatin1String("Abrir")) {
                                        reporting::PageArchive::save(*preview->ppViewer1()->pages(), file);
                                        QTest::mouseClick(preview->B_Abrir(), Qt::LeftButton);
                                    } else {
                                        QTest::mouseClick(preview->B_Imprime(), Qt::LeftButton);
                                    }
                                    if (preview) // the phase ended before LibExit came
                                        preview->close();
                                });

        int exitResult = -1;
        QPointer<TF_RMapeamentoDesossaV6> watched(window);
        HostEvent host(
            [&] {
                if (fromPreview)
                    return previewActed && progressShows(phase);
                if (phase == QLatin1String("?"))
                    return largeRequestQuestion() != nullptr;
                if (phase == QLatin1String("preview"))
                    return framework::CF_Preview7 && framework::CF_Preview7->isVisible();
                if (hold && !hold->held())
                    return false;
                // A short phase may end between two looks: the preview then waits for nobody.
                if (framework::CF_Preview7 && framework::CF_Preview7->Executed())
                    return true;
                return progressShows(phase);
            },
            [&] {
                if (hold)
                    hold->release();
                exitResult = LibExit();
            });
        const test::ModalWatch saveDialog = test::whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
            dialog->selectFile(file);
            static_cast<QDialog *>(dialog)->accept();
        });
        const test::ModalWatch printDialog =
            test::whenModalShown<framework::PrintSetupDialog>([&](framework::PrintSetupDialog *dialog) {
                const bool archive = action == QLatin1String("Salvar");
                (archive ? dialog->reportFileChoice() : dialog->pdfChoice())->setChecked(true);
                dialog->fileName()->setText(file +
                                            (archive ? QStringLiteral(".r13") : QStringLiteral(".pdf")));
                dialog->accept();
            });

        if (action == QLatin1String("Visualiza") || fromPreview)
            QTest::mouseClick(window->B_Visualiza(), Qt::LeftButton);
        else if (action == QLatin1String("Imprime"))
            QTest::mouseClick(window->B_Imprime(), Qt::LeftButton);
        else if (QAction *exportAction = window->B_Exportar()->menu()->actions().at(action.toInt());
                 exportAction->isEnabled())
            exportAction->trigger();
        else
            QSKIP("This build writes no workbooks.");

        // Where a small plant's phase ends before the window serves an event, nothing was tried.
        const bool held = phase == QLatin1String("?") || phase == QLatin1String("preview") || hold;
        if (!host.done && !held) {
            QCOMPARE(LibExit(), 0);
            QSKIP("the phase ended before the window served an event");
        }
        QVERIFY2(host.done, "the phase was never reached");
        QCOMPARE(exitResult, 0);
        QCOMPARE(messages.count(), 0);
        QTRY_VERIFY(!host::Library::instance());
        QVERIFY(!watched);
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
        if (action == QLatin1String("Abrir"))
            QVERIFY(QFile::remove(file)); // the test's own, read
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
        // Later exports fail as after any LibExit.
        QCOMPARE(Ex_F_RMapeamentoDesossaV6(nullptr, 0), 1);
    }

    // Window A waits on its question while the host opens window B, which runs with other
    // orders; A then goes on: its header and its rows are its own orders.
    void eachRequestReadsItsOwnOrders()
    {
        const QVariantList orders = column(
            QStringLiteral("SELECT DISTINCT OP.ID_TABELA_PCP FROM KEPLO_PEC.PESAGEM_DESOSSA PD"
                           " JOIN KEPLO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO"
                           " JOIN KEPLO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP"
                           " WHERE T.ID_LINHA_PRODUCAO = 2 ORDER BY 1"));
        QVERIFY(orders.size() >= 3);
        const QString a = orders.at(0).toString();
        const QStringList b{orders.at(1).toString(), orders.at(2).toString()};
        test::writeLargeRequestLimits(1, 1);
        TF_RMapeamentoDesossaV6 *first = openWindow();
        QVERIFY(first);
        first->edtOrdemProducao()->setPlainText(a);

        QStringList secondRead;
        // The first window's question is the host's to answer, once the second request is done.
        const Answers answers([first](QMessageBox *box) { return box->parentWidget() != first; });
        HostEvent host([] { return largeRequestQuestion() != nullptr; },
                       [&] {
                           QMessageBox *firstQuestion = largeRequestQuestion();
                           TF_RMapeamentoDesossaV6 *second = openWindow();
                           second->edtOrdemProducao()->setPlainText(b.join(QLatin1Char('\n')));
                           QTest::mouseClick(second->B_Visualiza(), Qt::LeftButton);
                           secondRead = ordersRead(*second);
                           second->close();
                           answer(firstQuestion, true);
                       });
        QTest::mouseClick(first->B_Visualiza(), Qt::LeftButton);

        QVERIFY(host.done);
        QCOMPARE(answers.previews, 2);
        QCOMPARE(secondRead, b);
        QCOMPARE(ordersRead(*first), QStringList{a});
        QCOMPARE(first->listaOPFiltro(), a);
        QCOMPARE(LibExit(), 0);
    }

    // While window A's statement runs, the host opens window B modally and the user runs it: B
    // takes the click and closes its preview (A's wait let neither through), its request
    // completes inside A's wait, then A's; each shows its pages, and nothing hangs.
    void modalWindowDuringAnotherStatement()
    {
        // A hang here would otherwise last until the test's own time runs out.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { qFatal("a request never finished"); });
        watchdog.start(60000);

        const test::MessageCatcher messages;
        TF_RMapeamentoDesossaV6 *first = openWindow();
        QVERIFY(first);
        test::StatementHold hold(QStringLiteral("ORDER BY DATA_ENTRADA"));
        const Answers answers;
        QPointer<TF_RMapeamentoDesossaV6> second;
        int secondPreviews = -1;
        int modalResult = -1;
        std::optional<HostEvent> inSecond;
        HostEvent host([&] { return hold.held(); },
                       [&] {
                           inSecond.emplace(
                               [&] {
                                   second = host::Library::instance()->F_RMapeamentoDesossaV6;
                                   return second && second != first && second->isVisible();
                               },
                               [&] {
                                   second->selectLineById(2);
                                   second->cbFiltrarDataAbate()->setChecked(false);
                                   second->cbFiltrarDataAbateClick(second->cbFiltrarDataAbate());
                                   second->edtOrdemProducao()->setPlainText(QString());
                                   hold.release();
                                   QTest::mouseClick(second->B_Visualiza(), Qt::LeftButton);
                                   secondPreviews = answers.previews;
                                   second->close();
                               });
                           modalResult = Ex_F_RMapeamentoDesossaV6(nullptr, 1);
                       });
        QTest::mouseClick(first->B_Visualiza(), Qt::LeftButton);

        QVERIFY(host.done);
        QVERIFY(inSecond && inSecond->done);
        QCOMPARE(modalResult, 0);
        QCOMPARE(secondPreviews, 1);
        QCOMPARE(answers.previews, 2);
        QCOMPARE(messages.count(), 0);
        QVERIFY(first->reportData()->cds_Relatorio.rowCount() > 0);
        QCOMPARE(LibExit(), 0);
    }

    // Modeless windows opened, run and closed again and again keep one login and no thread of
    // their own.
    void windowsShareTheOneSession()
    {
        const int threads = threadCount();
        for (int cycle = 0; cycle < 6; ++cycle) {
            TF_RMapeamentoDesossaV6 *window = openWindow();
            QVERIFY(window);
            const Answers answers;
            QTest::mouseClick(window->B_Visualiza(), Qt::LeftButton);
            QCOMPARE(answers.previews, 1);
            window->close();
            QCOMPARE(QSqlDatabase::connectionNames().size(), 1);
            QThreadPool::globalInstance()->waitForDone(); // Qt's own, the preview's
            if (threads > 0)
                QTRY_VERIFY2_WITH_TIMEOUT(threadCount() == threads, qPrintable(threadNames()), 1000);
        }
        QCOMPARE(LibExit(), 0);
    }

    // A statement abandoned by a cancel is stopped on the server, so the session is free for the
    // next request at once: this one would count for hours.
    void cancelledStatementFreesTheSession()
    {
        db::Connection &connection = session::Global_Library->DBXConnection;
        connection.setProgress([](qint64) { throw std::runtime_error("cancelado"); });
        db::Query endless(connection,
                          {QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                          "FROM c WHERE x < 1000000000000)"),
                           QStringLiteral("SELECT COUNT(*) AS TOTAL FROM c")});
        bool stopped = false;
        try {
            endless.open();
        } catch (const std::runtime_error &) {
            stopped = true;
        }
        QVERIFY(stopped);
        connection.setProgress({});
        QCOMPARE(column(QStringLiteral("SELECT 1 FROM DUAL")), QVariantList{1});
        QCOMPARE(LibExit(), 0);
    }
};

QTEST_MAIN(tst_OneSession)
#include "tst_onesession.moc"
