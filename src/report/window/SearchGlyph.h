#pragma once

#include <QIcon>

namespace r13::report {

// The magnifying glass of the window's search buttons, drawn so it looks the same everywhere.
QIcon searchGlyph();

} // namespace r13::report
