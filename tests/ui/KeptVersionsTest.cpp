// The versions each File > Save keeps of the file as it was, the warning when one can't be kept,
// and File > Copy from Character taking parts back from them.
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QListWidget>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include <filesystem>

#include "WindowFixture.h"
#include "model/History.h"
#include "ui/KeptVersions.h"

namespace tarnel::ui::test {
namespace {

using tarnel::test::ReadBytes;
using tarnel::test::SeededImage;
using namespace tarnel::test::record;

class KeptVersionsTest : public WindowTest {
  protected:
    // Opens Bob_alpha.opt, holding image, beside Alice_alpha.opt.
    void OpenBob() {
        path = WriteCharacter("Bob_alpha.opt", image);
        WriteCharacter("Alice_alpha.opt", SeededImage(2));
        Start();
        Open("Bob_alpha.opt");
    }
    // Types a letter at the start of the inspection text and saves.
    void EditAndSave(Qt::Key letter) {
        QTest::keyClick(Form().Memo1, Qt::Key_Home);
        QTest::keyClick(Form().Memo1, letter);
        Form().Save1->trigger();
    }
    std::vector<KeptVersion> Versions() const {
        return ListVersions(HistoryFolder(), game.File("Bob_alpha.opt"));
    }
    QStringList HistoryWarnings() const {
        return warnings.filter(QRegularExpression("^History\\|"));
    }

    const Bytes image = SampleImage();
    std::string path;
};

TEST_F(KeptVersionsTest, EachSaveKeepsTheFileAsItWasBeforeIt) {
    OpenBob();
    EditAndSave(Qt::Key_Q);
    const Bytes first = ReadBytes(path);
    ASSERT_NE(first, image);
    EditAndSave(Qt::Key_R);

    const std::vector<KeptVersion> versions = Versions();
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(ReadBytes(versions[0].Path), first) << "the newest first";
    EXPECT_EQ(ReadBytes(versions[1].Path), image);
    EXPECT_EQ(ReadBytes(path), Probe().Image());
    EXPECT_EQ(ReadBytes(game.File("Bob_alpha.bak")), image) << "the backup as ever";
    EXPECT_TRUE(HistoryWarnings().isEmpty()) << HistoryWarnings().join("; ").toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    // Under the player's data folder, kept apart from the game's.
    EXPECT_EQ(versions[0].Path.rfind(HistoryFolder(), 0), 0u);
}

// Where the character's folder of versions should be, a file is in the way: the warning says
// so, and the save is made all the same.
TEST_F(KeptVersionsTest, AVersionThatCannotBeKeptIsWarnedAndTheSaveGoesOn) {
    OpenBob();
    const std::string folder = VersionFolder(HistoryFolder(), path);
    const std::filesystem::path inTheWay = folder.substr(0, folder.size() - 1);
    std::filesystem::create_directories(inTheWay.parent_path());
    tarnel::test::WriteText(inTheWay.string(), "in the way");
    EditAndSave(Qt::Key_Q);

    ASSERT_EQ(HistoryWarnings().size(), 1) << warnings.join("; ").toStdString();
    const QString prefix = "History|No version of " + FullPathInGame("Bob_alpha.opt") +
                           " was kept before this save: The folder \"";
    EXPECT_TRUE(HistoryWarnings()[0].startsWith(prefix)) << HistoryWarnings()[0].toStdString();
    EXPECT_EQ(ReadBytes(path), Probe().Image());
    EXPECT_NE(ReadBytes(path), image);
    EXPECT_EQ(Form().StatusBar1->currentMessage(), "Saved Bob_alpha.opt");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    std::filesystem::remove(inTheWay);
}

// A save that writes a file that is gone anew has nothing to keep, and says nothing of it.
TEST_F(KeptVersionsTest, NothingIsKeptOfAFileThatIsGone) {
    OpenBob();
    std::filesystem::remove(path);
    EditAndSave(Qt::Key_Q);
    EXPECT_EQ(ReadBytes(path), Probe().Image());
    EXPECT_TRUE(Versions().empty());
    EXPECT_TRUE(HistoryWarnings().isEmpty()) << HistoryWarnings().join("; ").toStdString();
}

// The versions are listed after the other characters, newest first, by the character and the
// time each was kept; one chosen gives back its parts as a backup does.
TEST_F(KeptVersionsTest, CopyFromCharacterTakesPartsBackFromAKeptVersion) {
    OpenBob();
    EditAndSave(Qt::Key_Q);
    const Bytes first = ReadBytes(path);
    EditAndSave(Qt::Key_R);
    const Bytes second = ReadBytes(path);
    const std::vector<KeptVersion> versions = Versions();
    ASSERT_EQ(versions.size(), 2u);
    const auto caption = [](const KeptVersion& version) {
        return "Bob_alpha.opt, kept " +
               QDateTime::fromSecsSinceEpoch(version.Time.time_since_epoch().count())
                   .toString("yyyy-MM-dd HH:mm:ss");
    };

    QStringList listed;
    workDialog = [&](QDialog& box) {
        auto* list = box.findChild<QListWidget*>("ListBox1");
        for (int row = 0; row < list->count(); ++row) {
            listed << list->item(row)->text();
        }
        // The oldest version, the file as it was opened; its inspection text alone.
        list->setCurrentRow(2);
        box.findChild<QCheckBox*>("CheckBox1")->setChecked(false);
        box.findChild<QCheckBox*>("CheckBox2")->setChecked(false);
        box.findChild<QCheckBox*>("CheckBox4")->setChecked(true);
        box.accept();
        return box.result();
    };
    Form().CopyfromCharacter1->trigger();
    EXPECT_EQ(listed, (QStringList{"Alice_alpha.opt", caption(versions[0]), caption(versions[1])}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(Probe().Image(), WithItemsFrom(second, image, {kInspection}));
    EXPECT_EQ(Probe().Image(), image) << "only the inspection text was edited";
    EXPECT_EQ(Form().StatusBar1->currentMessage(),
              "Copied inspection text from " + caption(versions[1]));
    EXPECT_EQ(ReadBytes(path), second) << "nothing on disk before File > Save";
    EXPECT_NE(first, second);
}

// A version damaged since it was kept gives nothing; the error box says why.
TEST_F(KeptVersionsTest, ADamagedVersionIsRefusedWithItsReason) {
    OpenBob();
    EditAndSave(Qt::Key_Q);
    const std::vector<KeptVersion> versions = Versions();
    ASSERT_EQ(versions.size(), 1u);
    Bytes damaged = image;
    damaged[kInspection.offset] ^= 0x20;
    tarnel::test::WriteBytes(versions[0].Path, damaged);
    const Bytes before = Probe().Image();

    workDialog = [](QDialog& box) {
        box.findChild<QListWidget*>("ListBox1")->setCurrentRow(1);
        box.findChild<QCheckBox*>("CheckBox4")->setChecked(true);
        box.accept();
        return box.result();
    };
    Form().CopyfromCharacter1->trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Nothing was copied from Bob_alpha.opt, kept "))
        << errors[0].toStdString();
    EXPECT_EQ(errorReasons[0], kVersionDamagedReason);
    EXPECT_EQ(Probe().Image(), before);
}

}  // namespace
}  // namespace tarnel::ui::test
