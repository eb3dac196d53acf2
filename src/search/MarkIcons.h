#pragma once

#include <QIcon>

namespace r13::search {

// Pictures of the mark buttons, drawn rather than stored: two small check boxes, both ticked
// (select all), both empty (clear all) or one of each (invert).
QIcon selectAllIcon();
QIcon clearAllIcon();
QIcon invertMarksIcon();

} // namespace r13::search
