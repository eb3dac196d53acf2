#include "framework/NumEdit.h"

#include "formats/FormatSettings.h"
#include "formats/NumberTexts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

namespace r13::framework {

namespace {

constexpr char16_t ctrlA = 1;
constexpr char16_t ctrlC = 3;
constexpr char16_t backspaceCode = 8;
constexpr char16_t ctrlV = 22;
constexpr char16_t ctrlX = 24;

// QLineEdit keeps this much room between the frame and the text on each side (pixels).
constexpr int lineEditHorizontalMargin = 2;
constexpr int lineEditVerticalMargin = 1;

QChar decimalSeparator()
{
    return formats::formatSettings().decimalSeparator;
}

// The characters a key press types, as the platform's character messages would carry them:
// Ctrl+letter is a control code, Backspace 8, Enter 13, Escape 27; Alt combinations and keys
// without text (arrows, Delete, Home) type nothing and keep their ordinary editing meaning.
QString typedCharacters(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const int key = event->key();
    if (alt && !ctrl)
        return {};
    if (key == Qt::Key_Backspace)
        return QString(QChar(ctrl ? char16_t(127) : backspaceCode));
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return QString(QChar(ctrl ? char16_t(10) : char16_t(13)));
    if (key == Qt::Key_Escape)
        return QString(QChar(char16_t(27)));
    if (ctrl && !alt) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QString(QChar(char16_t(key - Qt::Key_A + 1)));
        return {};
    }
    return event->text();
}

bool isAccepted(QChar key)
{
    const char16_t code = key.unicode();
    return code == ctrlA || code == ctrlC || code == backspaceCode || code == ctrlV || code == ctrlX ||
           key == QLatin1Char(',') || key == QLatin1Char('-') || key == QLatin1Char('.') ||
           (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
}

bool isExitFromInsideWindow(const QFocusEvent *event)
{
    // Another window or a pop-up taking the focus is no exit, and getting it back no entry.
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

} // namespace

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every character must pass the filter: no input method, no dropped text.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
}

double TNumEdit::Value() const
{
    const QString current = text();
    if (!objectName().isEmpty() && current == objectName())
        return 0.0;
    const QChar separator = decimalSeparator();
    QString digits = QStringLiteral("0");
    bool separatorSeen = false;
    for (const QChar c : current) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        } else if (c == separator && !separatorSeen) {
            digits += QLatin1Char('.');
            separatorSeen = true;
        }
    }
    double value = digits.toDouble();
    if (digits != QLatin1String("0") && current.startsWith(QLatin1Char('-')))
        value = -value;
    return value;
}

void TNumEdit::setValue(double value)
{
    setText(formats::formatFixed(value, m_decimals));
    selectAllIfFocused();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    const double value = Value();
    m_decimals = qBound(0, decimals, 255);
    setText(formats::formatFixed(value, m_decimals));
    selectAllIfFocused();
    update();
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal == Alignment())
        return;
    QLineEdit::setAlignment(horizontal | Qt::AlignVCenter);
    selectAllIfFocused();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

bool TNumEdit::isInRange() const
{
    if (m_minValue == 0.0 && m_maxValue == 0.0)
        return true;
    const double value = Value();
    return m_minValue <= value && value <= m_maxValue;
}

QString TNumEdit::formattedText() const
{
    return m_showSeparator ? formats::formatNumber(Value(), m_decimals)
                           : formats::formatFixed(Value(), m_decimals);
}

void TNumEdit::selectAllIfFocused()
{
    if (hasFocus())
        selectAll();
}

bool TNumEdit::selectionCoversText() const
{
    // An empty text counts as wholly selected.
    return selectedText().size() == text().size();
}

void TNumEdit::refuse(QChar &key)
{
    QApplication::beep();
    key = QChar();
    Q_EMIT beeped();
}

bool TNumEdit::event(QEvent *event)
{
    // Control characters other than copy, paste and cut are no editing commands here: let the
    // window's shortcuts have them (the line edit would claim Ctrl+Z or Ctrl+A for itself).
    if (event->type() == QEvent::ShortcutOverride) {
        const QString characters = typedCharacters(static_cast<QKeyEvent *>(event));
        if (characters.size() == 1 && characters.front().unicode() < 32 && !isAccepted(characters.front())) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    const QPointer<TNumEdit> self(this);
    Q_EMIT keyDown(event);
    if (!self)
        return;
    const QString characters = typedCharacters(event);
    if (characters.isEmpty() || isReadOnly()) {
        // Alt with a character types nothing here; the line edit would insert that text unfiltered.
        if (!isReadOnly() && !event->text().isEmpty() && event->text().front().isPrint()) {
            event->ignore();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    for (const QChar c : characters)
        typeCharacter(c);
    event->accept();
}

void TNumEdit::typeCharacter(QChar key)
{
    const QChar separator = decimalSeparator();
    // Ctrl+A selects the whole number, as in any other field; it edits nothing.
    if (key.unicode() == ctrlA) {
        selectAll();
        return;
    }

    // 1. Filter.
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = separator;
    if (!isAccepted(key))
        refuse(key);
    else if (Value() < 0 && cursorPosition() == 0 && !hasSelectedText() && key != QLatin1Char('-'))
        refuse(key); // nothing goes in front of the minus sign
    else if (key == separator && m_decimals == 0)
        refuse(key);

    // 2. The minus sign toggles the sign, keeping the caret beside the same digit.
    if (key == QLatin1Char('-') && !selectionCoversText()) {
        const int caret = cursorPosition();
        const qsizetype before = text().size();
        const double value = Value();
        if (value > 0)
            setText(QStringLiteral("-") + text());
        else if (value < 0)
            setText(text().mid(1));
        setCursorPosition(qMax(0, caret + int(text().size() - before)));
        key = QChar();
    }

    // 3. A second separator only moves the caret; a new one cuts what would not fit after it.
    if (!key.isNull() && key == separator) {
        if (text().contains(separator) && !selectionCoversText()) {
            setCursorPosition(int(text().indexOf(separator)) + 1);
            key = QChar();
        } else if (!selectionCoversText() && cursorPosition() + m_decimals < text().size()) {
            const int caret = cursorPosition();
            setText(text().left(caret + m_decimals));
            setCursorPosition(caret);
        }
    }

    // 4. A full decimal part makes room at the caret, or refuses at the end.
    if (!key.isNull() && key.unicode() != backspaceCode) {
        const int separatorPosition = int(text().indexOf(separator)) + 1; // 1-based, 0 when absent
        const int length = int(text().size());
        const int caret = cursorPosition();
        if (separatorPosition > 0 && caret >= separatorPosition && length - separatorPosition >= m_decimals &&
            !hasSelectedText()) {
            if (caret < length) {
                setText(text().left(length - 1));
                setCursorPosition(caret);
            } else {
                refuse(key);
            }
        }
    }

    switch (key.unicode()) {
    case 0:
        return;
    case ctrlC:
        copy();
        return;
    case ctrlV:
        paste();
        return;
    case ctrlX:
        cut();
        return;
    case backspaceCode:
        backspace();
        return;
    default:
        insertCharacter(key);
    }
}

void TNumEdit::insertCharacter(QChar key)
{
    QString candidate = text();
    if (hasSelectedText())
        candidate.replace(selectionStart(), selectedText().size(), key);
    else
        candidate.insert(cursorPosition(), key);
    // The field never scrolls sideways: what would not fit its width is refused.
    if (!fitsVisibleWidth(candidate)) {
        refuse(key);
        return;
    }
    insert(QString(key));
}

bool TNumEdit::fitsVisibleWidth(const QString &candidate) const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    return fontMetrics().horizontalAdvance(candidate) <= contents.width() - 2 * lineEditHorizontalMargin;
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    if (m_refocusing || !isExitFromInsideWindow(event)) {
        QLineEdit::focusInEvent(event);
        if (m_refocusing)
            selectAll();
        return;
    }
    m_selectOnClick = event->reason() == Qt::MouseFocusReason;
    setText(formats::formatFixed(Value(), m_decimals));
    QLineEdit::focusInEvent(event);
    const QPointer<TNumEdit> self(this);
    Q_EMIT entered();
    if (self)
        selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    if (!isExitFromInsideWindow(event) || !isVisible()) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    if (isInRange()) {
        QLineEdit::focusOutEvent(event);
        update();
        Q_EMIT exited();
        return;
    }
    const QPointer<TNumEdit> self(this);
    if (m_onOutOfRange) {
        m_onOutOfRange(this);
    } else {
        QApplication::beep();
        Q_EMIT beeped();
    }
    if (!self)
        return;
    // The focus goes back without a new entry: the text stays as typed.
    m_refocusing = true;
    setFocus(Qt::OtherFocusReason);
    m_refocusing = false;
    selectAll();
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    // Qt hands the focus over before the press arrives; remember whether this click brought it.
    const bool selectAfter = m_selectOnClick && event->button() == Qt::LeftButton;
    m_selectOnClick = false;
    QLineEdit::mousePressEvent(event);
    if (selectAfter)
        selectAll();
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins())
                               .adjusted(lineEditHorizontalMargin, lineEditVerticalMargin,
                                         -lineEditHorizontalMargin, -lineEditVerticalMargin);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.setClipRect(contents);
    painter.drawText(contents, int(Alignment() | Qt::AlignVCenter), formattedText());
}

} // namespace r13::framework
