/*
 * Drives a spin edit through direct calls and synthetic Qt key, mouse, wheel and focus events,
 * then checks its text, value and change signal. The text is the primary state and the value is
 * read out of it, so typing or SetText can leave something out of range or not a number. The range
 * takes hold when a value is set, an arrow steps or the field is left. Signal spies are attached
 * after the field is set up, so they count just the action under test. The clipboard is shared by
 * the whole application, so a test that pastes fills it first.
 */
#include <QApplication>
#include <QFocusEvent>
#include <QLocale>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "TestSupport.h"
#include "controls/Edit.h"
#include "controls/SpinEdit.h"

namespace tarnel::controls {
namespace {

using testing::ClipboardText;
using testing::SetClipboardText;

// The macro selector's range unless a test says otherwise.
void MakeSelector(SpinEdit& spin, int min = 1, int max = 120) {
    // The bounds go in before the value because SetValue clamps to them. The field then starts
    // with the minimum as its text, "1" by default.
    spin.SetMinValue(min);
    spin.SetMaxValue(max);
    spin.SetValue(min);
}

// The whole text has to be a number: blanks at either end, a second sign or a "$" prefix spoil it.
// One past either end of int's range, as in 2147483648, gives no value instead of wrapping round.
TEST(SpinEditTest, ParseIntegerTakesASignAndDecimalDigitsOnly) {
    const struct {
        QString text;
        std::optional<int> value;
    } cases[] = {
        {"12", 12},
        {"+7", 7},
        {"-5", -5},
        {"007", 7},
        {"-0", 0},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"1.5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"+-5", std::nullopt},
        {"abc", std::nullopt},
        {"$10", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInteger(c.text), c.value) << c.text.toStdString();
    }
}

// Value() doesn't clamp: with a range of 1 to 120, "121" reads as 121. Text that is no integer
// reads as the minimum, so "1.5" gives 1 for that reason and not by truncation.
TEST(SpinEditTest, ValueIsTheIntegerInTheTextOrElseTheMinimum) {
    const struct {
        QString text;
        int value;
    } cases[] = {
        {"12", 12}, {"121", 121}, {"0", 0}, {"-3", -3},  // out of range while typing
        {"", 1},    {"-", 1},     {"+", 1}, {"1.5", 1}, {"abc", 1},
    };
    SpinEdit spin;
    MakeSelector(spin);
    for (const auto& c : cases) {
        spin.SetText(c.text);
        EXPECT_EQ(spin.Value(), c.value) << c.text.toStdString();
        // Reading the value must not rewrite the text, or a half-typed entry would change under
        // the user.
        EXPECT_EQ(spin.Text(), c.text);
    }
}

TEST(SpinEditTest, SettingAValueClampsItAndFiresOnlyWhenTheTextChanges) {
    SpinEdit spin;
    MakeSelector(spin);
    QSignalSpy changes(&spin, &SpinEdit::Changed);
    // The steps run on one field, so each starts from the text the last one left. 500 clamps to
    // "120" and fires; the 120 after it gives the same text and stays silent.
    const struct {
        int value;
        const char* text;
        int changes;  // so far
    } steps[] = {
        {50, "50", 1},
        {50, "50", 1},
        {500, "120", 2},
        {120, "120", 2},
        {0, "1", 3},
        {std::numeric_limits<int>::min(), "1", 3},
        {std::numeric_limits<int>::max(), "120", 4},
    };
    for (const auto& step : steps) {
        spin.SetValue(step.value);
        EXPECT_EQ(spin.Text(), step.text) << step.value;
        EXPECT_EQ(changes.count(), step.changes) << step.value;
    }
}

TEST(SpinEditTest, TypingFiresForEveryCharacterAndMayLeaveTheRange) {
    SpinEdit spin;
    MakeSelector(spin);
    spin.SetValue(5);
    std::vector<int> seen;
    // The value is read inside the handler, so the text must already be updated when Changed
    // fires.
    QObject::connect(&spin, &SpinEdit::Changed, [&] { seen.push_back(spin.Value()); });
    // With "5" selected, the first key replaces it, which is why the values seen start at 1 and
    // not at 51.
    spin.SelectAll();
    QTest::keyClicks(&spin, "121");
    EXPECT_EQ(seen, std::vector<int>({1, 12, 121}));
    EXPECT_EQ(spin.Text(), "121");
    QTest::keyClick(&spin, Qt::Key_Backspace);
    QTest::keyClick(&spin, Qt::Key_Backspace);
    QTest::keyClick(&spin, Qt::Key_Backspace);
    // The three deletions leave "12", "1" and "". The last 1 is the minimum standing in for empty
    // text.
    EXPECT_EQ(seen, std::vector<int>({1, 12, 121, 12, 1, 1}));
    EXPECT_EQ(spin.Text(), "");
}

TEST(SpinEditTest, TypingOverTheTextWhatItAlreadyHoldsIsNoChange) {
    SpinEdit spin;
    MakeSelector(spin);
    spin.SetValue(7);
    QSignalSpy changes(&spin, &SpinEdit::Changed);
    // Replacing the selected "7" with a typed "7" passes through no visible empty state: the text
    // ends as it began, so no signal is due.
    spin.SelectAll();
    QTest::keyClicks(&spin, "7");
    EXPECT_EQ(spin.Text(), "7");
    EXPECT_EQ(changes.count(), 0);
}

TEST(SpinEditTest, TypingTakesDigitsSignsAndTheDecimalSeparatorOnly) {
    SpinEdit spin;
    MakeSelector(spin);
    spin.SetText("");
    // Taken from the default locale, so the test also holds where the separator is a comma.
    const QString decimal = QLocale().decimalPoint();
    QTest::keyClicks(&spin, "a1 b-+x" + decimal + "Z");
    // The filter judges characters one by one, not the text they form, so "1-+" and a separator
    // get through. That is no integer, and the value falls back to the minimum.
    EXPECT_EQ(spin.Text(), "1-+" + decimal);
    EXPECT_EQ(spin.Value(), 1);
}

TEST(SpinEditTest, PastingTakesAnyText) {
    SpinEdit spin;
    MakeSelector(spin);
    // Pasting bypasses the filter for typed keys: letters that could not be typed arrive whole.
    SetClipboardText("abc");
    spin.SelectAll();
    spin.PasteFromClipboard();
    EXPECT_EQ(spin.Text(), "abc");
    SetClipboardText("77");
    spin.SelectAll();
    QTest::keyClick(&spin, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(spin.Text(), "77");
}

TEST(SpinEditTest, LeavingTheFieldClampsAnOutOfRangeIntegerOnly) {
    const struct {
        QString text, after;
    } cases[] = {
        {"121", "120"}, {"0", "1"}, {"-7", "1"},    {"50", "50"},
        {"", ""},       {"-", "-"}, {"1.5", "1.5"}, {"120", "120"},
    };
    for (const auto& c : cases) {
        SpinEdit spin;
        MakeSelector(spin);
        spin.SetText(c.text);
        QSignalSpy changes(&spin, &SpinEdit::Changed);
        // The event is sent straight to the field, so it needs neither a window nor the focus.
        // Unreadable text such as "-" or "1.5" stays as it is, although Value() reports the
        // minimum for it.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&spin, &leave);
        EXPECT_EQ(spin.Text(), c.after) << c.text.toStdString();
        EXPECT_EQ(changes.count(), c.text == c.after ? 0 : 1) << c.text.toStdString();
    }
}

// For popup, menu bar and window switches the user is expected back, so "121" stays. The other
// reasons listed end the editing and clamp it to "120".
TEST(SpinEditTest, OpeningAMenuOrAnotherWindowIsNotLeavingTheField) {
    const struct {
        Qt::FocusReason reason;
        const char* after;
    } cases[] = {
        {Qt::PopupFocusReason, "121"},   {Qt::ActiveWindowFocusReason, "121"},
        {Qt::MenuBarFocusReason, "121"}, {Qt::MouseFocusReason, "120"},
        {Qt::BacktabFocusReason, "120"}, {Qt::OtherFocusReason, "120"},
    };
    for (const auto& c : cases) {
        SpinEdit spin;
        MakeSelector(spin);
        spin.SetText("121");
        QFocusEvent leave(QEvent::FocusOut, c.reason);
        QApplication::sendEvent(&spin, &leave);
        EXPECT_EQ(spin.Text(), c.after) << c.reason;
    }
}

TEST(SpinEditTest, TabbingOutOfTheFieldClampsIt) {
    QWidget window;
    auto* spin = new SpinEdit(&window);
    // Gives Tab somewhere to go. Both fields belong to the window, which deletes them.
    auto* next = new Edit(&window);
    MakeSelector(*spin);
    window.show();
    // Keyboard focus needs a shown, active window; the assertion below stops the test if the field
    // did not get it.
    QApplication::setActiveWindow(&window);
    spin->setFocus();
    ASSERT_TRUE(spin->hasFocus());
    spin->SelectAll();
    QTest::keyClicks(spin, "121");
    QTest::keyClick(spin, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(spin->Text(), "120");
}

// The step is added to Value() first and clamped after. Empty text counts as 1, so Up gives 2;
// "150" steps down to 149 and lands on 10, not 9; "-4" steps up to -3 and lands on 1.
TEST(SpinEditTest, ArrowKeysStepByOneWithinTheRange) {
    const struct {
        QString text;
        Qt::Key key;
        QString after;
    } cases[] = {
        {"5", Qt::Key_Up, "6"},      {"5", Qt::Key_Down, "4"}, {"10", Qt::Key_Up, "10"},
        {"1", Qt::Key_Down, "1"},    {"", Qt::Key_Up, "2"},    {"abc", Qt::Key_Down, "1"},
        {"150", Qt::Key_Down, "10"}, {"-4", Qt::Key_Up, "1"},
    };
    for (const auto& c : cases) {
        SpinEdit spin;
        MakeSelector(spin, 1, 10);
        spin.SetText(c.text);
        QSignalSpy changes(&spin, &SpinEdit::Changed);
        QTest::keyClick(&spin, c.key);
        EXPECT_EQ(spin.Text(), c.after) << c.text.toStdString() << " " << c.key;
        EXPECT_EQ(changes.count(), c.text == c.after ? 0 : 1);
    }
}

// Finds where the style draws the arrow buttons.
class ProbedSpinEdit : public SpinEdit {
  public:
    QPoint ArrowCenter(QStyle::SubControl arrow) const {
        // The option is filled from the widget's current state and the rectangle comes from its
        // own style, so the click point follows whatever layout that style uses.
        QStyleOptionSpinBox option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, this).center();
    }
};

TEST(SpinEditTest, ClickingTheArrowButtonsStepsTheValue) {
    ProbedSpinEdit spin;
    MakeSelector(spin, 1, 10);
    spin.resize(60, 24);
    spin.show();
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.ArrowCenter(QStyle::SC_SpinBoxUp));
    EXPECT_EQ(spin.Text(), "2");
    // Up goes from 2 to 3 and Down returns to 2, so this pair covers both buttons.
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.ArrowCenter(QStyle::SC_SpinBoxUp));
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.ArrowCenter(QStyle::SC_SpinBoxDown));
    EXPECT_EQ(spin.Text(), "2");
    spin.SetValue(10);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.ArrowCenter(QStyle::SC_SpinBoxUp));
    EXPECT_EQ(spin.Text(), "10");
}

TEST(SpinEditTest, PageKeysEnterAndTheWheelLeaveTheValue) {
    SpinEdit spin;
    MakeSelector(spin, 1, 10);
    spin.SetValue(5);
    QTest::keyClick(&spin, Qt::Key_PageUp);
    QTest::keyClick(&spin, Qt::Key_PageDown);
    QTest::keyClick(&spin, Qt::Key_Return);
    // An angle delta of 120 is one ordinary wheel notch upwards. From 5 a step would show as 6,
    // since the upper bound of 10 is not in the way.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&spin, &wheel);
    EXPECT_EQ(spin.Text(), "5");
}

TEST(SpinEditTest, ANonTypingSpinEditChangesOnlyByItsArrows) {
    SpinEdit spin;
    MakeSelector(spin, 1, 10);
    spin.SetEditorEnabled(false);
    spin.SetValue(3);
    QSignalSpy changes(&spin, &SpinEdit::Changed);
    // Differs from the field's "3", so a paste that got through or a cut that reached the
    // clipboard would show.
    SetClipboardText("9");

    spin.SelectAll();
    QTest::keyClicks(&spin, "7");
    QTest::keyClick(&spin, Qt::Key_Backspace);
    QTest::keyClick(&spin, Qt::Key_Delete);
    QTest::keyClick(&spin, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&spin, Qt::Key_X, Qt::ControlModifier);
    spin.PasteFromClipboard();
    spin.CutToClipboard();
    EXPECT_EQ(spin.Text(), "3");
    EXPECT_EQ(ClipboardText(), "9");
    EXPECT_EQ(changes.count(), 0);

    // Copying leaves the field alone, so it still works while typing is off, as do the arrow keys.
    spin.CopyToClipboard();
    EXPECT_EQ(ClipboardText(), "3");
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(spin.Text(), "4");
    EXPECT_EQ(changes.count(), 1);
}

TEST(SpinEditTest, TheEditMenusDeleteStillRemovesASelectionOfANonTypingSpinEdit) {
    SpinEdit spin;
    MakeSelector(spin, 1, 10);
    spin.SetEditorEnabled(false);
    spin.SetValue(7);
    // Nothing is selected after SetValue, so this call has no effect; with a selection the same
    // call empties the field and the value falls back to the minimum.
    spin.ClearSelection();
    EXPECT_EQ(spin.Text(), "7");
    spin.SelectAll();
    spin.ClearSelection();
    EXPECT_EQ(spin.Text(), "");
    EXPECT_EQ(spin.Value(), 1);
}

TEST(SpinEditTest, CutAndPasteEditTheTextOfATypingSpinEdit) {
    SpinEdit spin;
    MakeSelector(spin);
    spin.SetValue(45);
    spin.SelectAll();
    spin.CutToClipboard();
    EXPECT_EQ(ClipboardText(), "45");
    EXPECT_EQ(spin.Text(), "");
    // The cut left the field empty, so the pasted text stands alone; its "x" shows that this route
    // is unfiltered too.
    SetClipboardText("1x");
    spin.PasteFromClipboard();
    EXPECT_EQ(spin.Text(), "1x");
}

}  // namespace
}  // namespace tarnel::controls
