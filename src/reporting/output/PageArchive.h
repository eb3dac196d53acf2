#pragma once

#include <QString>
#include <memory>

class QIODevice;

namespace r13::reporting {

class PageSet;

// The engine's own archive of laid-out pages: a versioned binary file that a viewer reopens
// without the data. Reading validates everything (a foreign, newer, truncated or damaged file is
// a ReportError, never a half-read report); writing leaves the whole file or none.
class PageArchive {
public:
    static constexpr quint16 FormatVersion = 1;

    // Pages `fromPage` to `toPage` (from 1; 0 for "first" and "last"). Throws ReportError.
    static void save(const PageSet &pages, const QString &path, int fromPage = 0, int toPage = 0);
    static std::shared_ptr<PageSet> load(const QString &path);

    // The same on open devices; `name` names the file in messages.
    static void write(const PageSet &pages, QIODevice &device, int fromPage = 0, int toPage = 0);
    static std::shared_ptr<PageSet> read(QIODevice &device, const QString &name);
};

} // namespace r13::reporting
