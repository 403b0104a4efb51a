// Keyboard access to the main window: the Tab walk through the editors and a key path to every
// menu command.
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

#include "WindowFixture.h"

namespace tarnel::ui::test {
namespace {

using KeyboardTest = WindowTest;

// The named control that holds the focus: Qt hands it to inner widgets of its own naming (the
// page control's tab bar, a spin edit's text field), which stand for their owner here.
QString FocusedControl() {
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_")) {
            return w->objectName();
        }
    }
    return "(none)";
}

// The focus before the first press and after each press.
QStringList Walk(int presses, bool backwards) {
    QStringList seen{FocusedControl()};
    for (int i = 0; i < presses; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) {
            break;
        }
        if (backwards) {
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        seen << FocusedControl();
    }
    return seen;
}

QStringList Reversed(QStringList list) {
    std::reverse(list.begin(), list.end());
    return list;
}

const QStringList kEditorOrder = {"Memo1", "SpinEdit1", "Edit6", "Edit1",       "Edit2",
                                  "Edit3", "Edit4",     "Edit5", "PageControl1"};

TEST_F(KeyboardTest, TabWalksTheEditorsInTheirOrderAndWrapsAround) {
    struct Case {
        const char* name;
        int sheet;
        bool backwards;
        QStringList expected;
    };
    // Each sheet's slot fields are tab stops in slot order (their drop-down keys open the
    // menus); the drop-down buttons take no focus. The HotKeys sheet's page selector comes first.
    const QStringList abilities =
        kEditorOrder + QStringList{"Edit18", "Edit19", "Edit20", "Edit21", "Edit22", "Edit23"} +
        QStringList{"Memo1"};
    const QStringList combat =
        kEditorOrder + QStringList{"Edit24", "Edit25", "Edit26", "Edit27", "Memo1"};
    const QStringList hotKeys =
        kEditorOrder + QStringList{"SpinEdit3", "Edit8",  "Edit9",  "Edit10", "Edit11", "Edit12",
                                   "Edit13",    "Edit14", "Edit15", "Edit16", "Edit17", "Memo1"};
    const Case cases[] = {
        {"Abilities, Tab", 0, false, abilities},
        {"Combat, Tab", 1, false, combat},
        {"HotKeys, Tab", 2, false, hotKeys},
        {"Abilities, Shift+Tab", 0, true, Reversed(abilities)},
        {"HotKeys, Shift+Tab", 2, true, Reversed(hotKeys)},
    };
    WriteCharacter("Bob_alpha.opt", SampleImage());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1& window = Start();
        ASSERT_TRUE(ShowActive(window));
        Open("Bob_alpha.opt");
        Form().PageControl1->setCurrentIndex(c.sheet);
        ASSERT_EQ(FocusedControl(), "Memo1") << "an open leaves the focus in the memo";
        EXPECT_EQ(Walk(static_cast<int>(c.expected.size() - 1), c.backwards), c.expected);
    }
}

TEST_F(KeyboardTest, ArrowKeysOnThePageTabsChangeTheSheetAndTabThenReachesItsSelector) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    TForm1& window = Start();
    ASSERT_TRUE(ShowActive(window));
    Open("Bob_alpha.opt");
    Form().Edit5->setFocus();
    QTest::keyClick(Form().Edit5, Qt::Key_Tab);
    ASSERT_EQ(FocusedControl(), "PageControl1");

    for (int sheet : {1, 2}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(Form().PageControl1->currentIndex(), sheet);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(), "SpinEdit3");
    // The selector's arrows are its keys: its text can't be typed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(Form().SpinEdit3->Value(), 2);
}

TEST_F(KeyboardTest, WithNoFileOpenTabStopsOnlyAtThePageTabs) {
    TForm1& window = Start();
    ASSERT_TRUE(ShowActive(window));
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(Walk(3, false), QStringList(4, "PageControl1"))
        << "the editors are disabled until a file is open";
}

// A menu item's command: its own action, or the submenu it opens.
struct MenuItem {
    QString path;  // captions from the menu bar down, for messages
    QAction* action;
};

// Menus filled at run time from the user's data (the File > Open entries, the macros on a
// page): their items carry that data as captions.
bool HoldsData(const QMenu* menu) {
    return menu->objectName() == "OpenEntries" ||
           (menu->parent() != nullptr && menu->parent()->objectName() == "Macros1");
}

// The window's menu items with a command, depth first, the menu bar's first; the items of
// the data menus are left out.
void CollectItems(QWidget* menu, const QString& path, std::vector<MenuItem>& items) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        const QString itemPath = path.isEmpty() ? action->text() : path + " > " + action->text();
        items.push_back({itemPath, action});
        if (action->menu() != nullptr && !HoldsData(action->menu())) {
            CollectItems(action->menu(), itemPath, items);
        }
    }
}

std::vector<MenuItem> MenuItems(TForm1& window) {
    std::vector<MenuItem> items;
    CollectItems(TForm1Probe(window).Form().MainMenu1, {}, items);
    return items;
}

TEST_F(KeyboardTest, EveryMenuItemHasAnAcceleratorUniqueInItsMenuOrAShortcut) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    TForm1& window = Start();
    Open("Bob_alpha.opt");

    const std::vector<MenuItem> items = MenuItems(window);
    ASSERT_FALSE(items.empty());
    QSet<QString> shortcuts;
    for (const MenuItem& item : items) {
        SCOPED_TRACE(item.path.toStdString());
        const QKeySequence accelerator = QKeySequence::mnemonic(item.action->text());
        const QKeySequence shortcut = item.action->shortcut();
        EXPECT_TRUE(!accelerator.isEmpty() || !shortcut.isEmpty());
        if (!shortcut.isEmpty()) {
            EXPECT_FALSE(shortcuts.contains(shortcut.toString())) << "shortcut used twice";
            shortcuts << shortcut.toString();
        }
    }
    // Qt moves between the items that share a letter instead of choosing one, so a letter must
    // be unique among the items shown side by side.
    std::vector<QWidget*> menus = {Form().MainMenu1};
    for (const MenuItem& item : items) {
        if (item.action->menu() != nullptr && !HoldsData(item.action->menu())) {
            menus.push_back(item.action->menu());
        }
    }
    ASSERT_EQ(menus.size(), 7u) << "the bar, File, Export, Import, Edit, Macros, Help";
    for (QWidget* menu : menus) {
        QSet<QString> letters;
        for (QAction* action : menu->actions()) {
            const QKeySequence accelerator = QKeySequence::mnemonic(action->text());
            if (!action->isVisible() || accelerator.isEmpty()) {
                continue;
            }
            EXPECT_FALSE(letters.contains(accelerator.toString()))
                << menu->objectName().toStdString() << ": " << action->text().toStdString();
            letters << accelerator.toString();
        }
    }
}

// Presses keys as a user would: the first at the focused control, each later one at the menu
// that the keys before it opened.
void Press(TForm1& window, const std::vector<QKeyCombination>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        QWidget* target = i == 0 ? QApplication::focusWidget() : QApplication::activePopupWidget();
        if (target == nullptr) {
            target = i == 0 ? static_cast<QWidget*>(&window) : nullptr;
        }
        ASSERT_NE(target, nullptr) << "no menu open for key " << i + 1;
        QTest::keyClick(target, keys[i].key(), keys[i].keyboardModifiers());
    }
}

void CloseMenus() {
    for (int i = 0; i < 5 && QApplication::activePopupWidget() != nullptr; ++i) {
        QApplication::activePopupWidget()->close();
    }
}

TEST_F(KeyboardTest, KeysReachEveryMenuCommand) {
    struct Route {
        const char* item;  // object name of the item, or of the submenu it opens
        std::vector<QKeyCombination> keys;
    };
    const Route routes[] = {
        {"File1", {Qt::ALT | Qt::Key_F}},
        {"OpenEntries", {Qt::ALT | Qt::Key_F, Qt::Key_O}},
        {"Save1", {Qt::ALT | Qt::Key_F, Qt::Key_S}},
        {"Save1", {Qt::CTRL | Qt::Key_S}},
        {"Close1", {Qt::ALT | Qt::Key_F, Qt::Key_C}},
        {"Changes1", {Qt::ALT | Qt::Key_F, Qt::Key_H}},
        {"History1", {Qt::ALT | Qt::Key_F, Qt::Key_T}},
        {"Export1", {Qt::ALT | Qt::Key_F, Qt::Key_E}},
        {"AllMacros1", {Qt::ALT | Qt::Key_F, Qt::Key_E, Qt::Key_A}},
        {"Pages1", {Qt::ALT | Qt::Key_F, Qt::Key_E, Qt::Key_P}},
        {"Import1", {Qt::ALT | Qt::Key_F, Qt::Key_I}},
        {"AllMacros2", {Qt::ALT | Qt::Key_F, Qt::Key_I, Qt::Key_A}},
        {"MacrosintheFile2", {Qt::ALT | Qt::Key_F, Qt::Key_I, Qt::Key_M}},
        {"CopyfromCharacter1", {Qt::ALT | Qt::Key_F, Qt::Key_F}},
        {"Exit1", {Qt::ALT | Qt::Key_F, Qt::Key_X}},
        {"Edit7", {Qt::ALT | Qt::Key_E}},
        {"Delete1", {Qt::CTRL | Qt::Key_Delete}},
        {"KeepMacro", {Qt::ALT | Qt::Key_E, Qt::Key_M}},
        {"Undo1", {Qt::ALT | Qt::Key_E, Qt::Key_U}},
        {"Undo1", {Qt::ALT | Qt::Key_Z}},
        {"Redo1", {Qt::ALT | Qt::Key_E, Qt::Key_R}},
        {"Redo1", {Qt::ALT | Qt::Key_Y}},
        {"Macros1", {Qt::ALT | Qt::Key_E, Qt::Key_A}},
        {"Page11", {Qt::ALT | Qt::Key_E, Qt::Key_A, Qt::Key_1}},
        {"Page21", {Qt::ALT | Qt::Key_E, Qt::Key_A, Qt::Key_2}},
        {"Page31", {Qt::ALT | Qt::Key_E, Qt::Key_A, Qt::Key_3}},
        {"Page41", {Qt::ALT | Qt::Key_E, Qt::Key_A, Qt::Key_4}},
        {"Page51", {Qt::ALT | Qt::Key_E, Qt::Key_A, Qt::Key_5}},
        {"Page61", {Qt::ALT | Qt::Key_E, Qt::Key_A, Qt::Key_6}},
        {"Page71", {Qt::ALT | Qt::Key_E, Qt::Key_A, Qt::Key_7}},
        {"Page81", {Qt::ALT | Qt::Key_E, Qt::Key_A, Qt::Key_8}},
        {"Page91", {Qt::ALT | Qt::Key_E, Qt::Key_A, Qt::Key_9}},
        {"Page101", {Qt::ALT | Qt::Key_E, Qt::Key_A, Qt::Key_0}},
        {"OrganizeMacros1", {Qt::ALT | Qt::Key_E, Qt::Key_O}},
        {"OrganizeMacros1", {Qt::CTRL | Qt::Key_M}},
        {"Help2", {Qt::ALT | Qt::Key_H}},
        {"About1", {Qt::ALT | Qt::Key_H, Qt::Key_A}},
    };
    WriteCharacter("Bob_alpha.opt", SampleImage());
    QSet<QString> reached;
    for (const Route& route : routes) {
        SCOPED_TRACE(route.item);
        TForm1& window = Start();
        ASSERT_TRUE(ShowActive(window));
        Open("Bob_alpha.opt");
        // Undo and Redo are enabled only with a step to take back or make again.
        const QString item = route.item;
        if (item == "Undo1" || item == "Redo1") {
            TForm1Probe(window).Form().Edit6->setText("Step");
            TForm1Probe(window).Form().KeepMacro->trigger();
        }
        if (item == "Redo1") {
            window.findChild<QAction*>("Undo1")->trigger();
        }
        if (auto* menu = window.findChild<QMenu*>(route.item); menu != nullptr) {
            QSignalSpy shown(menu, &QMenu::aboutToShow);
            Press(window, route.keys);
            EXPECT_EQ(shown.size(), 1);
            EXPECT_EQ(QApplication::activePopupWidget(), menu);
        } else {
            auto* action = window.findChild<QAction*>(route.item);
            ASSERT_NE(action, nullptr);
            QSignalSpy triggered(action, &QAction::triggered);
            Press(window, route.keys);
            EXPECT_EQ(triggered.size(), 1);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a command closes the menu";
        }
        reached << route.item;
        CloseMenus();
    }

    // Every visible item with a command has a route above, or is one of the Edit commands
    // whose standard keys the focused editor takes itself (next test).
    for (const char* name : {"Cut1", "Copy1", "Paste1", "SelectAll1"}) {
        reached << name;
    }
    TForm1& window = Start();
    Open("Bob_alpha.opt");
    for (const MenuItem& item : MenuItems(window)) {
        const QString name = item.action->menu() != nullptr ? item.action->menu()->objectName()
                                                            : item.action->objectName();
        if (item.action->isVisible()) {
            EXPECT_TRUE(reached.contains(name)) << "no key route to " << item.path.toStdString();
        }
    }
}

// Qt's text controls handle Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A themselves before the menu sees
// them; Ctrl+Del is the Edit menu's. Either way each key must do its Edit command's work in
// every editor that can be typed into.
TEST_F(KeyboardTest, TheEditKeysWorkInEveryTextEditor) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    TForm1& window = Start();
    ASSERT_TRUE(ShowActive(window));
    Open("Bob_alpha.opt");
    struct Editor {
        QWidget* widget;
        std::function<QString()> text;
    };
    const Editor editors[] = {
        {Form().Memo1, [this] { return Form().Memo1->toPlainText(); }},
        {Form().Edit6, [this] { return Form().Edit6->text(); }},
        {Form().Edit1, [this] { return Form().Edit1->text(); }},
    };
    struct Step {
        const char* keys;
        std::function<void(QWidget*)> press;
        QString text;       // the editor's text after the step
        QString clipboard;  // the clipboard's after it
    };
    auto ctrl = [](Qt::Key key) {
        return [key](QWidget* w) { QTest::keyClick(w, key, Qt::ControlModifier); };
    };
    const Step steps[] = {
        {"Ctrl+A, typing",
         [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(w, "abc");
         },
         "abc", "old"},
        {"Ctrl+A, Ctrl+C",
         [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
         },
         "abc", "abc"},
        {"Ctrl+X", ctrl(Qt::Key_X), "", "abc"},
        {"Ctrl+V", ctrl(Qt::Key_V), "abc", "abc"},
        {"Ctrl+V", ctrl(Qt::Key_V), "abcabc", "abc"},
        {"Home, Ctrl+Del",
         [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_Home);
             QTest::keyClick(w, Qt::Key_Delete, Qt::ControlModifier);
         },
         "abcabc", "abc"},
        {"Ctrl+A, Ctrl+Del",
         [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(w, Qt::Key_Delete, Qt::ControlModifier);
         },
         "", "abc"},
    };
    for (const Editor& editor : editors) {
        SCOPED_TRACE(editor.widget->objectName().toStdString());
        QGuiApplication::clipboard()->setText("old");
        editor.widget->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), editor.widget);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.keys);
            step.press(editor.widget);
            EXPECT_EQ(editor.text(), step.text);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), step.clipboard);
        }
    }
}

}  // namespace
}  // namespace tarnel::ui::test
