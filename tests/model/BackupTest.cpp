// The backup a save makes first: once per missing backup, a whole copy of the file as it is on
// disk, never over anything, and what happened said in words the window can show.
#include "model/Backup.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "SeamGuard.h"
#include "TestFiles.h"
#include "model/Tarnels.h"
#include "platform/FileSearch.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"

namespace tarnel {
namespace {

using test::Bytes;
using test::TempDir;
using Names = std::vector<std::string>;

class BackupTest : public ::testing::Test {
  protected:
    // An option file at rest, as one is when the player opens it.
    void WriteOptionFile(const Bytes& bytes) {
        test::WriteBytes(path, bytes);
        test::DateBack(path);
    }

    test::SeamGuard seams;
    TempDir dir;
    const std::string path = dir.File("Bob_alpha.opt");
    const std::string backup = dir.File("Bob_alpha.bak");
    const Bytes image = test::SeededImage(0x11);
};

TEST(BackupFileNameTest, ReplacesTheExtensionOfTheNamePartWithBak) {
    const std::string sep(1, files::PathDelimiter());
    const struct {
        std::string file;
        std::string backup;
    } cases[] = {
        {"Bob_alpha.opt", "Bob_alpha.bak"},
        {"game" + sep + "Bob_alpha.opt", "game" + sep + "Bob_alpha.bak"},
        {"Bob_alpha", "Bob_alpha.bak"},
        {"Bob.the_alpha.opt", "Bob.the_alpha.bak"},
        {"game.d" + sep + "Bob_alpha", "game.d" + sep + "Bob_alpha.bak"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BackupFileName(c.file), c.backup);
    }
}

TEST_F(BackupTest, WithoutABackupOneIsMadeOfTheFile) {
    WriteOptionFile(image);
    const BackupResult result = MakeFirstSaveBackup(path);
    EXPECT_EQ(result.Status, BackupStatus::Made) << result.Reason;
    EXPECT_EQ(result.BackupPath, backup);
    EXPECT_EQ(result.Reason, "");
    EXPECT_EQ(test::ReadBytes(backup), image);
    EXPECT_EQ(test::ReadBytes(path), image);
    EXPECT_EQ(test::FolderEntries(dir.Path()), (Names{"Bob_alpha.bak", "Bob_alpha.opt"}));
}

TEST_F(BackupTest, AnExistingBackupIsKeptAsItIs) {
    WriteOptionFile(image);
    test::WriteText(backup, "an older backup");
    const BackupResult result = MakeFirstSaveBackup(path);
    EXPECT_EQ(result.Status, BackupStatus::AlreadyKept) << result.Reason;
    EXPECT_EQ(result.BackupPath, backup);
    EXPECT_EQ(test::ReadText(backup), "an older backup");
}

// The first save keeps the file as it was before it; later saves leave that alone until the
// player removes it, and the next save then keeps what is on disk at that moment.
TEST_F(BackupTest, OnlyASaveThatFindsNoBackupMakesOne) {
    WriteOptionFile(image);
    TTarnels opts(path);
    opts.SetSkill(0, 7);
    ASSERT_EQ(MakeFirstSaveBackup(path).Status, BackupStatus::Made);
    opts.Save();
    const Bytes saved = test::ReadBytes(path);
    ASSERT_NE(saved, image);

    opts.SetSkill(1, 8);
    EXPECT_EQ(MakeFirstSaveBackup(path).Status, BackupStatus::AlreadyKept);
    opts.Save();
    EXPECT_EQ(test::ReadBytes(backup), image);

    std::filesystem::remove(backup);
    EXPECT_EQ(MakeFirstSaveBackup(path).Status, BackupStatus::Made);
    EXPECT_EQ(test::ReadBytes(backup), test::ReadBytes(path));
}

// The copy is of the file as another program left it, not of the editor's bytes.
TEST_F(BackupTest, TheBackupIsTheFileOnDiskNotTheEditedRecord) {
    WriteOptionFile(image);
    TTarnels opts(path);
    opts.SetInspection("edited");
    const Bytes theirs = test::SeededImage(0x22);
    WriteOptionFile(theirs);
    ASSERT_EQ(MakeFirstSaveBackup(path).Status, BackupStatus::Made);
    EXPECT_EQ(test::ReadBytes(backup), theirs);
}

TEST_F(BackupTest, ABackupThatCannotBeMadeSaysWhy) {
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::string reason;
    } cases[] = {
        {"the backup's name is a folder",
         [this] {
             WriteOptionFile(image);
             std::filesystem::create_directory(backup);
         },
         "The name \"Bob_alpha.bak\" is already taken"},
        {"the option file is gone", [] {}, "File not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(backup);
        c.arrange();
        const BackupResult result = MakeFirstSaveBackup(path);
        EXPECT_EQ(result.Status, BackupStatus::Failed);
        EXPECT_EQ(result.BackupPath, backup);
        EXPECT_EQ(result.Reason, c.reason);
        EXPECT_FALSE(files::FileExists(backup));
    }
}

// A file shorter than a record holds no state of the character, and a backup made of it would
// be the one kept in place of the record before the save: none is made, also where the file is
// cut short while it is copied.
TEST_F(BackupTest, AFileShorterThanARecordGetsNoBackup) {
    const struct {
        const char* what;
        Bytes bytes;
        std::function<void()> duringCopy;
    } cases[] = {
        {"emptied", {}, nullptr},
        {"a byte short", Bytes(image.begin(), image.end() - 1), nullptr},
        {"cut short during the copy", image,
         [this] {
             if (std::filesystem::file_size(path) == image.size()) {
                 std::filesystem::resize_file(path, 30000);
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(backup);
        WriteOptionFile(c.bytes);
        seams.Set(&files::testing::SetCopyChunkHook, c.duringCopy);
        const BackupResult result = MakeFirstSaveBackup(path);
        EXPECT_EQ(result.Status, BackupStatus::Failed);
        EXPECT_EQ(result.Reason, kNoWholeRecordReason);
        EXPECT_EQ(test::FolderEntries(dir.Path()), Names{"Bob_alpha.opt"});
    }
}

// Another program makes the backup while ours is being copied: theirs is kept, and no backup
// of this save is said to be made.
TEST_F(BackupTest, ABackupThatAppearsDuringTheCopyIsNeverReplaced) {
    WriteOptionFile(image);
    seams.Set(&files::testing::SetCopyChunkHook, [this] {
        if (!files::FileExists(backup)) {
            test::WriteText(backup, "theirs");
        }
    });
    const BackupResult result = MakeFirstSaveBackup(path);
    EXPECT_EQ(result.Status, BackupStatus::Failed);
    EXPECT_EQ(result.Reason, "The name \"Bob_alpha.bak\" is already taken");
    EXPECT_EQ(test::ReadText(backup), "theirs");
    EXPECT_EQ(test::FolderEntries(dir.Path()), (Names{"Bob_alpha.bak", "Bob_alpha.opt"}));
}

TEST_F(BackupTest, AFileThatKeepsChangingGetsNoBackupAndTheReason) {
    WriteOptionFile(image);
    std::uint8_t seed = 0;
    seams.Set(&files::testing::SetCopyChunkHook,
              [&] { test::WriteBytes(path, test::SeededImage(++seed)); });
    const BackupResult result = MakeFirstSaveBackup(path);
    EXPECT_EQ(result.Status, BackupStatus::Failed);
    EXPECT_EQ(result.Reason, files::kSourceChangedReason);
    EXPECT_EQ(test::FolderEntries(dir.Path()), Names{"Bob_alpha.opt"});
}

// Another program that rewrites the file again and again, as one does that empties the file
// and writes it in pieces, in bursts with pauses between. Stopped and joined however the test
// ends.
class Rewriter {
  public:
    Rewriter(std::string path, const Bytes* images)
        : path_(std::move(path)), images_(images), thread_([this] { Run(); }) {}
    ~Rewriter() {
        stop_ = true;
        thread_.join();
    }
    Rewriter(const Rewriter&) = delete;
    Rewriter& operator=(const Rewriter&) = delete;

    // Rewrites during which the writer was held up long enough for a half-written file to
    // look at rest: no reader can tell such a file from a whole one.
    int Stalls() const { return stalls_; }

  private:
    void Run() {
        for (unsigned i = 0; !stop_; ++i) {
            for (unsigned burst = 0; burst < 3; ++burst) {
                const Bytes& bytes = images_[(i + burst) % 2];
                const auto start = std::chrono::steady_clock::now();
                {
                    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
                    const auto* data = reinterpret_cast<const char*>(bytes.data());
                    out.write(data, 20000);
                    out.flush();
                    out.write(data + 20000, static_cast<std::streamsize>(bytes.size() - 20000));
                }
                // Half the time a backup waits for: file times may lag the clock a little.
                if (std::chrono::steady_clock::now() - start >= files::kCopyQuietTime / 2) {
                    ++stalls_;
                }
            }
            // At rest long enough for a backup to be taken in between.
            std::this_thread::sleep_for(3 * files::kCopyPause);
        }
    }

    const std::string path_;
    const Bytes* images_;
    std::atomic<bool> stop_{false};
    std::atomic<int> stalls_{0};
    std::thread thread_;  // last, so that it starts with everything above in place
};

// Every backup made beside that writer is one whole image, and every failure is said, with no
// partial or temporary file left.
TEST_F(BackupTest, ABackupRacingAWriterIsWholeOrReported) {
    const Bytes images[2] = {test::SeededImage(0x44), test::SeededImage(0x55)};
    WriteOptionFile(images[0]);
    constexpr int kRounds = 12;
    int made = 0;
    std::vector<std::size_t> partials;  // sizes of backups that are neither image
    int stalls = 0;
    {
        Rewriter writer(path, images);
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            std::filesystem::remove(backup);
            const BackupResult result = MakeFirstSaveBackup(path);
            if (result.Status == BackupStatus::Made) {
                ++made;
                const Bytes copy = test::ReadBytes(backup);
                if (copy != images[0] && copy != images[1]) {
                    partials.push_back(copy.size());
                }
            } else {
                EXPECT_EQ(result.Status, BackupStatus::Failed);
                // Short where the writer was held up after its first part.
                EXPECT_TRUE(result.Reason == files::kSourceChangedReason ||
                            result.Reason == kNoWholeRecordReason)
                    << result.Reason;
                EXPECT_FALSE(std::filesystem::exists(backup));
            }
            const Names left = test::FolderEntries(dir.Path());
            EXPECT_TRUE(left == Names{"Bob_alpha.opt"} ||
                        left == (Names{"Bob_alpha.bak", "Bob_alpha.opt"}))
                << left.size() << " entries";
        }
        stalls = writer.Stalls();
    }
    RecordProperty("backups made", std::to_string(made) + " of " + std::to_string(kRounds));
    RecordProperty("writer held up mid-write", stalls);
    if (!partials.empty()) {
        EXPECT_GT(stalls, 0) << partials.size() << " backups of neither image, the first "
                             << partials.front() << " bytes long, with the writer never held up";
    }
}

}  // namespace
}  // namespace tarnel
