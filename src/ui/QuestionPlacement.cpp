#include "ui/QuestionPlacement.h"

#include <QAbstractButton>
#include <QTimer>
#include <algorithm>

namespace r13::ui {

namespace {

// Room left around the pointer: a hand that moves on a little must still miss the button.
constexpr int Margin = 16;

QPoint keptInside(const QRect &box, const QRect &screen)
{
    if (screen.isEmpty())
        return box.topLeft();
    const int x =
        std::clamp(box.x(), screen.left(), std::max(screen.left(), screen.right() - box.width() + 1));
    const int y =
        std::clamp(box.y(), screen.top(), std::max(screen.top(), screen.bottom() - box.height() + 1));
    return {x, y};
}

bool clear(const QPoint &topLeft, const QRect &risky, const QPoint &pointer)
{
    return !risky.translated(topLeft).adjusted(-Margin, -Margin, Margin, Margin).contains(pointer);
}

} // namespace

QPoint placeAwayFromPointer(const QRect &box, const QRect &risky, const QRect &safe, const QPoint &pointer,
                            const QRect &screen)
{
    const QPoint overSafe = box.topLeft() + (pointer - safe.translated(box.topLeft()).center());
    const QPoint above(box.x(), pointer.y() - Margin - box.height());
    const QPoint below(box.x(), pointer.y() + Margin);
    for (const QPoint &candidate : {box.topLeft(), overSafe, above, below}) {
        const QPoint inside = keptInside(QRect(candidate, box.size()), screen);
        if (clear(inside, risky, pointer))
            return inside;
    }
    // A screen too small for any of them: at least not under the pointer.
    return below;
}

void armAfterDelay(QAbstractButton *button)
{
    button->setEnabled(false);
    QTimer::singleShot(ArmDelay, button, [button] { button->setEnabled(true); });
}

} // namespace r13::ui
