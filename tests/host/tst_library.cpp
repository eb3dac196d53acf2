// The library as a host drives it, in this process: the exports, with the clocks and the
// message boxes under the test's control.
#include "fieldmaps/UMapeamentoDadosParaJSON.h"
#include "formats/FormatSettings.h"
#include "host/ClockCheck.h"
#include "host/HostRequests.h"
#include "host/Library.h"
#include "r13.h"
#include "report/window/U_RMapeamentoDesossaV6.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/SessionFixture.h"
#include "session/SystemEncoding.h"
#include "session/U_Global_Library.h"
#include "suitedb/EmbeddedSession.h"
#include "suitedb/SuiteDatabase.h"
#include "support/DemoPlantFile.h"
#include "support/Exceptions.h"
#include "support/MessageCatcher.h"
#include "support/ModalWatch.h"
#include "ui/Application.h"

#include <QtTest>
#include <memory>

using namespace r13;
using report::TF_RMapeamentoDesossaV6;

// Calls the library's exports inside the test process and checks both what they return and the
// state they leave behind. Around every row init() starts the library and cleanup() unloads it, so
// no connection, company or window passes from one test to the next, while the database and the
// role password last for the whole run. An export returns 0 when it succeeds and 1 when it fails,
// with the reason in R13LastError. Clocks are injected into the library or shifted in the
// database, and message boxes go to a MessageCatcher, so no test waits for a person.
class tst_Library : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::SessionDatabase> database;
    // Supplies the right role password to the connections made while it lives. wrongRolePassword
    // puts a second scope over it for the length of one test.
    std::unique_ptr<test::RolePasswordScope> rolePassword;

    // Dereferences without a check, so call it only between a start of the library and its unload
    // or LibExit.
    static host::Library &library() { return *host::Library::instance(); }
    // R13LastError gives text in the system's encoding. The QByteArray copies it, so the result
    // stays valid whatever later calls do to the library's own buffer.
    static QString lastError() { return session::fromSystemEncoding(QByteArray(R13LastError())); }

    static double currentCompany()
    {
        const suitedb::EmbeddedSession *embedded = session::Global_Library->DBXConnection.embeddedSession();
        // -1 marks the lack of an embedded session. It differs from the companies the tests
        // expect, including 0, which is what a connection without a company reports.
        return embedded ? embedded->company() : -1;
    }

    static QList<TF_RMapeamentoDesossaV6 *> reportWindows()
    {
        QList<TF_RMapeamentoDesossaV6 *> windows;
        // Goes through all widgets, not just visible or top-level ones, so a report window that
        // was closed but not destroyed is still found.
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *window = qobject_cast<TF_RMapeamentoDesossaV6 *>(widget))
                windows << window;
        return windows;
    }

    // Hides QObject::connect within this class. Without a companyLine the text names no company.
    // The bytes stay in a local variable because DBSyncXE gets a bare pointer into them.
    int connect(const QString &companyLine = {}) const
    {
        const QByteArray text = database->connectionText(companyLine);
        return DBSyncXE(nullptr, nullptr, text.constData());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // These tests read results, as r13-host does; no boxes, no exceptions.
        qputenv("R13_FALHAS", "resultado");
        database = std::make_unique<test::SessionDatabase>();
        QVERIFY(database->isValid());
        rolePassword = std::make_unique<test::RolePasswordScope>(suitedb::test::kRolePassword);
    }

    void init()
    {
        host::startLibrary();
        // startLibrary() returns nothing that is checked here; a failed start shows as a missing
        // instance, with the reason in loadError().
        QVERIFY2(host::Library::instance(), qPrintable(host::loadError()));
    }

    void cleanup()
    {
        // Also runs after tests that have called LibExit themselves. The next init() depends on
        // the library being able to start again after this call, which LibExit alone does not
        // allow.
        host::unloadLibrary();
        QCOMPARE(host::Library::instance(), nullptr);
        QCOMPARE(session::Global_Library, nullptr);
        // Catches a report window that outlived the unload. A failed check in cleanup() counts
        // against the test that has just run.
        QVERIFY(reportWindows().isEmpty());
    }

    void cleanupTestCase()
    {
        rolePassword.reset();
        database.reset();
    }

    void startAndUnload()
    {
        QVERIFY(session::Global_Library);
        QVERIFY(!session::Global_Library->DBXConnection.isOpen());
        QVERIFY(fieldmaps::ListaEscalaAbate);
        QVERIFY(search::F_PesquisaGlobal7);
        QVERIFY(search::F_PesquisaGlobal7Report);
        // The search window is made at the start and kept hidden, which is why widgets exist
        // before any report is asked for.
        QVERIFY(!search::F_PesquisaGlobal7->isVisible());
        QCOMPARE(formats::formatSettings().shortDateFormat, QStringLiteral("dd/MM/yyyy"));
        host::unloadLibrary();
        QCOMPARE(fieldmaps::ListaEscalaAbate.get(), nullptr);
        host::startLibrary(); // for cleanup()
    }

    void connectionText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("connects");
        const QString name = database->databaseName();
        const QString user = suitedb::test::kUser;
        const QString password = suitedb::test::kPassword;
        // The arg() with several values fills all the markers in one pass, so a percent sign and
        // digit inside a value would not be taken for a further marker.
        QTest::newRow("lower-case keys") << QStringLiteral("server name=%1\nuser name=%2\npassword=%3\n")
                                                .arg(name, user, password)
                                                .toLocal8Bit()
                                         << true;
        // The last line has no line end, so this row also shows that the text's end closes a line.
        QTest::newRow("lone CR lines") << QStringLiteral("SERVER NAME=%1\rUSER NAME=%2\rPASSWORD=%3")
                                              .arg(name, user, password)
                                              .toLocal8Bit()
                                       << true;
        // The same values as in the rows that connect; the blanks beside the first equals sign are
        // enough to make it fail. Keys ignore case but blanks are not trimmed away.
        QTest::newRow("blanks around =")
            << QStringLiteral("SERVER NAME = %1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n")
                   .arg(name, user, password)
                   .toLocal8Bit()
            << false;
        QTest::newRow("wrong password")
            << QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=errada\r\n")
                   .arg(name, user)
                   .toLocal8Bit()
            << false;
        // A valid pointer to a text of no length, unlike the null pointer in nullConnectionText.
        QTest::newRow("empty") << QByteArray("") << false;
    }

    void connectionText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, connects);
        const int result = DBSyncXE(nullptr, nullptr, text.constData());
        // The return value, the open connection and the empty error text have to agree in each
        // row: a failure must not leave a connection open, and a success must not leave a reason
        // behind.
        QCOMPARE(result == 0, connects);
        QCOMPARE(session::Global_Library->DBXConnection.isOpen(), connects);
        QCOMPARE(lastError().isEmpty(), connects);
        QVERIFY(!lastError().contains(suitedb::test::kPassword));
    }

    void nullConnectionText()
    {
        QCOMPARE(DBSyncXE(nullptr, nullptr, nullptr), 1);
        QVERIFY(lastError().contains(QStringLiteral("texto de conexão")));
        QCOMPARE(connect(), 0);
        // The successful call has to clear the reason left by the failed one before it.
        QCOMPARE(lastError(), QString());
    }

    // A company the user cannot work with fails the export the host sees, with the reason.
    void defaultCompany_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("company");
        QTest::addColumn<QString>("refusal"); // empty: connects
        QTest::newRow("absent") << QString() << 0.0 << QString();
        // A key with no value means the same as no key: the connection opens with company 0.
        QTest::newRow("empty") << QStringLiteral("DEFAULT COMPANY=") << 0.0 << QString();
        QTest::newRow("number") << QStringLiteral("default company=2") << 2.0 << QString();
        QTest::newRow("not a number") << QStringLiteral("DEFAULT COMPANY=um") << 0.0
                                      << QStringLiteral("não é um código de empresa: \"um\"");
        // Starts with a valid number, yet the whole value has to be one; reading just the leading
        // 1 would let this row connect.
        QTest::newRow("statement") << QStringLiteral("DEFAULT COMPANY=1; DROP TABLE X") << 0.0
                                   << QStringLiteral("não é um código de empresa");
        QTest::newRow("no right to it") << QStringLiteral("DEFAULT COMPANY=3") << 0.0
                                        << QStringLiteral("O usuário não tem acesso à empresa 3");
    }

    void defaultCompany()
    {
        QFETCH(QString, line);
        QFETCH(double, company);
        QFETCH(QString, refusal);
        QCOMPARE(connect(line), refusal.isEmpty() ? 0 : 1);
        // Matters for the refused rows. Where refusal is empty, contains() is true for whatever
        // text there is.
        QVERIFY2(lastError().contains(refusal), qPrintable(lastError()));
        if (refusal.isEmpty())
            QCOMPARE(currentCompany(), company);
        else
            QVERIFY(!session::Global_Library->DBXConnection.isOpen());
    }

    void setEmpresaUntilReconnect()
    {
        QCOMPARE(connect(QStringLiteral("DEFAULT COMPANY=1")), 0);
        QCOMPARE(SetEmpresa(2), 0);
        QCOMPARE(currentCompany(), 2.0);
        // Reconnecting takes the company from the text again, so the 2 set by SetEmpresa gives way
        // to 1.
        QCOMPARE(connect(QStringLiteral("DEFAULT COMPANY=1")), 0);
        QCOMPARE(currentCompany(), 1.0);
    }

    void setEmpresaRefusesAnotherPlant_data()
    {
        QTest::addColumn<double>("codigo");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no right to it") << 3.0 << QStringLiteral("O usuário não tem acesso à empresa 3");
        QTest::newRow("no such company") << 99999.0 << QStringLiteral("A empresa 99999 não existe");
        // The code arrives as a double, and the message must show it as a whole number: -1, not
        // -1.0.
        QTest::newRow("negative") << -1.0 << QStringLiteral("A empresa -1 não existe");
    }

    void setEmpresaRefusesAnotherPlant()
    {
        QFETCH(double, codigo);
        QFETCH(QString, refusal);
        QCOMPARE(connect(QStringLiteral("DEFAULT COMPANY=2")), 0);
        QCOMPARE(SetEmpresa(codigo), 1);
        QVERIFY2(lastError().contains(refusal), qPrintable(lastError()));
        // Unlike a refused DEFAULT COMPANY in the connection text, a refused SetEmpresa leaves the
        // connection open with the company it had.
        QCOMPARE(currentCompany(), 2.0);
    }

    void setEmpresaWithoutConnection()
    {
        QCOMPARE(SetEmpresa(7), 1);
        QVERIFY(!lastError().isEmpty());
    }

    void wrongRolePassword()
    {
        const QString secret = QStringLiteral("senha-do-papel-errada");
        // Has to exist before connect(), as the role password does not travel in the connection
        // text but is taken from this scope.
        const test::RolePasswordScope wrong(secret);
        QCOMPARE(connect(QStringLiteral("DEFAULT COMPANY=1")), 1);
        QVERIFY2(lastError().contains(QStringLiteral("ORA-01979")), qPrintable(lastError()));
        QVERIFY(!lastError().contains(secret));
        // The statement that enables the role carries the password after IDENTIFIED BY, so neither
        // the secret nor any piece of that statement may reach the host's error text.
        QVERIFY(!lastError().contains(QStringLiteral("IDENTIFIED"), Qt::CaseInsensitive));
        QVERIFY(!session::Global_Library->DBXConnection.isOpen());
    }

    void clocksAgree_data()
    {
        // Local time less server time, so a server that is ahead gives a negative number: 3 h
        // ahead is -limit. The limit itself still agrees, and one millisecond more does not.
        QTest::addColumn<qint64>("localMinusServerMs");
        QTest::addColumn<bool>("agree");
        const qint64 limit = host::maxClockDifferenceMs;
        QTest::newRow("same") << qint64(0) << true;
        QTest::newRow("server exactly 3 h ahead") << -limit << true;
        QTest::newRow("server 3 h 1 s ahead") << -(limit + 1000) << false;
        QTest::newRow("server 3 h 1 ms ahead") << -(limit + 1) << false;
        QTest::newRow("server exactly 3 h behind") << limit << true;
        QTest::newRow("server 3 h 1 s behind") << limit + 1000 << false;
    }

    void clocksAgree()
    {
        QFETCH(qint64, localMinusServerMs);
        QFETCH(bool, agree);
        // Across midnight, where a day number's fraction changes most.
        const QDateTime server(QDate(2024, 6, 30), QTime(22, 30, 15));
        // For the row 3 h behind, the server has 22:30:15 on 30 June and the local clock 01:30:15
        // on 1 July. The dates differ, but the clocks must agree.
        QCOMPARE(host::clocksAgree(server, server.addMSecs(localMinusServerMs)), agree);
    }

    void modalReportChecksClocks_data()
    {
        QTest::addColumn<qint64>("serverAheadSeconds");
        QTest::addColumn<bool>("shown");
        QTest::newRow("exactly 3 h ahead") << qint64(3 * 3600) << true;
        // 3 * 3600 + 1 is 10801 seconds: with the server at 10:00:00 the local clock reads
        // 06:59:59, one second too far.
        QTest::newRow("3 h 1 s ahead") << qint64(3 * 3600 + 1) << false;
        QTest::newRow("3 h 1 s behind") << qint64(-3 * 3600 - 1) << false;
    }

    void modalReportChecksClocks()
    {
        QFETCH(qint64, serverAheadSeconds);
        QFETCH(bool, shown);
        QCOMPARE(connect(), 0);
        const QDateTime server(QDate(2024, 6, 30), QTime(10, 0, 0));
        // Both functions capture their values by copy, since the library may hold them until
        // cleanup() unloads it, when the local variables here are gone.
        library().setServerClock([server] { return server; });
        library().setLocalClock([server, serverAheadSeconds] { return server.addSecs(-serverAheadSeconds); });

        const test::MessageCatcher messages;
        QString caption;
        // Must be set up before the export is called: a modal report returns to its caller only
        // once the window closes, and it is this callback that closes it, after noting the title.
        const test::ModalWatch watch =
            test::whenModalShown<TF_RMapeamentoDesossaV6>([&](TF_RMapeamentoDesossaV6 *window) {
                caption = window->windowTitle();
                window->reject();
            });
        // 0 even where the clocks differ too much. The user is warned and sees no report, but to
        // the host this is not a failure and leaves no error text.
        QCOMPARE(Ex_F_RMapeamentoDesossaV6(nullptr, 1), 0);
        QCOMPARE(lastError(), QString());
        if (shown) {
            QVERIFY(watch.fired());
            QCOMPARE(caption, QStringLiteral("R13 - Mapeamento de Quartos Desossados"));
            QCOMPARE(messages.count(), 0);
        } else {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(int(messages.last().kind), int(ui::MessageKind::Warning));
            QCOMPARE(messages.last().text,
                     QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        }
        // Destroyed before the call returned, shown or not.
        QVERIFY(!library().F_RMapeamentoDesossaV6);
        QVERIFY(reportWindows().isEmpty());
        if (!shown)
            QVERIFY(!watch.fired());
    }

    void modalReportReadsServerClock()
    {
        // The database's clock, with nothing injected: 5 hours apart is refused.
        suitedb::setServerClockOffset(database->path(), 5.0 / 24.0);
        QCOMPARE(connect(), 0);
        const test::MessageCatcher messages;
        QCOMPARE(Ex_F_RMapeamentoDesossaV6(nullptr, 1), 0);
        // Put back before the messages are compared, because a failing QCOMPARE leaves the
        // function at once and the later tests share this database.
        suitedb::setServerClockOffset(database->path(), 0);
        QCOMPARE(messages.texts(), QStringList{QString::fromUtf8(host::clockWarning)});
    }

    void modalReportWithoutConnection()
    {
        const test::MessageCatcher messages;
        QCOMPARE(Ex_F_RMapeamentoDesossaV6(nullptr, 1), 1);
        QVERIFY(!lastError().isEmpty());
        // With R13_FALHAS set to "resultado" the failure reaches the host by the return value and
        // lastError() alone.
        QCOMPARE(messages.count(), 0);
        QVERIFY(reportWindows().isEmpty());
    }

    void modelessReports()
    {
        // No clock check without a modal window, even 5 hours apart.
        suitedb::setServerClockOffset(database->path(), 5.0 / 24.0);
        QCOMPARE(connect(), 0);
        const test::MessageCatcher messages;
        QCOMPARE(Ex_F_RMapeamentoDesossaV6(nullptr, 0), 0);
        // A QPointer turns null when its window is destroyed. The checks after LibExit rely on
        // this, as a plain pointer would be left dangling.
        const QPointer<TF_RMapeamentoDesossaV6> first = library().F_RMapeamentoDesossaV6;
        QCOMPARE(Ex_F_RMapeamentoDesossaV6(nullptr, 0), 0);
        const QPointer<TF_RMapeamentoDesossaV6> second = library().F_RMapeamentoDesossaV6;
        suitedb::setServerClockOffset(database->path(), 0);
        QCOMPARE(messages.count(), 0);
        // Each modeless call makes a window of its own, and the library's member refers to the
        // latest, so the first one has to be noted before the second call.
        QVERIFY(first && second && first != second);
        QVERIFY(first->isVisible() && second->isVisible());
        QVERIFY(!first->isModal());
        QCOMPARE(first->parentWidget(), library().application().ownerWindow());

        first->close(); // hides only
        QVERIFY(first && !first->isVisible());
        QVERIFY(second->isVisible());

        // LibExit stops the library, windows included: the unload that follows must find
        // nothing of Qt pointing into our code.
        QCOMPARE(LibExit(), 0);
        QVERIFY(!first && !second);
    }

    void libExitTwice()
    {
        QCOMPARE(connect(), 0);
        QCOMPARE(LibExit(), 0);
        QCOMPARE(session::Global_Library, nullptr);
        QVERIFY(!search::F_PesquisaGlobal7);
        QVERIFY(!search::F_PesquisaGlobal7Report);
        // Shutting down again is a success with no error text, so a host may call LibExit on more
        // than one of its ways out.
        QCOMPARE(LibExit(), 0);
        QCOMPARE(lastError(), QString());
        // Outside the host's contract, yet no crash: a clear failure.
        QCOMPARE(DBSyncXE(nullptr, nullptr, database->connectionText().constData()), 1);
        QVERIFY(lastError().contains(QStringLiteral("LibExit")));
        // No export may start the library anew after LibExit, though a first call after an unload
        // does, as firstExportStartsTheLibrary shows.
        QCOMPARE(Ex_F_RMapeamentoDesossaV6(nullptr, 0), 1);
        QCOMPARE(SetEmpresa(1), 1);
    }

    // Nothing starts while the module loads: the first export call starts the library.
    void firstExportStartsTheLibrary()
    {
        // Undoes the start made by init(), so that DBSyncXE below is really the first call.
        // cleanup() then unloads what that call started.
        host::unloadLibrary();
        QCOMPARE(host::Library::instance(), nullptr);
        QCOMPARE(session::Global_Library, nullptr);
        QCOMPARE(fieldmaps::ListaEscalaAbate.get(), nullptr);
        QCOMPARE(DBSyncXE(nullptr, nullptr, database->connectionText().constData()), 0);
        QVERIFY(host::Library::instance());
        QVERIFY(fieldmaps::ListaEscalaAbate);
        QVERIFY(search::F_PesquisaGlobal7);
    }

    // LibExit before any other call: nothing was started, and the library is shut down.
    void libExitFirst()
    {
        host::unloadLibrary();
        QCOMPARE(LibExit(), 0);
        QCOMPARE(host::Library::instance(), nullptr);
        // The shut-down holds even though no library was ever started in between: the missing
        // instance alone would have let this call start one.
        QCOMPARE(DBSyncXE(nullptr, nullptr, database->connectionText().constData()), 1);
        QVERIFY(lastError().contains(QStringLiteral("LibExit")));
    }

    // The batch output builds its request without a window: not one widget is made while its
    // statements run, and the PDF is written.
    void batchOutputMakesNoWidget()
    {
        test::DemoPlantFile plant;
        QVERIFY(plant.dir.isValid());
        // Must be the password that the scope from initTestCase supplies, since DBSyncXE opens
        // this plant with that one.
        plant.options.rolePassword = suitedb::test::kRolePassword;
        VERIFY_NO_THROW(plant.create(1, 20));
        const QByteArray text = plant.connectionText();
        QCOMPARE(DBSyncXE(nullptr, nullptr, text.constData()), 0);

        // Counted after the start and the connection, because the library makes its hidden windows
        // at the start. Counting earlier would blame those on the batch output.
        const qsizetype widgets = QApplication::allWidgets().size();
        int probes = 0;
        // Takes in only counts that differ from the one before the call, so an empty list means
        // that no probe saw a widget come or go.
        QList<qsizetype> seen;
        session::Global_Library->DBXConnection.setProgress([&](qint64) {
            ++probes;
            if (QApplication::allWidgets().size() != widgets)
                seen << QApplication::allWidgets().size();
        });
        const QString pdf = plant.dir.filePath(QStringLiteral("mapa.pdf"));
        const int result = R13RenderPdf("sem-abate\nfamilia=10", pdf.toLocal8Bit().constData());
        // The callback refers to local variables, so it is taken off before the checks below, any
        // of which may leave the function while the connection is still open.
        session::Global_Library->DBXConnection.setProgress({});
        QVERIFY2(result == 0, qPrintable(lastError()));
        QVERIFY(QFileInfo(pdf).size() > 1000);
        // Without this the test would also pass if the callback were never called and the list
        // stayed empty for that reason.
        QVERIFY(probes > 0); // the statements were watched
        QCOMPARE(seen, QList<qsizetype>());
    }

    // A host that reads no results: with the box mode the user sees the database's message.
    void failureReachesTheUser_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<int>("boxes");
        QTest::newRow("result only") << QByteArray("resultado") << 0;
        QTest::newRow("box") << QByteArray("caixa") << 1;
#ifndef Q_OS_WIN
        // The exception half has no meaning outside Windows; the box still shows. On Windows
        // the host harness checks the exception, as only a host can catch it.
        QTest::newRow("box and exception") << QByteArray("caixa+excecao") << 1;
#endif
    }

    void failureReachesTheUser()
    {
        QFETCH(QByteArray, mode);
        QFETCH(int, boxes);
        const QByteArray previous = qgetenv("R13_FALHAS");
        qputenv("R13_FALHAS", mode);
        // In place before the exports are called, so that a box is recorded instead of waiting for
        // someone to close it.
        const test::MessageCatcher messages;
        const QByteArray wrong = QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=errada\r\n")
                                     .arg(database->databaseName(), suitedb::test::kUser)
                                     .toLocal8Bit();
        const int result = DBSyncXE(nullptr, nullptr, wrong.constData());
        const int renderResult = R13RenderPdf(nullptr, nullptr);
        // Restored before the first comparison: a failing one returns at once, and the box mode
        // would then stay set in the process.
        qputenv("R13_FALHAS", previous);
        QCOMPARE(result, 1);
        QCOMPARE(renderResult, 1); // batch output never shows a box
        // One count covers both calls. With "caixa" it is 1 from DBSyncXE; a box from R13RenderPdf
        // as well would make it 2.
        QCOMPARE(messages.count(), boxes);
        if (boxes) {
            QCOMPARE(int(messages.last().kind), int(ui::MessageKind::Error));
            // ORA-01017 is Oracle's code for a wrong user name or password. The user must see the
            // database's own reason, but not the password that was tried.
            QVERIFY2(messages.last().text.contains(QStringLiteral("ORA-01017")),
                     qPrintable(messages.last().text));
            QVERIFY(!messages.last().text.contains(QStringLiteral("errada")));
        }
    }
};

QTEST_MAIN(tst_Library)
#include "tst_library.moc"
