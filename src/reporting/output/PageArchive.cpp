#include "reporting/output/PageArchive.h"

#include "reporting/layout/PageRange.h"
#include "reporting/layout/PageSet.h"
#include "reporting/model/ReportError.h"
#include "reporting/output/SafeFileWriter.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace r13::reporting {

namespace {

constexpr char Magic[8] = {'R', '1', '3', 'P', 'A', 'G', 'E', 'S'};
constexpr char EndMark[8] = {'R', '1', '3', 'F', 'I', 'M', '\0', '\0'};
constexpr quint32 ItemMinimumBytes = 32;
constexpr quint32 StyleMinimumBytes = 29;

void setUp(QDataStream &stream)
{
    // Fixed so that files move between builds on Qt 5 and Qt 6.
    stream.setVersion(QDataStream::Qt_5_15);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
}

void writeBytes(QDataStream &stream, const QByteArray &bytes)
{
    stream << quint32(bytes.size());
    stream.writeRawData(bytes.constData(), int(bytes.size()));
}

// Reads with every count checked against what the file still holds, so a damaged count can
// neither allocate gigabytes nor read past the end.
class Reader {
public:
    Reader(QIODevice &device, const QString &name) : m_device(device), m_stream(&device), m_name(name)
    {
        setUp(m_stream);
    }

    QDataStream &stream() { return m_stream; }

    [[noreturn]] void damaged() const
    {
        throw ReportError(
            QStringLiteral("O arquivo \"%1\" está incompleto ou danificado e não pode ser aberto.")
                .arg(QDir::toNativeSeparators(m_name)));
    }
    void check() const
    {
        if (m_stream.status() != QDataStream::Ok)
            damaged();
    }
    quint32 count(quint32 minimumBytesEach)
    {
        quint32 n = 0;
        m_stream >> n;
        check();
        if (quint64(n) * minimumBytesEach > quint64(std::max<qint64>(0, m_device.bytesAvailable())))
            damaged();
        return n;
    }
    QByteArray bytes()
    {
        const quint32 size = count(1);
        QByteArray data(int(size), Qt::Uninitialized);
        if (size > 0 && m_stream.readRawData(data.data(), int(size)) != int(size))
            damaged();
        return data;
    }
    QString text() { return QString::fromUtf8(bytes()); }
    float number(float low, float high)
    {
        float value = 0;
        m_stream >> value;
        check();
        if (!std::isfinite(value) || value < low || value > high)
            damaged();
        return value;
    }

private:
    QIODevice &m_device;
    QDataStream m_stream;
    QString m_name;
};

void writeStyle(QDataStream &out, const ItemStyle &style)
{
    writeBytes(out, style.fontFamily.toUtf8());
    out << float(style.pointSize);
    out << quint8((style.bold ? 1 : 0) | (style.italic ? 2 : 0) | (style.wordWrap ? 4 : 0));
    out << qint32(style.alignment) << quint32(style.textColor) << quint32(style.fillColor)
        << quint32(style.penColor) << float(style.penWidthPoints);
}

ItemStyle readStyle(Reader &in)
{
    ItemStyle style;
    style.fontFamily = in.text();
    style.pointSize = double(in.number(0.0f, 1000.0f));
    quint8 flags = 0;
    qint32 alignment = 0;
    quint32 text = 0, fill = 0, pen = 0;
    in.stream() >> flags >> alignment >> text >> fill >> pen;
    in.check();
    style.bold = flags & 1;
    style.italic = flags & 2;
    style.wordWrap = flags & 4;
    style.alignment = alignment;
    style.textColor = text;
    style.fillColor = fill;
    style.penColor = pen;
    style.penWidthPoints = double(in.number(0.0f, 1000.0f));
    return style;
}

} // namespace

void PageArchive::write(const PageSet &pages, QIODevice &device, int fromPage, int toPage)
{
    const PageRange range = PageRange::of(pages, fromPage, toPage);
    QDataStream out(&device);
    setUp(out);
    out.writeRawData(Magic, sizeof Magic);
    out << FormatVersion << quint16(0);
    out << float(pages.pageSize().width()) << float(pages.pageSize().height());
    writeBytes(out, pages.title().toUtf8());
    out << quint32(pages.styleCount());
    for (int i = 0; i < pages.styleCount(); ++i)
        writeStyle(out, pages.style(i));
    out << quint32(pages.imageCount());
    for (int i = 0; i < pages.imageCount(); ++i) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pages.image(i).save(&buffer, "PNG");
        writeBytes(out, png);
    }
    out << quint32(pages.nameCount());
    for (int i = 0; i < pages.nameCount(); ++i)
        writeBytes(out, pages.name(i).toUtf8());
    out << quint32(range.count());
    for (int number = range.first; number <= range.last; ++number) {
        const Page &page = pages.page(number - 1);
        out << quint32(page.items.size());
        for (const PageItem &item : page.items) {
            out << quint8(item.kind) << quint8(item.pageText) << item.style << item.image << item.name
                << item.x << item.y << item.width << item.height;
            writeBytes(out, item.text.toUtf8());
        }
    }
    out.writeRawData(EndMark, sizeof EndMark);
}

std::shared_ptr<PageSet> PageArchive::read(QIODevice &device, const QString &name)
{
    Reader in(device, name);
    char magic[sizeof Magic] = {};
    if (in.stream().readRawData(magic, sizeof magic) != int(sizeof magic) ||
        !std::equal(std::begin(magic), std::end(magic), std::begin(Magic)))
        throw ReportError(QStringLiteral("O arquivo \"%1\" não é um arquivo de relatório.")
                              .arg(QDir::toNativeSeparators(name)));
    quint16 version = 0, reserved = 0;
    in.stream() >> version >> reserved;
    in.check();
    if (version > FormatVersion)
        throw ReportError(QStringLiteral("O arquivo \"%1\" foi gravado por uma versão mais nova do sistema "
                                         "(formato %2) e não pode ser aberto.")
                              .arg(QDir::toNativeSeparators(name))
                              .arg(version));
    auto pages = std::make_shared<PageSet>();
    const float width = in.number(1.0f, 10000.0f);
    const float height = in.number(1.0f, 10000.0f);
    pages->setPageSize(QSizeF(double(width), double(height)));
    pages->setTitle(in.text());
    const quint32 styles = in.count(StyleMinimumBytes);
    for (quint32 i = 0; i < styles; ++i) {
        if (pages->addStyle(readStyle(in)) != int(i))
            in.damaged();
    }
    const quint32 images = in.count(4);
    for (quint32 i = 0; i < images; ++i) {
        QImage image;
        if (!image.loadFromData(in.bytes(), "PNG"))
            in.damaged();
        pages->addImage(image);
    }
    const quint32 names = in.count(4);
    for (quint32 i = 0; i < names; ++i) {
        if (pages->addName(in.text()) != int(i))
            in.damaged();
    }
    const quint32 pageCount = in.count(4);
    for (quint32 p = 0; p < pageCount; ++p) {
        Page &page = pages->appendPage();
        const quint32 items = in.count(ItemMinimumBytes);
        page.items.reserve(items);
        for (quint32 i = 0; i < items; ++i) {
            PageItem item;
            quint8 kind = 0, pageText = 0;
            in.stream() >> kind >> pageText >> item.style >> item.image >> item.name;
            in.check();
            if (kind > quint8(PageItem::Kind::Image) || pageText > quint8(PageItem::PageText::PageOfPages) ||
                item.style >= styles || item.name >= names || item.image >= qint32(images) ||
                item.image < -1 || (kind == quint8(PageItem::Kind::Image) && item.image < 0))
                in.damaged();
            item.kind = PageItem::Kind(kind);
            item.pageText = PageItem::PageText(pageText);
            item.x = in.number(-10000.0f, 10000.0f);
            item.y = in.number(-10000.0f, 10000.0f);
            item.width = in.number(-10000.0f, 10000.0f);
            item.height = in.number(-10000.0f, 10000.0f);
            item.text = in.text();
            page.items.push_back(std::move(item));
        }
    }
    char end[sizeof EndMark] = {};
    if (in.stream().readRawData(end, sizeof end) != int(sizeof end) ||
        !std::equal(std::begin(end), std::end(end), std::begin(EndMark)) || !device.atEnd())
        in.damaged();
    if (pages->pageCount() == 0)
        in.damaged();
    return pages;
}

void PageArchive::save(const PageSet &pages, const QString &path, int fromPage, int toPage)
{
    PageRange::of(pages, fromPage, toPage); // a range without pages touches no file
    SafeFileWriter file(path);
    write(pages, *file.device(), fromPage, toPage);
    file.commit();
}

std::shared_ptr<PageSet> PageArchive::load(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw ReportError(QStringLiteral("Não foi possível abrir \"%1\": é uma pasta, não um arquivo de "
                                         "relatório. Informe o arquivo .r13 que está dentro dela.")
                              .arg(QDir::toNativeSeparators(path)));
    if (!info.isFile())
        throw ReportError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": o arquivo não existe.")
                              .arg(QDir::toNativeSeparators(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    return read(file, path);
}

} // namespace r13::reporting
