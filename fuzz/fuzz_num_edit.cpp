// Key sequences typed into the numeric edit: its filter keeps the decimal part within Decimals and
// a single separator, whatever is typed; the value always reads back as a number.
#include "FuzzCheck.h"
#include "formats/FormatSettings.h"
#include "formats/NumberTexts.h"
#include "framework/NumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

using r13::framework::TNumEdit;
using r13::fuzz::check;
using r13::fuzz::InputReader;
namespace formats = r13::formats;

namespace {

// Member order matters: a widget needs a living QApplication, so the application is constructed
// first and destroyed last.
struct Fixture {
    QApplication application;
    TNumEdit edit;

    Fixture(int &argc, char **argv) : application(argc, argv) {}
};

// Created by the initializer, since no widget can be built before main has begun. All inputs share
// this one edit.
std::unique_ptr<Fixture> fixture;

// Keys without text, or with a modifier that makes them editing commands.
const Qt::Key kEditingKeys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,   Qt::Key_Right,
                                Qt::Key_Home,      Qt::Key_End,    Qt::Key_Insert, Qt::Key_Z,
                                Qt::Key_Y,         Qt::Key_A,      Qt::Key_V,      Qt::Key_X,
                                Qt::Key_C,         Qt::Key_K,      Qt::Key_Return, Qt::Key_Escape};

// Eight entries, one for each value of op >> 5, so the index needs no check.
const Qt::KeyboardModifiers kModifiers[] = {Qt::NoModifier,
                                            Qt::ShiftModifier,
                                            Qt::ControlModifier,
                                            Qt::AltModifier,
                                            Qt::ControlModifier | Qt::ShiftModifier,
                                            Qt::ControlModifier | Qt::AltModifier,
                                            Qt::KeypadModifier,
                                            Qt::ShiftModifier | Qt::AltModifier};

// Missing bytes count as zero. The bits are taken raw, so the result may be an infinity or NaN.
double readDouble(InputReader &in)
{
    const QByteArray raw = in.bytes(sizeof(double)).leftJustified(sizeof(double), '\0');
    double value = 0;
    std::memcpy(&value, raw.constData(), sizeof value);
    return value;
}

// A separator count above one or a decimal part beyond Decimals means the filter let text through.
void checkTyped(const TNumEdit &edit, const QString &history)
{
    // The separator is read anew each time because it changes from input to input.
    const QString text = edit.text();
    const QChar separator = formats::formatSettings().decimalSeparator;
    const auto separators = text.count(separator);
    check(separators <= 1, "more than one decimal separator", text + QStringLiteral("\n") + history);
    check(separators == 0 || edit.Decimals() > 0, "a separator with no decimals",
          text + QStringLiteral("\n") + history);
    // Counts digits only, so other characters after the separator are ignored. With Decimals at 2,
    // "1,23" passes and "1,234" fails.
    if (separators == 1) {
        qsizetype decimals = 0;
        for (qsizetype i = text.indexOf(separator) + 1; i < text.size(); ++i)
            decimals += text.at(i).isDigit() ? 1 : 0;
        check(decimals <= edit.Decimals(), "more decimals than Decimals",
              text + QStringLiteral("\n") + history);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps referring to argc and argv for its whole life, so they are static and not
    // locals of this function.
    static int argc = 1;
    static char name[] = "fuzz_num_edit";
    static char *argv[] = {name, nullptr};
    fixture = std::make_unique<Fixture>(argc, argv);
    TNumEdit &edit = fixture->edit;
    edit.resize(120, edit.sizeHint().height());
    edit.show();
    // The edit takes the keyboard focus only in an active window, hence activating and waiting
    // before the focus is set.
    edit.activateWindow();
    (void)QTest::qWaitForWindowActive(&edit);
    edit.setFocus(Qt::OtherFocusReason);
    // Takes the edit and the application down at exit, in that order, instead of leaving it to the
    // destructor of the global pointer.
    std::atexit([] { fixture.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    InputReader in(data, size);
    TNumEdit &edit = fixture->edit;
    QClipboard *clipboard = QGuiApplication::clipboard();

    // One byte sets up the edit: bit 7 swaps the separators, bit 6 adds a range, and the low three
    // bits pick the decimals. 0xC3 means a decimal dot, a range and three decimals.
    const unsigned char setup = in.byte();
    formats::FormatSettings settings;
    if (setup & 0x80) {
        settings.decimalSeparator = QLatin1Char('.');
        settings.thousandSeparator = QLatin1Char(',');
    }
    // The edit, the settings and the clipboard outlive each input, so all are set again here;
    // otherwise a failure could depend on earlier inputs and not repeat from its own.
    formats::setFormatSettings(settings);
    static const int kDecimals[] = {0, 1, 2, 3, 4, 2, 10, 255};
    edit.setDecimals(kDecimals[setup & 7]);
    const bool ranged = setup & 0x40;
    // Minimum and maximum are read in separate statements, which fixes the order in which they use
    // up the input. Without a range both go back to 0.
    edit.setMinValue(ranged ? readDouble(in) : 0.0);
    edit.setMaxValue(ranged ? readDouble(in) : 0.0);
    edit.setText(QString());
    clipboard->clear();
    // An earlier input may have ended with the focus elsewhere.
    if (!edit.hasFocus())
        edit.setFocus(Qt::OtherFocusReason);

    // Pasted text is not filtered; it stays unchecked until something normalises the text.
    bool pasted = false;
    // One line per step, with the operation and the text it left, so a failure shows how the edit
    // got there.
    QString history;
    // Ends for any input, because each pass takes at least one byte.
    while (!in.atEnd()) {
        const unsigned char op = in.byte();
        // The remainder picks the action and the upper bits vary it: 234 % 24 is 18, a printable
        // key, and 234 >> 5 is 7, Shift with Alt.
        switch (op % 24) {
        case 10:
            QTest::keyClick(&edit, ',');
            break;
        case 11:
            QTest::keyClick(&edit, '.');
            break;
        case 12:
            QTest::keyClick(&edit, '-');
            break;
        case 13:
            QTest::keyClick(&edit, Qt::Key_Backspace);
            break;
        case 14:
            QTest::keyClick(&edit, Qt::Key_Left, op & 0x80 ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        case 15:
            QTest::keyClick(&edit, Qt::Key_Right, op & 0x80 ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        case 16:
            QTest::keyClick(&edit, op & 0x40 ? Qt::Key_End : Qt::Key_Home,
                            op & 0x80 ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        case 17: { // Ctrl+V with fuzzed clipboard text
            // The inner read comes first: one byte gives a length of 0 to 15, then that many bytes
            // are taken, or fewer at the end of the input.
            clipboard->setText(QString::fromUtf8(in.bytes(in.byte() % 16)));
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
            // Pasting an empty clipboard brings in nothing, so the checks stay on.
            pasted = pasted || !clipboard->text().isEmpty();
            break;
        }
        case 18: { // a printable ASCII key with any modifier, as the keyboard would send it
            // 95 possible keys, from the space (0x20) to the tilde (0x7e). None is zero, which
            // strchr below would match as the end of its string.
            const char key = char(0x20 + in.byte() % 0x5f);
            const Qt::KeyboardModifiers modifiers = kModifiers[op >> 5];
            QTest::keyClick(&edit, key, modifiers);
            // Undo and redo count as pasting, because they can bring back text that was pasted
            // earlier.
            if (modifiers.testFlag(Qt::ControlModifier) && std::strchr("vVzZyY", key))
                pasted = pasted || !clipboard->text().isEmpty();
            break;
        }
        case 19: { // any text on a key press
            const QByteArray text = in.bytes(1 + in.byte() % 4);
            // Key_unknown stands for no editing key, so the edit has only the text to go by, and
            // it may hold several characters at once.
            QTest::sendKeyEvent(QTest::Press, &edit, Qt::Key_unknown, QString::fromUtf8(text),
                                kModifiers[op >> 5]);
            QTest::sendKeyEvent(QTest::Release, &edit, Qt::Key_unknown, QString::fromUtf8(text),
                                kModifiers[op >> 5]);
            break;
        }
        case 20: { // editing keys and shortcuts; Shift+Insert pastes
            const Qt::Key key = kEditingKeys[in.byte() % std::size(kEditingKeys)];
            const Qt::KeyboardModifiers modifiers = kModifiers[op >> 5];
            QTest::keyClick(&edit, key, modifiers);
            // Modifiers are not looked at, so a plain V also suspends the checks while the
            // clipboard holds text. That skips some checks but raises no false alarm.
            if (key == Qt::Key_Insert || key == Qt::Key_V || key == Qt::Key_Z || key == Qt::Key_Y)
                pasted = pasted || !clipboard->text().isEmpty();
            break;
        }
        case 21: // focus leaves and comes back: the range check, painting unfocused, normalising
            // The focus must leave and return for the edit to do its range check and rewrite its
            // text. If the text then equals its own value in fixed form, it has been normalised
            // and the checks resume.
            edit.clearFocus();
            (void)edit.grab();
            edit.setFocus(Qt::OtherFocusReason);
            // Out of range, the focus comes back without an entry and the text stays as typed.
            pasted = pasted && edit.text() != formats::formatFixed(edit.Value(), edit.Decimals());
            break;
        case 22:
            // The text now comes from the value and no longer from a paste, so the checks resume.
            // The raw bits may be NaN, yet Value() must still give a number.
            edit.setValue(readDouble(in));
            pasted = false;
            break;
        case 23:
            edit.setDecimals(kDecimals[in.byte() & 7]);
            pasted = false;
            break;
        default: // digits
            // Only 0 to 9 get here, since 10 to 23 have their own cases, so the sum is always a
            // digit.
            QTest::keyClick(&edit, char('0' + op % 24));
            break;
        }
        history += QString::number(op) + QLatin1Char(' ') + edit.text() + QLatin1Char('\n');
        // Checked even after a paste: whatever text stands in the edit, its value must be a
        // number. Only the rules for typed text are suspended.
        const double value = edit.Value();
        check(!std::isnan(value), "value is not a number", edit.text());
        if (!pasted)
            checkTyped(edit, history);
    }
    return 0;
}
