#pragma once

namespace r13::ui {

// Shows the hourglass over the whole application while the object lives; nests.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_active = false;
};

} // namespace r13::ui
