#pragma once

class QDateTimeEdit;

namespace r13::ui {

// A date edit that works from the keyboard as a date picker does: F4 and Alt+Down (or Alt+Up)
// open its calendar instead of stepping the date, and a single click selects the part of the date
// under the pointer (day, month, year, hour...), so that what is typed next replaces that part
// instead of being refused for being one digit too many; "15/03/2024" and "15032024" both
// give that date.
void useDatePickerKeys(QDateTimeEdit *edit);

} // namespace r13::ui
