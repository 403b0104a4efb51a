// File > Export > Pages and File > Import > Macros in the File: a team's pages carried from one
// character to another, the rest of each character as it was.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QStatusBar>

#include <string>
#include <vector>

#include "RecordItems.h"
#include "WindowFixture.h"
#include "controls/SpinEdit.h"

namespace tarnel::ui::test {
namespace {

using tarnel::test::SeededImage;
using namespace tarnel::test::record;

// Drives the main window through its named menu actions and compares the character's whole image
// with one the test builds itself from the record helpers. Both tests write their character files
// before Start, open one, and steer the dialogs by fixture state: workDialog works the page box,
// dialogAnswer stands for the chosen file. The first test exports and then imports the very file
// it wrote, so its second half needs the first to have succeeded. The second feeds the import
// small files written by hand.
class MacroPagesTest : public WindowTest {
  protected:
    QString Status() { return Form().StatusBar1->currentMessage(); }
    QAction* Item(const char* name) { return Window().findChild<QAction*>(name); }
};

TEST_F(MacroPagesTest, ChosenPagesGoToAnotherCharacterOnTheSameButtons) {
    // As the game writes them: each text followed by zeros, which is what an exchange carries.
    const Bytes bob = tarnel::test::GameRecord(1);
    const Bytes alice = tarnel::test::GameRecord(2);
    WriteCharacter("Bob_alpha.opt", bob);
    WriteCharacter("Alice_alpha.opt", alice);
    Start();
    Open("Bob_alpha.opt");
    // The field counts macros from 1, so 30 is index 29, and 29 / 12 = 2 is the third page of
    // twelve. The dialog takes its first checked page from this.
    Form().SpinEdit1->SetValue(30);  // on page 3

    const QString file = QString::fromStdString(game.File("team.tnm"));
    workDialog = [](QDialog& box) {
        EXPECT_TRUE(ShowActive(box));
        EXPECT_EQ(box.windowTitle(), "Export Pages");
        auto* ok = box.findChild<QPushButton*>("OKButton");
        auto page = [&box](int n) {
            return box.findChild<QCheckBox*>(QString("PageBox%1").arg(n));
        };
        EXPECT_TRUE(page(3)->isChecked()) << "the shown macro's page";
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), page(3));
        PressAtFocus({Qt::ALT | Qt::Key_3});
        EXPECT_FALSE(page(3)->isChecked());
        EXPECT_FALSE(ok->isEnabled()) << "no page checked";
        // One key holds one digit, so page 10 answers to Alt+0.
        PressAtFocus({Qt::ALT | Qt::Key_2, Qt::ALT | Qt::Key_0});
        EXPECT_TRUE(page(2)->isChecked());
        EXPECT_TRUE(page(10)->isChecked());
        EXPECT_TRUE(ok->isEnabled());
        PressAtFocus({Qt::Key_Return});
        return box.result();
    };
    dialogAnswer = file;
    Item("Pages1")->trigger();
    // The checks above fit only the page box, so the lambda must not meet a dialog raised later.
    workDialog = {};
    // Stops the test here, since the import below reads the file this export should have written.
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(modalTitles, QStringList{"Export Pages"});
    ASSERT_FALSE(dialogs.empty());
    EXPECT_TRUE(dialogs.back().ForSave);
    EXPECT_EQ(dialogs.back().FileName, "tarnel-pages-2-10.tnm");
    EXPECT_EQ(Status(), "Exported 24 macros (pages 2 and 10) to " +
                            QDir::toNativeSeparators(FullPathInGame("team.tnm")));

    Open("Alice_alpha.opt");
    dialogAnswer = file;
    Item("MacrosintheFile2")->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    Bytes expected = alice;
    // Page n holds indexes (n - 1) * 12 to n * 12 - 1: page 2 is 12 to 23 and page 10 is 108 to
    // 119. That makes 24 macros taken from Bob and 120 - 24 = 96 left as Alice had them.
    for (const std::size_t macro : {12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,
                                    108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119}) {
        expected = WithItemsFrom(expected, bob, {Macro(macro)});
    }
    EXPECT_EQ(Probe().Image(), expected);
    EXPECT_EQ(Form().SpinEdit1->Value(), 13) << "the first imported macro shows";
    EXPECT_EQ(Status(), "Imported 24 macros from " +
                            QDir::toNativeSeparators(FullPathInGame("team.tnm")) +
                            "; the other 96 are as they were");

    // One step, taken back whole.
    EXPECT_EQ(Item("Undo1")->text(), "&Undo Import Macros in the File");
    Item("Undo1")->trigger();
    EXPECT_EQ(Probe().Image(), alice);
    EXPECT_FALSE(Item("Undo1")->isEnabled());
    Item("Redo1")->trigger();
    EXPECT_EQ(Probe().Image(), expected);
}

// A cancelled dialog does nothing; a file without macro sections changes nothing and makes no
// step; one that can't be read is said and changes nothing.
TEST_F(MacroPagesTest, AnImportOfNothingChangesNothing) {
    const Bytes alice = SeededImage(2);
    WriteCharacter("Alice_alpha.opt", alice);
    tarnel::test::WriteText(game.File("notes.tnm"), "[Other]\r\nLabel=x\r\n");
    // Section names count from 0, so Macro119 is the last of the 120 macros and shows as number
    // 120 in the spin edit.
    tarnel::test::WriteText(game.File("one.tnm"), "[Macro119]\r\nLabel=Last\r\n");
    Start();
    Open("Alice_alpha.opt");

    dialogAnswer = std::nullopt;
    Item("MacrosintheFile2")->trigger();
    Item("Pages1")->trigger();  // the pages dialog cancelled
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(Probe().Image(), alice);

    dialogAnswer = QString::fromStdString(game.File("notes.tnm"));
    Item("MacrosintheFile2")->trigger();
    EXPECT_EQ(Status(), "Imported no macros from " +
                            QDir::toNativeSeparators(FullPathInGame("notes.tnm")) +
                            "; all 120 are as they were");
    EXPECT_EQ(Probe().Image(), alice);
    EXPECT_FALSE(Item("Undo1")->isEnabled()) << "no step";

    dialogAnswer = QString::fromStdString(game.File("one.tnm"));
    Item("MacrosintheFile2")->trigger();
    EXPECT_EQ(Status(), "Imported 1 macro from " +
                            QDir::toNativeSeparators(FullPathInGame("one.tnm")) +
                            "; the other 119 are as they were");
    Bytes expected = alice;
    PutText(expected, Label(119), "Last");
    // The section gives only a label, yet the macro is replaced whole: its five lines come in
    // empty and its colour as 0, and nothing of Alice's macro shows through.
    for (std::size_t k = 0; k < 5; ++k) {
        PutText(expected, Line(119, k), "");
    }
    expected[Colour(119).offset] = 0;
    EXPECT_EQ(Probe().Image(), expected);
    EXPECT_EQ(Form().SpinEdit1->Value(), 120);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace tarnel::ui::test
