// Files and printers: PDF, the page archive, printing a page range, and the failures of each.
#include "reporting/layout/ReportGenerator.h"
#include "reporting/model/ReportError.h"
#include "reporting/output/PageArchive.h"
#include "reporting/output/PageImage.h"
#include "reporting/output/PdfDevice.h"
#include "reporting/output/PrinterDevice.h"
#include "support/DemoReport.h"
#include "support/Exceptions.h"
#include "support/HostileArchives.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace r13::reporting;

namespace {

// Pages of a PDF written by Qt (page objects are never compressed).
int pdfPageCount(const QString &path)
{
    // An unreadable file gives -1, which matches no real page count, so a missing PDF fails the
    // comparison instead of reading as a PDF without pages.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    int pages = 0;
    // The text sought is 11 characters long and also begins "/Type /Pages", the entry of the page
    // tree. The character at + 11 tells them apart: an "s" there is the tree and is not counted.
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1)) {
        if (pdf.mid(at + 11, 1) != "s")
            ++pages;
    }
    return pages;
}

// Returns the message of the ReportError that run throws, or an empty string when it throws none.
// The tests therefore read an empty result as success.
QString errorOf(const std::function<void()> &run)
{
    return r13::test::thrownMessage<ReportError>(run).value_or(QString());
}

} // namespace

// The demo report is laid out and saved once, in initTestCase; the tests then compare against
// those pages and alter copies of the saved bytes. Their files share one temporary folder, and
// bad.r13 is overwritten by each test that needs a faulty archive, so its content is that of the
// last one written.
class DevicesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pdfHasEveryPage();
    void pdfWriteErrorsLeaveNoFile_data();
    void pdfWriteErrorsLeaveNoFile();
    void archiveRoundTrip();
    void archiveRejectsBadFiles_data();
    void archiveRejectsBadFiles();
    void archiveRefusesAlteredContent_data();
    void archiveRefusesAlteredContent();
    void archiveRefusesRandomFlips();
    void archiveFormatOneStillOpens();
    void archiveLimits_data();
    void archiveLimits();
    void printerPrintsTheChosenRange_data();
    void printerPrintsTheChosenRange();
    void printerErrors();
    void pageImageFitsAndShowsThePage();

private:
    // Loads `content` from a file; the error's message, empty when it loaded.
    QString loadError(const QByteArray &content, PageArchive::Integrity *integrity = nullptr);

    // Removes the folder and the files in it when the test object is destroyed.
    QTemporaryDir m_dir;
    demo::DemoReport m_demo;
    std::shared_ptr<PageSet> m_pages;
    // The bytes of demo.r13 as saved. Tests change copies, since later rows work out their offsets
    // from this one.
    QByteArray m_archive;
};

// Runs before the data functions, which already need m_archive and the page count to build their
// rows.
void DevicesTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_demo = demo::make(600);
    // A fixed moment keeps the clock out of the generated pages.
    m_demo.report->setPrintDateTime(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    m_pages = ReportGenerator(*m_demo.report).generate();
    // The print ranges name pages up to 5, and the last one starts at the page before the last, so
    // a very short report would not serve.
    QVERIFY(m_pages->pageCount() >= 10);
    const QString path = m_dir.filePath(QStringLiteral("demo.r13"));
    PageArchive::save(*m_pages, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_archive = file.readAll();
}

void DevicesTest::pdfHasEveryPage()
{
    const QString path = m_dir.filePath(QStringLiteral("demo.pdf"));
    PdfDevice::write(*m_pages, path);
    QCOMPARE(pdfPageCount(path), m_pages->pageCount());
}

// Each path fails for a different reason. /dev/full can be opened but refuses what is written, so
// there the error comes while writing and not on opening; the row is added where the device
// exists.
void DevicesTest::pdfWriteErrorsLeaveNoFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing folder") << m_dir.filePath(QStringLiteral("nao/existe/demo.pdf"));
    QTest::newRow("a folder") << m_dir.path();
    QTest::newRow("empty name") << QString();
    if (QFile::exists(QStringLiteral("/dev/full")))
        QTest::newRow("full disk") << QStringLiteral("/dev/full");
}

void DevicesTest::pdfWriteErrorsLeaveNoFile()
{
    QFETCH(QString, path);
    // Hidden files are listed too, so a temporary file whose name starts with a dot would also
    // show up in the comparison at the end.
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    const QString pdf = errorOf([&] { PdfDevice::write(*m_pages, path); });
    QVERIFY2(!pdf.isEmpty(), "writing must fail with a message");
    // The same path goes to the archive writer, so both writers are held to the same rule: a
    // message for the user and no new file.
    const QString archive = errorOf([&] { PageArchive::save(*m_pages, path); });
    QVERIFY(!archive.isEmpty());
    QVERIFY(pdf.contains(QStringLiteral("arquivo")) || pdf.contains(QStringLiteral("Informe")));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), before); // no temporary left behind
}

// Loads the file that initTestCase saved and compares it with the pages still in memory, first the
// totals, then item by item, then as pictures.
void DevicesTest::archiveRoundTrip()
{
    const auto loaded = PageArchive::load(m_dir.filePath(QStringLiteral("demo.r13")));
    QCOMPARE(loaded->pageCount(), m_pages->pageCount());
    QCOMPARE(loaded->pageSize(), m_pages->pageSize());
    QCOMPARE(loaded->title(), m_pages->title());
    QCOMPARE(loaded->styleCount(), m_pages->styleCount());
    QCOMPARE(loaded->imageCount(), m_pages->imageCount());
    for (int p = 0; p < m_pages->pageCount(); ++p) {
        const auto &a = m_pages->page(p).items;
        const auto &b = loaded->page(p).items;
        // A failed QCOMPARE leaves the test, so the loop below can index b with positions taken
        // from a.
        QCOMPARE(b.size(), a.size());
        for (size_t i = 0; i < a.size(); ++i) {
            QCOMPARE(b[i].text, a[i].text);
            QCOMPARE(b[i].rect(), a[i].rect());
            // Names and styles are asked of the set that owns the item. What is compared is the
            // resolved name and style, whatever number each set keeps them under.
            QCOMPARE(loaded->name(b[i]), m_pages->name(a[i]));
            QVERIFY(loaded->style(b[i]) == m_pages->style(a[i]));
        }
    }
    QCOMPARE(loaded->image(0).size(), m_pages->image(0).size());
    // Reopened pages render like the originals.
    QCOMPARE(renderPageImage(*loaded, 0, QSize(200, 300)), renderPageImage(*m_pages, 0, QSize(200, 300)));
}

// Rows pair the content of a file with a part of the message it must cause. Content that does not
// begin as an archive is called foreign; content that does, but ends early or runs on, is called
// damaged.
void DevicesTest::archiveRejectsBadFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QString damaged = QStringLiteral("incompleto ou danificado");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("não é um arquivo de relatório");
    QTest::newRow("foreign") << QByteArray("%PDF-1.4 not ours")
                             << QStringLiteral("não é um arquivo de relatório");
    // The header is 12 bytes long, so this file is recognised as a report and then has nothing
    // after it.
    QTest::newRow("header only") << m_archive.left(12) << damaged;
    QTest::newRow("cut in the styles") << m_archive.left(200) << damaged;
    QTest::newRow("cut in the middle") << m_archive.left(m_archive.size() / 2) << damaged;
    QTest::newRow("end mark missing") << m_archive.left(m_archive.size() - 1) << damaged;
    QTest::newRow("trailing garbage") << m_archive + QByteArray("x") << damaged;
    QByteArray newer = m_archive;
    // Byte 8 holds the format number. The checksum is not renewed after the change, yet the
    // message expected is the one about a newer version, so the format has to be judged before the
    // checksum.
    newer[8] = char(99);
    QTest::newRow("newer format") << newer << QStringLiteral("versão mais nova");
    QByteArray hugeCount = m_archive;
    // The page width and height (2 x 4 bytes) and the title follow the 12-byte header; the style
    // count comes after the title.
    const int titleLength = int(quint8(m_archive[20])) | int(quint8(m_archive[21])) << 8;
    // 12 bytes of header, 8 of page size and 4 of title length put the title at byte 24. With a
    // title of 10 bytes the style count would start at 34.
    const int styleCount = 12 + 8 + 4 + titleLength;
    // The count is stored low byte first, so ff ff ff 7f reads as 2,147,483,647, the largest
    // positive 32-bit integer.
    hugeCount[styleCount] = char(0xff);
    hugeCount[styleCount + 1] = char(0xff);
    hugeCount[styleCount + 2] = char(0xff);
    hugeCount[styleCount + 3] = char(0x7f);
    QTest::newRow("absurd count") << hugeCount << damaged;
}

void DevicesTest::archiveRejectsBadFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(QStringLiteral("bad.r13"));
    {
        // The inner block closes the file, and so flushes it, before load opens the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QString error = errorOf([&] { PageArchive::load(path); });
    QVERIFY2(error.contains(message), qPrintable(error));
    // The message must also name the file, so the user knows which one was refused.
    QVERIFY(error.contains(QStringLiteral("bad.r13")));
    // A file that does not exist has a message of its own, about opening and not about content.
    QVERIFY(errorOf([&] {
                PageArchive::load(m_dir.filePath(QStringLiteral("nenhum.r13")));
            }).contains(QStringLiteral("Não foi possível abrir")));
}

// Writes content over bad.r13 and loads it. If the file cannot be written, the text returned is
// neither empty nor a loader's message, so a caller expecting either one fails and shows the
// cause. The file stays in place for a caller that wants to load it again.
QString DevicesTest::loadError(const QByteArray &content, PageArchive::Integrity *integrity)
{
    const QString path = m_dir.filePath(QStringLiteral("bad.r13"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QStringLiteral("cannot write the test file");
    // Closing flushes the bytes; load opens the path separately and could otherwise see a shorter
    // file.
    file.close();
    return errorOf([&] { PageArchive::load(path, integrity); });
}

// One changed byte anywhere after the header is refused: the checksum covers the whole content.
void DevicesTest::archiveRefusesAlteredContent_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<char>("mask");
    const QByteArray &a = m_archive;
    // This offset is still inside the 12-byte header, past the format number at byte 8.
    QTest::newRow("reserved header field") << 10 << char(0x01);
    QTest::newRow("page width") << 14 << char(0x40);
    // The first byte of the title's text, after its 4-byte length at offset 20.
    QTest::newRow("title") << 24 << char(0x20);
    // IDAT marks the chunk of a PNG that holds the compressed pixels. Twelve bytes on is past the
    // four letters and 8 bytes into that data.
    QTest::newRow("logo picture") << int(a.indexOf("IDAT")) + 12 << char(0x01);
    // A weight as printed ("50,900" to "58,900"): the change a person would not see.
    int digit = int(a.size()) / 2;
    // Searches from the middle of the file for a comma followed by a digit from 0 to 7. Those
    // digits have the bit 0x08 clear, so the mask sets it: '0' (0x30) becomes '8' (0x38). Stopping
    // at size - 2 keeps digit + 1 inside the content.
    while (digit < a.size() - 2 && !(a[digit] == ',' && a[digit + 1] >= '0' && a[digit + 1] <= '7'))
        ++digit;
    QTest::newRow("a digit of a weight") << digit + 1 << char(0x08);
    QTest::newRow("an item's position") << int(a.size()) * 3 / 4 << char(0x04);
    // The checksum takes the last 32 bytes; 5 bytes before it lies the mark that ends the content.
    QTest::newRow("end mark") << int(a.size()) - 32 - 5 << char(0x01);
    QTest::newRow("checksum") << int(a.size()) - 1 << char(0x80);
}

void DevicesTest::archiveRefusesAlteredContent()
{
    QFETCH(int, offset);
    QFETCH(char, mask);
    // Several offsets are worked out from the archive, so they are checked before one is used as
    // an index.
    QVERIFY(offset >= 10 && offset < m_archive.size());
    QByteArray altered = m_archive;
    // Exclusive or with a mask that is not zero always changes the byte, so no row can pass the
    // original content by accident.
    altered[offset] = char(altered[offset] ^ mask);
    const QString error = loadError(altered);
    // The part in brackets is required as well: it shows that the checksum refused the file, and
    // not one of the structural checks that share the start of the message.
    QVERIFY2(
        error.contains(QStringLiteral("está incompleto ou danificado (o conteúdo não confere com a soma de "
                                      "verificação gravada com ele)")),
        qPrintable(error));
}

void DevicesTest::archiveRefusesRandomFlips()
{
    // A fixed seed gives the same 150 changes in each run, so a failure can be repeated.
    QRandomGenerator random(20);
    for (int i = 0; i < 150; ++i) {
        QByteArray altered = m_archive;
        // bounded(n) gives 0 to n - 1, so the offsets run from 12, just after the header, to the
        // last byte.
        const int offset = 12 + int(random.bounded(quint32(m_archive.size() - 12)));
        // The mask is 1 to 255. A mask of zero would leave the archive intact, and it would load.
        altered[offset] = char(altered[offset] ^ char(1 + random.bounded(255)));
        const QString error = loadError(altered);
        QVERIFY2(error.contains(QStringLiteral("incompleto ou danificado")),
                 qPrintable(QStringLiteral("offset %1: %2").arg(offset).arg(error)));
    }
}

// Files written before the checksum open as they did, and say that they carry none.
void DevicesTest::archiveFormatOneStillOpens()
{
    // Starts at the value opposite to the one expected, so Checked can only come from load.
    auto integrity = PageArchive::Integrity::NoChecksum;
    QCOMPARE(loadError(m_archive, &integrity), QString());
    QCOMPARE(integrity, PageArchive::Integrity::Checked);
    QVERIFY(PageArchive::integrityNote(integrity).isEmpty());

    // Dropping the 32 bytes of the checksum and writing 1 in byte 8 turns the current archive into
    // one of the first format; the content between them is the same in both.
    QByteArray old = m_archive.chopped(32);
    old[8] = char(1);
    QCOMPARE(loadError(old, &integrity), QString());
    QCOMPARE(integrity, PageArchive::Integrity::NoChecksum);
    QVERIFY(PageArchive::integrityNote(integrity).contains(QStringLiteral("sem soma de verificação")));
    // loadError left the old-format bytes in bad.r13; loading them again gives the pages
    // themselves, where loadError gave just the message.
    const auto loaded = PageArchive::load(m_dir.filePath(QStringLiteral("bad.r13")));
    QCOMPARE(loaded->pageCount(), m_pages->pageCount());
    QCOMPARE(renderPageImage(*loaded, 1, QSize(200, 300)), renderPageImage(*m_pages, 1, QSize(200, 300)));
    // Without the checksum the old checks still hold.
    QVERIFY(loadError(old.chopped(1)).contains(QStringLiteral("incompleto ou danificado")));
}

// Files crafted past what a report writes are refused before their content is allocated, in
// both formats; files just inside the limits open.
void DevicesTest::archiveLimits_data()
{
    // The kind travels as an int and archiveLimits turns it back into the enum. An empty message
    // marks a file that must open.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    using demo::HostileArchive;
    QTest::newRow("16 images of 5000 x 5000")
        << int(HostileArchive::BigImages) << QStringLiteral("16.777.216 pixels por imagem");
    QTest::newRow("20,000 styles") << int(HostileArchive::ManyStyles) << QStringLiteral("256 estilos");
    QTest::newRow("a million combining accents")
        << int(HostileArchive::CombiningAccents) << QStringLiteral("16.384 bytes por texto");
    QTest::newRow("ten million pages")
        << int(HostileArchive::TenMillionPages) << QStringLiteral("1.000.000 páginas");
    QTest::newRow("styles at the limit") << int(HostileArchive::StylesAtLimit) << QString();
    QTest::newRow("accents at the limit") << int(HostileArchive::AccentsAtLimit) << QString();
    QTest::newRow("images at the limit") << int(HostileArchive::ImagesAtLimit) << QString();
}

void DevicesTest::archiveLimits()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    const QByteArray content = demo::hostileArchive(demo::HostileArchive(kind));
    // The same content in the first format, without a checksum. The limits must hold there too.
    QByteArray old = content.chopped(32);
    old[8] = char(1);
    for (const QByteArray &file : {content, old}) {
        const QString error = loadError(file);
        if (message.isEmpty())
            QCOMPARE(error, QString());
        else
            QVERIFY2(error.contains(QStringLiteral("não pode ser aberto: passa do limite de ") + message +
                                    QStringLiteral(" de um arquivo de relatório.")),
                     qPrintable(error));
    }
}

// Pages are numbered from 1 and both ends are included, so 2 to 4 prints three; 0 and 0 mean the
// whole report. The last row has its end cut back: with 12 pages, 11 to 22 prints pages 11 and 12.
void DevicesTest::printerPrintsTheChosenRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("printed");
    const int count = m_pages->pageCount();
    QTest::newRow("all") << 0 << 0 << count;
    QTest::newRow("two to four") << 2 << 4 << 3;
    QTest::newRow("one page") << 5 << 5 << 1;
    QTest::newRow("beyond the end clamps") << count - 1 << count + 10 << 2;
}

void DevicesTest::printerPrintsTheChosenRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, printed);
    // A printer that writes a PDF file stands in for paper.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = m_dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(path);
    PrinterDevice::print(*m_pages, printer, from, to);
    QCOMPARE(pdfPageCount(path), printed);
}

void DevicesTest::printerErrors()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir.filePath(QStringLiteral("range.pdf")));
    // A range that starts past the last page has nothing to cut back to and is an error, unlike
    // one that merely ends past it.
    QVERIFY(errorOf([&] {
                PrinterDevice::print(*m_pages, printer, 9999, 10000);
            }).contains(QStringLiteral("Não há páginas")));
    // The message below can be had just where no printer is installed, and with a printer the call
    // would print. The skip comes after the range check, which therefore runs on all machines.
    if (PrinterDevice::hasPrinter())
        QSKIP("this machine has a printer");
    QPrinter native(QPrinter::HighResolution);
    native.setOutputFormat(QPrinter::NativeFormat);
    QCOMPARE(errorOf([&] { PrinterDevice::print(*m_pages, native); }),
             QStringLiteral("Nenhuma impressora está instalada neste computador."));
}

void DevicesTest::pageImageFitsAndShowsThePage()
{
    const QImage thumb = renderPageImage(*m_pages, 0, QSize(120, 120));
    QCOMPARE(thumb.height(), 120);
    // The height is the tighter side: 120 x 210 / 297 is 84.8, rounded to 85.
    QCOMPARE(thumb.width(), 85); // A4's shape
    // Counts pixels darker than middle grey. A blank page would give none; 100 is about one in a
    // hundred of the 85 x 120 pixels.
    int dark = 0;
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x)
            dark += qGray(thumb.pixel(x, y)) < 128 ? 1 : 0;
    QVERIFY2(dark > 100, "the page's texts and rules show");
    // Pages are numbered from 0 here, so the page count is the first index past the end, and the
    // answer is a null image.
    QVERIFY(renderPageImage(*m_pages, m_pages->pageCount(), QSize(120, 120)).isNull());
}

QTEST_MAIN(DevicesTest)
#include "tst_devices.moc"
