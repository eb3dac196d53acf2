#pragma once

#include <QLineEdit>
#include <functional>

namespace r13::framework {

// Single-line edit for a number with a fixed count of decimals. Typing is filtered so that only
// a well-formed number gets in (a refused character beeps and is dropped); the minus sign
// toggles the sign wherever the caret is; the decimal part never grows beyond Decimals; Ctrl+A
// selects all. The text is the only state: Value is parsed from it on every read. Unfocused, the
// control paints its value formatted (thousands separators when ShowSeparator) instead of the
// raw text. Separators come from the library's format settings.
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE setShowSeparator)
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)

public:
    // Called with the control when the range check fails as the focus leaves it.
    using OutOfRangeHandler = std::function<void(TNumEdit *Sender)>;

    // Decimals 2, right-aligned, thousands separators shown, no range, empty text.
    explicit TNumEdit(QWidget *parent = nullptr);

    // The number the text holds: its digits and first decimal separator, negative when the text
    // starts with "-"; every other character is skipped, so "" and "-" read as 0.
    double Value() const;
    // Sets the text to value in fixed notation with Decimals digits; selects all when focused.
    void setValue(double value);

    // Digits after the decimal separator (0 to 255); re-formats the text from the value.
    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter; selects all when focused.
    Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void setAlignment(Qt::Alignment alignment);

    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    // The allowed range, checked when the focus leaves; both 0 means no range. As soon as either
    // is non-zero both apply (MinValue 5, MaxValue 0 refuses everything above 0).
    double MinValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double MaxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }

    const OutOfRangeHandler &OnOutOfRange() const { return m_onOutOfRange; }
    void setOnOutOfRange(OutOfRangeHandler handler) { m_onOutOfRange = std::move(handler); }

    // True when Value lies in the range (or there is none).
    bool isInRange() const;

    // The text painted while unfocused: "1.234,50" for 1234.5 with 2 decimals and separators.
    QString formattedText() const;

Q_SIGNALS:
    // The focus entered from inside the window; the text is already normalised.
    void entered();
    // The focus left inside the window and the range check passed.
    void exited();
    // A key was pressed; emitted before the control processes it, which it still does.
    void keyDown(QKeyEvent *event);
    // A refusal: the system beep of a dropped character or of a failed range check.
    void beeped();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void typeCharacter(QChar key);
    void refuse(QChar &key);
    void insertCharacter(QChar key);
    bool selectionCoversText() const;
    bool fitsVisibleWidth(const QString &candidate) const;
    void selectAllIfFocused();

    int m_decimals = 2;
    bool m_showSeparator = true;
    double m_minValue = 0.0;
    double m_maxValue = 0.0;
    OutOfRangeHandler m_onOutOfRange;
    bool m_selectOnClick = false;
    bool m_refocusing = false;
};

} // namespace r13::framework
