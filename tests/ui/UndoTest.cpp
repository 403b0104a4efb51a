// Edit > Undo and Redo: every change to the open character taken back and made again, the
// fields showing what the model holds, and a save reaching what was undone.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include "RecordItems.h"
#include "WindowFixture.h"
#include "controls/Memo.h"
#include "controls/SpinEdit.h"
#include "controls/Tag.h"

namespace tarnel::ui::test {
namespace {

using tarnel::test::ReadBytes;
using namespace tarnel::test::record;

// Readable macros, and hotkeys that start macros 1 and 2.
Bytes Character() {
    Bytes image = tarnel::test::GameRecord(1);
    PutCode(image, 5, StartsMacro(0));
    PutCode(image, 6, StartsMacro(1));
    PutCode(image, 7, StartsMacro(1));
    return image;
}

// What the window shows: the two selectors, every field of the macro editor, the hotkey page
// and the skills, the inspection text and the macro menus' captions.
QStringList Shown(TForm1& window) {
    TForm1Probe probe(window);
    Ui::TForm1& form = probe.Form();
    QStringList shown{QString::number(form.SpinEdit1->Value()),
                      QString::number(form.SpinEdit3->Value())};
    for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
        if (field->objectName().startsWith("Edit")) {
            shown << field->objectName() + "=" + field->text();
        }
    }
    shown << form.Memo1->Text();
    for (int item = 0; item < MacroEditor::kItemCount; ++item) {
        shown << probe.MacroItem(item)->text();
    }
    return shown;
}

class UndoTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        path = WriteCharacter("Bob_alpha.opt", before);
        WriteCharacter("Cara_alpha.opt", cara);
        WriteCharacter("Expected_alpha.opt", before);
        ASSERT_TRUE(ShowActive(Start()));
        Open("Bob_alpha.opt");
    }

    QAction* Undo() { return Window().findChild<QAction*>("Undo1"); }
    QAction* Redo() { return Window().findChild<QAction*>("Redo1"); }

    // What a window shows of image, opened afresh, with the selectors where shown has them.
    QStringList ShownAfresh(const Bytes& image, const QStringList& shown) {
        WriteCharacter("Expected_alpha.opt", image);
        Open("Expected_alpha.opt");
        Form().SpinEdit1->SetValue(shown[0].toInt());
        Form().SpinEdit3->SetValue(shown[1].toInt());
        return Shown(Window());
    }

    void Organize(const std::function<void(QTreeWidget& list, QDialog& box)>& work) {
        workDialog = [work](QDialog& box) {
            work(*box.findChild<QTreeWidget*>("MacroList"), box);
            box.findChild<QPushButton*>("OKButton")->click();
            return box.result();
        };
        Form().OrganizeMacros1->trigger();
        workDialog = {};
    }

    const Bytes before = Character();
    const Bytes cara = tarnel::test::GameRecord(2);
    std::string path;
};

// Each command that changes the character, done, undone and done again: the whole record is
// what the test's own layout says each time, and the window shows what a window opened on that
// record shows, so no field keeps what the model no longer holds.
TEST_F(UndoTest, EveryChangeIsUndoneAndRedoneWholeAndEveryFieldFollows) {
    const std::string exchange = game.File("heal.tnm");
    tarnel::test::WriteText(exchange, "[Macro3]\nLabel=Heal\nLine0=/cast 1\n");
    struct Case {
        const char* what;
        const char* step;  // as Edit > Undo names it
        std::function<void()> make;
        std::function<void(Bytes&)> expect;
    };
    const Case cases[] = {
        {"Keep Macro", "Keep Macro 5",
         [this] {
             Form().SpinEdit1->SetValue(5);
             Form().Edit6->setText("Big");
             Form().Edit3->setText("/assist Cara");
             Form().KeepMacro->trigger();
         },
         [](Bytes& image) {
             PutText(image, Label(4), "Big");
             PutText(image, Line(4, 2), "/assist Cara");
         }},
        {"a hotkey picked", "Hotkey Page 2, Slot 3",
         [this] {
             ChoosePopupItems([](QMenu& menu, const QPoint&) -> QAction* {
                 return controls::FindMenuItem(menu, [](const QAction* item) {
                     return item->objectName() == "RangeAttackHotKey";
                 });
             });
             Form().SpinEdit3->SetValue(2);
             Form().SpeedButton4->click();
         },
         [](Bytes& image) {
             PutHotKey(image, 12, {0x01, 0x00, 0x01, 0x00});
         }},
        {"a skill picked", "Skill Button 1",
         [this] {
             ChoosePopupItems([](QMenu& menu, const QPoint&) -> QAction* {
                 return controls::FindMenuItem(
                     menu, [](const QAction* item) { return item->objectName() == "Taunt1"; });
             });
             Form().SpeedButton12->click();
         },
         [](Bytes& image) {
             image[Skill(0).offset] = 0x49;
             image[Skill(0).offset + 1] = 0x00;
         }},
        {"a stretch of typing in the inspection text", "Inspection Text",
         [this] {
             Form().Memo1->setFocus();
             Form().Memo1->selectAll();
             QTest::keyClicks(Form().Memo1, "Hello there");
         },
         [](Bytes& image) { PutText(image, kInspection, "Hello there"); }},
        {"Import", "Import",
         [this, exchange] {
             dialogAnswer = QString::fromStdString(exchange);
             Form().AllMacros2->trigger();
         },
         [](Bytes& image) {
             for (std::size_t macro = 0; macro < kMacroCount; ++macro) {
                 PutText(image, Label(macro), "");
                 for (std::size_t k = 0; k < 5; ++k) {
                     PutText(image, Line(macro, k), "");
                 }
                 image[Colour(macro).offset] = 0;
             }
             PutText(image, Label(3), "Heal");
             PutText(image, Line(3, 0), "/cast 1");
         }},
        {"Import Macros in the File", "Import Macros in the File",
         [this, exchange] {
             dialogAnswer = QString::fromStdString(exchange);
             Window().findChild<QAction*>("MacrosintheFile2")->trigger();
         },
         [](Bytes& image) {
             PutText(image, Label(3), "Heal");
             PutText(image, Line(3, 0), "/cast 1");
             for (std::size_t k = 1; k < 5; ++k) {
                 PutText(image, Line(3, k), "");
             }
             image[Colour(3).offset] = 0;
         }},
        {"Copy from Character", "Copy from Character",
         [this] {
             workDialog = [](QDialog& box) {
                 auto* list = box.findChild<QListWidget*>("ListBox1");
                 list->setCurrentItem(list->findItems("Cara", Qt::MatchStartsWith).value(0));
                 for (const char* part : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"}) {
                     box.findChild<QCheckBox*>(part)->setChecked(true);
                 }
                 box.findChild<QPushButton*>("OKButton")->click();
                 return box.result();
             };
             Form().CopyfromCharacter1->trigger();
             workDialog = {};
         },
         [this](Bytes& image) {
             image = WithItemsFrom(image, cara, {kHotKeys, kMacros, kSkills, kInspection});
         }},
        {"Organize Macros", "Organize Macros",
         [this] {
             // Macro 1 to 3: two swaps, taken back in the reverse order.
             Organize([](QTreeWidget& list, QDialog& box) {
                 list.setCurrentItem(list.topLevelItem(0)->child(0));
                 box.findChild<QPushButton*>("MoveDownButton")->click();
                 box.findChild<QPushButton*>("MoveDownButton")->click();
             });
         },
         [](Bytes& image) {
             image = Moved(image, {{0, 1}, {1, 2}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open("Bob_alpha.opt");
        ASSERT_FALSE(Undo()->isEnabled()) << "a file opens with no history";
        Bytes expected = before;
        c.expect(expected);
        c.make();
        ASSERT_EQ(Probe().Image(), expected);
        EXPECT_TRUE(Undo()->isEnabled());
        EXPECT_EQ(Undo()->text(), QString("&Undo ") + c.step);
        EXPECT_FALSE(Redo()->isEnabled());

        Undo()->trigger();
        EXPECT_EQ(Probe().Image(), before);
        EXPECT_FALSE(Undo()->isEnabled()) << "one step";
        EXPECT_EQ(Redo()->text(), QString("&Redo ") + c.step);
        const QStringList undone = Shown(Window());

        Redo()->trigger();
        EXPECT_EQ(Probe().Image(), expected);
        EXPECT_FALSE(Redo()->isEnabled());
        const QStringList redone = Shown(Window());

        EXPECT_EQ(ShownAfresh(before, undone), undone);
        EXPECT_EQ(ShownAfresh(expected, redone), redone);
        ChoosePopupItems({});
        EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    }
}

TEST_F(UndoTest, AnUndoneChangeReachesTheFileAtTheNextSave) {
    Form().Edit6->setText("Kept");
    Form().KeepMacro->trigger();
    Form().Save1->trigger();
    Bytes kept = before;
    PutText(kept, Label(0), "Kept");
    ASSERT_EQ(ReadBytes(path), kept);

    Undo()->trigger();
    EXPECT_EQ(ReadBytes(path), kept) << "the disk changes only at a save";
    Form().Save1->trigger();
    EXPECT_EQ(ReadBytes(path), before);
    Redo()->trigger();
    Form().Save1->trigger();
    EXPECT_EQ(ReadBytes(path), kept);
}

// A move undone after a save is a move again: at a save over a file another program wrote
// meanwhile, the game's change to a moved macro goes along with it, as for any move.
TEST_F(UndoTest, AMoveUndoneAfterASaveTakesTheGamesChangesAlong) {
    Organize([](QTreeWidget& list, QDialog& box) {
        list.setCurrentItem(list.topLevelItem(0)->child(0));
        box.findChild<QPushButton*>("MoveDownButton")->click();
    });
    Form().Save1->trigger();
    const Bytes saved = Moved(before, {{0, 1}});
    ASSERT_EQ(ReadBytes(path), saved);

    Undo()->trigger();
    Bytes rewritten = saved;
    PutText(rewritten, Line(0, 4), "/say the game's line");
    PutCode(rewritten, 40, StartsMacro(0));
    tarnel::test::WriteBytes(path, rewritten);
    Form().Save1->trigger();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(ReadBytes(path), Moved(rewritten, {{0, 1}}));
}

// A field's own undo holds only its typing: after the character's undo, neither the macro
// fields nor the memo bring back what the model no longer holds.
TEST_F(UndoTest, AFieldsOwnUndoBringsBackNothingTheModelNoLongerHolds) {
    Form().Edit6->setFocus();
    Form().Edit6->selectAll();
    QTest::keyClicks(Form().Edit6, "Typed");
    Form().KeepMacro->trigger();
    Form().Memo1->setFocus();
    Form().Memo1->selectAll();
    QTest::keyClicks(Form().Memo1, "Words");
    ASSERT_EQ(Undo()->text(), "&Undo Inspection Text");
    Form().Edit1->setText("Not kept");

    Undo()->trigger();
    Undo()->trigger();
    ASSERT_EQ(Probe().Image(), before);
    for (QWidget* field :
         {static_cast<QWidget*>(Form().Edit6), static_cast<QWidget*>(Form().Memo1)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(Form().Edit6->text(), "M0.1");
    EXPECT_EQ(Form().Edit1->text(), "/say line 0 of 0.1") << "the field shows the model's line";
    EXPECT_EQ(Form().Memo1->Text(), "Inspected 1");
    EXPECT_EQ(Probe().Image(), before);
    EXPECT_EQ(Redo()->text(), "&Redo Keep Macro 1") << "the history is as it was";
}

// Typing in the memo is one step until the memo loses the keyboard; Ctrl+Z there undoes its
// own typing, which the model takes as typing too.
TEST_F(UndoTest, EachStretchOfTypingIsOneStep) {
    Form().Memo1->setFocus();
    Form().Memo1->selectAll();
    QTest::keyClicks(Form().Memo1, "One");
    Form().Edit6->setFocus();
    Form().Memo1->setFocus();
    QTest::keyClicks(Form().Memo1, " two");
    ASSERT_EQ(Form().Memo1->Text(), "One two");

    Undo()->trigger();
    EXPECT_EQ(Form().Memo1->Text(), "One");
    Undo()->trigger();
    EXPECT_EQ(Form().Memo1->Text(), "Inspected 1");
    EXPECT_FALSE(Undo()->isEnabled());

    // Typed and typed away with the memo's own undo: no step is left.
    Form().Memo1->setFocus();
    QTest::keyClicks(Form().Memo1, "x");
    QTest::keyClick(Form().Memo1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Probe().Image(), before);
    EXPECT_FALSE(Undo()->isEnabled());
}

TEST_F(UndoTest, OpeningOrClosingAFileStartsANewHistory) {
    Form().Edit6->setText("Kept");
    Form().KeepMacro->trigger();
    ASSERT_TRUE(Undo()->isEnabled());
    Form().Close1->trigger();
    EXPECT_FALSE(Undo()->isEnabled());
    EXPECT_EQ(Undo()->text(), "&Undo");
    Open("Bob_alpha.opt");
    EXPECT_FALSE(Undo()->isEnabled());

    Form().KeepMacro->trigger();
    Form().Edit6->setText("Kept");
    Form().KeepMacro->trigger();
    Open("Cara_alpha.opt");
    EXPECT_FALSE(Undo()->isEnabled());
    EXPECT_FALSE(Redo()->isEnabled());
}

}  // namespace
}  // namespace tarnel::ui::test
