// Files and printers: PDF, the page archive, printing a page range, and the failures of each.
#include "reporting/layout/ReportGenerator.h"
#include "reporting/model/ReportError.h"
#include "reporting/output/PageArchive.h"
#include "reporting/output/PageImage.h"
#include "reporting/output/PdfDevice.h"
#include "reporting/output/PrinterDevice.h"
#include "support/DemoReport.h"
#include "support/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace r13::reporting;

namespace {

// Pages of a PDF written by Qt (page objects are never compressed).
int pdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1)) {
        if (pdf.mid(at + 11, 1) != "s")
            ++pages;
    }
    return pages;
}

QString errorOf(const std::function<void()> &run)
{
    return r13::test::thrownMessage<ReportError>(run).value_or(QString());
}

} // namespace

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
    void printerPrintsTheChosenRange_data();
    void printerPrintsTheChosenRange();
    void printerErrors();
    void pageImageFitsAndShowsThePage();

private:
    QTemporaryDir m_dir;
    demo::DemoReport m_demo;
    std::shared_ptr<PageSet> m_pages;
    QByteArray m_archive;
};

void DevicesTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_demo = demo::make(600);
    m_demo.report->setPrintDateTime(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    m_pages = ReportGenerator(*m_demo.report).generate();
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
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    const QString pdf = errorOf([&] { PdfDevice::write(*m_pages, path); });
    QVERIFY2(!pdf.isEmpty(), "writing must fail with a message");
    const QString archive = errorOf([&] { PageArchive::save(*m_pages, path); });
    QVERIFY(!archive.isEmpty());
    QVERIFY(pdf.contains(QStringLiteral("arquivo")) || pdf.contains(QStringLiteral("Informe")));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), before); // no temporary left behind
}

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
        QCOMPARE(b.size(), a.size());
        for (size_t i = 0; i < a.size(); ++i) {
            QCOMPARE(b[i].text, a[i].text);
            QCOMPARE(b[i].rect(), a[i].rect());
            QCOMPARE(loaded->name(b[i]), m_pages->name(a[i]));
            QVERIFY(loaded->style(b[i]) == m_pages->style(a[i]));
        }
    }
    QCOMPARE(loaded->image(0).size(), m_pages->image(0).size());
    // Reopened pages render like the originals.
    QCOMPARE(renderPageImage(*loaded, 0, QSize(200, 300)), renderPageImage(*m_pages, 0, QSize(200, 300)));
}

void DevicesTest::archiveRejectsBadFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QString damaged = QStringLiteral("incompleto ou danificado");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("não é um arquivo de relatório");
    QTest::newRow("foreign") << QByteArray("%PDF-1.4 not ours")
                             << QStringLiteral("não é um arquivo de relatório");
    QTest::newRow("header only") << m_archive.left(12) << damaged;
    QTest::newRow("cut in the styles") << m_archive.left(200) << damaged;
    QTest::newRow("cut in the middle") << m_archive.left(m_archive.size() / 2) << damaged;
    QTest::newRow("end mark missing") << m_archive.left(m_archive.size() - 1) << damaged;
    QTest::newRow("trailing garbage") << m_archive + QByteArray("x") << damaged;
    QByteArray newer = m_archive;
    newer[8] = char(99);
    QTest::newRow("newer format") << newer << QStringLiteral("versão mais nova");
    QByteArray hugeCount = m_archive;
    // The page width and height (2 x 4 bytes) and the title follow the 12-byte header; the style
    // count comes after the title.
    const int titleLength = int(quint8(m_archive[20])) | int(quint8(m_archive[21])) << 8;
    const int styleCount = 12 + 8 + 4 + titleLength;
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
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QString error = errorOf([&] { PageArchive::load(path); });
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(error.contains(QStringLiteral("bad.r13")));
    QVERIFY(errorOf([&] {
                PageArchive::load(m_dir.filePath(QStringLiteral("nenhum.r13")));
            }).contains(QStringLiteral("Não foi possível abrir")));
}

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
    QVERIFY(errorOf([&] {
                PrinterDevice::print(*m_pages, printer, 9999, 10000);
            }).contains(QStringLiteral("Não há páginas")));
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
    QCOMPARE(thumb.width(), 85); // A4's shape
    int dark = 0;
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x)
            dark += qGray(thumb.pixel(x, y)) < 128 ? 1 : 0;
    QVERIFY2(dark > 100, "the page's texts and rules show");
    QVERIFY(renderPageImage(*m_pages, m_pages->pageCount(), QSize(120, 120)).isNull());
}

QTEST_MAIN(DevicesTest)
#include "tst_devices.moc"
