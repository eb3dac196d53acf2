/*
 * Checks what DailyLog puts on disk, byte for byte. A scripted clock replaces the real one, save()
 * runs against a fresh temporary folder, and the files are read back raw and compared with the
 * expected text. The cases cover how the message shapes the entry, which day's file receives it,
 * how an existing log is extended, and which failures are swallowed and which are raised as
 * DailyLogError. Tests that write use a folder of their own, so they do not depend on running
 * order.
 */
#include "session/DailyLog.h"
#include "session/SystemEncoding.h"
#include "support/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

using r13::session::DailyLog;
using r13::session::DailyLogError;

namespace {

// The single-digit day, hour, minute and second make the zero padding visible: this instant gives
// 231204 in a file name and 04/12/2023 09:05:07 in a stamp.
const QDateTime dec4{QDate(2023, 12, 4), QTime(9, 5, 7)};

// Hands out the given instants in turn, then keeps repeating the last one.
DailyLog::Clock scriptedClock(std::vector<QDateTime> instants)
{
    // The position sits behind a shared pointer, so copies of the returned lambda advance one
    // common position instead of each starting from the first instant.
    auto state = std::make_shared<std::pair<std::vector<QDateTime>, std::size_t>>(std::move(instants), 0);
    return [state] {
        auto &[list, next] = *state;
        // With two instants the index runs 0, 1, 1 and so on. The list must hold at least one
        // instant, because size() - 1 wraps round for an empty one and list[0] would still be
        // read.
        const QDateTime now = list[std::min(next, list.size() - 1)];
        ++next;
        return now;
    };
}

// Opens without the text flag, so CR LF pairs reach the comparison unchanged. A file that cannot
// be opened gives empty bytes, which then fail against a non-empty expectation.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_DailyLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entryByMessage_data();
    void entryByMessage();
    void sameDayAppendsAndMidnightStartsANewFile();
    void fileDateAndTimeStampAreReadSeparately();
    void existingLogIsAppendedNeverEmptied_data();
    void existingLogIsAppendedNeverEmptied();
    void folderThatCannotBeCreatedIsIgnored_data();
    void folderThatCannotBeCreatedIsIgnored();
    void unwritableLogRaisesErrorNamingTheFile_data();
    void unwritableLogRaisesErrorNamingTheFile();
    void unencodableCharactersKeepTheFileReadable();
    void defaultFolderIsBesideTheExecutable();
};

// The content column is the whole expected file. INICIO leaves out the stamp, FIM leaves it out
// and adds an empty line, and INICIO takes precedence when both occur.
void tst_DailyLog::entryByMessage_data()
{
    QTest::addColumn<QString>("msg");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("content");

    const QString notificacoes = QStringLiteral("Notificacoes_231204.txt");
    QTest::newRow("INICIO: message alone") << "Carga INICIO lote 12"
                                           << "" << notificacoes << "Carga INICIO lote 12\r\n";
    QTest::newRow("FIM: message and empty line") << "FIM da carga"
                                                 << "" << notificacoes << "FIM da carga\r\n\r\n";
    QTest::newRow("both: INICIO wins") << "FIM anterior, INICIO novo"
                                       << "" << notificacoes << "FIM anterior, INICIO novo\r\n";
    // The two words count in capitals only, so this message is an ordinary one and gets a stamp.
    QTest::newRow("lower case: time stamp") << "inicio e fim"
                                            << "" << notificacoes << "04/12/2023 09:05:07 - inicio e fim\r\n";
    QTest::newRow("mixed case: time stamp") << "Inicio, Fim"
                                            << "" << notificacoes << "04/12/2023 09:05:07 - Inicio, Fim\r\n";
    // The match is on a part of the text, not on a whole word: FIMBRIA contains FIM and therefore
    // gets the empty line.
    QTest::newRow("FIM inside a word") << "FIMBRIA"
                                       << "" << notificacoes << "FIMBRIA\r\n\r\n";
    QTest::newRow("empty message") << ""
                                   << "" << notificacoes << "04/12/2023 09:05:07 - \r\n";
    // A given name replaces the whole default prefix, underscore included: Balanca_ plus 231204
    // plus .txt.
    QTest::newRow("Nome names the file") << "Balança ligada"
                                         << "Balanca_"
                                         << "Balanca_231204.txt"
                                         << "04/12/2023 09:05:07 - Balança ligada\r\n";
}

void tst_DailyLog::entryByMessage()
{
    QFETCH(QString, msg);
    QFETCH(QString, nome);
    QFETCH(QString, fileName);
    QFETCH(QString, content);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // Neither exe nor LogPDV exists yet, so the save has to create both levels.
    const QString folder = temp.filePath(QStringLiteral("exe/LogPDV"));
    DailyLog(folder, scriptedClock({dec4})).save(msg, nome);

    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{fileName});
    QCOMPARE(readAll(QDir(folder).filePath(fileName)), r13::session::toSystemEncoding(content));
}

void tst_DailyLog::sameDayAppendsAndMidnightStartsANewFile()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDateTime lateDec4{QDate(2023, 12, 4), QTime(23, 59, 59)};
    const QDateTime earlyDec5{QDate(2023, 12, 5), QTime(0, 0, 1)};
    // Each stamped entry reads the clock twice: once for the file, once for the stamp.
    const DailyLog log(temp.path(), scriptedClock({dec4, dec4, lateDec4, lateDec4, earlyDec5}));

    // The first save takes instants 0 and 1, the second 2 and 3. The third takes instant 4 for the
    // file and gets it again for the stamp, because the list is used up.
    log.save(QStringLiteral("primeira"), QString());
    log.save(QStringLiteral("segunda"), QString());
    log.save(QStringLiteral("terceira"), QString());

    QCOMPARE(readAll(temp.filePath(QStringLiteral("Notificacoes_231204.txt"))),
             QByteArray("04/12/2023 09:05:07 - primeira\r\n04/12/2023 23:59:59 - segunda\r\n"));
    QCOMPARE(readAll(temp.filePath(QStringLiteral("Notificacoes_231205.txt"))),
             QByteArray("05/12/2023 00:00:01 - terceira\r\n"));
}

void tst_DailyLog::fileDateAndTimeStampAreReadSeparately()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDateTime beforeMidnight{QDate(2023, 12, 31), QTime(23, 59, 59, 999)};
    const QDateTime afterMidnight{QDate(2024, 1, 1), QTime(0, 0, 0)};

    // Fixes the order of the two readings: the first, still in 2023, picks file 231231, and the
    // second, a millisecond later, is stamped 01/01/2024. Swapping them would look for the entry
    // in file 240101.
    DailyLog(temp.path(), scriptedClock({beforeMidnight, afterMidnight}))
        .save(QStringLiteral("virada"), QString());

    QCOMPARE(readAll(temp.filePath(QStringLiteral("Notificacoes_231231.txt"))),
             QByteArray("01/01/2024 00:00:00 - virada\r\n"));
}

void tst_DailyLog::existingLogIsAppendedNeverEmptied_data()
{
    QTest::addColumn<QByteArray>("earlier");
    QTest::addColumn<bool>("writeOnly");

    QTest::newRow("readable log") << QByteArray("04/12/2023 08:00:00 - antes\r\n") << false;
    // Nothing is put between old and new text, so the new stamp follows "linha" directly on the
    // same line.
    QTest::newRow("no final line end") << QByteArray("sem fim de linha") << false;
    // The case that used to empty the file: it exists but cannot be opened for reading.
    QTest::newRow("write-only log") << QByteArray("INICIO turno\r\n") << true;
}

void tst_DailyLog::existingLogIsAppendedNeverEmptied()
{
    QFETCH(QByteArray, earlier);
    QFETCH(bool, writeOnly);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString path = temp.filePath(QStringLiteral("Desossa231204.txt"));
    QVERIFY(writeFile(path, earlier));
    if (writeOnly)
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));

    DailyLog(temp.path(), scriptedClock({dec4})).save(QStringLiteral("depois"), QStringLiteral("Desossa"));

    // Read permission has to come back before the check, or readAll() would return empty bytes for
    // the write-only row.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(readAll(path), earlier + "04/12/2023 09:05:07 - depois\r\n");
}

void tst_DailyLog::folderThatCannotBeCreatedIsIgnored_data()
{
    QTest::addColumn<QString>("folderInTemp");

    // A regular file stands in the way; this stops root as well as anyone else.
    QTest::newRow("parent is a file") << "blocker/LogPDV";
    // Here the log folder's own path exists but is a regular file, while in the row above the
    // obstacle is one level higher.
    QTest::newRow("folder is a file") << "blocker";
}

void tst_DailyLog::folderThatCannotBeCreatedIsIgnored()
{
    QFETCH(QString, folderInTemp);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString blocker = temp.filePath(QStringLiteral("blocker"));
    QVERIFY(writeFile(blocker, "x"));

    // The entry is lost without an error: a folder that cannot be made is tolerated, unlike a log
    // file that cannot be written.
    VERIFY_NO_THROW(DailyLog(temp.filePath(folderInTemp), scriptedClock({dec4}))
                        .save(QStringLiteral("perdida"), QString()));
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"blocker"});
    QCOMPARE(readAll(blocker), QByteArray("x"));
}

// The action column is the verb expected in the message: "abrir" when opening fails, "gravar" when
// the file opens but the bytes cannot be stored.
void tst_DailyLog::unwritableLogRaisesErrorNamingTheFile_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("action");

    QTest::newRow("log path is a folder") << "folder"
                                          << "abrir";
    QTest::newRow("disk full") << "/dev/full"
                               << "gravar";
}

void tst_DailyLog::unwritableLogRaisesErrorNamingTheFile()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, action);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString path = temp.filePath(QStringLiteral("Notificacoes_231204.txt"));
    if (obstacle == QLatin1String("folder")) {
        // Creating the child also makes a folder at the log's own path, so opening that path as a
        // file fails. The child later shows that the obstacle was left in place.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    } else {
        if (!QFileInfo::exists(obstacle))
            QSKIP("no device that is always full here");
        // The log path becomes a link to the device, which accepts being opened and then refuses
        // the write for lack of space.
        QVERIFY(QFile::link(obstacle, path));
    }

    const auto error = r13::test::thrown<DailyLogError>(
        [&] { DailyLog(temp.path(), scriptedClock({dec4})).save(QStringLiteral("mensagem"), QString()); });
    QVERIFY2(error, "no error raised");
    QCOMPARE(error->filePath(), path);
    QVERIFY2(error->message().contains(QDir::toNativeSeparators(path)), error->what());
    QVERIFY2(error->message().contains(QStringLiteral("não foi possível ") + action), error->what());
    if (obstacle == QLatin1String("folder"))
        QVERIFY(QFileInfo::exists(path + QStringLiteral("/inside")));
}

void tst_DailyLog::unencodableCharactersKeepTheFileReadable()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const DailyLog log(temp.path(), scriptedClock({dec4}));
    // Half of a surrogate pair is not a valid character on its own, so no encoding can represent
    // it faithfully.
    const QChar loneSurrogate(ushort(0xD800));

    log.save(QStringLiteral("antes ") + loneSurrogate + QStringLiteral(" depois \U0001F404 \u20AC"),
             QString());
    log.save(QStringLiteral("seguinte"), QString());

    const QByteArray bytes = readAll(temp.filePath(QStringLiteral("Notificacoes_231204.txt")));
    // Decoding and encoding again must give the same bytes; a broken sequence in the file would
    // come back altered.
    QCOMPARE(r13::session::toSystemEncoding(r13::session::fromSystemEncoding(bytes)), bytes);
    const QStringList lines = r13::session::fromSystemEncoding(bytes).split(QStringLiteral("\r\n"));
    // Two entries, each closed by CR LF, split into three pieces with an empty last one, so the
    // odd characters neither added nor swallowed a line end.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].startsWith(QStringLiteral("04/12/2023 09:05:07 - antes ")), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(QStringLiteral(" depois ")), qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("04/12/2023 09:05:07 - seguinte"));
    QCOMPARE(lines[2], QString());
}

void tst_DailyLog::defaultFolderIsBesideTheExecutable()
{
    QCOMPARE(DailyLog().folder(),
             QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("LogPDV")));
}

// The application object is needed for applicationDirPath(); the variant without a GUI lets the
// test run with no display.
QTEST_GUILESS_MAIN(tst_DailyLog)
#include "tst_dailylog.moc"
