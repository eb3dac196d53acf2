// Every kind of output on a volume that fills up while it is written (a small tmpfs, and
// /dev/full): the run fails with a message that says the disk is full, the good file that was
// there stays as it was, and nothing is left beside it. Runs killed half-way leave nothing that
// piles up.
#include "OutputCapture.h"
#include "report/export/SpreadsheetExport.h"
#include "report/window/SavedFilters.h"
#include "reporting/layout/PageSet.h"
#include "reporting/model/ReportError.h"
#include "reporting/output/PageArchive.h"
#include "reporting/output/PdfDevice.h"
#include "suitedb/DemoPlant.h"
#include "suitedb/EmbeddedSession.h"
#include "support/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <optional>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>
#endif

using namespace r13;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString noise(QRandomGenerator &random, int length)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(letters[random.bounded(int(sizeof letters) - 1)]);
    return text;
}

// Pages of some hundred KB that no compression shrinks much: a picture of noise and texts.
reporting::PageSet noisyPages()
{
    QRandomGenerator random(19);
    reporting::PageSet pages;
    pages.setTitle(QStringLiteral("Disco cheio"));
    pages.setPageSize(QSizeF(210, 297));
    QImage picture(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, random.generate() | 0xff000000u);
    const int style = pages.addStyle(reporting::ItemStyle());
    for (int p = 0; p < 3; ++p) {
        reporting::Page &page = pages.appendPage();
        reporting::PageItem image;
        image.kind = reporting::PageItem::Kind::Image;
        image.style = quint16(style);
        image.image = pages.addImage(picture);
        image.setRect(QRectF(10, 10, 100, 100));
        page.items.push_back(image);
        for (int line = 0; line < 40; ++line) {
            reporting::PageItem text;
            text.style = quint16(style);
            text.setRect(QRectF(10, 120 + line * 4, 190, 4));
            text.text = noise(random, 80);
            page.items.push_back(text);
        }
    }
    return pages;
}

report::ExportTable noisyTable()
{
    QRandomGenerator random(7);
    report::ExportTable table;
    table.name = QStringLiteral("Mapa");
    table.columns = {{QStringLiteral("SISBOV"), report::CellKind::Text},
                     {QStringLiteral("Lote"), report::CellKind::Text}};
    for (int r = 0; r < 4000; ++r)
        table.rows.append(report::ExportRow{{noise(random, 15), noise(random, 15)}, false});
    return table;
}

enum class Output { PdfEngine, PdfPainter, ReportFile, Csv, Xlsx, SavedFilters, DemoDatabase };

// Writes `output` to `path`; the error's message when it throws.
std::optional<QString> writeOutput(Output output, const QString &path)
{
    switch (output) {
    case Output::PdfEngine:
        return test::thrownMessage<reporting::ReportError>(
            [&] { reporting::PdfDevice::write(noisyPages(), path); });
    case Output::PdfPainter:
        return test::thrownMessage<reporting::ReportError>(
            [&] { reporting::PdfDevice::writeWithPainter(noisyPages(), path); });
    case Output::ReportFile:
        return test::thrownMessage<reporting::ReportError>(
            [&] { reporting::PageArchive::save(noisyPages(), path); });
    case Output::Csv:
        return test::thrownMessage<reporting::ReportError>([&] { report::writeCsv(path, noisyTable()); });
    case Output::Xlsx:
        return test::thrownMessage<reporting::ReportError>([&] { report::writeXlsx(path, {noisyTable()}); });
    case Output::SavedFilters:
        return test::thrownMessage<reporting::ReportError>([&] {
            QRandomGenerator random(3);
            report::SavedFilters(QStringLiteral("DEMO"), path)
                .save(QStringLiteral("grande"), noise(random, 200000));
        });
    case Output::DemoDatabase:
        return test::thrownMessage<suitedb::SuiteDbError>([&] {
            suitedb::DemoPlantOptions options;
            options.days = 1;
            options.carcassesPerDay = 100;
            options.force = true;
            suitedb::generateDemoPlant(path, options);
        });
    }
    return std::nullopt;
}

// A small tmpfs of its own, mounted while the object lives (Linux, as root).
class SmallVolume {
public:
    explicit SmallVolume(int kilobytes)
    {
#ifdef Q_OS_LINUX
        if (!m_folder.isValid() || ::geteuid() != 0)
            return;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + 'k';
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0,
                            options.constData()) == 0;
#else
        Q_UNUSED(kilobytes);
#endif
    }
    ~SmallVolume()
    {
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
#endif
    }
    SmallVolume(const SmallVolume &) = delete;
    SmallVolume &operator=(const SmallVolume &) = delete;

    bool isMounted() const
    {
        return m_mounted;
    }
    QString filePath(const QString &name) const
    {
        return m_folder.filePath(name);
    }
    QStringList entries() const
    {
        return QDir(m_folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Takes all the space but `free` bytes with a file of its own.
    bool fillLeaving(qint64 free)
    {
        QStorageInfo volume(m_folder.path());
        volume.refresh();
        QFile filler(filePath(QStringLiteral("enchimento")));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(int(std::max<qint64>(0, volume.bytesAvailable() - free)), 'x');
        return filler.write(block) == block.size() && filler.flush();
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

} // namespace

Q_DECLARE_METATYPE(Output)

class tst_OutputFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The saved filters go to the test's own configuration folder, not the user's.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    void fullVolume_data()
    {
        QTest::addColumn<Output>("output");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("PDF, the engine's writer") << Output::PdfEngine << QStringLiteral("mapa.pdf");
        QTest::newRow("PDF, through the painter") << Output::PdfPainter << QStringLiteral("mapa.pdf");
        QTest::newRow("report file .r13") << Output::ReportFile << QStringLiteral("mapa.r13");
        QTest::newRow("CSV") << Output::Csv << QStringLiteral("mapa.csv");
        if (report::canWriteXlsx())
            QTest::newRow("XLSX") << Output::Xlsx << QStringLiteral("mapa.xlsx");
        QTest::newRow("saved filters") << Output::SavedFilters << QStringLiteral("filtros.json");
        QTest::newRow("demo database") << Output::DemoDatabase << QStringLiteral("demo.db");
    }

    // The volume has room for the good file there and a little more, never for the new one.
    void fullVolume()
    {
        QFETCH(Output, output);
        QFETCH(QString, fileName);
        SmallVolume volume(4096);
        if (!volume.isMounted())
            QSKIP("mounting a small tmpfs needs root on Linux");
        const QString path = volume.filePath(fileName);
        QByteArray good = "{\"DEMO\": []}\n";
        if (output != Output::SavedFilters)
            good = QByteArray("o arquivo bom de antes\n").repeated(200);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(good), qint64(good.size()));
        }
        for (const qint64 free : {qint64(40 * 1024), qint64(12 * 1024), qint64(0)}) {
            QFile::remove(volume.filePath(QStringLiteral("enchimento")));
            QVERIFY(volume.fillLeaving(free));
            const std::optional<QString> error = writeOutput(output, path);
            const QString context = QStringLiteral("%1 KB free: %2")
                                        .arg(free / 1024)
                                        .arg(error.value_or(QStringLiteral("no error")));
            QVERIFY2(error, qPrintable(context));
            QVERIFY2(bytesOf(path) == good, qPrintable(context));
            QStringList expected{QStringLiteral("enchimento"), fileName};
            expected.sort();
            QCOMPARE(volume.entries(), expected);
            QVERIFY2(error->contains(QStringLiteral("o disco está cheio")), qPrintable(context));
            QVERIFY2(error->contains(QDir::toNativeSeparators(QFileInfo(path).absolutePath())),
                     qPrintable(*error));
        }
        // With room again, the same output replaces the old file.
        QFile::remove(volume.filePath(QStringLiteral("enchimento")));
        const std::optional<QString> error = writeOutput(output, path);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        QVERIFY(bytesOf(path) != good);
    }

    // The workbook is packed in a private folder of the temporary folder, whose disk may fill
    // when the target's has room: the message says so in Portuguese and keeps the old file, and
    // the library's own English lines stay off standard error.
    void workbookWithFullTemporaryFolder()
    {
        if (!report::canWriteXlsx())
            QSKIP("built without libxlsxwriter");
        SmallVolume temporary(1024);
        if (!temporary.isMounted())
            QSKIP("mounting a small tmpfs needs root on Linux");
        QTemporaryDir outputs;
        QVERIFY(outputs.isValid());
        const QString path = outputs.filePath(QStringLiteral("mapa.xlsx"));
        const QByteArray good = QByteArray("a planilha boa de antes\n").repeated(200);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(good), qint64(good.size()));
        }
        QVERIFY(temporary.fillLeaving(24 * 1024));
        std::optional<QString> error;
        QByteArray printed;
        {
            test::StderrCapture capture;
            const QByteArray before = qgetenv("TMPDIR");
            qputenv("TMPDIR", QFile::encodeName(temporary.filePath(QString())));
            error = writeOutput(Output::Xlsx, path);
            qputenv("TMPDIR", before);
            printed = capture.stop();
        }
        QVERIFY2(error, "no error");
        QVERIFY2(error->contains(QStringLiteral("o disco da pasta temporária")) &&
                     error->contains(QStringLiteral("está cheio")) &&
                     error->contains(QStringLiteral("O arquivo anterior foi mantido")),
                 qPrintable(*error));
        QVERIFY2(!error->contains(QStringLiteral("error"), Qt::CaseInsensitive), qPrintable(*error));
        QVERIFY2(!printed.contains("[ERROR]"), printed.constData());
        QCOMPARE(bytesOf(path), good);
        QCOMPARE(QDir(outputs.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("mapa.xlsx")});
    }

    void deviceWithoutRoom_data()
    {
        QTest::addColumn<Output>("output");
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        QTest::newRow("PDF, the engine's writer") << Output::PdfEngine;
        QTest::newRow("PDF, through the painter") << Output::PdfPainter;
        QTest::newRow("report file .r13") << Output::ReportFile;
        QTest::newRow("CSV") << Output::Csv;
        if (report::canWriteXlsx())
            QTest::newRow("XLSX") << Output::Xlsx;
    }

    // /dev/full takes nothing: the same message as a full volume.
    void deviceWithoutRoom()
    {
        QFETCH(Output, output);
        const std::optional<QString> error = writeOutput(output, QStringLiteral("/dev/full"));
        QVERIFY2(error && error->contains(QStringLiteral("o disco está cheio")),
                 qPrintable(error.value_or(QStringLiteral("no error"))));
    }

    void staleLeftoversGo_data()
    {
        QTest::addColumn<Output>("output");
        QTest::addColumn<QString>("folder"); // empty: beside the output
        QTest::addColumn<QString>("leftover");
        QTest::newRow("demo database")
            << Output::DemoDatabase << QString() << QStringLiteral("demo.db.k9Zq2B.partial");
        if (report::canWriteXlsx())
            QTest::newRow("XLSX") << Output::Xlsx << QDir::tempPath()
                                  << QStringLiteral("r13-planilha.k9Zq2B");
    }

    // What a killed run left (with its stale lock, or from before there were locks) goes with
    // the next run; what a live run holds stays.
    void staleLeftoversGo()
    {
        QFETCH(Output, output);
        QFETCH(QString, folder);
        QFETCH(QString, leftover);
        QTemporaryDir outputs;
        QVERIFY(outputs.isValid());
        const QDir dir(folder.isEmpty() ? outputs.path() : folder);
        const QString dead = dir.filePath(leftover);
        const QString livePath = QString(dead).replace(QStringLiteral("k9Zq2B"), QStringLiteral("Live00"));
        const auto make = [](const QString &path, bool asFolder) {
            return asFolder ? QDir().mkpath(QDir(path).filePath(QStringLiteral("xl"))) : [&] {
                QFile file(path);
                return file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'p')) == 4096;
            }();
        };
        const bool asFolder = output == Output::Xlsx;
        QVERIFY(make(dead, asFolder));
        QVERIFY(make(livePath, asFolder));
        // A lock cut short by the kill, and what SQLite keeps beside a database.
        QVERIFY(make(dead + QStringLiteral(".lock"), false));
        QFile staleLock(dead + QStringLiteral(".lock"));
        QVERIFY(staleLock.open(QIODevice::ReadWrite));
        QVERIFY(staleLock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                      QFileDevice::FileModificationTime));
        staleLock.close();
        if (!asFolder)
            QVERIFY(make(dead + QStringLiteral("-journal"), false));
        QLockFile held(livePath + QStringLiteral(".lock"));
        QVERIFY(held.tryLock(0));

        const QString target = outputs.filePath(output == Output::Xlsx ? QStringLiteral("mapa.xlsx")
                                                                       : QStringLiteral("demo.db"));
        const std::optional<QString> error = writeOutput(output, target);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));

        QVERIFY(!QFileInfo::exists(dead));
        QVERIFY(!QFileInfo::exists(dead + QStringLiteral(".lock")));
        QVERIFY(!QFileInfo::exists(dead + QStringLiteral("-journal")));
        QVERIFY(QFileInfo::exists(livePath));
        held.unlock();
        if (asFolder)
            QDir(livePath).removeRecursively();
        const QStringList rest =
            QDir(outputs.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (asFolder)
            QCOMPARE(rest, QStringList{QStringLiteral("mapa.xlsx")});
        else
            QCOMPARE(rest, (QStringList{QStringLiteral("demo.db"), QFileInfo(livePath).fileName()}));
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(tst_OutputFaults)
#include "tst_outputfaults.moc"
