// Faults of the database file, the connection, the log folder, the PDF target, the logo and
// the generator: each gives a clear error, loses nothing, and leaves the library usable.
#include "db/DbError.h"
#include "db/Query.h"
#include "host/Library.h"
#include "r13.h"
#include "session/DailyLog.h"
#include "session/DatabaseRoutines.h"
#include "session/SessionFixture.h"
#include "session/SystemEncoding.h"
#include "session/U_Global_Library.h"
#include "suitedb/DemoPlant.h"
#include "suitedb/EmbeddedSession.h"
#include "suitedb/SqliteHandle.h"
#include "support/DemoPlantFile.h"
#include "support/Exceptions.h"
#include "support/MessageCatcher.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

using namespace r13;

namespace {

// Drives the library and its parts with a broken file, connection, log, PDF target or logo, then
// checks the result, the error text and what is left on disk. The library is started before each
// test; afterwards it must connect to the intact demo file and read from it before it is unloaded,
// so lasting damage shows in the test that caused it. Exported functions return a code and leave
// their text for lastError, while internal calls throw and are caught with thrownMessage. bytesOf
// gives an empty array for a missing or unreadable file as well as for an empty one.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The library hands its text over in the system's encoding, so it is converted before it is
// compared with the Portuguese messages.
QString lastError()
{
    return session::fromSystemEncoding(QByteArray(R13LastError()));
}

// Makes a file unwritable while it lives, so SQLite falls back to reading it only. On Linux the
// file is made immutable (not even root may write it; needs CAP_LINUX_IMMUTABLE and a file
// system that has the flag); on Windows it gets the read-only attribute, and counts as active
// only when a write open then really fails (wine run as root may still let it through).
class ImmutableFile {
public:
    // A read-only descriptor is enough to change the flag. It stays open so that the flag can be
    // cleared later, when the file can no longer be opened for writing.
    explicit ImmutableFile(const QString &path) : m_path(path)
    {
#ifndef _WIN32
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
#endif
        m_active = setFlag(true);
    }
    // The flag is cleared before the descriptor is closed, because clearing it goes through that
    // descriptor. A file left immutable could not be deleted with its temporary folder.
    ~ImmutableFile()
    {
        release();
#ifndef _WIN32
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    // A copy would clear the flag early and close the same descriptor a second time.
    ImmutableFile(const ImmutableFile &) = delete;
    ImmutableFile &operator=(const ImmutableFile &) = delete;

    bool isActive() const
    {
        return m_active;
    }
    // May be called more than once: after the first call m_active is false and the destructor has
    // nothing left to clear.
    void release()
    {
        if (m_active)
            setFlag(false);
        m_active = false;
    }

private:
#ifdef _WIN32
    bool setFlag(bool on)
    {
        const auto name = reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(m_path).utf16());
        const DWORD attributes = GetFileAttributesW(name);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return false;
        // Changes one bit and keeps the file's other attributes.
        const DWORD wanted =
            on ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~DWORD(FILE_ATTRIBUTE_READONLY);
        if (!SetFileAttributesW(name, wanted))
            return false;
        if (!on)
            return true;
        // Tries a real write open, as the attribute alone does not prove protection. OPEN_EXISTING
        // keeps the attempt from creating a file, and nothing is written through the handle.
        HANDLE writer = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // The failed open is the wanted outcome here: writing is really blocked.
        if (writer == INVALID_HANDLE_VALUE)
            return true;
        CloseHandle(writer);
        // The write open got through, so the earlier attributes are put back and the object
        // reports itself as not active.
        SetFileAttributesW(name, attributes);
        return false;
    }
#else
    bool setFlag(bool on)
    {
        int flags = 0;
        // The current flags are read first, because the set call replaces the whole set.
        if (m_fd < 0 || ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        // The immutable flag is 0x10, so flags of 0x80000 become 0x80010 when it is set and
        // 0x80000 again when it is cleared.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        return ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
    }

    int m_fd = -1;
#endif

    QString m_path;
    bool m_active = false;
};

// Targets a table in the database file, unlike the session's work list, which stays writable even
// when the file is not.
const QString writeToFile =
    QStringLiteral("UPDATE KEPLO_FIS.EMPRESA SET CIDADE = 'Alterada' WHERE CODIGO_EMPRESA = 1");
const QString readFromFile = QStringLiteral("SELECT COUNT(*) FROM KEPLO_PEC.PESAGEM_DESOSSA");

} // namespace

class tst_Faults : public QObject {
    Q_OBJECT

private:
    test::DemoPlantFile m_plant;
    QString m_demo;
    std::unique_ptr<test::RolePasswordScope> m_rolePassword;
    // Numbers the copies: the first is copia1.db, the second copia2.db. QFile::copy does not
    // overwrite, so a repeated name would fail.
    int m_copies = 0;

    // Gives the test a file of its own to lock or change, so the original stays intact for
    // cleanup. It stops with qFatal because QVERIFY returns without a value and so cannot be used
    // in a function that returns one.
    QString copyOfDemo()
    {
        const QString path = m_plant.dir.filePath(QStringLiteral("copia%1.db").arg(++m_copies));
        if (!QFile::copy(m_demo, path))
            qFatal("cannot copy the demo plant");
        return path;
    }

    // Logs in through the exported function, with one setting per CRLF-ended line in the system's
    // encoding. The result is 0 on success and 1 on failure, with the reason in lastError. Within
    // this class the name hides QObject::connect.
    static int connect(const QString &path)
    {
        const QByteArray text =
            QStringLiteral(
                "SERVER NAME=sqlite:%1\r\nUSER NAME=DEMO\r\nPASSWORD=demo\r\nDEFAULT COMPANY=1\r\n")
                .arg(path)
                .toLocal8Bit();
        return DBSyncXE(nullptr, nullptr, text.constData());
    }

    // Looked up at each call and not stored, since the library is unloaded and started again
    // between tests.
    static db::Connection &connection() { return session::Global_Library->DBXConnection; }

    // A text starting with SELECT is opened and its first cell returned as a number; anything else
    // is executed. The test is case-sensitive and does not skip leading spaces, so a query written
    // differently would be executed instead.
    static qint64 run(const QString &sql)
    {
        db::Query query(connection(), {sql});
        if (!sql.startsWith(QLatin1String("SELECT")))
            return query.execute();
        query.open();
        return query.cell(0, 0).toLongLong();
    }

    // Counts the work-list rows stored under one key, which is how the tests see whether an insert
    // took effect.
    static qint64 listSize(qint32 key)
    {
        return run(QStringLiteral("SELECT COUNT(*) FROM KEPLO.CLAUSULA_IN WHERE CHAVE = %1").arg(key));
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("R13_FALHAS", "resultado"); // results are read here; no box, no exception
        QVERIFY(m_plant.dir.isValid());
        m_plant.create(1, 20, 7);
        m_demo = m_plant.path;
        m_rolePassword = std::make_unique<test::RolePasswordScope>(QStringLiteral("demo-role"));
    }

    void init()
    {
        host::startLibrary();
        // A null instance means that starting failed; loadError then gives the reason as the
        // failure text.
        QVERIFY2(host::Library::instance(), qPrintable(host::loadError()));
    }

    void cleanup()
    {
        // The library still works after every fault.
        QCOMPARE(connect(m_demo), 0);
        QVERIFY(run(readFromFile) > 0);
        host::unloadLibrary();
    }

    void cleanupTestCase() { m_rolePassword.reset(); }

    // Reads and the session's own work list go on; a write to the file fails and changes nothing.
    void readOnlyFile()
    {
        const QString path = copyOfDemo();
        const QByteArray before = bytesOf(path);
        // The file is protected before connecting, so SQLite already finds it unwritable when it
        // opens it.
        ImmutableFile readOnly(path);
        if (!readOnly.isActive())
            QSKIP("the file cannot be made unwritable here (Linux: needs CAP_LINUX_IMMUTABLE)");

        QCOMPARE(connect(path), 0);
        QVERIFY(run(readFromFile) > 0);
        session::LimpaClausulaIn(1);
        session::InsereClausulaIn(1, db::TaggedValue::int32(42));
        // The insert must succeed although the file cannot be written, so the row is kept
        // somewhere else.
        QCOMPARE(listSize(1), 1);

        const auto error = test::thrownMessage<db::DbError>([] { run(writeToFile); });
        QVERIFY2(error && error->contains(QStringLiteral("só pode ser lido")),
                 qPrintable(error.value_or(QString())));
        QVERIFY(connection().isOpen());
        QCOMPARE(listSize(1), 1);
        readOnly.release();
        QCOMPARE(bytesOf(path), before);
    }

    void lockedFile_data()
    {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<QString>("statement");
        // BEGIN IMMEDIATE still lets others read, so this row tries a write. BEGIN EXCLUSIVE on a
        // file with a rollback journal shuts out readers too, so the next row tries a read.
        QTest::newRow("writer waiting to commit: a write") << QByteArray("BEGIN IMMEDIATE") << writeToFile;
        QTest::newRow("exclusive lock: a read") << QByteArray("BEGIN EXCLUSIVE") << readFromFile;
    }

    // Another process holds the file: the statement gives up after the driver's busy wait with
    // SQLite's "locked" error, and runs once the lock is gone.
    void lockedFile()
    {
        QFETCH(QByteArray, lock);
        QFETCH(QString, statement);
        const QString path = copyOfDemo();
        // The connection is made before the lock, since connecting under an exclusive lock fails
        // by itself, as connectWhileLocked shows.
        QCOMPARE(connect(path), 0);
        // A second handle in this process stands in for the other program: SQLite keeps its
        // connections apart by the same locking rules.
        const suitedb::SqliteHandle other = suitedb::openSqlite(path, false);
        suitedb::execSql(other.get(), lock.constData());

        const auto error = test::thrownMessage<db::DbError>([&] { run(statement); });
        QVERIFY2(error && error->contains(QStringLiteral("bloqueado por outro programa")),
                 qPrintable(error.value_or(QString())));
        QVERIFY2(!error->contains(statement), qPrintable(*error)); // the statement is for the log
        QVERIFY(connection().isOpen());

        suitedb::execSql(other.get(), "ROLLBACK");
        // The same statement runs on the same connection, so recovery must not need a new login.
        QVERIFY(!test::thrownMessage<db::DbError>([&] { run(statement); }));
    }

    // Connecting while another process holds the file exclusively names the lock, not a
    // wrong file.
    void connectWhileLocked()
    {
        const QString path = copyOfDemo();
        const suitedb::SqliteHandle other = suitedb::openSqlite(path, false);
        suitedb::execSql(other.get(), "BEGIN EXCLUSIVE");
        // Here the lock comes first, so it is the login itself that meets it.
        QCOMPARE(connect(path), 1);
        QVERIFY2(lastError().contains(QStringLiteral("bloqueado por outro programa")),
                 qPrintable(lastError()));
        suitedb::execSql(other.get(), "ROLLBACK");
        QCOMPARE(connect(path), 0);
    }

    // A report over a file another program holds: the message says what happened and what to do;
    // the statement, which the message leaves out, is in the daily log.
    void lockedDuringReport()
    {
        const QString path = copyOfDemo();
        // Connecting before the lock is taken makes the report's own queries run into it.
        QCOMPARE(connect(path), 0);
        const suitedb::SqliteHandle other = suitedb::openSqlite(path, false);
        suitedb::execSql(other.get(), "BEGIN EXCLUSIVE");
        const QString pdf = m_plant.dir.filePath(QStringLiteral("bloqueado.pdf"));
        QCOMPARE(R13RenderPdf(nullptr, pdf.toLocal8Bit().constData()), 1);
        suitedb::execSql(other.get(), "ROLLBACK");
        QVERIFY2(lastError().contains(QStringLiteral("bloqueado por outro programa")),
                 qPrintable(lastError()));
        QVERIFY2(!lastError().contains(QStringLiteral("SELECT")), qPrintable(lastError()));
        QVERIFY(!QFile::exists(pdf));
        // Quoted parts of the format are literal and the rest is the date: 10 March 2024 gives
        // Notificacoes_240310.txt.
        const QString log =
            QDir(session::DailyLog::defaultFolder())
                .filePath(QDate::currentDate().toString(QStringLiteral("'Notificacoes_'yyMMdd'.txt'")));
        const QString logged = session::fromSystemEncoding(bytesOf(log));
        QVERIFY2(logged.contains(QStringLiteral("Comando: SELECT")), qPrintable(log));
        // SQLite's own English text belongs in the log, while the caller's message is in
        // Portuguese.
        QVERIFY(logged.contains(QStringLiteral("database is locked")));
    }

    // A server name with a typo reaches for Oracle, whose driver is not here: say so, once, in
    // words a person can act on.
    void misspelledServer()
    {
        // Without its second i the prefix is not recognised as the SQLite one, so the rest is not
        // taken as a file path.
        const QByteArray text = QByteArrayLiteral(
            "SERVER NAME=sqlte:/tmp/demo.db\r\nUSER NAME=DEMO\r\nPASSWORD=demo\r\nDEFAULT COMPANY=1\r\n");
        QCOMPARE(DBSyncXE(nullptr, nullptr, text.constData()), 1);
        QVERIFY2(lastError().contains(QStringLiteral("não está instalado nesta máquina")),
                 qPrintable(lastError()));
        QVERIFY2(lastError().contains(QStringLiteral("\"sqlite:\" seguido do caminho")),
                 qPrintable(lastError()));
        // The raw driver texts must not reach the person, whose message already says what is
        // missing and what to type.
        QVERIFY2(!lastError().contains(QStringLiteral("Driver not loaded")) &&
                     !lastError().contains(QStringLiteral("Can't open lib")),
                 qPrintable(lastError()));
    }

    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        const QByteArray demo = bytesOf(m_demo);
        // The first half keeps SQLite's file header, so the file passes for a database whose later
        // pages are missing.
        QTest::newRow("half the file") << demo.left(demo.size() / 2) << QStringLiteral("está danificado");
        // Repeating the sentence gives more than 6,000 bytes, well past SQLite's 100-byte header,
        // so the file is refused for its content and not for being short.
        QTest::newRow("a text file") << QByteArray("Isto não é um banco de dados.\r\n").repeated(200)
                                     << QStringLiteral("não é um banco de dados da suíte");
        // SQLite itself accepts an empty file as a new database, so this refusal has to come from
        // the suite's own check.
        QTest::newRow("an empty file") << QByteArray() << QStringLiteral("não é um banco de dados da suíte");
    }

    // The error names the problem (at connect, or at the first read of a missing page) and the
    // file is left exactly as it was.
    void damagedFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        const QString path = m_plant.dir.filePath(QStringLiteral("danificado.db"));
        // The rows use the same file name, so what the previous row left is removed first.
        QFile::remove(path);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), qint64(content.size()));
        }
        QString error;
        // SQLite reads pages when they are needed, so half a file may still connect. The reads
        // then go through several tables until one needs a missing page. If none fails, the error
        // stays empty and the check below fails.
        if (connect(path) != 0) {
            error = lastError();
        } else {
            error = test::thrownMessage<db::DbError>([] {
                        run(readFromFile);
                        run(QStringLiteral("SELECT COUNT(*) FROM KEPLO_PEC.CARCACA_PESAGEM"));
                        run(QStringLiteral("SELECT COUNT(*) FROM KEPLO_PEC.REGISTRO_ABATE"));
                        run(QStringLiteral("SELECT COUNT(*) FROM KEPLO_PCP.QUARTEIO"));
                    }).value_or(QString());
        }
        QVERIFY2(error.contains(problem), qPrintable(error));
        QCOMPARE(bytesOf(path), content);
        // The wildcard also matches names such as danificado.db-journal, so a journal left beside
        // the file would be noticed.
        QCOMPARE(QDir(m_plant.dir.path())
                     .entryList({QStringLiteral("danificado.db*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("danificado.db")});
    }

    // The connection closes between two statements of a request: the second fails clearly;
    // after a reconnect the request starts over and works.
    void connectionDroppedMidRequest()
    {
        QCOMPARE(connect(m_demo), 0);
        session::LimpaClausulaIn(1);
        session::InsereClausulaIn(1, db::TaggedValue::int32(10));
        // Closing it directly stands in for a lost connection, with the request's first row
        // already inserted.
        connection().close();

        const auto error = test::thrownMessage<db::DbError>(
            [] { session::InsereClausulaIn(1, db::TaggedValue::int32(11)); });
        QVERIFY2(error && error->contains(QStringLiteral("conexão com o banco de dados não está aberta")),
                 qPrintable(error.value_or(QString())));
        // The same fault by three routes: the internal call throws, the exported function returns
        // 1 with a text, and the logo call returns false.
        QCOMPARE(SetEmpresa(1), 1);
        QVERIFY2(lastError().contains(QStringLiteral("não está aberta")), qPrintable(lastError()));
        QVERIFY(!session::CarregaLogotipoEmpresa());

        QCOMPARE(connect(m_demo), 0);
        session::LimpaClausulaIn(1);
        session::InsereClausulaIn(1, db::TaggedValue::int32(10));
        session::InsereClausulaIn(1, db::TaggedValue::int32(11));
        // Exactly two rows, 10 and 11: the 10 inserted before the drop must not be counted again.
        QCOMPARE(listSize(1), 2);
    }

    // A folder that cannot be created is ignored without a word, as the log must never stop
    // the caller; nothing appears in its place.
    void logFolderCannotBeCreated()
    {
        // An ordinary file stands where the parent folder would have to be, so creating the log
        // folder fails whatever rights the user has.
        const QString blocker = m_plant.dir.filePath(QStringLiteral("nao-e-pasta"));
        {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("conteúdo");
        }
        const session::DailyLog log(QDir(blocker).filePath(QStringLiteral("LogPDV")),
                                    [] { return QDateTime(QDate(2024, 3, 10), QTime(8, 0)); });
        // An exception from either call would fail the test, so returning normally is part of the
        // check.
        log.save(QStringLiteral("INICIO"), {});
        log.save(QStringLiteral("mensagem"), QStringLiteral("Caixa"));
        QVERIFY(QFileInfo(blocker).isFile());
        QCOMPARE(bytesOf(blocker), QByteArray("conteúdo"));
    }

    void logFileCannotBeWritten_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("a folder in the file's place") << false;
        // Writes to /dev/full fail with a no-space error. Not every system has this device, so the
        // row is added where it exists.
        if (QFile::exists(QStringLiteral("/dev/full")))
            QTest::newRow("full disk") << true;
    }

    // The day's file cannot be written: an input/output error naming the file; the next day's
    // file (or another name) is written as usual.
    void logFileCannotBeWritten()
    {
        QFETCH(bool, fullDisk);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString blocked = folder.filePath(QStringLiteral("Notificacoes_240310.txt"));
        // Through the link the day's file can be opened but not filled. In the other case a folder
        // bears the file's name, with a subfolder inside so that it cannot simply be removed as
        // empty.
        if (fullDisk)
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), blocked));
        else
            QVERIFY(QDir().mkpath(QDir(blocked).filePath(QStringLiteral("dentro"))));

        QDateTime now(QDate(2024, 3, 10), QTime(8, 0));
        // The clock captures now by reference, so changing the variable later moves this log to
        // another day.
        const session::DailyLog log(folder.path(), [&now] { return now; });
        const auto error =
            test::thrownMessage<session::DailyLogError>([&] { log.save(QStringLiteral("mensagem"), {}); });
        QVERIFY2(error && error->contains(QStringLiteral("Notificacoes_240310.txt")),
                 qPrintable(error.value_or(QString())));
        if (!fullDisk)
            QVERIFY(QDir(blocked).exists(QStringLiteral("dentro")));

        // One day later the name becomes Notificacoes_240311.txt, which nothing blocks, so the
        // same log object must write again.
        now = now.addDays(1);
        log.save(QStringLiteral("mensagem"), {});
        QVERIFY(bytesOf(folder.filePath(QStringLiteral("Notificacoes_240311.txt"))).endsWith("mensagem\r\n"));
    }

    void pdfCannotBeWritten_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << QStringLiteral("nao/existe/mapa.pdf");
        QTest::newRow("a folder") << QStringLiteral("pasta");
        if (QFile::exists(QStringLiteral("/dev/full")))
            QTest::newRow("full disk") << QStringLiteral("/dev/full");
    }

    // The export fails with the file's name and the reason, and leaves no file, half or whole.
    void pdfCannotBeWritten()
    {
        QFETCH(QString, target);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("pasta")));
        // The device path is used as it stands; the other targets are placed inside this test's
        // folder.
        const QString path = target.startsWith(QLatin1Char('/')) ? target : folder.filePath(target);
        QCOMPARE(connect(m_demo), 0);
        // The listing taken here is compared after the failed export. It includes hidden entries,
        // so a leftover temporary file would show as well.
        const QStringList before =
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        QCOMPARE(R13RenderPdf(nullptr, path.toLocal8Bit().constData()), 1);
        QVERIFY2(lastError().contains(QStringLiteral("Não foi possível gravar o arquivo")),
                 qPrintable(lastError()));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 before);
        QVERIFY(QDir(folder.filePath(QStringLiteral("pasta"))).isEmpty());

        const QString good = folder.filePath(QStringLiteral("mapa.pdf"));
        // Exporting again on the same connection shows that the failure left nothing behind that
        // blocks the next report.
        QCOMPARE(R13RenderPdf(nullptr, good.toLocal8Bit().constData()), 0);
        QVERIFY(bytesOf(good).startsWith("%PDF"));
    }

    void logoThatIsNotAPicture_data()
    {
        QTest::addColumn<QByteArray>("logo");
        const QByteArray bmp = test::bmpBytes(test::sampleLogo());
        QTest::newRow("text") << QByteArray("isto não é uma figura");
        QTest::newRow("half a BMP") << bmp.left(bmp.size() / 2);
        // A BMP's file header is 14 bytes long, so this cut ends just before the part that gives
        // the picture's size and format.
        QTest::newRow("BMP header only") << bmp.left(14);
        QTest::newRow("empty") << QByteArray();
    }

    // A broken logo gives no logo, silently; the session goes on.
    void logoThatIsNotAPicture()
    {
        QFETCH(QByteArray, logo);
        const QString path = copyOfDemo();
        {
            // Stores the bytes directly in the company's row. The block closes this handle before
            // the library opens the file.
            const suitedb::SqliteHandle raw = suitedb::openSqlite(path, false);
            const auto result = suitedb::test::run(
                raw.get(),
                QStringLiteral("UPDATE KEPLO_FIS.EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = 1"),
                {logo});
            QVERIFY2(result.ok(), qPrintable(result.error));
        }
        QCOMPARE(connect(path), 0);
        // Starts catching before the call, so a message given while the logo is decoded would be
        // counted.
        const test::MessageCatcher messages;
        QVERIFY(!session::CarregaLogotipoEmpresa());
        QCOMPARE(messages.count(), 0);
        QVERIFY(run(readFromFile) > 0);
    }

    void generatorKeepsExistingFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Even a valid suite database has to be kept, not just a file of another kind.
        QTest::newRow("a suite database") << bytesOf(m_demo);
        QTest::newRow("another file") << QByteArray("dados da planta que não podem se perder\n");
        // An empty file counts as existing too, although there are no contents to lose.
        QTest::newRow("an empty file") << QByteArray();
    }

    void generatorKeepsExistingFile()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("existente.db"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        suitedb::DemoPlantOptions options;
        options.days = 1;
        options.carcassesPerDay = 4;
        const auto error =
            test::thrownMessage<suitedb::SuiteDbError>([&] { suitedb::generateDemoPlant(path, options); });
        QVERIFY2(error && !error->isEmpty(), "the generator must refuse an existing file");
        // The lower-level function that creates the database must refuse the path by itself as
        // well.
        QVERIFY(test::thrownMessage<std::exception>([&] { suitedb::createSuiteDatabase(path); }).has_value());
        QCOMPARE(bytesOf(path), content);
        // The refusal must leave no journal or half-made database beside the file either.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("existente.db")});
    }
};

QTEST_MAIN(tst_Faults)
#include "tst_faults.moc"
