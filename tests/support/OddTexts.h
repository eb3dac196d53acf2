#pragma once

#include "reporting/layout/PageSet.h"

#include <memory>

namespace r13::reporting::demo {

struct OddText {
    const char *text;
    char style;    // r(egular), b(old), i(talic)
    bool extracts; // the file gives the text back: all but texts drawn as boxes alone
};

// Texts a database may hold: scripts the installed fonts cover, scripts none covers (drawn as
// boxes), combining marks, emoji, right-to-left and mixed runs, in the styles a report uses.
inline constexpr OddText kOddTexts[] = {
    {"Câmara fria nº 3, ação corretiva", 'r', true},
    {"Ελληνικά: βοδινό κρέας", 'r', true},
    {"Русский: говядина", 'b', true},
    {"Հայերեն, ქართული", 'i', true},
    {"नमस्ते", 'r', false},
    {"বাংলা ভাষা", 'b', false},
    {"தமிழ் மொழி", 'i', false},
    {"ខ្មែរ", 'r', false},
    {"සිංහල", 'r', false},
    {"Lote 7 नमस्ते DIANT", 'b', true},
    {"José Sa\u0303o Joa\u0303o", 'r', true},
    {"Boi 🐂 7 DIANT 🥩", 'b', true},
    {"牛肉 和牛 ロース", 'i', true},
    {"Cabeçalho 牛肉 ロース", 'b', true},
    {"UE - União Européia حلال", 'r', true},
    {"בשר כשר", 'r', true},
};

// One page with a line for each of kOddTexts, in the styles' own family or in `family`.
std::shared_ptr<PageSet> oddTextPages(const QString &family = QString());

} // namespace r13::reporting::demo
