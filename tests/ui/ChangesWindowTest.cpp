// File > Changes: what a save will change, item by item, as the player made the changes; and the
// details of the question before a save over the game's changes.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "controls/DesignedFont.h"
#include "controls/Popup.h"
#include "controls/Tag.h"

namespace tarnel::ui::test {
namespace {

using namespace tarnel::test::record;

// Readable macros ("M13.1", "/say line 2 of 13.1"), macro 14 labelled "Pull!" and started from
// hotkey page 2, slot 3; macro 1 started from hotkey page 1, slot 1; Melee Attack on the last
// hotkey; Beg and Forage on the Abilities page's first and fourth skill buttons.
Bytes Character() {
    Bytes image = tarnel::test::GameRecord(1);
    PutText(image, Label(13), "Pull!");
    PutCode(image, 12, StartsMacro(13));
    PutCode(image, 0, StartsMacro(0));
    image[Skill(3).offset] = 0x1B;
    image[Skill(3).offset + 1] = 0x00;
    PutCode(image, 99, 0x01000000);  // Melee Attack
    image[Skill(0).offset] = 0x43;   // Beg
    image[Skill(0).offset + 1] = 0x00;
    return image;
}

class ChangesWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        path = WriteCharacter("Bob_alpha.opt", read);
        ASSERT_TRUE(ShowActive(Start()));
        Open("Bob_alpha.opt");
    }

    // File > Changes, its lines as the dialog lists them.
    QStringList ChangesShown() {
        QStringList lines;
        workDialog = [&lines, this](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Changes");
            EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(),
                      "&Changes since Bob_alpha.opt was opened or last saved:");
            auto* list = dialog.findChild<QListWidget*>("ChangesList");
            for (int row = 0; row < list->count(); ++row) {
                lines << list->item(row)->text();
            }
            return int{QDialog::Accepted};
        };
        Changes()->trigger();
        workDialog = {};
        return lines;
    }
    QAction* Changes() { return Window().findChild<QAction*>("Changes1"); }

    // Picks the popup menus' items of these names whenever one pops up.
    void Choose(const QStringList& names) {
        ChoosePopupItems([names](QMenu& menu, const QPoint&) -> QAction* {
            return controls::FindMenuItem(
                menu, [&names](const QAction* item) { return names.contains(item->objectName()); });
        });
    }

    const Bytes read = Character();
    std::string path;
};

// The player moves two macros in Organize Macros, edits macro 14's label, a line and colour,
// empties the hotkey that started it, picks another skill and types in the inspection text:
// each shows as one line, the hotkey that followed macro 1 to its new number as none.
TEST_F(ChangesWindowTest, ChangesListsEachEditInThePlayersWords) {
    workDialog = [](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>("MacroList");
        list->setCurrentItem(list->topLevelItem(0)->child(0));
        dialog.findChild<QPushButton*>("MoveDownButton")->click();
        return int{QDialog::Accepted};
    };
    Form().OrganizeMacros1->trigger();
    workDialog = {};

    Choose({"Color51", "EmptyHK", "Hide1"});
    Form().SpinEdit1->SetValue(14);
    Form().Edit6->setText("Heal");
    Form().Edit3->setText("/assist Cara");
    Form().ColorButton->click();
    Form().KeepMacro->trigger();
    Form().SpinEdit3->SetValue(2);
    Form().SpeedButton4->click();   // the page's third slot
    Form().SpeedButton15->click();  // the fourth skill button
    QTest::keyClick(Form().Memo1, Qt::Key_Home);
    QTest::keyClick(Form().Memo1, Qt::Key_X);

    EXPECT_EQ(
        ChangesShown(),
        (QStringList{"Macros 1 (Page 1, 1) and 2 (Page 1, 2) swapped",
                     QString("Macro 14 (Page 2, 2): label Pull! -> Heal; line 3: /say line "
                             "2 of 13.1 -> /assist Cara; color %1 -> 5")
                         .arg(read[Colour(13).offset]),
                     "Hotkey page 2, slot 3: Pull! -> Empty", "Abilities skill 4: Forage -> Hide",
                     "Inspection text: Inspected 1 -> xInspected 1"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The dialog as the player works it from the keyboard: the list has it at start, Ctrl+C there
// copies the lines chosen, Copy (Alt+P) every line when none is, and Enter closes.
TEST_F(ChangesWindowTest, TheDialogIsWorkedFromTheKeyboard) {
    Probe().Opts()->SetInspection("Saved");
    Probe().Opts()->SetSkill(0, 0xFFFF);
    Probe().Opts()->SetHotKey(99, 0x06000000);  // Who
    QStringList copied;
    bool closed = false;
    workDialog = [&](QDialog& dialog) {
        EXPECT_TRUE(Activate(dialog));
        auto* list = dialog.findChild<QListWidget*>("ChangesList");
        EXPECT_EQ(QApplication::focusWidget(), list);
        EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
        EXPECT_TRUE(dialog.isSizeGripEnabled()) << "it resizes";
        EXPECT_EQ(dialog.font().pixelSize(), controls::DesignedFont().pixelSize());
        QApplication::clipboard()->clear();
        PressAtFocus({Qt::ALT | Qt::Key_P});
        copied << QApplication::clipboard()->text();
        list->setFocus();
        PressAtFocus({Qt::Key_Down, Qt::SHIFT | Qt::Key_Down, Qt::CTRL | Qt::Key_C});
        copied << QApplication::clipboard()->text();
        PressAtFocus({Qt::Key_Return});
        closed = !dialog.isVisible();
        return dialog.result();
    };
    Changes()->trigger();
    workDialog = {};
    EXPECT_EQ(copied, (QStringList{"Hotkey page 10, slot 10: Melee Attack -> Who\n"
                                   "Abilities skill 1: Beg -> Empty\n"
                                   "Inspection text: Inspected 1 -> Saved",
                                   "Abilities skill 1: Beg -> Empty\n"
                                   "Inspection text: Inspected 1 -> Saved"}));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// File > Changes stands below Close, is there only while a file is open, and after a save lists
// nothing to save.
TEST_F(ChangesWindowTest, ChangesIsOpenWhileAFileIsAndSaysWhenThereAreNone) {
    const QList<QAction*> items = Form().File1->actions();
    ASSERT_NE(Changes(), nullptr);
    EXPECT_EQ(items.indexOf(Changes()), items.indexOf(Form().Close1) + 1);
    EXPECT_EQ(Changes()->text(), "C&hanges...");
    EXPECT_TRUE(Changes()->isEnabled());
    EXPECT_EQ(ChangesShown(), QStringList{"No changes"});

    Probe().Opts()->SetInspection("Saved");
    EXPECT_EQ(ChangesShown(), QStringList{"Inspection text: Inspected 1 -> Saved"});
    Form().Save1->trigger();
    EXPECT_EQ(ChangesShown(), QStringList{"No changes"});

    Form().Close1->trigger();
    EXPECT_FALSE(Changes()->isEnabled());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The game camps the character while it is open: the question before the save lists what the
// game changed, as the file holds it now against what was read, and what the player changed.
// The question itself is as it always was.
TEST_F(ChangesWindowTest, TheQuestionBeforeSavingOverTheGamesChangesListsBothSides) {
    QTest::keyClick(Form().Memo1, Qt::Key_End);
    QTest::keyClick(Form().Memo1, Qt::Key_Exclam);
    Bytes camped = read;
    PutText(camped, Line(0, 1), "/camp");
    PutCode(camped, 12, 0xFFFF);
    camped[1] ^= 0xFF;
    tarnel::test::WriteBytes(path, camped);

    answerYes = false;
    Form().Save1->trigger();
    EXPECT_EQ(questions, QStringList{"Tarnel|" + kHere +
                                     "Bob_alpha.opt has been changed by another program since it "
                                     "was opened. Save your changes into it anyway? What the "
                                     "other program changed elsewhere is kept."});
    EXPECT_EQ(questionDetails, QStringList{"Changed by the other program:\n"
                                           "Macro 1 (Page 1, 1): line 2: /say line 1 of 0.1 -> "
                                           "/camp\n"
                                           "Hotkey page 2, slot 3: Pull! -> Empty\n"
                                           "Settings that Tarnel does not show\n"
                                           "\n"
                                           "Your changes:\n"
                                           "Inspection text: Inspected 1 -> Inspected 1!"});
    EXPECT_EQ(tarnel::test::ReadBytes(path), camped) << "No saves nothing";
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace tarnel::ui::test
