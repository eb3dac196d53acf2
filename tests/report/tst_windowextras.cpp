#include "PythonReader.h"
#include "framework/NumEdit.h"
#include "framework/U_Preview7.h"
#include "platform/DiskSync.h"
#include "report/layout/DeboningMapData.h"
#include "report/statements/ReportStatements.h"
#include "report/window/LargeRequestCheck.h"
#include "report/window/LocalSettings.h"
#include "report/window/SavedFilters.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "session/CompanyCheck.h"
#include "support/Exceptions.h"
#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"
#include "support/ReportWindowShown.h"
#include "support/WindowFixture.h"
#include "ui/FileFolders.h"
#include "ui/SettingsWriter.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

using namespace r13;
using report::TF_RMapeamentoDesossaV6;

// Which of our writes wait for the disk while it lives (each kind once), and which of them on the
// window's thread.
class DiskSyncWatch {
public:
    DiskSyncWatch()
    {
        platform::setDiskSyncObserver([this, window = QThread::currentThread()](const char *what) {
            const QMutexLocker lock(&m_mutex);
            m_seen << QString::fromLatin1(what);
            if (QThread::currentThread() == window)
                m_onWindowThread << QString::fromLatin1(what);
        });
    }
    ~DiskSyncWatch() { platform::setDiskSyncObserver({}); }
    DiskSyncWatch(const DiskSyncWatch &) = delete;
    DiskSyncWatch &operator=(const DiskSyncWatch &) = delete;

    QStringList seen() const
    {
        const QMutexLocker lock(&m_mutex);
        return sortedOnce(m_seen);
    }
    QStringList onWindowThread() const
    {
        const QMutexLocker lock(&m_mutex);
        return sortedOnce(m_onWindowThread);
    }

private:
    static QStringList sortedOnce(QStringList kinds)
    {
        kinds.removeDuplicates();
        std::sort(kinds.begin(), kinds.end());
        return kinds;
    }

    mutable QMutex m_mutex;
    QStringList m_seen;
    QStringList m_onWindowThread;
};

// The report window's additions on a demo plant: the question before a large request, saved
// filters, and the exports from the window.
class tst_WindowExtras : public QObject, test::DrivesReportWindow {
    Q_OBJECT

    // Every day of the plant counts in these tests.
    TF_RMapeamentoDesossaV6 &showWindow()
    {
        DrivesReportWindow::showWindow();
        allDays();
        return *window;
    }

private Q_SLOTS:
    void init()
    {
        plant = std::make_unique<WindowFixture>();
        VERIFY_NO_THROW(plant->create());
        QFile::remove(report::localSettingsPath());
        QFile::remove(report::SavedFilters::defaultFile());
    }

    void cleanup()
    {
        window.reset();
        plant.reset();
    }

    // The count is the report statement's own row count, with each date filter on and off; the
    // bound the window reads first is never below it, and says so when the lots give no rows.
    void countMatchesTheRows_data()
    {
        QTest::addColumn<double>("line");
        QTest::addColumn<bool>("sequestration");
        QTest::addColumn<int>("slaughterDays"); // 0: the slaughter filter off
        QTest::addColumn<bool>("deboningHours");
        QTest::newRow("line 1 (lots), every date") << 1.0 << true << 0 << false;
        QTest::newRow("line 2, every date, sequestration left out") << 2.0 << false << 0 << false;
        QTest::newRow("line 1 (lots), last two slaughter days") << 1.0 << true << 2 << false;
        QTest::newRow("line 2, last slaughter day") << 2.0 << false << 1 << false;
        QTest::newRow("line 1 (lots), deboning hours") << 1.0 << true << 0 << true;
        QTest::newRow("line 2, slaughter days and deboning hours") << 2.0 << true << 3 << true;
    }

    void countMatchesTheRows()
    {
        QFETCH(double, line);
        QFETCH(bool, sequestration);
        QFETCH(int, slaughterDays);
        QFETCH(bool, deboningHours);
        TF_RMapeamentoDesossaV6 &w = showWindow();
        QVERIFY(w.selectLineById(line));
        w.cbCamarasSequestro()->setChecked(sequestration);
        const QDate last = WindowFixture::lastDay();
        w.cbFiltrarDataAbate()->setChecked(slaughterDays > 0);
        w.cbFiltrarDataAbateClick(w.cbFiltrarDataAbate());
        w.cxDateEditDataAbate()->setDate(last.addDays(1 - slaughterDays));
        w.cxDateEditDataAbateFinal()->setDate(last);
        w.cbFiltrarDataDesossa()->setChecked(deboningHours);
        w.cbFiltrarDataDesossaClick(w.cbFiltrarDataDesossa());
        w.cxDateEditDataDesossaInicial()->setDateTime(QDateTime(last, QTime(11, 0)));
        w.cxDateEditDataDesossaFinal()->setDateTime(QDateTime(last, QTime(15, 0)));

        QTemporaryDir out;
        VERIFY_NO_THROW(w.printToPdf(out.filePath(QStringLiteral("r.pdf"))));
        const qint64 rows = w.reportData()->cds_Relatorio.rowCount();
        QVERIFY(rows > 0);
        db::Connection &connection = plant->session->DBXConnection;
        const report::RelatorioParametros parametros = w.reportParameters();
        qint64 counted = -1;
        VERIFY_NO_THROW(counted = report::countReportRows(connection, parametros));
        QCOMPARE(counted, rows);
        report::ReportRowBound bound;
        VERIFY_NO_THROW(bound = report::boundReportRows(connection, parametros));
        QVERIFY2(bound.rows >= rows, qPrintable(QStringLiteral("%1 < %2").arg(bound.rows).arg(rows)));
        if (!bound.lots)
            QCOMPARE(report::countReportRows(connection, parametros, false), rows);
        QCOMPARE(bound.lots, line == 1.0); // the plant's piece-weighed and received lots are line 1's

        // The question comes from the exact count: at the limit not asked, one row under it asked.
        report::LargeRequestLimits limits{rows, 0};
        QVERIFY(!report::largeRequestRows(connection, parametros, limits));
        limits.rows = rows - 1;
        QCOMPARE(report::largeRequestRows(connection, parametros, limits), std::optional<qint64>(rows));
    }

    void questionText()
    {
        QCOMPARE(report::largeRequestQuestion(25000),
                 QStringLiteral("O relatório terá cerca de 455 páginas (25.000 quartos). Continuar?"));
    }

    void largeRequestAsksFirst_data()
    {
        QTest::addColumn<qint64>("rowLimit");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("runs");
        QTest::newRow("small request: no question") << qint64(20000) << false << QString() << true;
        QTest::newRow("large, Não") << qint64(10) << true << QStringLiteral("&Não") << false;
        QTest::newRow("large, Enter takes the default Não")
            << qint64(10) << true << QStringLiteral("Enter") << false;
        QTest::newRow("large, Sim") << qint64(10) << true << QStringLiteral("&Sim") << true;
    }

    void largeRequestAsksFirst()
    {
        QFETCH(qint64, rowLimit);
        QFETCH(bool, asked);
        QFETCH(QString, answer);
        QFETCH(bool, runs);
        test::writeLargeRequestLimits(rowLimit, 300);
        TF_RMapeamentoDesossaV6 &w = showWindow();
        QString question;
        const test::ModalWatch box = test::whenModalShown<QMessageBox>(
            [&](QMessageBox *message) {
                question = message->text();
                if (answer == QLatin1String("Enter")) {
                    QTest::keyClick(message, Qt::Key_Return);
                    return;
                }
                // Sim takes clicks only a moment after it shows.
                for (QAbstractButton *button : message->buttons()) {
                    if (button->text() == answer && QTest::qWaitFor([button] { return button->isEnabled(); }))
                        button->click();
                }
            },
            asked ? test::UntilShown : 50);
        const test::ModalWatch preview = test::whenModalShown<framework::TCF_Preview7>(
            [](framework::TCF_Preview7 *shown) { shown->close(); }, runs ? test::UntilShown : 50);
        w.B_Visualiza()->click();
        QTest::qWait(50);
        QCOMPARE(box.fired(), asked);
        if (asked)
            QVERIFY2(question.startsWith(QStringLiteral("O relatório terá cerca de ")), qPrintable(question));
        QCOMPARE(preview.fired(), runs);
        QCOMPARE(w.reportData() != nullptr, runs);
        QVERIFY(!w.BotaoClicado());
    }

    // An export is a request like Visualiza's: a large one asks first, and Não writes nothing.
    void largeExportAsksFirst()
    {
        test::writeLargeRequestLimits(10, 300);
        TF_RMapeamentoDesossaV6 &w = showWindow();
        const QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("grande.csv"));
        const test::MessageCatcher messages;
        const test::ModalWatch saveDialog = test::whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
        });
        QString question;
        const test::ModalWatch box = test::whenModalShown<QMessageBox>([&](QMessageBox *message) {
            question = message->text();
            for (QAbstractButton *button : message->buttons()) {
                if (button->text() == QStringLiteral("&Não"))
                    button->click();
            }
        });
        w.B_Exportar()->menu()->actions().at(1)->trigger(); // CSV
        QVERIFY(saveDialog.fired());
        QVERIFY2(question.startsWith(QStringLiteral("O relatório terá cerca de ")), qPrintable(question));
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(!QFileInfo::exists(path));
    }

    // A limit that is not a whole number says so and keeps the default: the small demo request
    // runs without the question.
    void badLimitSaysSoAndKeepsTheDefault()
    {
        QDir().mkpath(QFileInfo(report::localSettingsPath()).absolutePath());
        {
            QFile file(report::localSettingsPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[aviso]\nlinhas=20.000\n");
        }
        TF_RMapeamentoDesossaV6 &w = showWindow();
        QString warning;
        const test::ModalWatch box = test::whenModalShown<QMessageBox>([&](QMessageBox *message) {
            warning = message->text();
            message->accept();
        });
        const test::ModalWatch preview = test::whenModalShown<framework::TCF_Preview7>(
            [](framework::TCF_Preview7 *shown) { shown->close(); });
        w.B_Visualiza()->click();
        QTRY_VERIFY_WITH_TIMEOUT(box.fired(), 10000);
        QVERIFY2(warning.contains(QStringLiteral("O valor \"20.000\" de linhas= na seção [aviso]")) &&
                     warning.contains(QStringLiteral("vale o padrão, 20.000.")),
                 qPrintable(warning));
        QVERIFY(preview.fired());
    }

    void savedFiltersComeBack_data()
    {
        QTest::addColumn<bool>("relative");
        QTest::newRow("fixed dates") << false;
        QTest::newRow("relative dates") << true;
    }

    void savedFiltersComeBack()
    {
        QFETCH(bool, relative);
        TF_RMapeamentoDesossaV6 &w = showWindow();
        QVERIFY(w.selectLineById(2));
        w.cbFiltrarDataAbate()->setChecked(true);
        w.cbFiltrarDataAbateClick(w.cbFiltrarDataAbate());
        const QDate today = w.cxDateEditDataAbateFinal()->date();
        w.cxDateEditDataAbate()->setDate(today.addDays(-1));
        w.cbFiltrarDataDesossa()->setChecked(true);
        w.cbFiltrarDataDesossaClick(w.cbFiltrarDataDesossa());
        w.cxDateEditDataDesossaInicial()->setDateTime(QDateTime(today, QTime(6, 0)));
        w.cxDateEditDataDesossaFinal()->setDateTime(QDateTime(today, QTime(14, 30)));
        w.ckbExibePeso()->setChecked(false);
        const QString saved = report::filtersText(w, relative, today);
        VERIFY_NO_THROW(w.saveFilters(QStringLiteral("Linha 2 - turno manhã"), relative));
        QCOMPARE(w.savedFilterSets(), QStringList{QStringLiteral("Linha 2 - turno manhã")});
        if (relative)
            QVERIFY2(saved.contains(QStringLiteral("abate=ontem:hoje")) &&
                         saved.contains(QStringLiteral("desossa=hoje 06:00:00:hoje 14:30:00")),
                     qPrintable(saved));

        // A fresh window with the defaults loads the set back.
        showWindow();
        TF_RMapeamentoDesossaV6 &fresh = *window;
        QStringList dropped;
        VERIFY_NO_THROW(dropped = fresh.loadFilters(QStringLiteral("Linha 2 - turno manhã")));
        QVERIFY2(dropped.isEmpty(), qPrintable(dropped.join(", ")));
        QCOMPARE(fresh.reportParameters().idLinhaProducao, 2.0);
        QVERIFY(fresh.cbFiltrarDataAbate()->isChecked());
        QCOMPARE(fresh.cxDateEditDataAbate()->date(), today.addDays(-1));
        QCOMPARE(fresh.cxDateEditDataDesossaFinal()->dateTime(), QDateTime(today, QTime(14, 30)));
        QVERIFY(fresh.cbFiltrarDataDesossa()->isChecked());
        QVERIFY(!fresh.ckbExibePeso()->isChecked());
        QVERIFY(fresh.ckbExibeHorario()->isChecked());
        QCOMPARE(report::filtersText(fresh, relative, today), saved);

        // The file holds no password, and another user or company does not see the set.
        QFile file(report::SavedFilters::defaultFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(!content.contains("demo-role"));
        QVERIFY(!content.toLower().contains("password"));
        QVERIFY(content.contains("DEMO@1"));
        QVERIFY(report::SavedFilters(QStringLiteral("OUTRO@1")).names().isEmpty());
    }

    // Saving a set replaces its file, which is synced to the disk: off the window's thread too.
    void savedFiltersWaitForTheDiskOffTheWindowThread()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        DiskSyncWatch syncs;
        VERIFY_NO_THROW(w.saveFilters(QStringLiteral("Turno da manhã"), true));
        QCOMPARE(syncs.onWindowThread(), QStringList());
        QCOMPARE(syncs.seen(), QStringList{QStringLiteral("file")});
        QCOMPARE(w.savedFilterSets(), QStringList{QStringLiteral("Turno da manhã")});
    }

    // A set whose codes are gone loads what is left and says what was dropped.
    void savedFiltersWithCodesThatNoLongerExist()
    {
        TF_RMapeamentoDesossaV6 &w = showWindow();
        const QString family =
            plant
                ->column({QStringLiteral("SELECT MIN(CODIGO_FAMILIA) FROM KEPLO_PCP.FAMILIA "
                                         "WHERE REFERENCIA_RASTREABILIDADE = 1")})
                .value(0)
                .toString();
        report::SavedFilters store(QStringLiteral("DEMO@1"));
        VERIFY_NO_THROW(
            store.save(QStringLiteral("Antigo"),
                       QStringLiteral("linha=777\nsem-abate\nops=424242\nfamilia=%1\nhabilitacao=999\n"
                                      "sem-legenda")
                           .arg(family)));
        test::MessageCatcher messages;
        const QStringList dropped = w.loadFilters(QStringLiteral("Antigo"));
        QCOMPARE(dropped, QStringList({"linha 777", "habilitação 999", "ordem 424242"}));
        QCOMPARE(messages.count(), 0); // the loading itself asks nothing of the user
        QCOMPARE(w.edtFamilia()->Value(), family.toDouble());
        QVERIFY(w.lblFamilia()->text() != QLatin1String("<Todas>"));
        QCOMPARE(w.edtHabilitacao()->Value(), 0.0);
        QVERIFY(w.edtOrdemProducao()->toPlainText().isEmpty());
        QVERIFY(!w.CkB_ExibirLegenda()->isChecked());
        QVERIFY(!w.cbFiltrarDataAbate()->isChecked());
    }

    // The window's outputs print nothing for a session company the user may not reach (selected
    // past SetEmpresa, or a right taken away since): the request refuses it and writes no file.
    void anotherPlantIsRefused_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("workbook, no right")
            << 3 << QStringLiteral(".xlsx") << QStringLiteral("O usuário não tem acesso à empresa 3");
        QTest::newRow("CSV, no such company")
            << 99999 << QStringLiteral(".csv") << QStringLiteral("A empresa 99999 não existe");
        QTest::newRow("PDF, no right")
            << 3 << QStringLiteral(".pdf") << QStringLiteral("O usuário não tem acesso à empresa 3");
    }

    void anotherPlantIsRefused()
    {
        QFETCH(int, company);
        QFETCH(QString, suffix);
        QFETCH(QString, refusal);
        TF_RMapeamentoDesossaV6 &w = showWindow();
        db::Query select(plant->session->DBXConnection,
                         {QStringLiteral("BEGIN KEPLO.PKG_KEPLO.SET_EMPRESA(:empresa); END;")});
        select.bindDouble(QStringLiteral("empresa"), company);
        select.execute();
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("mapa") + suffix);
        const auto refused = test::thrownMessage<session::CompanyRefused>([&] {
            if (suffix == QLatin1String(".xlsx"))
                w.exportSpreadsheet(path);
            else if (suffix == QLatin1String(".csv"))
                w.exportCsv(path);
            else
                w.printToPdf(path);
        });
        QVERIFY2(refused && refused->contains(refusal),
                 qPrintable(refused.value_or(QStringLiteral("written"))));
        QVERIFY(!QFile::exists(path));
    }

    // Writes that wait for the disk (the last folder's settings, the workbook's lock file) stay
    // off the window's thread, where a slow or network disk would freeze the window; the last
    // folder is offered again at once all the same.
    void exportsWaitForTheDiskOffTheWindowThread_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QStringList>("waits");
        const QString file = QStringLiteral("file");
        const QString settings = QStringLiteral("settings file");
        QTest::newRow("planilha") << 0 << ".xlsx" << QStringList{file, QStringLiteral("lock file"), settings};
        QTest::newRow("CSV") << 1 << ".csv" << QStringList{file, settings};
        QTest::newRow("rastreabilidade") << 2 << ".json" << QStringList{file, settings};
    }
    void exportsWaitForTheDiskOffTheWindowThread()
    {
        QFETCH(int, kind);
        QFETCH(QString, suffix);
        QFETCH(QStringList, waits);
#ifdef Q_OS_WIN
        QSKIP("Windows shows its own file dialog, which a test cannot fill in");
#endif
        TF_RMapeamentoDesossaV6 &w = showWindow();
        QAction *action = w.B_Exportar()->menu()->actions().at(kind);
        if (!action->isEnabled())
            QSKIP("This build writes no workbooks.");
        const QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("mapa%1").arg(suffix));
        DiskSyncWatch syncs;
        const test::MessageCatcher messages;
        const test::ModalWatch saveDialog = test::whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
        });
        action->trigger();
        const QString offered = ui::startFolder();
        ui::waitForSettingWrites();
        QVERIFY(saveDialog.fired());
        QCOMPARE(messages.last().text,
                 QStringLiteral("Arquivo gravado: %1").arg(QDir::toNativeSeparators(path)));
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(syncs.onWindowThread(), QStringList());
        QCOMPARE(syncs.seen(), waits);
        QCOMPARE(offered, QDir::cleanPath(out.path()));
        QCOMPARE(ui::startFolder(), offered);
    }

    // The window's workbook: the same rows as the request, a legend sheet with the line that
    // explains its totals.
    void workbookFromTheWindow()
    {
        R13_SKIP_WITHOUT_READERS();
        TF_RMapeamentoDesossaV6 &w = showWindow();
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("mapa.xlsx"));
        VERIFY_NO_THROW(w.exportSpreadsheet(path));
        const int rows = w.reportData()->cds_Relatorio.rowCount();
        QString error;
        const QJsonObject book = readWithPython(QStringLiteral("read_xlsx.py"), path, error).object();
        QVERIFY2(!book.isEmpty(), qPrintable(error));
        const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
        QCOMPARE(sheets.size(), 2);
        int details = 0;
        for (const QJsonValue &row : sheets.at(0).toObject()[QStringLiteral("rows")].toArray())
            details += row.toArray().at(3).toObject()[QStringLiteral("bold")].toBool() ? 0 : 1;
        QCOMPARE(details, rows); // the header and the totals are bold
        const QJsonArray legend = sheets.at(1).toObject()[QStringLiteral("rows")].toArray();
        const QString note = legend.last().toArray().at(0).toObject()[QStringLiteral("value")].toString();
        QVERIFY2(note.contains(QStringLiteral("não entram na legenda")), qPrintable(note));
    }
};

QTEST_MAIN(tst_WindowExtras)
#include "tst_windowextras.moc"
