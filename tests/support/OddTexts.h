#pragma once

#include "reporting/layout/PageSet.h"

#include <memory>

namespace r13::reporting::demo {

struct OddText {
    const char *text;
    char style;    // r(egular), b(old), i(talic)
    bool extracts; // Qt's writer gives the text back: all but texts drawn as boxes alone
    bool boxes;    // some character is drawn as a box: no installed font covers it
};

// Texts a database may hold: scripts the installed fonts cover, scripts none covers (drawn as
// boxes), combining marks, emoji, right-to-left and mixed runs, no-break spaces and soft hyphens,
// in the styles a report uses.
inline constexpr OddText kOddTexts[] = {
    {"Câmara fria nº 3, ação corretiva", 'r', true, false},
    {"Ελληνικά: βοδινό κρέας", 'r', true, false},
    {"Русский: говядина", 'b', true, false},
    {"Հայերեն, ქართული", 'i', true, false},
    {"नमस्ते", 'r', false, true},
    {"বাংলা ভাষা", 'b', false, true},
    {"தமிழ் மொழி", 'i', false, true},
    {"ខ្មែរ", 'r', false, true},
    {"සිංහල", 'r', false, true},
    {"Lote 7 नमस्ते DIANT", 'b', true, true},
    {"José Sa\u0303o Joa\u0303o", 'r', true, false},
    {"Boi 🐂 7 DIANT 🥩", 'b', true, false},
    {"牛肉 和牛 ロース", 'i', true, false},
    {"Cabeçalho 牛肉 ロース", 'b', true, false},
    {"UE - União Européia حلال", 'r', true, false},
    {"בשר כשר", 'r', true, false},
    {"Jovem\u00a0Xisto 12\u00a0kg", 'r', true, false},
    {"Desossa\u00addor de quartos", 'b', true, false},
    {"Inspec\u0327a\u0303o Fe\u0301deral", 'r', true, false},
    {"Serviço de Inspeção Federal - حلال", 'i', true, false},
};

// One page with a line for each of kOddTexts, in the styles' own family or in `family`.
std::shared_ptr<PageSet> oddTextPages(const QString &family = QString());

} // namespace r13::reporting::demo
