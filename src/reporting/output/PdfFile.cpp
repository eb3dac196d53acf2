#include "reporting/output/PdfFile.h"

#include <QIODevice>
#include <charconv>
#include <cmath>

namespace r13::reporting {

namespace {

constexpr size_t FlushSize = 1 << 20;

} // namespace

PdfText &PdfText::number(double value)
{
    const double rounded = std::round(value * 100.0) / 100.0;
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0.0 ? 0.0 : rounded,
                                      std::chars_format::fixed, 2);
    if (error != std::errc())
        return *this << '0';
    while (end[-1] == '0')
        --end;
    if (end[-1] == '.')
        --end;
    m_data.append(buffer, size_t(end - buffer));
    return *this;
}

PdfText &PdfText::integer(long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_data.append(buffer, size_t(result.ptr - buffer));
    return *this;
}

PdfText &PdfText::hex4(quint32 code)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    const char chars[4] = {Digits[(code >> 12) & 15], Digits[(code >> 8) & 15], Digits[(code >> 4) & 15],
                           Digits[code & 15]};
    m_data.append(chars, 4);
    return *this;
}

PdfFile::PdfFile(QIODevice &device) : m_device(device)
{
    m_out.reserve(FlushSize + FlushSize / 4);
    // The comment of high bytes tells file transfers that the file is binary.
    m_out << "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
}

int PdfFile::reserve()
{
    m_offsets.push_back(-1);
    return int(m_offsets.size() - 1);
}

void PdfFile::beginObject(int id)
{
    m_offsets[size_t(id)] = m_written + qint64(m_out.size());
    m_out.integer(id) << " 0 obj\n";
}

void PdfFile::endObject()
{
    m_out << "\nendobj\n";
    flushIfFull();
}

void PdfFile::writeStream(int id, std::string_view dictionary, std::string_view data, int level)
{
    QByteArray deflated;
    if (level > 0) {
        // qCompress puts the length before the zlib stream that /FlateDecode reads.
        deflated = qCompress(reinterpret_cast<const uchar *>(data.data()), int(data.size()), level).mid(4);
        data = std::string_view(deflated.constData(), size_t(deflated.size()));
    }
    beginObject(id);
    m_out << "<< " << dictionary << (level > 0 ? " /Filter /FlateDecode" : "") << " /Length ";
    m_out.integer(qint64(data.size())) << " >>\nstream\n";
    if (data.size() > FlushSize) {
        flush();
        m_device.write(data.data(), qint64(data.size()));
        m_written += qint64(data.size());
    } else {
        m_out << data;
    }
    m_out << "\nendstream";
    endObject();
}

void PdfFile::finish(int catalog, int info)
{
    const qint64 xref = m_written + qint64(m_out.size());
    m_out << "xref\n0 ";
    m_out.integer(qint64(m_offsets.size())) << "\n0000000000 65535 f \n";
    for (size_t id = 1; id < m_offsets.size(); ++id) {
        char entry[24];
        const auto digits = std::to_chars(entry, entry + 10, std::max<qint64>(0, m_offsets[id]));
        const auto length = size_t(digits.ptr - entry);
        m_out << std::string_view("0000000000", 10 - length) << std::string_view(entry, length)
              << (m_offsets[id] >= 0 ? " 00000 n \n" : " 00000 f \n");
        flushIfFull();
    }
    m_out << "trailer\n<< /Size ";
    m_out.integer(qint64(m_offsets.size())) << " /Root ";
    m_out.integer(catalog) << " 0 R /Info ";
    m_out.integer(info) << " 0 R >>\nstartxref\n";
    m_out.integer(xref) << "\n%%EOF\n";
    flush();
}

void PdfFile::flushIfFull()
{
    if (m_out.size() >= FlushSize)
        flush();
}

void PdfFile::flush()
{
    if (m_out.size() == 0)
        return;
    // A failed write shows in the device's error, which the caller's file writer reports.
    m_device.write(m_out.data().data(), qint64(m_out.size()));
    m_written += qint64(m_out.size());
    m_out.clear();
}

} // namespace r13::reporting
