#pragma once

class QWidget;

namespace r13::ui {

// Centres a top-level window on the screen it opens on (its available area, clear of task bars),
// never pushing its top-left corner off that area. Call before the window is first shown: a
// window placed this way keeps its place (and the user's moves) on later showings, and Qt's own
// placement of dialogs over their parent no longer applies.
void centreOnScreen(QWidget *window);

} // namespace r13::ui
