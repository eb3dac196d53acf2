#pragma once

class QKeyEvent;
class QMenu;

namespace r13::ui {

// Return or Enter without Ctrl, Alt or Meta: Ctrl+Enter types a line feed and Alt+Enter no
// character at all, so neither is a carriage return.
bool isEnterKey(const QKeyEvent *event);

// A menu opened from the keyboard (a button's Alt+letter) starts on its first item that can be
// chosen, so Enter chooses it at once; opened by the mouse it starts on none.
void startOnFirstItemFromKeyboard(QMenu *menu);

} // namespace r13::ui
