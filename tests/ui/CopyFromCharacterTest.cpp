// File > Copy from Character: the dialog, and the parts it copies into the open character.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <vector>

#include "WindowFixture.h"
#include "ui/CopyUnit.h"

namespace tarnel::ui::test {
namespace {

using tarnel::test::ReadBytes;
using tarnel::test::SeededImage;

using namespace tarnel::test::record;

// The dialog's controls, by the names its description gives them.
struct CopyBoxControls {
    explicit CopyBoxControls(QDialog& box)
        : list(box.findChild<QListWidget*>("ListBox1")),
          browse(box.findChild<QPushButton*>("Button1")),
          macros(box.findChild<QCheckBox*>("CheckBox1")),
          hotKeys(box.findChild<QCheckBox*>("CheckBox2")),
          skills(box.findChild<QCheckBox*>("CheckBox3")),
          inspection(box.findChild<QCheckBox*>("CheckBox4")),
          ok(box.findChild<QPushButton*>("OKButton")),
          cancel(box.findChild<QPushButton*>("CancelButton")) {}

    QStringList Listed() const {
        QStringList captions;
        for (int row = 0; row < list->count(); ++row) {
            captions << list->item(row)->text();
        }
        return captions;
    }

    QListWidget* list;
    QPushButton* browse;
    QCheckBox* macros;
    QCheckBox* hotKeys;
    QCheckBox* skills;
    QCheckBox* inspection;
    QPushButton* ok;
    QPushButton* cancel;
};

class CopyFromCharacterTest : public WindowTest {
  protected:
    // Opens Bob and runs File > Copy from Character, where work does what the player does in
    // the dialog.
    void CopyWith(const std::function<void(QDialog& box, CopyBoxControls& controls)>& work) {
        workDialog = [work](QDialog& box) {
            CopyBoxControls controls(box);
            EXPECT_TRUE(ShowActive(box));
            work(box, controls);
            return box.result();
        };
        Form().CopyfromCharacter1->trigger();
        workDialog = {};
    }
    QString Status() { return Form().StatusBar1->currentMessage(); }
    QStringList HotKeyTexts() {
        QStringList texts;
        for (int n = 8; n <= 17; ++n) {
            texts << Window().findChild<QLineEdit*>(QString("Edit%1").arg(n))->text();
        }
        return texts;
    }
};

TEST_F(CopyFromCharacterTest, TheDialogListsTheOtherCharactersAsFileOpenDoes) {
    WriteServerNames("[EQServerNames]\r\nalpha=Alpha Prime\r\n");
    WriteCharacter("Bob_alpha.opt", SampleImage());
    WriteCharacter("Alice_alpha.opt", SeededImage(2));
    WriteCharacter("Zed_beta.opt", SeededImage(3));
    Start();
    Open("Bob  (Alpha Prime)");
    // Made after start-up, and listed all the same.
    WriteCharacter("Cid_alpha.opt", SeededImage(4));
    const Bytes before = Probe().Image();

    QStringList listed;
    CopyWith([&](QDialog& box, CopyBoxControls& c) {
        EXPECT_EQ(box.windowTitle(), "Copy from Character");
        listed = c.Listed();
        EXPECT_TRUE(c.macros->isChecked());
        EXPECT_TRUE(c.hotKeys->isChecked());
        EXPECT_FALSE(c.skills->isChecked());
        EXPECT_FALSE(c.inspection->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), c.list);
        EXPECT_EQ(c.list->currentRow(), 0) << "the first is chosen";
        EXPECT_TRUE(c.list->currentItem()->isSelected());
        EXPECT_TRUE(c.ok->isEnabled());
        PressAtFocus({Qt::Key_Down});
        EXPECT_EQ(c.list->selectedItems(), QList{c.list->item(1)});
        PressAtFocus({Qt::ALT | Qt::Key_M, Qt::ALT | Qt::Key_H});
        EXPECT_FALSE(c.ok->isEnabled()) << "no part checked";
        PressAtFocus({Qt::ALT | Qt::Key_H, Qt::Key_Escape});
    });
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed,
              (QStringList{"Alice  (Alpha Prime)", "Cid  (Alpha Prime)", "Zed  (Server:  beta)"}));
    EXPECT_EQ(modalTitles, QStringList{"Copy from Character"});
    EXPECT_EQ(Probe().Image(), before) << "cancelled";
    EXPECT_EQ(Status(), "");
}

// A file opened through the dialog (nothing was listed at start-up) is named by another path
// than the listing's, and is left out all the same.
TEST_F(CopyFromCharacterTest, TheOpenFileIsLeftOutWhateverPathOpenedIt) {
    Start();
    const std::string bob = WriteCharacter("Bob_alpha.opt", SampleImage());
    WriteCharacter("Alice_alpha.opt", SeededImage(2));
    dialogAnswer = QString::fromStdString(std::filesystem::absolute(bob).string());
    Form().Open1->trigger();
    ASSERT_NE(Probe().Opts(), nullptr);

    QStringList listed;
    CopyWith([&](QDialog&, CopyBoxControls& c) { listed = c.Listed(); });
    EXPECT_EQ(listed, QStringList{"Alice_alpha.opt"});
}

// The whole road from the keyboard: Alt+F, F opens the dialog (see the keyboard tests); here
// the only other character is chosen, Alt+M leaves the macros out and Enter copies.
TEST_F(CopyFromCharacterTest, CopiedHotKeysAreSavedAsTheSourcesAndNothingElseChanges) {
    const Bytes bob = SampleImage();
    const Bytes alice = SeededImage(2);
    const std::string bobPath = WriteCharacter("Bob_alpha.opt", bob);
    const std::string alicePath = WriteCharacter("Alice_alpha.opt", alice);
    Start();
    Open("Alice_alpha.opt");
    const QStringList aliceHotKeys = HotKeyTexts();
    Open("Bob_alpha.opt");
    ASSERT_NE(HotKeyTexts(), aliceHotKeys);

    CopyWith([](QDialog&, CopyBoxControls& c) {
        PressAtFocus({Qt::ALT | Qt::Key_M});
        EXPECT_FALSE(c.macros->isChecked());
        EXPECT_TRUE(c.hotKeys->isChecked());
        PressAtFocus({Qt::Key_Return});
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(HotKeyTexts(), aliceHotKeys);
    EXPECT_EQ(Status(), "Copied hotkeys from Alice_alpha.opt");
    EXPECT_EQ(ReadBytes(bobPath), bob) << "nothing on disk before File > Save";

    Form().Save1->trigger();
    EXPECT_EQ(information.size(), 1) << "the first save's backup";
    EXPECT_EQ(ReadBytes(game.File("Bob_alpha.bak")), bob);
    EXPECT_EQ(ReadBytes(bobPath), WithItemsFrom(bob, alice, {kHotKeys}));
    EXPECT_EQ(ReadBytes(alicePath), alice) << "the source is only read";
}

TEST_F(CopyFromCharacterTest, MacrosComeBackFromABackup) {
    const std::string bobPath = WriteCharacter("Bob_alpha.opt", SampleImage());
    {
        TTarnels bob(bobPath);
        bob.SetMacro(0, {"Old", {"/say old"}, 3});
        bob.SetMacro(4, {"Five", {"/say five"}, 2});
        bob.Save();
    }
    const Bytes original = ReadBytes(bobPath);
    Start();
    Open("Bob_alpha.opt");
    // A kept macro and an inspection edit, saved: the save keeps the original as the backup.
    Form().Edit6->setText("New");
    Form().KeepMacro->trigger();
    QTest::keyClick(Form().Memo1, Qt::Key_Z);
    Form().Save1->trigger();
    const Bytes saved = ReadBytes(bobPath);
    ASSERT_EQ(ReadBytes(game.File("Bob_alpha.bak")), original);
    // An edit not kept, which the copy of the macros replaces.
    Form().SpinEdit1->SetValue(5);
    Form().Edit6->setText("unkept");

    const QString backup = QString::fromStdString(game.File("Bob_alpha.bak"));
    dialogAnswer = backup;
    CopyWith([&backup](QDialog&, CopyBoxControls& c) {
        PressAtFocus({Qt::ALT | Qt::Key_B});
        EXPECT_EQ(c.list->currentItem()->text(), QDir::toNativeSeparators(backup));
        PressAtFocus({Qt::ALT | Qt::Key_H, Qt::Key_Return});
    });
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].Filter, "Character Option File or Backup|*.opt;*.bak");
    EXPECT_EQ(dialogs[0].InitialDir, kHere);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

    EXPECT_EQ(Probe().Image(), WithItemsFrom(saved, original, {kMacros}));
    EXPECT_EQ(Form().SpinEdit1->Value(), 5);
    EXPECT_EQ(Form().Edit6->text(), "Five");
    EXPECT_EQ(Form().Edit1->text(), "/say five");
    EXPECT_EQ(Probe().MacroItem(0)->text(), "Old");
    EXPECT_EQ(Probe().MacroItem(120)->text(), "Old");
    EXPECT_EQ(Status(), "Copied macros from " + QDir::toNativeSeparators(backup));

    Form().Save1->trigger();
    EXPECT_EQ(ReadBytes(bobPath), WithItemsFrom(saved, original, {kMacros}));
    EXPECT_EQ(ReadBytes(game.File("Bob_alpha.bak")), original);
}

// The macro editor stays at its macro: a copy without the macros leaves it as it was, typing
// not yet kept included, and one with them shows the copied macro of that number afresh.
TEST_F(CopyFromCharacterTest, TheMacroEditorStaysAtItsMacro) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    const std::string alicePath = WriteCharacter("Alice_alpha.opt", SeededImage(2));
    {
        TTarnels alice(alicePath);
        alice.SetMacro(14, {"Alice", {"/say alice"}, 4});
        alice.Save();
    }
    const struct {
        const char* what;
        std::vector<QKeyCombination> parts;  // toggled from macros and hotkeys
        bool macros;
    } cases[] = {
        {"hotkeys", {Qt::ALT | Qt::Key_M}, false},
        {"skill buttons", {Qt::ALT | Qt::Key_M, Qt::ALT | Qt::Key_H, Qt::ALT | Qt::Key_S}, false},
        {"inspection text", {Qt::ALT | Qt::Key_M, Qt::ALT | Qt::Key_H, Qt::ALT | Qt::Key_I}, false},
        {"macros", {Qt::ALT | Qt::Key_H}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        Open("Bob_alpha.opt");
        Form().SpinEdit1->SetValue(15);
        const QString bobLine = Form().Edit1->text();
        ASSERT_NE(bobLine, "/say alice");
        Form().Edit6->setText("typed");

        CopyWith([&c](QDialog&, CopyBoxControls&) {
            PressAtFocus(c.parts);
            PressAtFocus({Qt::Key_Return});
        });
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        EXPECT_EQ(Status(), QString("Copied ") + c.what + " from Alice_alpha.opt");
        EXPECT_EQ(Form().SpinEdit1->Value(), 15);
        EXPECT_EQ(Form().Edit6->text(), c.macros ? "Alice" : "typed");
        EXPECT_EQ(Form().Edit1->text(), c.macros ? "/say alice" : bobLine);
        // What the editor shows is what Keep Macro keeps there.
        Form().KeepMacro->trigger();
        EXPECT_EQ(Probe().Opts()->GetMacro(14).Label, c.macros ? "Alice" : "typed");
    }
}

// The memo shows the copied text without storing it back, which would rewrite the field and
// lose what the source holds after the text's end; typing stores again afterwards.
TEST_F(CopyFromCharacterTest, CopiedInspectionKeepsEveryByteOfTheField) {
    Bytes alice = SeededImage(2);
    const std::string text = "Hi";
    std::copy(text.begin(), text.end(), alice.begin() + kInspection.offset);
    alice[kInspection.offset + text.size()] = 0;
    WriteCharacter("Bob_alpha.opt", SampleImage());
    WriteCharacter("Alice_alpha.opt", alice);
    Start();
    Open("Bob_alpha.opt");
    const Bytes before = Probe().Image();

    CopyWith([](QDialog&, CopyBoxControls& c) {
        PressAtFocus({Qt::ALT | Qt::Key_M, Qt::ALT | Qt::Key_H, Qt::ALT | Qt::Key_I});
        EXPECT_TRUE(c.inspection->isChecked());
        PressAtFocus({Qt::Key_Return});
    });
    EXPECT_EQ(Probe().Image(), WithItemsFrom(before, alice, {kInspection}));
    EXPECT_EQ(Form().Memo1->Text(), "Hi");
    EXPECT_EQ(Status(), "Copied inspection text from Alice_alpha.opt");

    Form().Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(Form().Memo1, Qt::Key_X);
    EXPECT_EQ(Probe().Opts()->GetInspection(), "Hix");
}

TEST_F(CopyFromCharacterTest, ASourceThatNoLongerLoadsIsShownAndChangesNothing) {
    WriteCharacter("Bob_alpha.opt", SampleImage());
    const std::string alice = WriteCharacter("Alice_alpha.opt", SeededImage(2));
    Start();
    Open("Bob_alpha.opt");
    const Bytes before = Probe().Image();

    CopyWith([&](QDialog&, CopyBoxControls& c) {
        PressAtFocus({Qt::ALT | Qt::Key_S, Qt::ALT | Qt::Key_I});
        // The game rewrites the file meanwhile, or it is cut short.
        std::filesystem::resize_file(alice, 100);
        c.ok->click();
    });
    EXPECT_EQ(errors, QStringList{"Read beyond end of file"});
    EXPECT_EQ(Probe().Image(), before);
    EXPECT_EQ(Status(), "");
}

TEST_F(CopyFromCharacterTest, EveryControlOfTheDialogIsReachedFromTheKeyboard) {
    TCopyBox box({{"a", "Alice_alpha.opt"}}, {});
    ASSERT_TRUE(ShowActive(box));
    CopyBoxControls c(box);
    // Tab walks the controls in reading order and wraps around.
    const QList<QWidget*> order = {c.list,       c.browse, c.macros, c.hotKeys, c.skills,
                                   c.inspection, c.ok,     c.cancel, c.list};
    for (int i = 0; i + 1 < order.size(); ++i) {
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
        PressAtFocus({Qt::Key_Tab});
    }
    EXPECT_EQ(QApplication::focusWidget(), order.back());

    // Each labelled control has a letter of its own.
    QSet<QString> letters;
    QList<QWidget*> labelled = {
        box.findChild<QLabel*>("Label1"), c.browse, c.macros, c.hotKeys, c.skills, c.inspection};
    for (QWidget* control : labelled) {
        const QString text = control->property("text").toString();
        const QString letter = QKeySequence::mnemonic(text).toString();
        EXPECT_FALSE(letter.isEmpty()) << text.toStdString();
        EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
        letters << letter;
    }
    // The label's letter leads to the list.
    c.macros->setFocus();
    PressAtFocus({Qt::ALT | Qt::Key_C});
    EXPECT_EQ(QApplication::focusWidget(), c.list);
}

}  // namespace
}  // namespace tarnel::ui::test
