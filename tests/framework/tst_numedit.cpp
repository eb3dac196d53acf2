/*
 * Exercises a numeric line edit through simulated keys, mouse clicks and painted pixels. Most key
 * tests use a small active window with the edit and a second field, so that the focus can really
 * enter and leave. Entering the edit rewrites its text, which is why those tests focus it first
 * and set the text and caret afterwards. Refused input is observed through the beeped signal,
 * whose spy is attached after the setup so that only the keys under test count. The painting tests
 * grab the widget without showing it and look for coloured pixels.
 */
#include "formats/FormatSettings.h"
#include "framework/NumEdit.h"

#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using r13::framework::TNumEdit;

namespace {

// A window with the edit and a plain field after it, shown and active, the edit focused.
struct Fixture {
    // Declared first because both controls take its address as their parent. It also owns them, so
    // the raw pointers need no delete.
    QWidget window;
    TNumEdit *edit = new TNumEdit(&window);
    QLineEdit *next = new QLineEdit(&window);

    Fixture()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(next);
        // The edit refuses digits that do not fit its width, so it is made wide enough for the
        // texts typed in these tests.
        edit->setFixedWidth(220);
        window.show();
        window.activateWindow();
    }

    // Waits for activation first, as a widget in an inactive window does not report having the
    // focus. Gaining it normalises the text, for example from empty to "0,00", so callers set
    // their own text after this.
    bool focusEdit()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        edit->setFocus(Qt::TabFocusReason);
        return edit->hasFocus();
    }
};

// Rows of pixels differing from the background colour (the painted text), as a box.
QRect inkBox(const QImage &image, QColor background)
{
    // Starts empty and grows by one pixel rectangle at a time, so an image without ink returns an
    // empty box. The outer three pixels on each side are skipped to keep the frame from counting
    // as text.
    QRect box;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            if (image.pixelColor(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class tst_NumEdit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typing_data();
    void typing();
    void copyPasteAndCutPassTheFilter();
    void otherControlKeysAreRefused();
    void ctrlASelectsAll();
    void keysWithAltTypeNothing_data();
    void keysWithAltTypeNothing();
    void refusesWhatWouldNotFitTheWidth();
    void readsTheValueFromTheText_data();
    void readsTheValueFromTheText();
    void writingValueAndDecimalsFormatsTheText();
    void enteringNormalisesAndSelectsAll_data();
    void enteringNormalisesAndSelectsAll();
    void leavingChecksTheRange_data();
    void leavingChecksTheRange();
    void outOfRangeHandlerReplacesTheBeep();
    void clickThatBringsTheFocusSelectsAll();
    void paintsTheFormattedValueWhenUnfocused_data();
    void paintsTheFormattedValueWhenUnfocused();
    void paintsDisabledTextGrey();
};

void tst_NumEdit::typing_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // -1 selects the whole text
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");
    // One beep for each refused key. A key that changes nothing but is accepted, such as a second
    // separator, adds none.
    QTest::addColumn<int>("beeps");

    // The keys 1, 2, full stop, 3 and 4 give "12,34", which fills both decimals. The 5 at the end
    // has no later digit to push out, so it is refused with one beep.
    QTest::newRow("full stop becomes the separator, digit past full decimals refused")
        << 2 << "" << 0 << "12.345"
        << "12,34" << 5 << 1;
    // The caret stands between 2 and 3. The 3 is dropped to make room, then the 9 goes in and the
    // caret moves past it.
    QTest::newRow("digit inside a full decimal part drops the last one") << 2 << "1,23" << 3 << "9"
                                                                         << "1,29" << 4 << 0;
    // Room is made for digits only. If backspace triggered it too, the 3 would go along with the
    // 2.
    QTest::newRow("backspace inside a full decimal part deletes one character") << 2 << "1,23" << 3 << "\b"
                                                                                << "1,3" << 2 << 0;
    // From caret 1 it jumps to 3, just behind the existing comma, and the text stays the same.
    QTest::newRow("second separator only moves the caret after the first") << 2 << "12,3" << 1 << ","
                                                                           << "12,3" << 3 << 0;
    // The comma would give "12,3456", so the text is cut to two decimals, "12,34", with the caret
    // behind the comma.
    QTest::newRow("separator cuts what would not fit after it") << 2 << "123456" << 2 << ","
                                                                << "12,34" << 3 << 0;
    QTest::newRow("separator at the end") << 2 << "12" << 2 << ","
                                          << "12," << 3 << 0;
    // The limit counts only digits after the separator, so full decimals do not block the whole
    // part.
    QTest::newRow("digits before the separator are free") << 2 << "1,23" << 1 << "5"
                                                          << "15,23" << 2 << 0;
    // The sign goes to the front whatever the caret position. The caret moves from 1 to 2 and so
    // stays between the same two digits.
    QTest::newRow("minus makes the number negative wherever the caret is") << 2 << "12" << 1 << "-"
                                                                           << "-12" << 2 << 0;
    // The sign is toggled: "12" becomes "-12" and then "12" again, with the caret going from 2 to
    // 3 and back.
    QTest::newRow("minus twice gives the number back") << 2 << "12" << 2 << "--"
                                                       << "12" << 2 << 0;
    QTest::newRow("minus in zero changes nothing and does not beep") << 2 << "0" << 1 << "-"
                                                                     << "0" << 1 << 0;
    // The selected number is replaced and not negated, so a new negative number can be started
    // over an old one.
    QTest::newRow("minus replaces a whole selection") << 2 << "12" << -1 << "-"
                                                      << "-" << 1 << 0;
    QTest::newRow("minus in an empty field is typed") << 2 << "" << 0 << "-5"
                                                      << "-5" << 2 << 0;
    // Removing the sign would move the caret one place left, but it is already at 0 and stays
    // there.
    QTest::newRow("minus at the start of a negative number removes it") << 2 << "-5" << 0 << "-"
                                                                        << "5" << 0 << 0;
    // Accepting the digit would give "1-5", so it is refused with a beep.
    QTest::newRow("nothing goes in front of the minus sign") << 2 << "-5" << 0 << "1"
                                                             << "-5" << 0 << 1;
    QTest::newRow("separator refused without decimals") << 0 << "12" << 2 << ",."
                                                        << "12" << 2 << 2;
    // Four keys and four beeps: the letter, the space, Enter and Escape each count once.
    QTest::newRow("letters, space, Enter and Escape refused") << 2 << "12" << 2 << "a \r\x1b"
                                                              << "12" << 2 << 4;
    // The decimals are full, but the digit replaces them with the rest of the selection, so the
    // limit does not apply.
    QTest::newRow("digit replaces a whole selection") << 2 << "123,45" << -1 << "7"
                                                      << "7" << 1 << 0;
}

void tst_NumEdit::typing()
{
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);
    QFETCH(int, beeps);

    Fixture f;
    // The order of the setup matters: changing the decimals rewrites the text, and so does gaining
    // the focus, so the row's text and caret come last.
    f.edit->setDecimals(decimals);
    QVERIFY(f.focusEdit());
    f.edit->setText(text);
    if (caret < 0)
        f.edit->selectAll();
    else
        f.edit->setCursorPosition(caret);
    QSignalSpy beeped(f.edit, &TNumEdit::beeped);

    QTest::keyClicks(f.edit, keys);

    QCOMPARE(f.edit->text(), expected);
    QCOMPARE(f.edit->cursorPosition(), expectedCaret);
    QCOMPARE(beeped.count(), beeps);
}

void tst_NumEdit::copyPasteAndCutPassTheFilter()
{
    Fixture f;
    QVERIFY(f.focusEdit());
    f.edit->setText(QStringLiteral("12,5"));
    f.edit->setSelection(0, 2);
    QSignalSpy beeped(f.edit, &TNumEdit::beeped);

    QTest::keyClick(f.edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
    // Leaves ",5", a text without a whole part, which the edit has to tolerate until the paste
    // below puts "12" back.
    QTest::keyClick(f.edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(f.edit->text(), QStringLiteral(",5"));
    f.edit->setCursorPosition(0);
    QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.edit->text(), QStringLiteral("12,5"));
    QCOMPARE(beeped.count(), 0);
}

void tst_NumEdit::otherControlKeysAreRefused()
{
    Fixture f;
    QVERIFY(f.focusEdit());
    f.edit->setText(QStringLiteral("12,5"));
    f.edit->setCursorPosition(1);
    QSignalSpy beeped(f.edit, &TNumEdit::beeped);

    // Ctrl+Z is tried with changed text behind it, so an undo that got through would alter what is
    // compared below.
    QTest::keyClick(f.edit, Qt::Key_Z, Qt::ControlModifier); // no undo
    QTest::keyClick(f.edit, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(beeped.count(), 2);
    QCOMPARE(f.edit->text(), QStringLiteral("12,5"));
    QVERIFY(!f.edit->hasSelectedText());

    // Keys that type nothing keep their editing meaning.
    QTest::keyClick(f.edit, Qt::Key_Delete);
    QTest::keyClick(f.edit, Qt::Key_End);
    // Delete at caret 1 took out the 2, and End then moved the caret behind the last of the three
    // characters. Neither beeped, so the count stays at two.
    QCOMPARE(f.edit->text(), QStringLiteral("1,5"));
    QCOMPARE(f.edit->cursorPosition(), 3);
    QCOMPARE(beeped.count(), 2);
}

// Regression: Ctrl+A beeped and selected nothing, unlike every other field; the decimal part's
// room-making must not take it for a digit either.
void tst_NumEdit::ctrlASelectsAll()
{
    Fixture f;
    QVERIFY(f.focusEdit());
    f.edit->setText(QStringLiteral("1234,50"));
    f.edit->setCursorPosition(5); // inside a full decimal part
    QSignalSpy beeped(f.edit, &TNumEdit::beeped);

    QTest::keyClick(f.edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(beeped.count(), 0);
    QCOMPARE(f.edit->text(), QStringLiteral("1234,50"));
    QCOMPARE(f.edit->selectedText(), QStringLiteral("1234,50"));
    // Typing over the text shows that the selection is a real one: the 7 replaces everything
    // instead of being fitted into the decimals.
    QTest::keyClicks(f.edit, QStringLiteral("7"));
    QCOMPARE(f.edit->text(), QStringLiteral("7"));
}

void tst_NumEdit::keysWithAltTypeNothing_data()
{
    QTest::addColumn<char>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("regression: Alt+letter went in unfiltered")
        << 'n' << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("regression: Alt+digit went in unfiltered")
        << '5' << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("regression: Shift+Alt+separator went in unfiltered")
        << ',' << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier);
}

void tst_NumEdit::keysWithAltTypeNothing()
{
    QFETCH(char, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    Fixture f;
    QVERIFY(f.focusEdit());
    f.edit->setText(QStringLiteral("12,5"));
    f.edit->setCursorPosition(1);

    QTest::keyClick(f.edit, key, modifiers);

    QCOMPARE(f.edit->text(), QStringLiteral("12,5"));
    // The caret is checked as well, since a key that typed something and was then undone could
    // leave the text equal but the caret moved.
    QCOMPARE(f.edit->cursorPosition(), 1);
}

void tst_NumEdit::refusesWhatWouldNotFitTheWidth()
{
    Fixture f;
    // Room for about four digits plus 14 pixels for the frame and margins. It is measured from the
    // edit's own font, so the test does not depend on the one installed.
    f.edit->setFixedWidth(f.edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 14);
    f.edit->setDecimals(0);
    QVERIFY(f.focusEdit());
    // Gaining the focus has put "0" into the empty edit, which would take up room and become the
    // first digit.
    f.edit->clear();
    QSignalSpy beeped(f.edit, &TNumEdit::beeped);

    QTest::keyClicks(f.edit, QStringLiteral("123456789"));

    // The exact number that fits depends on the font, so only limits are checked: at least four
    // digits, but not all nine.
    QVERIFY(f.edit->text().size() >= 4);
    QVERIFY(f.edit->text().size() < 9);
    QVERIFY(QStringLiteral("123456789").startsWith(f.edit->text()));
    // Every digit is either kept or beeps. If five are kept, for example, four beeps are due.
    QCOMPARE(beeped.count(), 9 - f.edit->text().size());
}

void tst_NumEdit::readsTheValueFromTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("no digits") << "abc" << 0.0;
    QTest::newRow("thousands separators skipped") << "1.234,56" << 1234.56;
    QTest::newRow("negative") << "-12,5" << -12.5;
    // Only a minus at the very start makes the number negative. Elsewhere it is skipped, so "1-2"
    // reads as 12.
    QTest::newRow("minus not first is ignored") << "1-2" << 12.0;
    // The second comma is skipped like any other stray character and the digit behind it still
    // counts, giving 12.34.
    QTest::newRow("only the first separator counts") << "12,3,4" << 12.34;
    // The space is the first character, so the minus is no longer first and the result is
    // positive.
    QTest::newRow("minus after a space is ignored") << " -5" << 5.0;
    // Without this rule the trailing digit would be read as 1. The test gives the edit this same
    // object name for the comparison.
    QTest::newRow("the control's own name reads as zero") << "NumEdit1" << 0.0;
}

void tst_NumEdit::readsTheValueFromTheText()
{
    QFETCH(QString, text);
    QFETCH(double, value);

    TNumEdit edit;
    edit.setObjectName(QStringLiteral("NumEdit1"));
    edit.setText(text);
    QCOMPARE(edit.Value(), value);
}

void tst_NumEdit::writingValueAndDecimalsFormatsTheText()
{
    TNumEdit edit;
    QCOMPARE(edit.Decimals(), 2);
    QCOMPARE(edit.Alignment(), Qt::Alignment(Qt::AlignRight));
    QVERIFY(edit.ShowSeparator());
    // A new edit is empty and does not show a zero; that appears only when a value is written or
    // the focus comes in.
    QCOMPARE(edit.text(), QString());

    edit.setValue(1234.5);
    QCOMPARE(edit.text(), QStringLiteral("1234,50"));
    edit.setDecimals(3);
    QCOMPARE(edit.text(), QStringLiteral("1234,500"));
    edit.setDecimals(0);
    // Changing the decimals formats the current value anew. 1234.5 goes up to 1235, whereas
    // rounding halves to the even neighbour would give 1234.
    QCOMPARE(edit.text(), QStringLiteral("1235"));
    edit.setDecimals(1000);
    // Too large a number of decimals is limited to 255 instead of being refused.
    QCOMPARE(edit.Decimals(), 255);
    edit.setValue(-2.5);
    // The text now carries 255 decimals, and reading it back must still give the value. -2.5 is
    // exact in binary, so no tolerance is needed.
    QCOMPARE(edit.Value(), -2.5);
}

void tst_NumEdit::enteringNormalisesAndSelectsAll_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalised");

    QTest::newRow("empty, two decimals") << 2 << ""
                                         << "0,00";
    QTest::newRow("empty, no decimals") << 0 << ""
                                        << "0";
    QTest::newRow("short decimal part") << 2 << "1234,5"
                                        << "1234,50";
    // A minus alone reads as zero, and zero is written without a sign.
    QTest::newRow("lone minus") << 2 << "-"
                                << "0,00";
    QTest::newRow("negative") << 1 << "-3,"
                              << "-3,0";
}

void tst_NumEdit::enteringNormalisesAndSelectsAll()
{
    QFETCH(int, decimals);
    QFETCH(QString, typed);
    QFETCH(QString, normalised);

    Fixture f;
    f.edit->setDecimals(decimals);
    f.edit->setText(typed);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // Puts the focus on the other field, so that Shift+Tab below is a real entry into the edit.
    f.next->setFocus();
    QString textWhenEntered;
    // Keeps the text as a handler of the signal sees it. This proves that normalising comes before
    // the signal, which the final text alone could not show.
    connect(f.edit, &TNumEdit::entered, f.edit, [&] { textWhenEntered = f.edit->text(); });

    QTest::keyClick(f.next, Qt::Key_Backtab, Qt::ShiftModifier);

    QVERIFY(f.edit->hasFocus());
    QCOMPARE(f.edit->text(), normalised);
    QCOMPARE(textWhenEntered, normalised);
    QCOMPARE(f.edit->selectedText(), normalised);
}

void tst_NumEdit::leavingChecksTheRange_data()
{
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("leaves");

    QTest::newRow("above the range") << 1.0 << 10.0 << "11" << false;
    QTest::newRow("below the range") << 1.0 << 10.0 << "0" << false;
    QTest::newRow("on the upper bound") << 1.0 << 10.0 << "10" << true;
    QTest::newRow("on the lower bound") << 1.0 << 10.0 << "1" << true;
    // Both bounds at zero mean that no range is set, not that only zero is allowed.
    QTest::newRow("no range lets everything pass") << 0.0 << 0.0 << "-99999" << true;
    // One bound other than zero switches on both checks. With 5 and 0, the 7 passes the minimum
    // but exceeds the maximum, so it cannot leave.
    QTest::newRow("minimum alone makes both bounds apply") << 5.0 << 0.0 << "7" << false;
    // The minimum of 0 counts once the maximum is set, so -1 is refused.
    QTest::newRow("maximum alone makes both bounds apply") << 0.0 << 10.0 << "-1" << false;
}

void tst_NumEdit::leavingChecksTheRange()
{
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(QString, text);
    QFETCH(bool, leaves);

    Fixture f;
    f.edit->setMinValue(minValue);
    f.edit->setMaxValue(maxValue);
    QVERIFY(f.focusEdit());
    f.edit->setText(text);
    // Drops any selection, so the selected text found after a refusal must come from the refusal
    // itself.
    f.edit->setCursorPosition(0);
    QSignalSpy exited(f.edit, &TNumEdit::exited);
    QSignalSpy beeped(f.edit, &TNumEdit::beeped);
    // Attached after the first entry, so the count would rise only if giving the focus back were
    // reported as a new one.
    QSignalSpy entered(f.edit, &TNumEdit::entered);

    QTest::keyClick(f.edit, Qt::Key_Tab);

    QCOMPARE(f.next->hasFocus(), leaves);
    QCOMPARE(f.edit->hasFocus(), !leaves);
    QCOMPARE(exited.count(), leaves ? 1 : 0);
    QCOMPARE(beeped.count(), leaves ? 0 : 1);
    QCOMPARE(entered.count(), 0); // getting the focus back is no new entry
    // Leaving does not rewrite the text: "11" stays as typed and does not become "11,00".
    QCOMPARE(f.edit->text(), text);
    if (!leaves)
        QCOMPARE(f.edit->selectedText(), text);
}

void tst_NumEdit::outOfRangeHandlerReplacesTheBeep()
{
    Fixture f;
    f.edit->setMinValue(1);
    f.edit->setMaxValue(10);
    TNumEdit *reported = nullptr;
    // The handler takes the place of the beep only. The focus is still kept in the edit, whatever
    // the handler does.
    f.edit->setOnOutOfRange([&reported](TNumEdit *sender) { reported = sender; });
    QVERIFY(f.focusEdit());
    f.edit->setText(QStringLiteral("11"));
    QSignalSpy beeped(f.edit, &TNumEdit::beeped);

    QTest::keyClick(f.edit, Qt::Key_Tab);

    QCOMPARE(reported, f.edit);
    QCOMPARE(beeped.count(), 0);
    QVERIFY(f.edit->hasFocus());
}

void tst_NumEdit::clickThatBringsTheFocusSelectsAll()
{
    Fixture f;
    f.edit->setValue(1234.5);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.next->setFocus();

    // A mouse press normally sets the caret and clears the selection, so selecting on entry is not
    // enough: the selection must outlast the click that brought the focus.
    QTest::mouseClick(f.edit, Qt::LeftButton, Qt::NoModifier, QPoint(8, f.edit->height() / 2));
    QVERIFY(f.edit->hasFocus());
    QCOMPARE(f.edit->selectedText(), QStringLiteral("1234,50"));

    // Once focused, a click places the caret as usual.
    QTest::mouseClick(f.edit, Qt::LeftButton, Qt::NoModifier, QPoint(8, f.edit->height() / 2));
    QVERIFY(!f.edit->hasSelectedText());
}

void tst_NumEdit::paintsTheFormattedValueWhenUnfocused_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("showSeparator");
    QTest::addColumn<QString>("shown");

    QTest::newRow("right, separators") << int(Qt::AlignRight) << true << "1.234,50";
    QTest::newRow("left, no separators") << int(Qt::AlignLeft) << false << "1234,50";
    QTest::newRow("centred") << int(Qt::AlignHCenter) << true << "1.234,50";
}

void tst_NumEdit::paintsTheFormattedValueWhenUnfocused()
{
    QFETCH(int, alignment);
    QFETCH(bool, showSeparator);
    QFETCH(QString, shown);

    TNumEdit edit;
    edit.resize(220, 24);
    edit.setAlignment(Qt::Alignment(alignment));
    edit.setShowSeparator(showSeparator);
    edit.setText(QStringLiteral("1234,5")); // stays as typed; only the painting is formatted
    QCOMPARE(edit.formattedText(), shown);
    QCOMPARE(edit.text(), QStringLiteral("1234,5"));

    // Renders the edit although it was never shown, so it has no focus and paints the formatted
    // value instead of its text.
    const QImage image = edit.grab().toImage();
    // The background is sampled near the top in the middle, above the glyphs. A sample that hit
    // the text would turn the box inside out.
    const QRect ink = inkBox(image, image.pixelColor(image.width() / 2, 4));
    QVERIFY(!ink.isEmpty());
    // The width shows which text was painted, since "1.234,50" is wider than the stored "1234,5".
    // Three pixels of tolerance cover the blank edges that the font's advance includes.
    QVERIFY(qAbs(ink.width() - edit.fontMetrics().horizontalAdvance(shown)) <= 3);
    const int leftGap = ink.left();
    // QRect::right() is the last column inside the box, hence the -1: in an image 220 wide, ink
    // ending at column 215 leaves 4 blank columns.
    const int rightGap = image.width() - 1 - ink.right();
    if (alignment == Qt::AlignRight)
        QVERIFY(rightGap < leftGap);
    else if (alignment == Qt::AlignLeft)
        QVERIFY(leftGap < rightGap);
    else
        QVERIFY(qAbs(leftGap - rightGap) <= 2);
}

void tst_NumEdit::paintsDisabledTextGrey()
{
    TNumEdit edit;
    edit.resize(220, 24);
    // All three colour groups are set here, so the desktop theme cannot decide the result and
    // black can only come from painting with the wrong group.
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Active, QPalette::Text, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    edit.setPalette(palette);
    edit.setValue(8);
    edit.setEnabled(false);

    const QImage image = edit.grab().toImage();
    // Smoothed glyph edges blend with the background, so the exact grey is found only where a
    // stroke covers a whole pixel. One such pixel is enough.
    bool greyInk = false;
    bool blackInk = false;
    // Leaves out the same three-pixel border as inkBox, since a dark frame line could pass for
    // black text.
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            const QColor c = image.pixelColor(x, y);
            greyInk |= c == QColor(128, 128, 128);
            blackInk |= c == QColor(Qt::black);
        }
    }
    QVERIFY(greyInk);
    QVERIFY(!blackInk);
}

QTEST_MAIN(tst_NumEdit)
#include "tst_numedit.moc"
