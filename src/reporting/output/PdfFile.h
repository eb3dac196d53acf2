#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace r13::reporting {

// Text of PDF operators and dictionaries, built in one growing buffer with numbers written by a
// fast routine (a page of a listing holds thousands of them).
class PdfText {
public:
    PdfText &operator<<(std::string_view text)
    {
        m_data.append(text);
        return *this;
    }
    PdfText &operator<<(char c)
    {
        m_data.push_back(c);
        return *this;
    }
    // Two decimals at most, no trailing zeros: a hundredth of a point is finer than any printer.
    PdfText &number(double value);
    PdfText &integer(long long value);
    // A glyph or character code as four hexadecimal digits.
    PdfText &hex4(quint32 code);

    const std::string &data() const { return m_data; }
    size_t size() const { return m_data.size(); }
    void clear() { m_data.clear(); }
    void reserve(size_t bytes) { m_data.reserve(bytes); }

private:
    std::string m_data;
};

// The objects of a PDF file written in order to a device, buffered, with the cross-reference
// table at the end. Objects are numbered when reserved and may be written in any order.
class PdfFile {
public:
    explicit PdfFile(QIODevice &device);

    int reserve();
    void beginObject(int id);
    void endObject();
    // Writes object `id` as a stream with the dictionary entries `dictionary` (without << >>),
    // deflated at `level` (0 stores it as it is).
    void writeStream(int id, std::string_view dictionary, std::string_view data, int level);
    // Flushes everything and writes the cross-reference table and the trailer.
    void finish(int catalog, int info);

    PdfText &text() { return m_out; }

private:
    void flushIfFull();
    void flush();

    QIODevice &m_device;
    PdfText m_out;
    qint64 m_written = 0;
    std::vector<qint64> m_offsets{0}; // object 0 is the free list's head
};

} // namespace r13::reporting

namespace r13::reporting {

// Something the PDF writer cannot draw as the painter would (a font without TrueType outlines, a
// translucent colour): the caller writes that document through the painter instead.
class PdfUnsupported : public std::exception {
public:
    const char *what() const noexcept override { return "PDF writer: unsupported content"; }
};

} // namespace r13::reporting
