// The window reads as it was designed: its font, fields filled by the program shown from their
// first character, the separators of the slot menus, and keyboard reach to every slot's menu.
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "Gestures.h"
#include "WindowFixture.h"
#include "controls/Contrast.h"
#include "controls/DesignedFont.h"
#include "controls/Popup.h"
#include "controls/Tag.h"
#include "ui/AboutUnit.h"
#include "ui/CopyUnit.h"
#include "ui/OrganizeUnit.h"
#include "ui/Palette.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tarnel::ui::test {
namespace {

namespace record = tarnel::test::record;

using controls::ContrastRatio;
using controls::kReadableContrast;
using controls::Tag;

constexpr std::uint32_t kCombatSkill1 = 0x02000000;
constexpr std::uint32_t kRangeAttack = 0x01000100;
constexpr std::uint16_t kSummonWarder = 29184;
constexpr std::uint16_t kSenseHeading = 10240;

// A character whose slots and macros hold texts wider than their fields.
void WriteLongTexts(const std::string& path) {
    tarnel::test::WriteBytes(path, Bytes(record::kRecordSize, 0));
    TTarnels opts(path);
    for (int i = 0; i < record::kMacroCount; ++i) {
        TMacro macro;
        macro.Label = "Wwwwwww";
        for (std::string& line : macro.Lines) {
            line = "/say " + std::string(54, 'W');
        }
        opts.SetMacro(i, macro);
    }
    for (int slot = 0; slot < 100; ++slot) {
        opts.SetHotKey(slot, slot % 2 == 0 ? kCombatSkill1 : kRangeAttack);
    }
    for (int slot = 0; slot < record::kSkillCount; ++slot) {
        opts.SetSkill(slot, kSummonWarder);
    }
    opts.Save();
}

class ReadsRightTest : public WindowTest {
  protected:
    // Bob's file with long texts, open in the window shown and active, as keys need it; false
    // when the window never became active.
    bool OpenLongTextsInTheActiveWindow() {
        WriteLongTexts(game.File("Bob_alpha.opt"));
        Start();
        if (!ShowActive(Window())) {
            return false;
        }
        Open("Bob_alpha.opt");
        return true;
    }
};

// The fields the program fills: the macro's label and lines, the hotkey and skill slots.
std::vector<controls::Edit*> FilledFields(Ui::TForm1& f) {
    return {f.Edit6,  f.Edit1,  f.Edit2,  f.Edit3,  f.Edit4,  f.Edit5,  f.Edit8,
            f.Edit9,  f.Edit10, f.Edit11, f.Edit12, f.Edit13, f.Edit14, f.Edit15,
            f.Edit16, f.Edit17, f.Edit18, f.Edit19, f.Edit20, f.Edit21, f.Edit22,
            f.Edit23, f.Edit24, f.Edit25, f.Edit26, f.Edit27};
}

// Each field shows its text from the first character: the cursor at the start, and after a
// paint (which is when a line edit scrolls to its cursor) the cursor at the left edge.
void ExpectFirstCharacterShown(Ui::TForm1& f, const char* fill) {
    SCOPED_TRACE(fill);
    for (controls::Edit* field : FilledFields(f)) {
        EXPECT_EQ(field->cursorPosition(), 0)
            << field->objectName().toStdString() << " holds " << field->text().toStdString();
        field->grab();
        EXPECT_LE(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
                  field->contentsRect().left() + 4)
            << field->objectName().toStdString() << " is scrolled";
    }
}

TEST_F(ReadsRightTest, FieldsShowTheirFirstCharacterAfterEveryKindOfFill) {
    WriteLongTexts(game.File("Bob_alpha.opt"));
    Start();
    Window().show();
    Open("Bob_alpha.opt");
    ExpectFirstCharacterShown(Form(), "open");

    Form().SpinEdit3->SetValue(2);
    ExpectFirstCharacterShown(Form(), "hotkey page change");

    Form().SpinEdit1->SetValue(2);
    ExpectFirstCharacterShown(Form(), "macro selector change");
    Probe().MacroItem(5)->trigger();
    ExpectFirstCharacterShown(Form(), "macro picked from the Edit menu");

    ChoosePopupItems([](QMenu& menu, const QPoint&) -> QAction* {
        if (menu.objectName() == "PopupMenu1") {
            return controls::FindItemWithCode(menu, kCombatSkill1);
        }
        return menu.findChild<QAction*>("SenseHeading1");
    });
    Form().SpeedButton3->click();
    ASSERT_EQ(Probe().Opts()->GetHotKey(11), kCombatSkill1);
    ExpectFirstCharacterShown(Form(), "hotkey pick");
    Form().SpeedButton13->click();
    ASSERT_EQ(Probe().Opts()->GetSkill(1), kSenseHeading);
    ExpectFirstCharacterShown(Form(), "skill pick");

    dialogAnswer = QString::fromStdString(game.File("m.tnm"));
    Form().AllMacros1->trigger();
    Form().AllMacros2->trigger();
    ExpectFirstCharacterShown(Form(), "import");

    Form().Close1->trigger();
    ExpectFirstCharacterShown(Form(), "close");
}

TEST_F(ReadsRightTest, TabbingIntoASlotSelectsItsTextWithTheFirstCharacterInView) {
    ASSERT_TRUE(OpenLongTextsInTheActiveWindow());
    Form().PageControl1->setCurrentIndex(2);
    Form().SpinEdit3->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Form().Edit8);
    EXPECT_EQ(Form().Edit8->selectedText(), Form().Edit8->text());
    EXPECT_EQ(Form().Edit8->cursorPosition(), 0);
}

TEST_F(ReadsRightTest, EveryControlUsesTheDesignedFontAndTheWindowKeepsItsSize) {
    Start();
    const bool designedFamilyInstalled = !controls::ChooseDesignedFamily([](const QString& f) {
                                              return QFontDatabase::hasFamily(f);
                                          }).isEmpty();
    for (QWidget* control : Form().ClientArea->findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || control->objectName().startsWith("qt_")) {
            continue;
        }
        SCOPED_TRACE(control->objectName().toStdString());
        const QFontInfo info(control->font());
        EXPECT_EQ(info.pixelSize(), controls::kDesignedPixelSize);
        if (designedFamilyInstalled) {
            EXPECT_TRUE(controls::DesignedFamilies().contains(info.family()))
                << info.family().toStdString();
        }
        EXPECT_EQ(control->font().bold(), control == Form().Edit6);
    }
    EXPECT_EQ(QFontInfo(Form().StatusBar1->font()).pixelSize(), controls::kDesignedPixelSize);
    Window().show();
    EXPECT_EQ(Window().minimumSize(), Window().maximumSize());
    EXPECT_FALSE(Window().windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// The window has one size on every system: asked to maximise, from the title bar, the system
// menu or the window's own state, it stays as it is.
TEST_F(ReadsRightTest, TheWindowKeepsItsSizeWhenAskedToMaximise) {
    Start();
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    const QSize client = Window().size();
    const QSize frame = Window().frameGeometry().size();
    const auto expectUnchanged = [&](const char* asked) {
        QApplication::processEvents();
        EXPECT_FALSE(Window().isMaximized()) << asked;
        EXPECT_FALSE(Window().isFullScreen()) << asked;
        EXPECT_EQ(Window().size(), client) << asked;
        EXPECT_EQ(Window().frameGeometry().size(), frame) << asked;
    };
    Window().showMaximized();
    expectUnchanged("shown maximised");
    Window().setWindowState(Qt::WindowFullScreen);
    expectUnchanged("full screen");
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() == "windows") {
        // What the player does to the frame: its style offers no sizing border and no maximise
        // box, and the title bar's double click and the system menu's Maximize do nothing.
        const auto window = reinterpret_cast<HWND>(Window().winId());
        const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
        EXPECT_EQ(style & WS_THICKFRAME, 0) << "a sizing border";
        EXPECT_EQ(style & WS_MAXIMIZEBOX, 0) << "a maximise box";
        SendMessageW(window, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
        expectUnchanged("title bar double-clicked");
        SendMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        expectUnchanged("system menu's Maximize");
        EXPECT_FALSE(IsZoomed(window));
    }
#endif
}

TEST(DesignedFontTest, TakesTheFirstUsableFamilyClosestFirst) {
    const struct {
        const char* name;
        QStringList usable;
        QString chosen;
    } cases[] = {
        {"the designed family", {"Arial", "MS Sans Serif"}, "MS Sans Serif"},
        {"its outline twin", {"Liberation Sans", "Microsoft Sans Serif"}, "Microsoft Sans Serif"},
        {"a metric match", {"Arimo", "Liberation Sans"}, "Liberation Sans"},
        {"the last one", {"Arimo", "DejaVu Sans"}, "Arimo"},
        {"none", {"DejaVu Sans"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(controls::ChooseDesignedFamily(
                      [&c](const QString& family) { return c.usable.contains(family); }),
                  c.chosen)
            << c.name;
    }
    const QFont font = controls::DesignedFont();
    EXPECT_EQ(font.pixelSize(), controls::kDesignedPixelSize);
    EXPECT_EQ(font.styleHint(), QFont::SansSerif);
}

TEST_F(ReadsRightTest, SlotMenuSeparatorsAreDrawnAsPlainLines) {
    WriteCharacter("Bob_alpha.opt", Bytes(record::kRecordSize, 0));
    Start();
    Open("Bob_alpha.opt");
    int separators = 0;
    for (QMenu* menu : {Probe().PopupMenu1(), Probe().PopupMenu2()}) {
        controls::ForEachMenuItem(*menu, [&separators](QAction* item) {
            if (item->isSeparator()) {
                ++separators;
                EXPECT_TRUE(item->text().isEmpty()) << item->objectName().toStdString();
            }
        });
    }
    EXPECT_GT(separators, 2);
    // A zero skill slot still names the first separator.
    EXPECT_EQ(Form().Edit18->text(), "-");
}

// Alt+Down or F4 in a slot's field opens the slot's menu under its button, as a click does.
TEST_F(ReadsRightTest, DropDownKeysOpenASlotsMenuAndThePickIsStored) {
    struct Case {
        const char* name;
        int sheet;
        controls::Edit* Ui::TForm1::*field;
        controls::SpeedButton* Ui::TForm1::*button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* menu;
        std::function<bool(const TTarnels&)> stored;
    };
    const Case cases[] = {
        {"hotkey slot 1, Alt+Down", 2, &Ui::TForm1::Edit8, &Ui::TForm1::SpeedButton2, Qt::Key_Down,
         Qt::AltModifier, "PopupMenu1",
         [](const TTarnels& o) { return o.GetHotKey(0) == kRangeAttack; }},
        {"hotkey slot 10, F4", 2, &Ui::TForm1::Edit17, &Ui::TForm1::SpeedButton11, Qt::Key_F4,
         Qt::NoModifier, "PopupMenu1",
         [](const TTarnels& o) { return o.GetHotKey(9) == kRangeAttack; }},
        {"ability slot 6, F4", 0, &Ui::TForm1::Edit23, &Ui::TForm1::SpeedButton17, Qt::Key_F4,
         Qt::NoModifier, "PopupMenu2",
         [](const TTarnels& o) { return o.GetSkill(5) == kSenseHeading; }},
        {"combat slot 1, Alt+Down", 1, &Ui::TForm1::Edit24, &Ui::TForm1::SpeedButton18,
         Qt::Key_Down, Qt::AltModifier, "PopupMenu2",
         [](const TTarnels& o) { return o.GetSkill(6) == kSenseHeading; }},
    };
    WriteCharacter("Bob_alpha.opt", Bytes(record::kRecordSize, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Window().show();
        Open("Bob_alpha.opt");
        Form().PageControl1->setCurrentIndex(c.sheet);
        QString opened;
        QPoint at;
        ChoosePopupItems([&](QMenu& menu, const QPoint& pos) -> QAction* {
            opened = menu.objectName();
            at = pos;
            return menu.objectName() == "PopupMenu1"
                       ? controls::FindItemWithCode(menu, kRangeAttack)
                       : menu.findChild<QAction*>("SenseHeading1");
        });
        controls::Edit* field = Form().*c.field;
        QTest::keyClick(field, c.key, c.modifiers);
        EXPECT_EQ(opened, c.menu);
        const controls::SpeedButton* button = Form().*c.button;
        EXPECT_EQ(at, button->mapToGlobal(QPoint(0, button->height())));
        EXPECT_TRUE(c.stored(*Probe().Opts()));
        EXPECT_EQ(field->cursorPosition(), 0);
        opened.clear();
        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(field, Qt::Key_F4, Qt::ShiftModifier);
        EXPECT_TRUE(opened.isEmpty()) << "only Alt+Down and F4 open the menu";
        ChoosePopupItems({});
    }
}

// The real menu, driven by keys: the first Down lands on "Empty", Enter picks it.
TEST_F(ReadsRightTest, ASlotsMenuOpenedByKeyWorksWithArrowsAndEnter) {
    ASSERT_TRUE(OpenLongTextsInTheActiveWindow());
    Form().PageControl1->setCurrentIndex(0);
    Form().Edit18->setFocus();
    bool sawMenu = false;
    QTimer::singleShot(0, [&sawMenu] {
        QWidget* popup = QApplication::activePopupWidget();
        sawMenu = popup != nullptr;
        if (popup != nullptr) {
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        }
    });
    QTest::keyClick(Form().Edit18, Qt::Key_F4);
    ASSERT_TRUE(sawMenu);
    EXPECT_EQ(Probe().Opts()->GetSkill(0), 0xFFFF);
    EXPECT_EQ(Form().Edit18->text(), "Empty");
}

// After a slot's button is clicked, its field has the keyboard, so that the slot's keys (Alt+Down
// opens its menu) act on the slot just picked, not on the one that had the focus before.
TEST_F(ReadsRightTest, ASlotPickedWithTheMouseTakesTheKeyboard) {
    ASSERT_TRUE(OpenLongTextsInTheActiveWindow());
    QList<int> opened;
    ChoosePopupItems([&](QMenu& menu, const QPoint&) -> QAction* {
        opened << (menu.objectName() == "PopupMenu1" ? Probe().HotKeySlot() : Probe().SkillSlot());
        return menu.objectName() == "PopupMenu1" ? controls::FindItemWithCode(menu, kRangeAttack)
                                                 : nullptr;  // dismissed
    });
    const struct {
        const char* what;
        int sheet;
        controls::SpeedButton* button;
        controls::Edit* field;
        int slot;
    } cases[] = {
        {"hotkey slot 4, picked", 2, Form().SpeedButton5, Form().Edit11, 3},
        {"ability slot 5, dismissed", 0, Form().SpeedButton16, Form().Edit22, 4},
        {"combat slot 2, dismissed", 1, Form().SpeedButton19, Form().Edit25, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form().PageControl1->setCurrentIndex(c.sheet);
        Form().Memo1->setFocus();
        opened.clear();
        tarnel::test::Perform(tarnel::test::Gesture::Click, c.button);
        EXPECT_EQ(QApplication::focusWidget(), c.field);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        EXPECT_EQ(opened, (QList<int>{c.slot, c.slot})) << "the keys open the same slot's menu";
    }
    EXPECT_EQ(Probe().Opts()->GetHotKey(3), kRangeAttack);
    ChoosePopupItems({});
}

// Whether a field shows all of its text, as the line edit itself tells: with its cursor at the
// end it scrolls, after a paint, only when the text is wider than the part of it shown.
bool ShowsWholeText(controls::Edit* field) {
    const auto cursorLeft = [field](int position) {
        field->setCursorPosition(position);
        field->grab();
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    };
    const int start = cursorLeft(0);
    const int end = cursorLeft(static_cast<int>(field->text().size()));
    cursorLeft(0);
    return end - start == field->fontMetrics().horizontalAdvance(field->text());
}

// A few slot names are wider than the 81-pixel field; the field shows each whole as its
// tooltip, and only where it does not fit. How wide a name is depends on the font and the
// style's frame, so which ones fit is asked of the field, but "Summon Warder" fits in none.
TEST_F(ReadsRightTest, ASlotNameWiderThanItsFieldIsItsTooltip) {
    ASSERT_TRUE(OpenLongTextsInTheActiveWindow());
    Form().PageControl1->setCurrentIndex(2);
    // The long texts: "Combat Skill #1" in odd slots, "Range Attack" in even ones, "Summon
    // Warder" in every skill slot.
    for (controls::Edit* skill : {Form().Edit18, Form().Edit23, Form().Edit24, Form().Edit27}) {
        EXPECT_EQ(skill->toolTip(), "Summon Warder") << skill->objectName().toStdString();
    }
    for (controls::Edit* field : {Form().Edit8, Form().Edit9, Form().Edit18}) {
        EXPECT_EQ(field->toolTip(), ShowsWholeText(field) ? "" : field->text())
            << field->objectName().toStdString() << " holds " << field->text().toStdString();
    }

    // The tooltip shows as the pointer rests on the field.
    QHelpEvent rest(QEvent::ToolTip, Form().Edit18->rect().center(),
                    Form().Edit18->mapToGlobal(Form().Edit18->rect().center()));
    QApplication::sendEvent(Form().Edit18, &rest);
    EXPECT_EQ(QToolTip::text(), "Summon Warder");
    QToolTip::hideText();

    // A pick that fits takes the tooltip away, one that does not brings it back; a close
    // leaves none.
    const auto pick = [this](const char* item, QAbstractButton* button) {
        ChoosePopupItems([item](QMenu& menu, const QPoint&) -> QAction* {
            return menu.findChild<QAction*>(item);
        });
        button->click();
    };
    pick("Hide1", Form().SpeedButton12);
    EXPECT_EQ(Form().Edit18->text(), "Hide");
    EXPECT_EQ(Form().Edit18->toolTip(), "");
    pick("SummonWarder1", Form().SpeedButton12);
    EXPECT_EQ(Form().Edit18->toolTip(), "Summon Warder");
    pick("EmptyHK", Form().SpeedButton2);
    EXPECT_EQ(Form().Edit8->text(), "Empty");
    EXPECT_EQ(Form().Edit8->toolTip(), "");
    ChoosePopupItems({});
    Form().Close1->trigger();
    for (controls::Edit* field : FilledFields(Form())) {
        EXPECT_EQ(field->toolTip(), "") << field->objectName().toStdString();
    }
}

// Fusion's colours for a dark desktop, as a dark theme sets them.
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(235, 235, 235);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return dark;
}

// The macro fields sit on a fixed beige, so their text is fixed too: black, a readable grey when
// disabled, whatever the desktop's colours; the slot fields keep the desktop's own pair.
TEST_F(ReadsRightTest, TextOnAFixedBackgroundReadsWhateverTheDesktopsColours) {
    const QPalette desktop = QApplication::palette();
    const struct {
        const char* what;
        QPalette palette;
    } themes[] = {{"the desktop's", desktop}, {"dark", DarkPalette()}};
    WriteCharacter("Bob_alpha.opt", SampleImage());
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme.what);
        QApplication::setPalette(theme.palette);
        Start();
        Window().show();
        Open("Bob_alpha.opt");
        const QColor beige(191, 175, 143);
        for (controls::Edit* line :
             {Form().Edit1, Form().Edit2, Form().Edit3, Form().Edit4, Form().Edit5}) {
            SCOPED_TRACE(line->objectName().toStdString());
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                const QPalette& colors = line->palette();
                EXPECT_EQ(colors.color(group, QPalette::Base), beige);
                EXPECT_GE(ContrastRatio(colors.color(group, QPalette::Text), beige),
                          kReadableContrast);
            }
        }
        // A slot field on the desktop's button colour, in the desktop's text colour.
        const QPalette& slot = Form().Edit8->palette();
        EXPECT_GE(ContrastRatio(slot.color(QPalette::Active, QPalette::Text),
                                slot.color(QPalette::Active, QPalette::Base)),
                  kReadableContrast);

        // What is drawn: the darkest pixel of a line's text against its background.
        Form().Edit1->SetText("WWWWWWWW");
        const QImage drawn = Form().Edit1->grab().toImage();
        const QColor ground = drawn.pixelColor(drawn.width() - 6, drawn.height() / 2);
        double best = 1.0;
        // Inside the frame, which is drawn in colours of its own.
        for (int y = 4; y < drawn.height() - 4; ++y) {
            for (int x = 4; x < drawn.width() / 2; ++x) {
                best = std::max(best, ContrastRatio(drawn.pixelColor(x, y), ground));
            }
        }
        EXPECT_EQ(ground, beige);
        EXPECT_GE(best, kReadableContrast);

        Form().Close1->trigger();
        for (controls::Edit* field : {Form().Edit6, Form().Edit1, Form().Edit5}) {
            SCOPED_TRACE(field->objectName().toStdString());
            ASSERT_FALSE(field->isEnabled());
            EXPECT_GE(ContrastRatio(field->palette().color(QPalette::Disabled, QPalette::Text),
                                    field->palette().color(QPalette::Disabled, QPalette::Base)),
                      kReadableContrast);
        }
    }
    QApplication::setPalette(desktop);
}

// What Windows' own style does, as Wine's theme has it, where the windows platform is not there
// to show it: the tip's text in the theme's grey on the white the theme draws behind it, and a
// chosen row without the keyboard in a near white.
class WindowsThemeLike : public QProxyStyle {
  public:
    WindowsThemeLike() : QProxyStyle(QStyleFactory::create("Windows")) {}

    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        if (widget->inherits("QTipLabel")) {
            QPalette themed;
            themed.setColor(QPalette::All, QPalette::ToolTipText, QColor(0xA6, 0xA6, 0xA6));
            widget->setPalette(themed);
        }
    }
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelTipLabel) {
            painter->fillRect(option->rect, Qt::white);
            return;
        }
        if (element == PE_PanelItemViewItem && option->state.testFlag(State_Selected) &&
            !option->state.testFlag(State_Active)) {
            painter->fillRect(option->rect, QColor(0xF2, 0xF2, 0xF2));
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// The desktop's colours as Windows' theme gives them to Qt: the inactive highlight is the
// window's colour.
QPalette WindowsPalette() {
    QPalette windows(QColor(0xF0, 0xF0, 0xF0));
    windows.setColor(QPalette::Base, Qt::white);
    windows.setColor(QPalette::Text, Qt::black);
    windows.setColor(QPalette::WindowText, Qt::black);
    windows.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
    windows.setColor(QPalette::HighlightedText, Qt::white);
    windows.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xF0, 0xF0, 0xF0));
    windows.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    windows.setColor(QPalette::ToolTipBase, Qt::white);
    windows.setColor(QPalette::ToolTipText, Qt::black);
    return windows;
}

// The Windows style and its colours for a test's length: on the windows platform its own, which
// are what is tested there; elsewhere the likeness above.
class OnTheWindowsStyle {
  public:
    OnTheWindowsStyle()
        : real_(QGuiApplication::platformName() == "windows"),
          style_(QApplication::style()->name()),
          palette_(QApplication::palette()),
          tips_(QToolTip::palette()) {
        if (!real_) {
            QApplication::setStyle(new WindowsThemeLike);
            QApplication::setPalette(WindowsPalette());
            QToolTip::setPalette(WindowsPalette());
        }
    }
    ~OnTheWindowsStyle() {
        if (!real_) {
            QApplication::setStyle(style_);
            QApplication::setPalette(palette_);
            QToolTip::setPalette(tips_);
        }
    }
    OnTheWindowsStyle(const OnTheWindowsStyle&) = delete;
    OnTheWindowsStyle& operator=(const OnTheWindowsStyle&) = delete;

  private:
    const bool real_;
    const QString style_;
    const QPalette palette_;
    const QPalette tips_;
};

// The colour most of the area is drawn in: the ground that text stands on.
QColor Ground(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    QRgb most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (++counts[pixel] > counts.value(most)) {
                most = pixel;
            }
        }
    }
    return QColor(most);
}

// The best contrast any pixel of the area has with ground: that of the text's core.
double TextContrast(const QImage& image, const QRect& area, const QColor& ground) {
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            best = std::max(best, ContrastRatio(image.pixelColor(x, y), ground));
        }
    }
    return best;
}

// A slot name's tooltip reads on the Windows style, as drawn.
TEST_F(ReadsRightTest, ASlotNamesTooltipReadsOnTheWindowsStyle) {
    const OnTheWindowsStyle windows;
    ASSERT_TRUE(OpenLongTextsInTheActiveWindow());
    Form().PageControl1->setCurrentIndex(0);
    ASSERT_EQ(Form().Edit18->toolTip(), "Summon Warder");
    QHelpEvent rest(QEvent::ToolTip, Form().Edit18->rect().center(),
                    Form().Edit18->mapToGlobal(Form().Edit18->rect().center()));
    QApplication::sendEvent(Form().Edit18, &rest);
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            tip = widget;
        }
    }
    ASSERT_NE(tip, nullptr);
    const QImage drawn = tip->grab().toImage();
    const QRect inside = drawn.rect().adjusted(2, 2, -2, -2);
    EXPECT_GE(TextContrast(drawn, inside, Ground(drawn, inside)), kReadableContrast)
        << "on " << Ground(drawn, inside).name().toStdString();
    QToolTip::hideText();
}

// The chosen character's row stands out from the list, and its text from the row, also once the
// keyboard has moved on to a check box.
TEST_F(ReadsRightTest, TheCopyDialogsChosenRowReadsOnTheWindowsStyleWithoutTheFocus) {
    const OnTheWindowsStyle windows;
    TCopyBox box({{"a", "Alice_alpha.opt"}, {"b", "Bob_beta.opt"}}, {});
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    auto* list = box.findChild<QListWidget*>("ListBox1");
    auto* macros = box.findChild<QCheckBox*>("CheckBox1");
    ASSERT_TRUE(list != nullptr && macros != nullptr);
    for (QWidget* focus : {static_cast<QWidget*>(list), static_cast<QWidget*>(macros)}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        ASSERT_EQ(list->currentRow(), 0);
        const QImage drawn = list->viewport()->grab().toImage();
        const QRect row = list->visualItemRect(list->item(0)).adjusted(1, 1, -1, -1);
        const QRect below(0, list->visualItemRect(list->item(1)).bottom() + 4, drawn.width(), 8);
        const QColor rowColour = Ground(drawn, row);
        const QColor listColour = Ground(drawn, below);
        EXPECT_GE(ContrastRatio(rowColour, listColour), kReadableContrast)
            << rowColour.name().toStdString() << " on " << listColour.name().toStdString();
        EXPECT_GE(TextContrast(drawn, row, rowColour), kReadableContrast);
    }
}

// Where the style draws a cell's decoration and its text, as the list's delegate asks it.
struct CellParts {
    QRect swatch;
    QRect text;
};
CellParts PartsOf(QTreeWidget& list, QTreeWidgetItem& item, int column) {
    QStyleOptionViewItem option;
    option.initFrom(&list);
    const QRect row = list.visualItemRect(&item);
    option.rect = QRect(list.header()->sectionViewportPosition(column), row.top(),
                        list.header()->sectionSize(column), row.height());
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.decorationSize = list.iconSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.font = item.font(column);
    option.fontMetrics = QFontMetrics(option.font);
    option.text = item.text(column);
    option.icon = item.icon(column);
    QStyle* style = list.style();
    return {style->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, &list),
            style->subElementRect(QStyle::SE_ItemViewItemText, &option, &list)};
}

// In Organize Macros every label reads, in each of the game's colours and in a byte past them,
// chosen or not, on a light and on a dark desktop: it is drawn in the list's text colours, the
// button's colour a square beside it.
TEST_F(ReadsRightTest, OrganizeMacrosLabelsReadInEveryGameColour) {
    TTarnels opts(WriteCharacter("Bob_alpha.opt", SampleImage()));
    std::vector<int> colors(kPaletteSize);
    std::iota(colors.begin(), colors.end(), 0);
    colors.push_back(kPaletteSize);
    colors.push_back(255);
    for (std::size_t index = 0; index < colors.size(); ++index) {
        TMacro macro = opts.GetMacro(static_cast<int>(index));
        macro.Label = "Wwwwwww";
        macro.Color = static_cast<std::uint8_t>(colors[index]);
        opts.SetMacro(static_cast<int>(index), macro);
    }
    // Windows' colours with a highlight whose pair reads (its own blue falls just short).
    QPalette light = WindowsPalette();
    light.setColor(QPalette::Highlight, QColor(0, 90, 180));
    QPalette dark = DarkPalette();
    dark.setColor(QPalette::Highlight, QColor(38, 79, 120));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    const struct {
        const char* what;
        QPalette palette;
    } themes[] = {{"light", light}, {"dark", dark}};
    const QPalette desktop = QApplication::palette();
    const auto restore = qScopeGuard([&desktop] { QApplication::setPalette(desktop); });
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme.what);
        QApplication::setPalette(theme.palette);
        TOrganizeBox box(opts, 0);
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        auto* list = box.findChild<QTreeWidget*>("MacroList");
        ASSERT_NE(list, nullptr);
        QTreeWidgetItem* elsewhere = list->topLevelItem(9)->child(11);
        for (std::size_t index = 0; index < colors.size(); ++index) {
            QTreeWidgetItem* item = list->topLevelItem(static_cast<int>(index / 12))
                                        ->child(static_cast<int>(index % 12));
            for (const bool chosen : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << "color " << colors[index] << (chosen ? ", chosen" : ""));
                list->setCurrentItem(chosen ? item : elsewhere);
                list->scrollToItem(item);
                QCoreApplication::processEvents();
                const QImage drawn = list->viewport()->grab().toImage();
                const CellParts cell = PartsOf(*list, *item, 1);
                ASSERT_FALSE(cell.swatch.intersects(cell.text));
                const QColor ground = Ground(drawn, cell.text);
                if (chosen) {
                    EXPECT_EQ(ground, theme.palette.color(QPalette::Active, QPalette::Highlight));
                }
                EXPECT_GE(TextContrast(drawn, cell.text, ground), kReadableContrast)
                    << "on " << ground.name().toStdString();
                if (colors[index] < kPaletteSize) {
                    const PaletteColor& shade =
                        MacroPalette[static_cast<std::size_t>(colors[index])];
                    EXPECT_EQ(drawn.pixelColor(cell.swatch.center()),
                              QColor(shade.r, shade.g, shade.b));
                } else {
                    EXPECT_EQ(drawn.pixelColor(cell.swatch.topLeft() + QPoint(2, 2)), ground)
                        << "no colour inside";
                }
            }
        }
    }
}

// In the Windows style File > Open's shortcut and its submenu's arrow, both at the item's right
// end, stand apart: reading the drawn row from the right, the arrow, then blank columns, then
// the shortcut.
TEST_F(ReadsRightTest, FileOpensShortcutStandsClearOfItsSubmenusArrow) {
    const QString style = QApplication::style()->name();
    if (QGuiApplication::platformName() != "windows") {
        QApplication::setStyle(QStyleFactory::create("Windows"));
    }
    WriteCharacter("Bob_alpha.opt", SampleImage());
    Start();
    QMenu* file = Form().File1;
    ASSERT_NE(Form().Open1->menu(), nullptr) << "Open has its submenu";
    const QImage drawn = file->grab().toImage();
    const QRect row = file->actionGeometry(Form().Open1).adjusted(0, 2, -2, -2);
    const QColor ground = drawn.pixelColor(row.right(), row.center().y());
    const auto inked = [&](int x) {
        for (int y = row.top(); y <= row.bottom(); ++y) {
            if (drawn.pixelColor(x, y) != ground) {
                return true;
            }
        }
        return false;
    };
    int x = row.right();
    while (x > row.left() && !inked(x)) {
        --x;
    }
    const int arrowRight = x;
    while (x > row.left() && inked(x)) {
        --x;
    }
    const int arrowLeft = x + 1;
    while (x > row.left() && !inked(x)) {
        --x;
    }
    EXPECT_GT(arrowRight - arrowLeft, 0) << "an arrow is drawn";
    EXPECT_LT(arrowRight - arrowLeft, row.height()) << "and only the arrow";
    EXPECT_GE(arrowLeft - 1 - x, row.height() / 3)
        << "blank columns between the shortcut and the arrow";
    if (QGuiApplication::platformName() != "windows") {
        QApplication::setStyle(style);
    }
}

// The About box's labels keep their designed left edges, so each must hold its text in the
// designed font without running into the next one.
TEST(AboutBoxLooksTest, LabelsHoldTheirTextInTheDesignedFontWithoutOverlapping) {
    for (const char* version : {"0.1.0.0", "10.20.300.4000"}) {
        SCOPED_TRACE(version);
        TAboutBox box(nullptr, AboutBoxSeams{[version] { return std::string(version); }, {}});
        box.show();
        QList<QLabel*> labels;
        for (QLabel* label : box.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                labels << label;
            }
        }
        ASSERT_GE(labels.size(), 7);
        for (QLabel* label : labels) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_EQ(QFontInfo(label->font()).pixelSize(), controls::kDesignedPixelSize);
            const QRect text = label->fontMetrics().boundingRect(label->text());
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            EXPECT_GE(label->height(), text.height());
            EXPECT_LE(label->geometry().right(), label->parentWidget()->contentsRect().right());
            for (QLabel* other : labels) {
                if (other != label && other->parentWidget() == label->parentWidget()) {
                    EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                        << "overlaps " << other->objectName().toStdString();
                }
            }
        }
    }
}

}  // namespace
}  // namespace tarnel::ui::test
