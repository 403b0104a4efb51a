// File > Save over a file the game rewrote while it was open: the player's edits go over what
// the game wrote, the window then shows the game's changes, and nothing is written through a
// link that took the file's place while the player was asked.
#include <QTest>

#include <filesystem>

#include "WindowFixture.h"
#include "controls/Tag.h"
#include "platform/FileIdentity.h"
#include "ui/Palette.h"

namespace tarnel::ui::test {
namespace {

using namespace tarnel::test::record;
using tarnel::test::ReadBytes;

class SaveMergeTest : public WindowTest {
  protected:
    // Opens Bob_alpha.opt holding record.
    void OpenBob(const Bytes& record) {
        path = WriteCharacter("Bob_alpha.opt", record);
        Start();
        Open("Bob_alpha.opt");
    }
    // Replaces a field's text by typing, as the player does.
    static void Retype(controls::Edit* field, const QString& text) {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    std::string path;
    const QString question = "Tarnel|" + kHere +
                             "Bob_alpha.opt has been changed by another program since it was "
                             "opened. Save your changes into it anyway? What the other program "
                             "changed elsewhere is kept.";
};

TEST_F(SaveMergeTest, SaveAnywayKeepsThePlayersLineAndTheGamesOtherBytesAndShowsThem) {
    const Bytes read = tarnel::test::GameRecord(1);
    OpenBob(read);
    ASSERT_EQ(Form().Edit2->text(), "/say line 1 of 0.1");
    Retype(Form().Edit2, "/say mine");
    Form().KeepMacro->trigger();
    Retype(Form().Edit5, "/typed");  // not kept: the field alone holds it

    // The character camps: the game writes its own changes, some in the macro shown.
    Bytes theirs = read;
    PutText(theirs, Line(0, 3), "/sit");
    PutText(theirs, Line(0, 4), "/camp");
    PutText(theirs, Label(0), "Sat");
    theirs[Colour(0).offset] = 5;  // the shown macro's colour
    PutText(theirs, Label(1), "Camp");
    const Bytes hotKey{0x12, 0x34, 0x56, 0x78};
    std::copy(hotKey.begin(), hotKey.end(), theirs.begin() + HotKey(0).offset);
    theirs[Skill(0).offset] = 0xAB;
    theirs[Skill(0).offset + 1] = 0xCD;
    PutText(theirs, kInspection, "Camped");
    theirs[kInspection.offset + 100] =
        'x';  // after the text's end: kept, though the memo never shows it
    theirs[0] ^= 0xFF;
    theirs[37887] ^= 0xFF;
    tarnel::test::WriteBytes(path, theirs);

    Form().Save1->trigger();
    EXPECT_EQ(questions, QStringList{question});
    EXPECT_EQ(ReadBytes(game.File("Bob_alpha.bak")), theirs) << "the file as the game left it";
    const Bytes saved = ReadBytes(path);
    for (const std::size_t offset : tarnel::test::ChangedOffsets(theirs, saved)) {
        EXPECT_GE(offset, Line(0, 1).offset) << "only the player's line differs";
        EXPECT_LT(offset, Line(0, 1).end());
    }
    const auto line = saved.begin() + static_cast<std::ptrdiff_t>(Line(0, 1).offset);
    EXPECT_EQ(std::string(line, line + 10), std::string("/say mine\0", 10));
    EXPECT_EQ(Probe().Image(), saved) << "the model holds what was written";

    // The window shows what the game changed where the player changed nothing.
    EXPECT_EQ(Form().Edit6->text(), "Sat");
    EXPECT_EQ(controls::Tag(Probe().PopupMenu3()), 5);
    EXPECT_EQ(Form().Edit6->palette().color(QPalette::Text),
              QColor(MacroPalette[5].r, MacroPalette[5].g, MacroPalette[5].b));
    EXPECT_EQ(Form().Edit2->text(), "/say mine");
    EXPECT_EQ(Form().Edit4->text(), "/sit");
    EXPECT_EQ(Form().Edit5->text(), "/typed") << "typing not yet kept stays";
    EXPECT_EQ(Probe().MacroItem(1)->text(), "Camp");
    EXPECT_EQ(Probe().MacroItem(kMacroCount + 1)->text(), "Camp");
    EXPECT_EQ(Form().Edit8->text(), "12345678");
    EXPECT_EQ(Form().Edit18->text(), "ABCD");
    EXPECT_EQ(Form().Memo1->Text(), "Camped");

    Form().Save1->trigger();
    EXPECT_EQ(questions.size(), 1) << "what was written is the file's state now";
    EXPECT_EQ(ReadBytes(path), saved) << "showing the game's text stored nothing new";
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The game leaves older bytes after each text's end. The player keeps macro 1 with only its
// label changed, and types in the memo and takes it back; the game writes a line of that macro
// and the inspection text. Save anyway keeps both of the game's changes: Keep Macro and the
// memo zeroed the bytes after the texts, but what the player sees of them did not change.
TEST_F(SaveMergeTest, SaveAnywayKeepsTheGamesChangeToATextThePlayerSeesUnchanged) {
    Bytes read = SampleImage();
    const auto putText = [&read](std::size_t offset, const std::string& text) {
        std::copy(text.begin(), text.end(), read.begin() + static_cast<std::ptrdiff_t>(offset));
        read[offset + text.size()] = 0;
    };
    putText(Label(0).offset, "M0");
    for (std::size_t k = 0; k < 5; ++k) {
        putText(Line(0, k).offset, "/say s1 m0 l" + std::to_string(k));
    }
    OpenBob(read);
    Retype(Form().Edit6, "Mine");
    Form().KeepMacro->trigger();
    QTest::keyClick(Form().Memo1, Qt::Key_End);
    QTest::keyClick(Form().Memo1, Qt::Key_Y);
    QTest::keyClick(Form().Memo1, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Form().Memo1->Text(), "Hello there");

    Bytes theirs = read;
    PutText(theirs, Line(0, 2), "/game_changed_line2");
    PutText(theirs, kInspection, "Camped");
    tarnel::test::WriteBytes(path, theirs);

    Form().Save1->trigger();
    EXPECT_EQ(questions, QStringList{question});
    const Bytes saved = ReadBytes(path);
    for (const std::size_t offset : tarnel::test::ChangedOffsets(theirs, saved)) {
        EXPECT_LT(offset - Label(0).offset, Label(0).size) << "only the player's label differs";
    }
    const auto label = saved.begin() + static_cast<std::ptrdiff_t>(Label(0).offset);
    EXPECT_EQ(std::string(label, label + 9), std::string("Mine\0\0\0\0\0", 9));
    EXPECT_EQ(Form().Edit3->text(), "/game_changed_line2");
    EXPECT_EQ(Form().Memo1->Text(), "Camped");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// While the question is shown, the game empties the file, cuts it short or makes it larger than
// any it writes: Yes refuses the save before anything is backed up, and the one backup is left
// for the save that finds the game's next whole record.
TEST_F(SaveMergeTest, AFileThatCannotBeSavedOverIsNeitherBackedUpNorWritten) {
    const Bytes read = tarnel::test::GameRecord(1);
    const struct {
        const char* what;
        std::size_t size;  // the file's length after the game is done with it
        QString error;
    } cases[] = {
        {"emptied", 0, "Read beyond end of file"},
        {"cut short", 30000, "Read beyond end of file"},
        {"grown past a mebibyte", 1100000, "File access denied"},
    };
    path = WriteCharacter("Bob_alpha.opt", read);
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tarnel::test::WriteBytes(path, read);
        Open("Bob_alpha.opt");
        QTest::keyClick(Form().Memo1, Qt::Key_Home);
        QTest::keyClick(Form().Memo1, Qt::Key_Y);
        Bytes camped = read;
        camped[HotKey(0).offset] ^= 0xFF;
        tarnel::test::WriteBytes(path, camped);
        questions.clear();
        errors.clear();
        information.clear();
        bool rewritten = false;
        tarnel::test::SeamGuard seam(
            &controls::SetQuestionAnswer,
            [&](const QString& caption, const QString& text, const QString& /*details*/) {
                questions << caption + "|" + text;
                if (!rewritten) {
                    std::filesystem::resize_file(path, c.size);
                    rewritten = true;
                }
                return true;
            });
        Form().Save1->trigger();
        EXPECT_EQ(questions, QStringList{question});
        EXPECT_EQ(errors, QStringList{c.error});
        EXPECT_EQ(std::filesystem::file_size(path), c.size) << "nothing written";
        EXPECT_FALSE(std::filesystem::exists(game.File("Bob_alpha.bak")));
        EXPECT_TRUE(information.isEmpty()) << "no backup to confirm";

        // The game writes its record again: the next save backs that up and saves over it.
        tarnel::test::WriteBytes(path, camped);
        tarnel::test::DateBack(path);
        Form().Save1->trigger();
        EXPECT_EQ(questions.size(), 2);
        EXPECT_EQ(information.size(), 1);
        EXPECT_EQ(ReadBytes(game.File("Bob_alpha.bak")), camped);
        const Bytes saved = ReadBytes(path);
        EXPECT_EQ(saved[HotKey(0).offset], camped[HotKey(0).offset])
            << "saved over the game's record";
        EXPECT_EQ(Probe().Opts()->GetInspection(), "yInspected 1");
        std::filesystem::remove(game.File("Bob_alpha.bak"));
    }
}

#ifndef _WIN32
// While the question is shown, another program puts a link to some file of the player's in
// place of the option file.
TEST_F(SaveMergeTest, NothingIsWrittenOrBackedUpThroughALinkThatTookTheFilesPlace) {
    tarnel::test::TempDir elsewhere;
    // Some other file of the player's, as long as a record, which a save would take whole.
    const std::string outside = elsewhere.File("other.dat");
    const Bytes notes = tarnel::test::SeededImage(9);
    tarnel::test::WriteBytes(outside, notes);
    OpenBob(SampleImage());
    QTest::keyClick(Form().Memo1, Qt::Key_Home);
    QTest::keyClick(Form().Memo1, Qt::Key_Y);
    tarnel::test::WriteBytes(path, tarnel::test::SeededImage(7));

    tarnel::test::SeamGuard swap(
        &controls::SetQuestionAnswer,
        [&](const QString& caption, const QString& text, const QString& /*details*/) {
            questions << caption + "|" + text;
            std::filesystem::remove(path);
            std::filesystem::create_symlink(outside, path);
            return true;
        });
    Form().Save1->trigger();
    EXPECT_EQ(questions, QStringList{question});
    EXPECT_EQ(errors, QStringList{"File access denied"});
    EXPECT_EQ(errorReasons, QStringList{files::kFileReplacedReason});
    EXPECT_EQ(tarnel::test::ReadBytes(outside), notes);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_FALSE(std::filesystem::exists(game.File("Bob_alpha.bak")));
    EXPECT_TRUE(information.isEmpty()) << "no backup to confirm";
    EXPECT_EQ(Probe().Opts()->GetInspection(), "yHello there") << "the edits stay";
}
#endif

#ifndef _WIN32
// The character's folder is reached through a link, which another program leads to a folder
// holding another character's file of the same name: the save asks nothing, writes and backs up
// nothing there, and says the file moved.
TEST_F(SaveMergeTest, ASaveThroughAFolderLinkLedElsewhereRefusesAndSaysTheFileMoved) {
    tarnel::test::TempDir mine;
    tarnel::test::TempDir other;
    tarnel::test::TempDir links;
    const std::string link = links.File("characters");
    std::filesystem::create_directory_symlink(mine.Root(), link);
    const Bytes read = tarnel::test::GameRecord(1);
    const Bytes others = tarnel::test::GameRecord(5);
    tarnel::test::WriteBytes(mine.File("Bob_alpha.opt"), read);
    tarnel::test::WriteBytes(other.File("Bob_alpha.opt"), others);
    Start();
    dialogAnswer = QString::fromStdString(link + "/Bob_alpha.opt");
    Form().Open1->trigger();
    ASSERT_NE(Probe().Opts(), nullptr);
    QTest::keyClick(Form().Memo1, Qt::Key_Home);
    QTest::keyClick(Form().Memo1, Qt::Key_Y);

    std::filesystem::remove(link);
    std::filesystem::create_directory_symlink(other.Root(), link);
    Form().Save1->trigger();
    EXPECT_TRUE(questions.isEmpty()) << questions.join("; ").toStdString();
    EXPECT_EQ(errors, QStringList{"File access denied"});
    EXPECT_EQ(errorReasons, QStringList{files::kFileMovedReason});
    EXPECT_EQ(ReadBytes(other.File("Bob_alpha.opt")), others);
    EXPECT_EQ(ReadBytes(mine.File("Bob_alpha.opt")), read);
    EXPECT_FALSE(std::filesystem::exists(other.File("Bob_alpha.bak")));
    EXPECT_FALSE(std::filesystem::exists(mine.File("Bob_alpha.bak")));
    EXPECT_EQ(Probe().Opts()->GetInspection(), "yInspected 1") << "the edits stay";
}
#endif

// Another program put a new file in the old one's place, in the same folder: the question says
// that the name now leads to another file, and Yes saves into it.
TEST_F(SaveMergeTest, TheQuestionSaysWhenTheNameLeadsToAnotherFile) {
    const Bytes read = tarnel::test::GameRecord(1);
    OpenBob(read);
    QTest::keyClick(Form().Memo1, Qt::Key_Home);
    QTest::keyClick(Form().Memo1, Qt::Key_Y);
    const std::string fresh = game.File("Bob_alpha.new");
    tarnel::test::WriteBytes(fresh, tarnel::test::GameRecord(2));
    std::filesystem::rename(fresh, path);

    Form().Save1->trigger();
    EXPECT_EQ(questions, QStringList{"Tarnel|" + kHere +
                                     "Bob_alpha.opt has been changed by another program since it "
                                     "was opened: the name now leads to another file. Save your "
                                     "changes into it anyway? What the other program changed "
                                     "elsewhere is kept."});
    EXPECT_EQ(Probe().Opts()->GetInspection(), "yInspected 1");
    EXPECT_EQ(Probe().Opts()->GetMacro(0).Label, "M0.2") << "saved over the new file";
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace tarnel::ui::test
