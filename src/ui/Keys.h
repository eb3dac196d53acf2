#pragma once

class QKeyEvent;

namespace r13::ui {

// Return or Enter without Ctrl, Alt or Meta: Ctrl+Enter types a line feed and Alt+Enter no
// character at all, so neither is a carriage return.
bool isEnterKey(const QKeyEvent *event);

} // namespace r13::ui
