#pragma once

#include <QPoint>
#include <QRect>

class QAbstractButton;

namespace r13::ui {

// Where a question box goes so that its button that starts something (`risky`, in the box's own
// coordinates) does not open under the pointer: a click meant for what stood there before (a
// progress window's Cancelar) must not land on it. The box stays where it is when the pointer is
// clear of that button; else the pointer is put over the harmless button (`safe`), else the box
// goes above or below the pointer. Kept inside `screen`. Returns the box's new top-left corner.
QPoint placeAwayFromPointer(const QRect &box, const QRect &risky, const QRect &safe, const QPoint &pointer,
                            const QRect &screen);

// How long a button that starts something refuses clicks and keys after it appears, so that a
// click already on its way when it showed does not press it. Milliseconds.
constexpr int ArmDelay = 500;

// Disables `button` now and enables it ArmDelay later.
void armAfterDelay(QAbstractButton *button);

} // namespace r13::ui
