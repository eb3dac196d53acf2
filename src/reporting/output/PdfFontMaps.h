#pragma once

#include <QString>
#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

// The CMaps a composite PDF font carries, written as CMap programs.
namespace r13::reporting::pdffontmaps {

inline constexpr std::string_view IdentityInfo =
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>";

// Each code (a glyph number) to the characters it shows, where it shows any (`text` by glyph).
std::string toUnicode(const std::vector<QString> &text);

// Each code of a `used` glyph to its CID (`numbers`, by glyph), as an encoding named `name`.
std::string encoding(std::string_view name, const std::vector<bool> &used,
                     const std::vector<quint16> &numbers);

} // namespace r13::reporting::pdffontmaps
