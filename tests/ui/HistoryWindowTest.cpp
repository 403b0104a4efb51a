// File > History: the versions each save kept, what differs between each and the character in
// memory, and parts of one restored as one step that Edit > Undo takes back.
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>

#include "WindowFixture.h"
#include "controls/Popup.h"
#include "controls/Tag.h"
#include "model/History.h"
#include "ui/KeptVersions.h"

namespace tarnel::ui::test {
namespace {

using tarnel::test::ReadBytes;
using namespace tarnel::test::record;

const std::vector<Item> kWhole = {kHotKeys, kMacros, kSkills, kInspection};

// Readable macros, macro 1 started from the first hotkey slot, Beg on the first skill button.
Bytes Character() {
    Bytes image = tarnel::test::GameRecord(1);
    PutCode(image, 0, StartsMacro(0));
    image[Skill(0).offset] = 0x43;  // Beg
    image[Skill(0).offset + 1] = 0x00;
    return image;
}

// A macro's label as the editor shows it: up to its first zero byte.
QString LabelOf(const Bytes& image, std::size_t macro) {
    const auto at = image.begin() + static_cast<std::ptrdiff_t>(Label(macro).offset);
    return QString::fromLatin1(
        std::string(at, std::find(at, at + static_cast<std::ptrdiff_t>(kLabelChars), 0)));
}

// The time a version was kept, as the player reads it: local, to the second.
QString LocalTime(const KeptVersion& version) {
    return QDateTime::fromSecsSinceEpoch(version.Time.time_since_epoch().count())
        .toString("yyyy-MM-dd HH:mm:ss");
}

// What File > History showed.
struct Shown {
    QString label;
    QStringList rows;   // "kept|differs" for each row of the versions
    QStringList lines;  // the chosen version's items
    bool restorable = false;
};

class HistoryWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        path = WriteCharacter("Bob_alpha.opt", opened);
        ASSERT_TRUE(ShowActive(Start()));
        Open("Bob_alpha.opt");
    }

    // Three saves: the inspection text; then the first hotkey emptied and Hide on the first
    // skill button; then macros 3 and 5 relabelled. Keeps the file after each save.
    void SaveThreeTimes() {
        QTest::keyClick(Form().Memo1, Qt::Key_Home);
        QTest::keyClick(Form().Memo1, Qt::Key_X);
        Form().Save1->trigger();
        afterSave.push_back(ReadBytes(path));

        ChoosePopupItems([](QMenu& menu, const QPoint&) -> QAction* {
            return controls::FindMenuItem(menu, [](const QAction* item) {
                return item->objectName() == "EmptyHK" || item->objectName() == "Hide1";
            });
        });
        Form().SpeedButton2->click();   // the first hotkey slot
        Form().SpeedButton12->click();  // the first skill button
        Form().Save1->trigger();
        afterSave.push_back(ReadBytes(path));

        for (const auto& [number, label] : {std::pair{3, "Heal"}, std::pair{5, "Pull"}}) {
            Form().SpinEdit1->SetValue(number);
            Form().Edit6->setText(label);
            Form().KeepMacro->trigger();
        }
        Form().Save1->trigger();
        afterSave.push_back(ReadBytes(path));
        ASSERT_EQ(Probe().Image(), afterSave.back());
        ASSERT_EQ(Versions().size(), 3u);
    }

    std::vector<KeptVersion> Versions() const {
        return ListVersions(HistoryFolder(), game.File("Bob_alpha.opt"));
    }
    QAction* History() { return Window().findChild<QAction*>("History1"); }
    QAction* Undo() { return Window().findChild<QAction*>("Undo1"); }

    // Runs File > History, choosing the row and reading what it shows; then work, if given,
    // acts in it before it closes.
    Shown RunHistory(int row, const std::function<void(QDialog&)>& work = {}) {
        Shown shown;
        workDialog = [&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "History");
            shown.label = dialog.findChild<QLabel*>("Label1")->text();
            auto* versions = dialog.findChild<QTreeWidget*>("VersionList");
            for (int i = 0; i < versions->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = versions->topLevelItem(i);
                shown.rows << item->text(0) + "|" + item->text(1);
            }
            if (row >= 0) {
                versions->setCurrentItem(versions->topLevelItem(row));
            }
            auto* lines = dialog.findChild<QListWidget*>("ChangesList");
            for (int i = 0; i < lines->count(); ++i) {
                shown.lines << lines->item(i)->text();
            }
            shown.restorable = dialog.findChild<QPushButton*>("RestoreButton")->isEnabled();
            if (work) {
                work(dialog);
            }
            return dialog.result();
        };
        History()->trigger();
        workDialog = {};
        return shown;
    }

    // Checks the parts given and presses Restore.
    static void Restore(QDialog& dialog, const TCopyParts& parts) {
        dialog.findChild<QCheckBox*>("CheckBox1")->setChecked(parts.Macros);
        dialog.findChild<QCheckBox*>("CheckBox2")->setChecked(parts.HotKeys);
        dialog.findChild<QCheckBox*>("CheckBox3")->setChecked(parts.Skills);
        dialog.findChild<QCheckBox*>("CheckBox4")->setChecked(parts.Inspection);
        dialog.findChild<QPushButton*>("RestoreButton")->click();
    }

    const Bytes opened = Character();
    std::string path;
    std::vector<Bytes> afterSave;  // the file after each save
};

TEST_F(HistoryWindowTest, VersionsAreListedNewestFirstWithWhatDiffersFromNow) {
    SaveThreeTimes();
    const std::vector<KeptVersion> versions = Versions();

    const Shown shown = RunHistory(-1);
    EXPECT_EQ(shown.label, "&Versions of Bob_alpha.opt kept before its saves, newest first:");
    EXPECT_EQ(shown.rows,
              (QStringList{LocalTime(versions[0]) + "|2 macros differ",
                           LocalTime(versions[1]) + "|2 macros, 1 hotkey, 1 skill button differ",
                           LocalTime(versions[2]) +
                               "|2 macros, 1 hotkey, 1 skill button, inspection text differ"}));
    EXPECT_TRUE(shown.restorable) << "the newest is chosen at start";
    EXPECT_EQ(ReadBytes(versions[2].Path), opened);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The item list reads from the chosen version to the character now, as File > Changes words it.
TEST_F(HistoryWindowTest, TheChosenVersionsItemsAreListed) {
    SaveThreeTimes();
    const Bytes& kept = afterSave[0];  // the second version from the top
    EXPECT_EQ(RunHistory(1).lines,
              (QStringList{"Macro 3 (Page 1, 3): label " + LabelOf(kept, 2) + " -> Heal",
                           "Macro 5 (Page 1, 5): label " + LabelOf(kept, 4) + " -> Pull",
                           "Hotkey page 1, slot 1: " + LabelOf(kept, 0) + " -> Empty",
                           "Abilities skill 1: Beg -> Hide"}));
    EXPECT_EQ(RunHistory(0).lines,
              (QStringList{
                  "Macro 3 (Page 1, 3): label " + LabelOf(kept, 2) + " -> Heal",
                  "Macro 5 (Page 1, 5): label " + LabelOf(kept, 4) + " -> Pull",
              }));
}

// Each mix of parts from the oldest version, the file as opened: the record takes exactly those
// items, the macro editor shows the restored macro, the disk is untouched, and Edit > Undo
// brings back the record before.
TEST_F(HistoryWindowTest, RestoreTakesTheCheckedPartsAsOneUndoableStep) {
    SaveThreeTimes();
    const std::vector<KeptVersion> versions = Versions();
    struct Case {
        TCopyParts parts;
        std::vector<Item> items;
        QString named;
    };
    const Case cases[] = {
        {{.Macros = true, .HotKeys = true, .Skills = true, .Inspection = true},
         kWhole,
         "macros, hotkeys, skill buttons and inspection text"},
        {{.Macros = true}, {kMacros}, "macros"},
        {{.HotKeys = true, .Inspection = true},
         {kHotKeys, kInspection},
         "hotkeys and inspection text"},
        {{.Skills = true}, {kSkills}, "skill buttons"},
    };
    const Bytes before = Probe().Image();
    Form().SpinEdit1->SetValue(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        RunHistory(2, [&c](QDialog& dialog) { Restore(dialog, c.parts); });

        EXPECT_EQ(Probe().Image(), WithItemsFrom(before, opened, c.items));
        EXPECT_EQ(Form().StatusBar1->currentMessage(),
                  "Restored " + c.named + " from the version kept " + LocalTime(versions[2]) +
                      "; File > Save writes them");
        EXPECT_EQ(Form().Edit6->text(), c.parts.Macros ? LabelOf(opened, 2) : "Heal");
        EXPECT_EQ(ReadBytes(path), afterSave.back()) << "nothing on disk before File > Save";
        ASSERT_TRUE(Undo()->isEnabled());
        EXPECT_EQ(Undo()->text(), "&Undo Restore Version");

        Undo()->trigger();
        EXPECT_EQ(Probe().Image(), before) << "one step";
        EXPECT_EQ(Form().Edit6->text(), "Heal");
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// Save writes what was restored, and keeps the file as it was before that save among the
// versions; the version restored is then the same as now.
TEST_F(HistoryWindowTest, SaveWritesTheRestoredVersion) {
    SaveThreeTimes();
    RunHistory(2, [](QDialog& dialog) {
        Restore(dialog, {.Macros = true, .HotKeys = true, .Skills = true, .Inspection = true});
    });
    EXPECT_EQ(ReadBytes(path), afterSave.back());
    Form().Save1->trigger();

    EXPECT_EQ(ReadBytes(path), WithItemsFrom(afterSave.back(), opened, kWhole));
    EXPECT_EQ(ReadBytes(path), opened);
    const std::vector<KeptVersion> versions = Versions();
    ASSERT_EQ(versions.size(), 4u);
    EXPECT_EQ(ReadBytes(versions[0].Path), afterSave.back());
    const Shown shown = RunHistory(3);
    EXPECT_EQ(shown.rows.last(), LocalTime(versions[3]) + "|Same as now");
    EXPECT_EQ(shown.lines, QStringList{"Same as now"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// A version damaged since it was kept, or cut short, shows why in its row and its items, and
// Restore stays disabled for it; the others are listed as ever.
TEST_F(HistoryWindowTest, AVersionThatCannotBeReadShowsItsReasonAndIsNotRestored) {
    SaveThreeTimes();
    const std::vector<KeptVersion> versions = Versions();
    struct Case {
        const char* name;
        std::function<Bytes(Bytes)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"damaged",
         [](Bytes bytes) {
             bytes[kInspection.offset] ^= 0x20;
             return bytes;
         },
         kVersionDamagedReason},
        {"short",
         [](Bytes bytes) {
             bytes.resize(kRecordSize - 1);
             return bytes;
         },
         kVersionShortReason},
    };
    const Bytes kept = ReadBytes(versions[1].Path);
    const Bytes before = Probe().Image();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarnel::test::WriteBytes(versions[1].Path, c.spoil(kept));
        const Shown shown = RunHistory(1, [](QDialog& dialog) {
            Restore(dialog, {.Macros = true, .HotKeys = true, .Skills = true, .Inspection = true});
        });
        ASSERT_EQ(shown.rows.size(), 3);
        EXPECT_EQ(shown.rows[1], LocalTime(versions[1]) + "|" + c.reason);
        EXPECT_EQ(shown.rows[0], LocalTime(versions[0]) + "|2 macros differ");
        EXPECT_EQ(shown.lines, QStringList{QString("This version can't be restored: ") + c.reason});
        EXPECT_FALSE(shown.restorable);
        EXPECT_EQ(Probe().Image(), before);
        EXPECT_FALSE(Undo()->isEnabled() && Undo()->text() == "&Undo Restore Version");
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// Restore needs a readable version and a part: with every part unchecked it is disabled.
TEST_F(HistoryWindowTest, RestoreNeedsAPartChecked) {
    SaveThreeTimes();
    bool enabled = true;
    RunHistory(0, [&enabled](QDialog& dialog) {
        for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"}) {
            auto* box = dialog.findChild<QCheckBox*>(name);
            EXPECT_TRUE(box->isChecked()) << name << " checked at start";
            box->setChecked(false);
        }
        enabled = dialog.findChild<QPushButton*>("RestoreButton")->isEnabled();
    });
    EXPECT_FALSE(enabled);
}

// File > History is there only while a file is open; before any save it says none is kept.
TEST_F(HistoryWindowTest, WithNoVersionsTheListSaysSo) {
    ASSERT_NE(History(), nullptr);
    EXPECT_EQ(History()->text(), "His&tory...");
    const QList<QAction*> items = Form().File1->actions();
    EXPECT_EQ(items.indexOf(History()),
              items.indexOf(Window().findChild<QAction*>("Changes1")) + 1);
    EXPECT_TRUE(History()->isEnabled());

    const Shown shown = RunHistory(-1);
    EXPECT_EQ(shown.rows, QStringList{"No versions kept yet: each save keeps the file as it was|"});
    EXPECT_TRUE(shown.lines.isEmpty());
    EXPECT_FALSE(shown.restorable);

    Form().Close1->trigger();
    EXPECT_FALSE(History()->isEnabled());
}

}  // namespace
}  // namespace tarnel::ui::test
