/*
 * Writes a set of laid-out pages as a little-endian binary file and reads it back, refusing
 * content that is damaged or exceeds the limits. The order is magic, version, page size, title,
 * styles, images, names, pages, end mark and SHA-256, and the writing and reading functions must
 * agree on it field by field. Items refer to styles, images and names by index, so those lists
 * come before the pages and each reference can be checked as it is read. The checksum, where the
 * version has one, is verified before any content is parsed.
 */
#include "reporting/output/PageArchive.h"

#include "reporting/layout/PageRange.h"
#include "reporting/layout/PageSet.h"
#include "reporting/model/ReportError.h"
#include "reporting/output/SafeFileWriter.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace r13::reporting {

namespace {

constexpr char Magic[8] = {'R', '1', '3', 'P', 'A', 'G', 'E', 'S'};
constexpr char EndMark[8] = {'R', '1', '3', 'F', 'I', 'M', '\0', '\0'};
// The magic plus 2 bytes of version and 2 reserved ones: content starts at byte 12.
constexpr qint64 HeaderBytes = sizeof Magic + 4;
constexpr qint64 ChecksumBytes = 32; // SHA-256
// A lower bound for one item in the file; Reader::count uses it to refuse counts that the
// remaining bytes cannot hold. It must not exceed what write() really emits for an item with empty
// text, or valid files would be refused.
constexpr quint32 ItemMinimumBytes = 32;
// An empty font name takes 4 bytes for its length, then come 4 for the point size, 1 for flags, 16
// for alignment and three colours and 4 for the pen width: 29.
constexpr quint32 StyleMinimumBytes = 29;
using Limits = PageArchive::Limits;

void setUp(QDataStream &stream)
{
    // Fixed so that files move between builds on Qt 5 and Qt 6.
    stream.setVersion(QDataStream::Qt_5_15);
    stream.setByteOrder(QDataStream::LittleEndian);
    // Without this QDataStream stores a float in 8 bytes, which would change the layout and the
    // minimum sizes above.
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
}

void writeBytes(QDataStream &stream, const QByteArray &bytes)
{
    // The length goes first, as 4 bytes, and no terminator follows; Reader::bytes expects the
    // same.
    stream << quint32(bytes.size());
    stream.writeRawData(bytes.constData(), int(bytes.size()));
}

// Passes every byte on to the target and keeps their checksum.
class ChecksumWriter final : public QIODevice {
public:
    explicit ChecksumWriter(QIODevice &target) : m_target(target), m_hash(QCryptographicHash::Sha256)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    QByteArray checksum() const { return m_hash.result(); }

protected:
    // The device is write-only, but QIODevice requires this override.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // Only bytes the target accepted are hashed, so after a short write the checksum still
        // describes what was passed on.
        const qint64 written = m_target.write(data, size);
        if (written > 0)
            m_hash.addData(QByteArray::fromRawData(data, int(written)));
        return written;
    }

private:
    QIODevice &m_target;
    QCryptographicHash m_hash;
};

// Whether the content before the last ChecksumBytes of a random-access device hashes to them.
bool checksumMatches(QIODevice &device)
{
    // Anything under 44 bytes, 12 of header and 32 of checksum, fails here.
    const qint64 contentBytes = device.size() - ChecksumBytes;
    if (contentBytes < HeaderBytes || !device.seek(0))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (qint64 left = contentBytes; left > 0;) {
        // Chunks of at most 1 MiB keep memory use flat however large the file is.
        const QByteArray chunk = device.read(std::min<qint64>(left, 1 << 20));
        // Nothing read although bytes should be left means a read error; returning also keeps the
        // loop from running forever.
        if (chunk.isEmpty())
            return false;
        hash.addData(chunk);
        left -= chunk.size();
    }
    // The loop stops right where the content ends, so the next 32 bytes are the stored checksum.
    return device.read(ChecksumBytes) == hash.result();
}

QString amount(qint64 value)
{
    // Groups digits the Brazilian way for messages: 1000000 becomes "1.000.000".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value);
}

// Reads with every count checked against the format's limits and against what the file still
// holds, so that no count can allocate gigabytes or read past the end. The end is known once:
// asking a file for its size per count would cost a system call each.
class Reader {
public:
    // `end` is where the content ends, which is before the checksum in files that carry one. The
    // device is held by reference and must outlive the reader.
    Reader(QIODevice &device, const QString &name, qint64 end)
        : m_device(device), m_stream(&device), m_name(name), m_end(end)
    {
        setUp(m_stream);
    }

    QDataStream &stream() { return m_stream; }
    bool atEnd() const { return m_device.pos() == m_end; }

    [[noreturn]] void damaged() const
    {
        throw ReportError(
            QStringLiteral("O arquivo \"%1\" está incompleto ou danificado e não pode ser aberto.")
                .arg(QDir::toNativeSeparators(m_name)));
    }
    [[noreturn]] void tooLarge(const QString &limit) const
    {
        throw ReportError(QStringLiteral("O arquivo \"%1\" não pode ser aberto: passa do limite de %2 de um "
                                         "arquivo de relatório.")
                              .arg(QDir::toNativeSeparators(m_name), limit));
    }
    void check() const
    {
        // A stream keeps its first error status, so one check covers all the reads made before it.
        // Values must not be used until it has passed.
        if (m_stream.status() != QDataStream::Ok)
            damaged();
    }
    // A count of things of at least `minimumBytesEach` bytes, at most `limit` (`what` names them
    // in the message).
    quint32 count(quint32 minimumBytesEach, quint32 limit, const char *what)
    {
        quint32 n = 0;
        m_stream >> n;
        check();
        // The limit is tested first, so an oversized count is reported as too large and not as
        // damage.
        if (n > limit)
            tooLarge(amount(limit) + QLatin1Char(' ') + QString::fromUtf8(what));
        // The product is taken in 64 bits so that a huge count cannot wrap. With 100 bytes left, 3
        // styles of 29 bytes pass (87) and 4 are refused (116).
        if (quint64(n) * minimumBytesEach > quint64(std::max<qint64>(0, m_end - m_device.pos())))
            damaged();
        return n;
    }
    QByteArray bytes(quint32 limit, const char *what)
    {
        // At one byte each, the size cannot exceed what is left of the content, so the buffer
        // below is no larger than that.
        const quint32 size = count(1, limit, what);
        QByteArray data(int(size), Qt::Uninitialized);
        if (size > 0 && m_stream.readRawData(data.data(), int(size)) != int(size))
            damaged();
        return data;
    }
    QString text(quint32 limit, const char *what) { return QString::fromUtf8(bytes(limit, what)); }
    float number(float low, float high)
    {
        float value = 0;
        m_stream >> value;
        check();
        // NaN compares false with both bounds and would slip through without the isfinite test.
        if (!std::isfinite(value) || value < low || value > high)
            damaged();
        return value;
    }

private:
    QIODevice &m_device;
    QDataStream m_stream;
    QString m_name;
    qint64 m_end;
};

void writeStyle(QDataStream &out, const ItemStyle &style)
{
    writeBytes(out, style.fontFamily.toUtf8());
    out << float(style.pointSize);
    // Bold and word wrap without italic give 1 | 4 = 5; readStyle takes the same bits apart.
    out << quint8((style.bold ? 1 : 0) | (style.italic ? 2 : 0) | (style.wordWrap ? 4 : 0));
    out << qint32(style.alignment) << quint32(style.textColor) << quint32(style.fillColor)
        << quint32(style.penColor) << float(style.penWidthPoints);
}

ItemStyle readStyle(Reader &in)
{
    ItemStyle style;
    style.fontFamily = in.text(Limits::TitleBytes, "bytes no nome de uma fonte");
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

// A picture of the archive, refused by its pixel size (read from its header) before it is
// decoded: a few kilobytes of PNG can unpack to gigabytes.
QImage readImage(Reader &in, qint64 &totalPixels)
{
    // The limit only keeps the size within an int; what is left of the file is the practical
    // bound, and the pixel limits follow below.
    QByteArray png = in.bytes(std::numeric_limits<qint32>::max(), "bytes");
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        in.damaged();
    // Computed in 64 bits: 65536 by 65536 is 4294967296 and would wrap in 32.
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > Limits::ImagePixels)
        in.tooLarge(amount(Limits::ImagePixels) + QStringLiteral(" pixels por imagem"));
    // The caller keeps this sum across all pictures, because many that pass the single limit can
    // still be too much together. It is tested before decoding.
    totalPixels += pixels;
    if (totalPixels > Limits::TotalImagePixels)
        in.tooLarge(amount(Limits::TotalImagePixels) + QStringLiteral(" pixels de imagens"));
    QImage image;
    // The limits were checked against the size in the header, so a decoded picture of another size
    // is refused.
    if (!reader.read(&image) || image.size() != size)
        in.damaged();
    return image;
}

void readPages(Reader &in, PageSet &pages, quint32 styles, quint32 images, quint32 names)
{
    // Even an empty page takes 4 bytes, its item count.
    const quint32 pageCount = in.count(4, Limits::Pages, "páginas");
    for (quint32 p = 0; p < pageCount; ++p) {
        Page &page = pages.appendPage();
        const quint32 items = in.count(ItemMinimumBytes, Limits::ItemsPerPage, "itens por página");
        // The count has already been checked against the limit and the bytes left, which bounds
        // this allocation.
        page.items.reserve(items);
        qint64 pageText = 0;
        for (quint32 i = 0; i < items; ++i) {
            PageItem item;
            quint8 kind = 0, textKind = 0;
            in.stream() >> kind >> textKind >> item.style >> item.image >> item.name;
            in.check();
            // Raw values are checked before they are cast to enumerators or stored as references.
            // An image index of -1 stands for no image and is allowed except for picture items:
            // with 3 images, they accept 0 to 2 and other kinds -1 to 2.
            if (kind > quint8(PageItem::Kind::Image) || textKind > quint8(PageItem::PageText::PageOfPages) ||
                item.style >= styles || item.name >= names || item.image >= qint32(images) ||
                item.image < -1 || (kind == quint8(PageItem::Kind::Image) && item.image < 0))
                in.damaged();
            item.kind = PageItem::Kind(kind);
            item.pageText = PageItem::PageText(textKind);
            item.x = in.number(-10000.0f, 10000.0f);
            item.y = in.number(-10000.0f, 10000.0f);
            item.width = in.number(-10000.0f, 10000.0f);
            item.height = in.number(-10000.0f, 10000.0f);
            const QByteArray text = in.bytes(Limits::TextBytes, "bytes por texto");
            // Counted in UTF-8 bytes as stored, not in characters, and started afresh for each
            // page.
            pageText += text.size();
            if (pageText > Limits::PageTextBytes)
                in.tooLarge(amount(Limits::PageTextBytes) + QStringLiteral(" bytes de texto por página"));
            item.text = QString::fromUtf8(text);
            page.items.push_back(std::move(item));
        }
    }
}

std::shared_ptr<PageSet> readContent(Reader &in)
{
    auto pages = std::make_shared<PageSet>();
    const float width = in.number(1.0f, 10000.0f);
    const float height = in.number(1.0f, 10000.0f);
    pages->setPageSize(QSizeF(double(width), double(height)));
    pages->setTitle(in.text(Limits::TitleBytes, "bytes de título"));
    const quint32 styles = in.count(StyleMinimumBytes, Limits::Styles, "estilos");
    for (quint32 i = 0; i < styles; ++i) {
        // Items store a style's position in the file's list, so the index addStyle returns must
        // equal that position. Otherwise the items read later would point at the wrong style.
        // Names follow the same rule below.
        if (pages->addStyle(readStyle(in)) != int(i))
            in.damaged();
    }
    const quint32 images = in.count(4, Limits::Images, "imagens");
    qint64 pixels = 0;
    for (quint32 i = 0; i < images; ++i)
        pages->addImage(readImage(in, pixels));
    const quint32 names = in.count(4, Limits::Names, "nomes de elementos");
    for (quint32 i = 0; i < names; ++i) {
        if (pages->addName(in.text(Limits::TitleBytes, "bytes por nome de elemento")) != int(i))
            in.damaged();
    }
    readPages(in, *pages, styles, images, names);
    char end[sizeof EndMark] = {};
    // The end mark must match and be the last thing in the content; bytes left after it count as
    // damage. In files without a checksum this is the test that catches a cut or overlong file.
    if (in.stream().readRawData(end, sizeof end) != int(sizeof end) ||
        !std::equal(std::begin(end), std::end(end), std::begin(EndMark)) || !in.atEnd())
        in.damaged();
    // An archive without pages is refused even when everything else in it is consistent.
    if (pages->pageCount() == 0)
        in.damaged();
    return pages;
}

} // namespace

void PageArchive::write(const PageSet &pages, QIODevice &device, int fromPage, int toPage)
{
    const PageRange range = PageRange::of(pages, fromPage, toPage);
    // Everything up to the end mark passes through `summed`, which hashes it on its way to the
    // device.
    ChecksumWriter summed(device);
    QDataStream out(&summed);
    setUp(out);
    out.writeRawData(Magic, sizeof Magic);
    out << FormatVersion << quint16(0);
    out << float(pages.pageSize().width()) << float(pages.pageSize().height());
    writeBytes(out, pages.title().toUtf8());
    // Styles, images and names are written in full even for a part of the pages, so the indexes in
    // the items stay valid without renumbering.
    out << quint32(pages.styleCount());
    for (int i = 0; i < pages.styleCount(); ++i)
        writeStyle(out, pages.style(i));
    out << quint32(pages.imageCount());
    for (int i = 0; i < pages.imageCount(); ++i) {
        // Each picture is encoded in memory first, because its length has to be written ahead of
        // it.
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
        // The range counts pages from 1 and page() from 0, so pages 2 to 4 are fetched as 1 to 3.
        const Page &page = pages.page(number - 1);
        out << quint32(page.items.size());
        for (const PageItem &item : page.items) {
            out << quint8(item.kind) << quint8(item.pageText) << item.style << item.image << item.name
                << item.x << item.y << item.width << item.height;
            writeBytes(out, item.text.toUtf8());
        }
    }
    out.writeRawData(EndMark, sizeof EndMark);
    // Written straight to the device, since the checksum covers only the bytes before it.
    device.write(summed.checksum());
}

std::shared_ptr<PageSet> PageArchive::read(QIODevice &device, const QString &name, Integrity *integrity)
{
    if (device.isSequential()) {
        // The checksum is checked before the content is read: that needs the whole file.
        QBuffer whole;
        whole.setData(device.readAll());
        whole.open(QIODevice::ReadOnly);
        // A QBuffer is not sequential, so this call goes one level deep and takes the path below.
        return read(whole, name, integrity);
    }
    const QString shownName = QDir::toNativeSeparators(name);
    try {
        // The device must stand at its start: the header is read from the current position, while
        // the checksum and the content's end are measured from byte 0.
        QDataStream header(&device);
        setUp(header);
        char magic[sizeof Magic] = {};
        // The magic is tested before anything else, so a file of another kind gets its own message
        // instead of being called damaged.
        if (header.readRawData(magic, sizeof magic) != int(sizeof magic) ||
            !std::equal(std::begin(magic), std::end(magic), std::begin(Magic)))
            throw ReportError(
                QStringLiteral("O arquivo \"%1\" não é um arquivo de relatório.").arg(shownName));
        quint16 version = 0, reserved = 0;
        header >> version >> reserved;
        const qint64 size = device.size();
        // From version 2 on the checksum follows the content: a file of 1000 bytes has content up
        // to byte 968. Older files use their full size.
        Reader in(device, name, version >= 2 ? size - ChecksumBytes : size);
        if (header.status() != QDataStream::Ok)
            in.damaged();
        // Tested before the checksum, so a file of a newer format is reported as such and its
        // content is left unread.
        if (version > FormatVersion)
            throw ReportError(
                QStringLiteral("O arquivo \"%1\" foi gravado por uma versão mais nova do sistema "
                               "(formato %2) e não pode ser aberto.")
                    .arg(shownName)
                    .arg(version));
        if (version >= 2) {
            if (!checksumMatches(device))
                throw ReportError(
                    QStringLiteral("O arquivo \"%1\" está incompleto ou danificado (o conteúdo não "
                                   "confere com a soma de verificação gravada com ele) e não pode "
                                   "ser aberto.")
                        .arg(shownName));
            // Checking the hash moved the device to the end of the file, so it goes back to byte
            // 12. Older files skip this, as reading the header already left them there.
            if (!device.seek(HeaderBytes))
                in.damaged();
        }
        // Set before the content is parsed, so it may hold a value even when readContent throws.
        // Callers that do not care pass null.
        if (integrity)
            *integrity = version >= 2 ? Integrity::Checked : Integrity::NoChecksum;
        return readContent(in);
    } catch (const std::bad_alloc &) {
        // Only a failed allocation is translated here; a ReportError from the checks above passes
        // through unchanged.
        throw ReportError(
            QStringLiteral("Não há memória suficiente para abrir o arquivo \"%1\".").arg(shownName));
    }
}

QString PageArchive::integrityNote(Integrity integrity)
{
    // An empty text means there is nothing to tell the user.
    if (integrity == Integrity::Checked)
        return {};
    return QStringLiteral("arquivo sem soma de verificação (gravado por uma versão anterior): não há como "
                          "confirmar que não foi alterado");
}

void PageArchive::save(const PageSet &pages, const QString &path, int fromPage, int toPage)
{
    PageRange::of(pages, fromPage, toPage); // a range without pages touches no file
    SafeFileWriter file(path);
    write(pages, *file.device(), fromPage, toPage);
    // Reached only once write() has returned; an exception there skips the commit.
    file.commit();
}

std::shared_ptr<PageSet> PageArchive::load(const QString &path, Integrity *integrity)
{
    const QFileInfo info(path);
    // Tested before isFile(), which is false for a folder too and would wrongly report that
    // nothing exists at the path.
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
    // The path serves as the name shown in messages; the data comes from the open file.
    return read(file, path, integrity);
}

} // namespace r13::reporting
