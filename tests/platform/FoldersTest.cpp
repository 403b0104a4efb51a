// A store of the program's own files: folders made with their parents, a new file written
// whole beside nothing it could replace, files removed, paths made full.
#include "platform/Folders.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"

namespace tarnel::files {
namespace {

using test::Bytes;
using test::TempDir;
using Names = std::vector<std::string>;

TEST(FoldersTest, MakesAFolderWithEveryFolderAboveItOrSaysWhyNot) {
    TempDir dir;
    const std::string sep(1, PathDelimiter());
    const std::string nested = dir.Path() + "a" + sep + "b" + sep + "c" + sep;
    // The result is empty on success and holds a value on failure. None of the three folders
    // exists yet, and the closing delimiter adds no fourth.
    EXPECT_EQ(MakeFolders(nested), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Root() / "a" / "b" / "c"));
    EXPECT_EQ(MakeFolders(nested), std::nullopt) << "one that is there";

    test::WriteText(dir.File("file"), "in the way");
    // A file stands where the folder should go, first as the last part of the path and then as a
    // parent. Both calls must fail and leave the file's text as it was.
    EXPECT_NE(MakeFolders(dir.File("file")), std::nullopt);
    EXPECT_NE(MakeFolders(dir.File("file") + sep + "below"), std::nullopt);
    EXPECT_EQ(test::ReadText(dir.File("file")), "in the way");
}

TEST(FoldersTest, WriteFileNewPutsAWholeFileInPlaceAndNeverReplacesOne) {
    TempDir dir;
    const Bytes bytes = test::SeededImage(7);
    const CopyResult written = WriteFileNew(dir.File("new.opt"), bytes);
    EXPECT_EQ(written.Status, CopyStatus::Copied) << written.Reason;
    EXPECT_EQ(test::ReadBytes(dir.File("new.opt")), bytes);

    // The three bytes differ from the first image, so a replaced file would show in the comparison
    // below.
    const CopyResult again = WriteFileNew(dir.File("new.opt"), Bytes{1, 2, 3});
    EXPECT_EQ(again.Status, CopyStatus::TargetExists);
    EXPECT_EQ(test::ReadBytes(dir.File("new.opt")), bytes);
    EXPECT_EQ(test::FolderEntries(dir.Path()), Names{"new.opt"}) << "no temporary left";
#ifndef _WIN32
    // The mask drops bits outside the nine permission bits; what remains must be read and write
    // for the owner alone, 0600.
    EXPECT_EQ(
        std::filesystem::status(dir.Root() / "new.opt").permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
}

TEST(FoldersTest, RemoveFileRemovesOnlyWhatIsThere) {
    TempDir dir;
    test::WriteText(dir.File("old.opt"), "old");
    EXPECT_TRUE(RemoveFile(dir.File("old.opt")));
    // The result tells whether a file was removed, so the second call on the same name gives
    // false.
    EXPECT_FALSE(RemoveFile(dir.File("old.opt")));
    EXPECT_EQ(test::FolderEntries(dir.Path()), Names{});
}

TEST(FoldersTest, FullPathGivesOneFileOnePath) {
    TempDir dir;
    const std::string sep(1, PathDelimiter());
    test::WriteText(dir.File("Bob_alpha.opt"), "bob");
    // The folder has to exist for the path through "sub" and ".." to lead back to the file on
    // every system.
    std::filesystem::create_directory(dir.Root() / "sub");
    const std::string full = FullPath(dir.File("Bob_alpha.opt"));
    EXPECT_EQ(FullPath(dir.Path() + "sub" + sep + ".." + sep + "Bob_alpha.opt"), full);
    EXPECT_EQ(FullPath(dir.Path() + "." + sep + "Bob_alpha.opt"), full);
    // Neither of the last two files exists: a missing file still gets a full path, different from
    // its neighbour's and with its name unchanged.
    EXPECT_NE(FullPath(dir.File("Alice_alpha.opt")), full);
    EXPECT_EQ(ExtractFileName(FullPath(dir.File("Gone_alpha.opt"))), "Gone_alpha.opt");
}

}  // namespace
}  // namespace tarnel::files
