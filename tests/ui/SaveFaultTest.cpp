// File > Save when the disk or another program works against it: the backup is the file as it
// is on disk, never replaces a backup that is there, and a save that fails leaves the file as it
// was and can be tried again. The system-call seam is POSIX.
#ifndef _WIN32
#include <cerrno>
#include <string>

#include <QTest>

#include "WindowFixture.h"
#include "WriteFaults.h"
#include "platform/FileSearch.h"
#include "platform/SafeWrite.h"
#include "ui_Unit1.h"

namespace tarnel::ui::test {
namespace {

using tarnel::test::FolderEntries;
using tarnel::test::ReadBytes;
using Names = std::vector<std::string>;

Bytes Edited(TForm1& window) {
    const TTarnels& opts = *TForm1Probe(window).Opts();
    return Bytes(opts.Data().begin(), opts.Data().end());
}

class SaveFaultTest : public WindowTest {
  protected:
    // Opens Bob_alpha.opt holding image and types a letter into the memo.
    TForm1& OpenAndEdit() {
        path = WriteCharacter("Bob_alpha.opt", image);
        TForm1& window = Start();
        Open("Bob_alpha.opt");
        QTest::keyClick(Form().Memo1, Qt::Key_Home);
        QTest::keyClick(Form().Memo1, Qt::Key_Q);
        return window;
    }

    const Bytes image = SampleImage();
    std::string path;
};

TEST_F(SaveFaultTest, TheBackupIsTheFileAsAnotherProgramLeftItOnDisk) {
    TForm1& window = OpenAndEdit();
    Bytes theirs = image;
    theirs[0] ^= 0xFF;
    theirs[37887] ^= 0xFF;
    tarnel::test::WriteBytes(path, theirs);

    Form().Save1->trigger();
    EXPECT_EQ(ReadBytes(game.File("Bob_alpha.bak")), theirs);
    EXPECT_EQ(ReadBytes(path), Edited(window));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// Stands for another program that makes the backup after the save looked for one and before
// the copy is put in place.
std::string racedBackup;

TEST_F(SaveFaultTest, ABackupThatAppearsDuringTheCopyIsNeverReplaced) {
    TForm1& window = OpenAndEdit();
    racedBackup = game.File("Bob_alpha.bak");
    tarnel::test::SeamGuard fault(
        &files::testing::SetOps, tarnel::test::faults::Faulty([](files::testing::WriteOps& ops) {
            ops.write = [](int fd, const void* buffer, std::size_t count) -> ssize_t {
                if (!files::FileExists(racedBackup)) {
                    tarnel::test::WriteText(racedBackup, "theirs");
                }
                return ::write(fd, buffer, count);
            };
        }));

    Form().Save1->trigger();
    EXPECT_EQ(tarnel::test::ReadText(racedBackup), "theirs");
    EXPECT_TRUE(information.isEmpty()) << "no copy to confirm";
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("Backup|No backup copy was made of " +
                                       FullPathInGame("Bob_alpha.opt") + ": "))
        << warnings[0].toStdString();
    EXPECT_EQ(ReadBytes(path), Edited(window)) << "the save itself goes on";
    EXPECT_EQ(FolderEntries(game.Path()), (Names{"Bob_alpha.bak", "Bob_alpha.opt"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(SaveFaultTest, AFailedSaveShowsItsErrorLeavesTheFileAndCanBeTriedAgain) {
    const struct {
        const char* what;
        void (*install)(files::testing::WriteOps&);
        std::string message;
        bool backupMade;  // the copy needs no rename, so only that fault spares it
    } cases[] = {
        {"disk full", tarnel::test::faults::DiskFull, "Disk full", false},
        {"sync fails", tarnel::test::faults::SyncFails, "I/O error " + std::to_string(EIO), false},
        {"rename fails", tarnel::test::faults::RenameFails, "I/O error " + std::to_string(EXDEV),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        std::filesystem::remove(game.File("Bob_alpha.bak"));
        TForm1& window = OpenAndEdit();
        const Bytes edited = Edited(window);
        tarnel::test::SeamGuard fault(&files::testing::SetOps,
                                      tarnel::test::faults::Faulty(c.install));

        Form().Save1->trigger();
        EXPECT_EQ(errors, QStringList{QString::fromStdString(c.message)});
        EXPECT_EQ(ReadBytes(path), image);
        const Names left =
            c.backupMade ? Names{"Bob_alpha.bak", "Bob_alpha.opt"} : Names{"Bob_alpha.opt"};
        EXPECT_EQ(FolderEntries(game.Path()), left);
        ASSERT_NE(Probe().Opts(), nullptr) << "the file stays open";
        EXPECT_EQ(Edited(window), edited);
        EXPECT_TRUE(Form().Save1->isEnabled());

        fault.Restore();
        Form().Save1->trigger();
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(ReadBytes(path), edited);
        EXPECT_EQ(ReadBytes(game.File("Bob_alpha.bak")), image);
        EXPECT_EQ(FolderEntries(game.Path()), (Names{"Bob_alpha.bak", "Bob_alpha.opt"}));
    }
}

// Written in place (the folder refuses new files), the file already holds the new record when
// its sync fails: that is Tarnel's own write, and the next save does not take it for another
// program's.
TEST_F(SaveFaultTest, AfterAFailedWriteInPlaceTheNextSaveAsksNothing) {
    TForm1& window = OpenAndEdit();
    const Bytes edited = Edited(window);
    tarnel::test::SeamGuard fault(
        &files::testing::SetOps,
        tarnel::test::faults::Faulty(tarnel::test::faults::InPlaceThenSyncFails));
    Form().Save1->trigger();
    EXPECT_EQ(errors, QStringList{"I/O error " + QString::number(EIO)});
    ASSERT_EQ(ReadBytes(path), edited) << "written before the sync failed";

    fault.Restore();
    Form().Save1->trigger();
    EXPECT_TRUE(questions.isEmpty()) << questions.join("; ").toStdString();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(ReadBytes(path), edited);
}

}  // namespace
}  // namespace tarnel::ui::test
#endif
