#pragma once

#include <QByteArray>
#include <utility>
#include <vector>

// Reading and writing the few OpenType structures the PDF writer handles itself.
namespace r13::reporting::fonttables {

// Big-endian fields, zero outside the table: a damaged font draws nothing rather than crash.
quint32 u16(const QByteArray &table, qsizetype at);
int s16(const QByteArray &table, qsizetype at);
quint32 u32(const QByteArray &table, qsizetype at);

// A font file of `tables` (tag, data), tags in ascending order.
QByteArray sfnt(std::vector<std::pair<const char *, QByteArray>> tables, bool cffOutlines);

// Table `tag` of font file `sfnt`; empty where it has none.
QByteArray table(const QByteArray &sfnt, const char *tag);

// Whether a CFF table holds a CID-keyed font (its top dictionary starts with the ROS operator).
bool isCidKeyed(const QByteArray &cff);

// The top of TrueType glyph `glyph` in font units, `fallback` where the tables do not give it.
int glyphTop(const QByteArray &loca, const QByteArray &glyf, bool longOffsets, quint32 glyph, int fallback);

} // namespace r13::reporting::fonttables
