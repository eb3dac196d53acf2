#pragma once

#include <QByteArray>
#include <QString>

// Report files (.r13) as someone who knows the format would craft them: every count and the
// checksum consistent, the content out of all proportion. For the reader's tests and benchmarks.
namespace r13::reporting::demo {

enum class HostileArchive {
    BigImages,        // 16 PNGs of 5000 x 5000 pixels in about 1.5 MB
    ManyStyles,       // 20,000 distinct styles, one text each on page 1
    CombiningAccents, // one text of a million combining accents
    TenMillionPages,  // 40 MB of zeros declaring ten million empty pages
    // The same just inside the format's limits: these open and paint quickly.
    StylesAtLimit,
    AccentsAtLimit,
    ImagesAtLimit,
};

QString hostileArchiveName(HostileArchive kind);
QByteArray hostileArchive(HostileArchive kind);

// `content` (magic to end mark) followed by its SHA-256, as a format 2 file ends.
QByteArray withChecksum(const QByteArray &content);

} // namespace r13::reporting::demo
