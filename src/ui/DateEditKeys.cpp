#include "ui/DateEditKeys.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace r13::ui {

namespace {

bool opensCalendar(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F4)
        return modifiers == Qt::NoModifier;
    return (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && modifiers == Qt::AltModifier;
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

// The edit opens its calendar only for a press on its arrow: that press, where the style draws it.
void openCalendar(QDateTimeEdit *edit)
{
    QStyleOptionComboBox option;
    option.initFrom(edit);
    option.editable = true;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow =
        edit->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, edit).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, edit->mapToGlobal(arrow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &press);
}

class DatePickerKeys : public QObject {
public:
    DatePickerKeys(QDateTimeEdit *edit, QLineEdit *text) : QObject(edit), m_edit(edit), m_text(text)
    {
        edit->installEventFilter(this);
        if (text)
            text->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit && event->type() == QEvent::KeyPress)
            return keyPressed(static_cast<QKeyEvent *>(event));
        // After the text has taken the click and placed its cursor: a click, not a drag.
        if (watched == m_text && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !m_text->hasSelectedText())
            m_edit->setSelectedSection(m_edit->currentSection());
        return false;
    }

private:
    bool keyPressed(const QKeyEvent *event)
    {
        if (m_edit->calendarPopup() && opensCalendar(event)) {
            openCalendar(m_edit);
            return true;
        }
        const QString text = event->text();
        // A modifier alone, as Shift for the ":" that follows.
        if (isModifierKey(event->key()))
            return false;
        const bool digit = text.size() == 1 && text.at(0).isDigit();
        const bool separator = text.size() == 1 && !digit && text.at(0).isPrint();
        // The edit moves on to the next part by itself once a part is full ("15" of the day): the
        // separator typed after it, as in "15/03/2024", would skip a part more.
        const bool movedOn = m_lastWasDigit && m_edit->currentSectionIndex() > m_sectionBeforeDigit;
        m_lastWasDigit = digit;
        if (digit)
            m_sectionBeforeDigit = m_edit->currentSectionIndex();
        return separator && movedOn;
    }

    QDateTimeEdit *m_edit;
    QLineEdit *m_text;
    bool m_lastWasDigit = false;
    int m_sectionBeforeDigit = 0;
};

} // namespace

void useDatePickerKeys(QDateTimeEdit *edit)
{
    new DatePickerKeys(edit, edit->findChild<QLineEdit *>());
}

} // namespace r13::ui
