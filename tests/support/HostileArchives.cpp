#include "support/HostileArchives.h"

#include "reporting/output/PageArchive.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QImage>

namespace r13::reporting::demo {

namespace {

using Limits = PageArchive::Limits;

// Writes the archive's fields the way the writer does, with counts chosen freely.
class Content {
public:
    Content() : m_out(&m_bytes, QIODevice::WriteOnly)
    {
        m_out.setVersion(QDataStream::Qt_5_15);
        m_out.setByteOrder(QDataStream::LittleEndian);
        m_out.setFloatingPointPrecision(QDataStream::SinglePrecision);
        m_out.writeRawData("R13PAGES", 8);
        m_out << quint16(PageArchive::FormatVersion) << quint16(0) << 210.0f << 297.0f;
        bytes("Relatório");
    }
    void count(quint32 n) { m_out << n; }
    void bytes(const QByteArray &data)
    {
        m_out << quint32(data.size());
        m_out.writeRawData(data.constData(), int(data.size()));
    }
    void style(float pointSize)
    {
        bytes("DejaVu Sans");
        m_out << pointSize << quint8(0) << qint32(Qt::AlignLeft | Qt::AlignTop) << quint32(0xff000000)
              << quint32(0) << quint32(0xff000000) << 0.0f;
    }
    void text(quint16 style, float y, const QByteArray &text)
    {
        m_out << quint8(0) << quint8(0) << style << qint32(-1) << quint32(0) << 10.0f << y << 190.0f << 5.0f;
        bytes(text);
    }
    void image(qint32 index, float y)
    {
        m_out << quint8(3) << quint8(0) << quint16(0) << index << quint32(0) << 10.0f << y << 50.0f << 16.0f;
        bytes(QByteArray());
    }
    void zeros(qint64 n) { m_out.writeRawData(QByteArray(int(n), '\0').constData(), int(n)); }
    QByteArray finished()
    {
        m_out.writeRawData("R13FIM\0\0", 8);
        return withChecksum(m_bytes);
    }

private:
    QByteArray m_bytes;
    QDataStream m_out;
};

QByteArray png(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray images(int count, int side)
{
    Content file;
    file.count(1);
    file.style(8.0f);
    const QByteArray picture = png(side);
    file.count(quint32(count));
    for (int i = 0; i < count; ++i)
        file.bytes(picture);
    file.count(1);
    file.bytes("ppImage1");
    file.count(1);
    file.count(quint32(count));
    for (int i = 0; i < count; ++i)
        file.image(i, float(i % 16) * 17.0f);
    return file.finished();
}

QByteArray styles(int count)
{
    Content file;
    file.count(quint32(count));
    for (int i = 0; i < count; ++i)
        file.style(4.0f + float(i) * 0.01f);
    file.count(0);
    file.count(1);
    file.bytes("texto");
    file.count(1);
    file.count(quint32(count));
    for (int i = 0; i < count; ++i)
        file.text(quint16(i), float(i % 280), "Quarto dianteiro");
    return file.finished();
}

QByteArray accents(int count)
{
    Content file;
    file.count(1);
    file.style(8.0f);
    file.count(0);
    file.count(1);
    file.bytes("texto");
    file.count(1);
    file.count(1);
    QByteArray text("a");
    text.reserve(1 + 2 * count);
    for (int i = 0; i < count; ++i)
        text += "\xcc\x81"; // U+0301
    file.text(0, 10.0f, text);
    return file.finished();
}

QByteArray emptyPages(quint32 count)
{
    Content file;
    file.count(0);
    file.count(0);
    file.count(0);
    file.count(count);
    file.zeros(qint64(count) * 4);
    return file.finished();
}

} // namespace

QString hostileArchiveName(HostileArchive kind)
{
    switch (kind) {
    case HostileArchive::BigImages:
        return QStringLiteral("imagens-5000px.r13");
    case HostileArchive::ManyStyles:
        return QStringLiteral("20000-estilos.r13");
    case HostileArchive::CombiningAccents:
        return QStringLiteral("milhao-de-acentos.r13");
    case HostileArchive::TenMillionPages:
        return QStringLiteral("dez-milhoes-de-paginas.r13");
    case HostileArchive::StylesAtLimit:
        return QStringLiteral("estilos-no-limite.r13");
    case HostileArchive::AccentsAtLimit:
        return QStringLiteral("acentos-no-limite.r13");
    case HostileArchive::ImagesAtLimit:
        return QStringLiteral("imagens-no-limite.r13");
    }
    return {};
}

QByteArray hostileArchive(HostileArchive kind)
{
    switch (kind) {
    case HostileArchive::BigImages:
        return images(16, 5000);
    case HostileArchive::ManyStyles:
        return styles(20000);
    case HostileArchive::CombiningAccents:
        return accents(1000000);
    case HostileArchive::TenMillionPages:
        return emptyPages(10000000);
    case HostileArchive::StylesAtLimit:
        return styles(int(Limits::Styles));
    case HostileArchive::AccentsAtLimit:
        return accents(int(Limits::TextBytes / 2 - 1));
    case HostileArchive::ImagesAtLimit:
        return images(int(Limits::TotalImagePixels / Limits::ImagePixels), 4096);
    }
    return {};
}

QByteArray withChecksum(const QByteArray &content)
{
    return content + QCryptographicHash::hash(content, QCryptographicHash::Sha256);
}

} // namespace r13::reporting::demo
