#pragma once

#include <QString>
#include <memory>

class QIODevice;

namespace r13::reporting {

class PageSet;

// The engine's own archive of laid-out pages: a versioned binary file that a viewer reopens
// without the data. Reading validates everything (a foreign, newer, truncated or damaged file is
// a ReportError, never a half-read report); writing leaves the whole file or none.
//
// From format 2 the file ends with a SHA-256 of everything before it, checked before anything is
// read; format 1 files carry none and still open.
class PageArchive {
public:
    static constexpr quint16 FormatVersion = 2;

    // What a report writes, with a wide margin: a file beyond any of them is refused before
    // anything is allocated for it, so that no file can take more than a few hundred megabytes
    // or keep a page from painting. A month of the plant's map is some 1,300 pages of at most a
    // few hundred items, a dozen styles and one logo.
    struct Limits {
        static constexpr quint32 Pages = 1000000;
        static constexpr quint32 ItemsPerPage = 20000;
        static constexpr quint32 Styles = 256;
        static constexpr quint32 Names = 4096;
        static constexpr quint32 Images = 16;
        static constexpr qint64 ImagePixels = 4096 * 4096;      // each
        static constexpr qint64 TotalImagePixels = 4096 * 4096; // all
        static constexpr quint32 TextBytes = 16384;             // one text, UTF-8
        static constexpr quint32 PageTextBytes = 1 << 20;       // all texts of one page
        static constexpr quint32 TitleBytes = 4096;
    };

    // Whether an opened file's content was checked against its checksum.
    enum class Integrity { Checked, NoChecksum };

    // Pages `fromPage` to `toPage` (from 1; 0 for "first" and "last"). Throws ReportError.
    static void save(const PageSet &pages, const QString &path, int fromPage = 0, int toPage = 0);
    // Throws ReportError for every failure, running out of memory included.
    static std::shared_ptr<PageSet> load(const QString &path, Integrity *integrity = nullptr);

    // The same on open devices; `name` names the file in messages.
    static void write(const PageSet &pages, QIODevice &device, int fromPage = 0, int toPage = 0);
    static std::shared_ptr<PageSet> read(QIODevice &device, const QString &name,
                                         Integrity *integrity = nullptr);

    // The note a viewer shows for a file of `integrity` (empty for a checked one).
    static QString integrityNote(Integrity integrity);
};

} // namespace r13::reporting
