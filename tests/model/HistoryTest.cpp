// The versions kept before each save: the file as it was on disk, one folder per character
// file, the newest kept up to a bound, each read back only while it holds what was kept.
#include "model/History.h"

#include <chrono>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "SeamGuard.h"
#include "TestFiles.h"
#include "WriteFaults.h"
#include "model/Backup.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"

namespace tarnel {
namespace {

using test::Bytes;
using test::TempDir;
using Names = std::vector<std::string>;
using namespace std::chrono_literals;

// 2026-12-18 14:03:05 UTC.
constexpr std::chrono::sys_seconds kMorning =
    std::chrono::sys_days(std::chrono::year(2026) / 12 / 18) + 14h + 3min + 5s;

Bytes RecordOf(const VersionRead& read) {
    return Bytes(read.Record.begin(), read.Record.end());
}

class HistoryTest : public ::testing::Test {
  protected:
    HistoryTest() {
        test::WriteBytes(path, image);
        test::DateBack(path);
    }

    std::string Folder() const { return VersionFolder(history.Path(), path); }
    std::vector<KeptVersion> Versions() const { return ListVersions(history.Path(), path); }
    Names VersionNames() const {
        Names names;
        for (const KeptVersion& version : Versions()) {
            names.push_back(files::ExtractFileName(version.Path));
        }
        return names;
    }

    test::SeamGuard seams;
    TempDir game;
    TempDir history;
    const std::string path = game.File("Bob_alpha.opt");
    const Bytes image = test::SeededImage(0x11);
};

// Each keep before a save holds the file as it was then, under a name a player can read; the
// newest is listed first.
TEST_F(HistoryTest, EachKeepHoldsTheFileAsItWasBeforeTheSave) {
    TTarnels opts(path);
    opts.SetSkill(0, 7);
    const KeepResult first = KeepVersion(history.Path(), opts, kKeptVersions, kMorning);
    ASSERT_EQ(first.Status, KeepStatus::Kept) << first.Reason;
    opts.Save();
    const Bytes saved = test::ReadBytes(path);
    ASSERT_NE(saved, image);
    opts.SetSkill(1, 8);
    const KeepResult second = KeepVersion(history.Path(), opts, kKeptVersions, kMorning + 75s);
    ASSERT_EQ(second.Status, KeepStatus::Kept) << second.Reason;
    opts.Save();

    EXPECT_EQ(test::ReadBytes(first.VersionPath), image);
    EXPECT_EQ(test::ReadBytes(second.VersionPath), saved);
    const std::vector<KeptVersion> versions = Versions();
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].Path, second.VersionPath);
    EXPECT_EQ(versions[0].Time, kMorning + 75s);
    EXPECT_EQ(versions[1].Path, first.VersionPath);
    EXPECT_EQ(versions[1].Time, kMorning);
    EXPECT_EQ(files::ExtractFileName(first.VersionPath).substr(0, 24), "2026-12-18_14-03-05_000_");
    EXPECT_EQ(files::ExtractFileName(second.VersionPath).substr(0, 24), "2026-12-18_14-04-20_000_");
    EXPECT_EQ(RecordOf(ReadVersion(second.VersionPath)), saved);
    EXPECT_EQ(test::FolderEntries(game.Path()), Names{"Bob_alpha.opt"}) << "nothing beside it";
}

// What another program wrote since the open is what the save writes over, so that is kept,
// not the record the editor holds.
TEST_F(HistoryTest, TheVersionIsTheFileAsAnotherProgramLeftIt) {
    TTarnels opts(path);
    opts.SetInspection("edited");
    Bytes theirs = test::SeededImage(0x22);
    theirs.push_back(0x5A);  // more than a record, which the save then keeps
    test::WriteBytes(path, theirs);
    test::DateBack(path);
    const KeepResult kept = KeepVersion(history.Path(), opts);
    ASSERT_EQ(kept.Status, KeepStatus::Kept) << kept.Reason;
    EXPECT_EQ(test::ReadBytes(kept.VersionPath), theirs);
}

// Saves within one second take the next number, in the order they were kept, and never
// overwrite one another.
TEST_F(HistoryTest, KeepsWithinOneSecondAreNumberedInOrder) {
    TTarnels opts(path);
    std::vector<std::string> kept;
    for (std::uint8_t skill = 1; skill <= 3; ++skill) {
        const KeepResult result = KeepVersion(history.Path(), opts, kKeptVersions, kMorning + 1ms);
        ASSERT_EQ(result.Status, KeepStatus::Kept) << result.Reason;
        kept.push_back(result.VersionPath);
        opts.SetSkill(0, skill);
        opts.Save();
    }
    ASSERT_EQ(VersionNames().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Versions()[static_cast<std::size_t>(2 - i)].Path,
                  kept[static_cast<std::size_t>(i)]);
        EXPECT_EQ(VersionNames()[static_cast<std::size_t>(2 - i)].substr(0, 23),
                  "2026-12-18_14-03-05_00" + std::to_string(i));
    }
    EXPECT_EQ(test::ReadBytes(kept[0]), image);
    EXPECT_NE(test::ReadBytes(kept[1]), test::ReadBytes(kept[2]));
}

// Past the bound the oldest go, whatever order the keeps' times came in; a file of the folder
// that is no version is left alone.
TEST_F(HistoryTest, OnlyTheNewestVersionsUpToTheBoundStay) {
    TTarnels opts(path);
    ASSERT_EQ(KeepVersion(history.Path(), opts, 3, kMorning).Status, KeepStatus::Kept);
    test::WriteText(Folder() + "notes.txt", "mine");
    for (const auto later : {5min, 1min, 3min, 4min}) {
        ASSERT_EQ(KeepVersion(history.Path(), opts, 3, kMorning + later).Status, KeepStatus::Kept);
    }
    std::vector<std::chrono::sys_seconds> times;
    for (const KeptVersion& version : Versions()) {
        times.push_back(version.Time);
    }
    EXPECT_EQ(times, (std::vector<std::chrono::sys_seconds>{kMorning + 5min, kMorning + 4min,
                                                            kMorning + 3min}));
    EXPECT_EQ(test::FolderEntries(Folder()).size(), 4u);
    EXPECT_EQ(test::ReadText(Folder() + "notes.txt"), "mine");
}

// The folder's name starts with the file's, and tells apart files of one name in different
// folders; one file reached by other spellings of its path has one folder.
TEST_F(HistoryTest, EachCharacterFileHasAFolderOfItsOwn) {
    TempDir otherGame;
    const std::string other = otherGame.File("Bob_alpha.opt");
    test::WriteBytes(other, image);
    const std::string sep(1, files::PathDelimiter());
    const std::string folder = VersionFolder(history.Path(), path);

    EXPECT_EQ(files::ExtractFilePath(folder.substr(0, folder.size() - 1)), history.Path());
    EXPECT_EQ(files::ExtractFileName(folder.substr(0, folder.size() - 1)).substr(0, 10),
              "Bob_alpha-");
    EXPECT_NE(VersionFolder(history.Path(), other), folder);
    EXPECT_NE(VersionFolder(history.Path(), game.File("Alice_alpha.opt")), folder);
    EXPECT_EQ(VersionFolder(history.Path(), game.Path() + "." + sep + "Bob_alpha.opt"), folder);
#ifndef _WIN32
    const std::string link = history.File("linked-game");
    std::filesystem::create_directory_symlink(game.Root(), link);
    EXPECT_EQ(VersionFolder(history.Path(), link + sep + "Bob_alpha.opt"), folder);
#endif
    // Kept apart on disk as well.
    TTarnels bob(path);
    TTarnels otherBob(other);
    const KeepResult one = KeepVersion(history.Path(), bob);
    const KeepResult two = KeepVersion(history.Path(), otherBob);
    ASSERT_EQ(one.Status, KeepStatus::Kept) << one.Reason;
    ASSERT_EQ(two.Status, KeepStatus::Kept) << two.Reason;
    EXPECT_EQ(ListVersions(history.Path(), path).size(), 1u);
    EXPECT_EQ(ListVersions(history.Path(), other).size(), 1u);
}

TEST_F(HistoryTest, AVersionThatCannotBeKeptSaysWhyAndLeavesNothing) {
    const struct {
        const char* what;
        std::function<std::string()> arrange;  // returns the history folder to keep in
        std::string reason;
    } cases[] = {
        {"a file where the character's folder goes",
         [this] {
             test::WriteText(Folder().substr(0, Folder().size() - 1), "in the way");
             return history.Path();
         },
         "could not be made"},
        {"a file where the history folder goes",
         [this] {
             test::WriteText(history.File("History"), "in the way");
             return history.File("History") + files::PathDelimiter();
         },
         "could not be made"},
        {"no history folder", [] { return std::string(); }, kNoHistoryFolderReason},
#ifndef _WIN32
        {"the version can't be written whole",
         [this] {
             seams.Set(&files::testing::SetOps, test::faults::Faulty(test::faults::DiskFull));
             return history.Path();
         },
         "Disk full"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(history.Root());
        std::filesystem::create_directory(history.Root());
        TTarnels opts(path);
        const std::string root = c.arrange();
        const KeepResult result = KeepVersion(root, opts);
        seams.Restore();
        EXPECT_EQ(result.Status, KeepStatus::Failed);
        EXPECT_NE(result.Reason.find(c.reason), std::string::npos) << result.Reason;
        EXPECT_TRUE(Versions().empty());
        if (std::filesystem::is_directory(Folder())) {
            EXPECT_EQ(test::FolderEntries(Folder()), Names{}) << "no temporary left";
        }
        EXPECT_EQ(test::ReadBytes(path), image);
    }
}

// The copy is read back and made again where it came out other than written: the version holds
// the file's bytes, never the disk's mistake.
TEST_F(HistoryTest, AVersionThatReadsBackWrongIsWrittenAgain) {
    TTarnels opts(path);
    seams.Set(&files::testing::SetOps, test::faults::FlipBitOfFirstWrites(1));
    const KeepResult kept = KeepVersion(history.Path(), opts);
    seams.Restore();
    ASSERT_EQ(kept.Status, KeepStatus::Kept) << kept.Reason;
    EXPECT_EQ(test::faults::FlippedWrites(), 1);
    EXPECT_EQ(test::ReadBytes(kept.VersionPath), image);
    EXPECT_EQ(test::FolderEntries(Folder()).size(), 1u);
}

// A save that writes the file anew has nothing to keep; a file the save would refuse has no
// version kept either, and the save's own error is thrown.
TEST_F(HistoryTest, AGoneFileHasNothingToKeepAndARefusedOneThrows) {
    {
        TTarnels opts(path);
        std::filesystem::remove(path);
        ASSERT_TRUE(opts.ChangedOnDisk()) << "as the save looks first";
        const KeepResult result = KeepVersion(history.Path(), opts);
        EXPECT_EQ(result.Status, KeepStatus::FileGone);
        EXPECT_EQ(result.Reason, "");
    }
    {
        test::WriteBytes(path, image);
        TTarnels opts(path);
        test::WriteBytes(path, Bytes(image.begin(), image.end() - 1));
        ASSERT_TRUE(opts.ChangedOnDisk());
        EXPECT_THROW(KeepVersion(history.Path(), opts), EInOutError);
    }
    EXPECT_EQ(test::FolderEntries(history.Path()), Names{}) << "not even a folder made";
}

// The file cut short by another program while it is read: no version of it is kept.
TEST_F(HistoryTest, AFileCutShortWhileReadIsNotKept) {
    TTarnels opts(path);
    test::WriteBytes(path, test::SeededImage(0x22));
    test::DateBack(path);
    seams.Set(&files::testing::SetCopyChunkHook, [this] {
        if (std::filesystem::file_size(path) == image.size()) {
            std::filesystem::resize_file(path, 30000);
        }
    });
    const KeepResult result = KeepVersion(history.Path(), opts);
    EXPECT_EQ(result.Status, KeepStatus::Failed);
    EXPECT_EQ(result.Reason, kNoWholeRecordReason);
    EXPECT_TRUE(Versions().empty());
}

// Copy from Character reads a file as a version where it is one, also when Browse found it.
TEST_F(HistoryTest, AKeptVersionIsToldByWhereItIsAndItsName) {
    TTarnels opts(path);
    const std::string kept = KeepVersion(history.Path(), opts).VersionPath;
    ASSERT_FALSE(kept.empty());
    const std::string sep(1, files::PathDelimiter());
    const std::string name = files::ExtractFileName(kept);
    test::WriteBytes(game.File(name), image);
    test::WriteBytes(Folder() + "notes.opt", image);
    const struct {
        std::string path;
        bool kept;
    } cases[] = {
        {kept, true},
        {Folder() + "." + sep + name, true},
        {game.File(name), false},  // a version's name outside the history
        {Folder() + "notes.opt", false},
        {path, false},
        {history.File(name), false},  // not in a character's folder
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsKeptVersion(history.Path(), c.path), c.kept) << c.path;
    }
    EXPECT_FALSE(IsKeptVersion("", kept));
}

// A version is read only while it holds what its name's checksum was made of.
TEST_F(HistoryTest, AVersionIsReadOnlyWhileItHoldsWhatWasKept) {
    TTarnels opts(path);
    const std::string kept = KeepVersion(history.Path(), opts).VersionPath;
    ASSERT_FALSE(kept.empty());
    const VersionRead whole = ReadVersion(kept);
    EXPECT_EQ(whole.Status, VersionReadStatus::Read) << whole.Reason;
    EXPECT_EQ(RecordOf(whole), image);

    const std::string longName =
        files::ExtractFilePath(kept) + "2026-01-01_00-00-00_000_00000000.opt";
    const struct {
        const char* what;
        std::function<std::string()> arrange;  // returns the path to read
        std::string reason;
    } cases[] = {
        {"a byte changed",
         [&] {
             Bytes bytes = image;
             bytes[1234] ^= 0x40;
             test::WriteBytes(kept, bytes);
             return kept;
         },
         kVersionDamagedReason},
        {"a byte more",
         [&] {
             Bytes bytes = image;
             bytes.push_back(0);
             test::WriteBytes(kept, bytes);
             return kept;
         },
         kVersionDamagedReason},
        {"cut short",
         [&] {
             test::WriteBytes(kept, Bytes(image.begin(), image.begin() + 1000));
             return kept;
         },
         kVersionShortReason},
        {"longer than a save keeps",
         [&] {
             test::WriteBytes(longName, Bytes(TTarnels::kMostKeptFileSize + 1, 0x33));
             return longName;
         },
         kVersionTooLongReason},
        {"gone",
         [&] {
             std::filesystem::remove(kept);
             return kept;
         },
         "File not found"},
        {"not a version's name",
         [&] {
             test::WriteBytes(game.File("Bob_alpha.bak"), image);
             return game.File("Bob_alpha.bak");
         },
         kNotAVersionReason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const VersionRead read = ReadVersion(c.arrange());
        EXPECT_EQ(read.Status, VersionReadStatus::Refused);
        EXPECT_EQ(read.Reason, c.reason);
        EXPECT_EQ(RecordOf(read), Bytes(TTarnels::kRecordSize, 0)) << "no record handed out";
    }
}

}  // namespace
}  // namespace tarnel
