#pragma once

#include <QIcon>

namespace r13::framework {

// The pictures of the preview window's buttons, drawn here so that they look the same on every
// platform and style. QIcon derives the greyed picture of a disabled button by itself.
enum class PreviewIcon { Exit, Printer, FirstPage, PriorPage, NextPage, LastPage };

QIcon previewIcon(PreviewIcon which);

} // namespace r13::framework
