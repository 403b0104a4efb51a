// The file layer against the Windows API: attributes, short names and backslash paths.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "platform/FileSearch.h"
#include "platform/SafeWrite.h"
#include "platform/WinText.h"

namespace tarnel::files {
namespace {

using test::TempDir;

// A path that cannot be looked up gives INVALID_FILE_ATTRIBUTES, which has all bits set. A check
// that a bit is clear therefore fails for a missing file, while a check that a bit is set passes.
DWORD AttributesOf(const std::string& path) {
    return GetFileAttributesW(wintext::Widen(path).c_str());
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failure ends just
// this helper; the calling test is marked failed but runs on.
void SetAttributes(const std::string& path, DWORD attributes) {
    ASSERT_TRUE(SetFileAttributesW(wintext::Widen(path).c_str(), attributes)) << path;
}

// The tests compare whole lists, so the order in which the system hands out names must not matter.
// The sort is by byte value, and expected lists have to be written in that order.
std::vector<std::string> SortedFind(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> found = FindFiles(folder, pattern);
    std::sort(found.begin(), found.end());
    return found;
}

TEST(FilesWindowsTest, FindFilesListsEveryMatchingFileWhateverItsAttributesButNoFolder) {
    TempDir dir;
    ASSERT_EQ(dir.Path().back(), '\\');
    // Three names fail the pattern "*_*.opt" in plain ways: "Bob.opt" has no underscore,
    // "Bob_alpha.bak" another extension, "Bob_gamma.opt.txt" only an inner ".opt". "ZED_BETA.OPT"
    // must match, as case does not count.
    const struct {
        const char* name;
        DWORD attributes;
    } entries[] = {
        {"Bob_alpha.opt", FILE_ATTRIBUTE_NORMAL},
        {"Hid_alpha.opt", FILE_ATTRIBUTE_HIDDEN},
        {"Sys_alpha.opt", FILE_ATTRIBUTE_SYSTEM},
        {"Ro_alpha.opt", FILE_ATTRIBUTE_READONLY},
        {"All_alpha.opt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY},
        {"ZED_BETA.OPT", FILE_ATTRIBUTE_ARCHIVE},
        {"Bob.opt", FILE_ATTRIBUTE_NORMAL},
        {"Bob_alpha.bak", FILE_ATTRIBUTE_NORMAL},
        // Its 8.3 short name ends in ".OPT", which the system's own match accepts.
        {"Bob_delta.optx", FILE_ATTRIBUTE_NORMAL},
        {"Bob_gamma.opt.txt", FILE_ATTRIBUTE_NORMAL},
    };
    // Each file is written before it gets its attributes, since a read-only file cannot be opened
    // for writing.
    for (const auto& e : entries) {
        test::WriteText(dir.File(e.name), "x");
        SetAttributes(dir.File(e.name), e.attributes);
    }
    // Both folder names match the pattern. The hidden one carries two attribute bits, so a folder
    // has to be recognised by its directory bit and not by comparing the whole attribute value.
    std::filesystem::create_directory(dir.File("Dir_alpha.opt"));
    std::filesystem::create_directory(dir.File("HiddenDir_alpha.opt"));
    SetAttributes(dir.File("HiddenDir_alpha.opt"), FILE_ATTRIBUTE_HIDDEN);

    const std::vector<std::string> expected{"All_alpha.opt", "Bob_alpha.opt", "Hid_alpha.opt",
                                            "Ro_alpha.opt",  "Sys_alpha.opt", "ZED_BETA.OPT"};
    // The same folder spelled with forward slashes, the closing one included, must give the same
    // list.
    std::string forward = dir.Path();
    std::replace(forward.begin(), forward.end(), '\\', '/');
    for (const std::string& folder : {dir.Path(), forward}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(SortedFind(folder, "*_*.opt"), expected);
    }
    // Shows that the file was there all along and that only the pattern kept it out of the lists
    // above.
    EXPECT_EQ(SortedFind(dir.Path(), "*.OPTX"), std::vector<std::string>{"Bob_delta.optx"});
}

TEST(FilesWindowsTest, FindFilesInAFolderThatCannotBeSearchedGivesNothing) {
    TempDir dir;
    test::WriteText(dir.File("Bob_alpha.opt"), "x");
    EXPECT_TRUE(FindFiles(dir.File("missing\\"), "*_*.opt").empty());
    // Here the "folder" is an existing file, so even the pattern "*" finds nothing.
    EXPECT_TRUE(FindFiles(dir.File("Bob_alpha.opt\\"), "*").empty());
}

TEST(FilesWindowsTest, FileExistsSeesHiddenAndSystemFilesButNoFolders) {
    TempDir dir;
    test::WriteText(dir.File("h.opt"), "");
    SetAttributes(dir.File("h.opt"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    std::filesystem::create_directory(dir.File("d.opt"));
    EXPECT_TRUE(FileExists(dir.File("h.opt")));
    EXPECT_FALSE(FileExists(dir.File("d.opt")));
    EXPECT_FALSE(FileExists(dir.File("d.opt\\")));
}

// The backup of a read-only file must itself be removable and writable, and no temporary may
// stay behind the copy.
TEST(FilesWindowsTest, CopyFileNewOfAReadOnlySourceGivesAnOrdinaryCopy) {
    TempDir dir;
    const test::Bytes bytes = test::PatternImage();
    test::WriteBytes(dir.File("Bob_alpha.opt"), bytes);
    SetAttributes(dir.File("Bob_alpha.opt"), FILE_ATTRIBUTE_READONLY);

    // An ASSERT, because the checks below read the copy and mean nothing without it.
    ASSERT_EQ(CopyFileNew(dir.File("Bob_alpha.opt"), dir.File("Bob_alpha.bak")).Status,
              CopyStatus::Copied);
    EXPECT_EQ(test::ReadBytes(dir.File("Bob_alpha.bak")), bytes);
    EXPECT_EQ(AttributesOf(dir.File("Bob_alpha.bak")) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_NE(AttributesOf(dir.File("Bob_alpha.opt")) & FILE_ATTRIBUTE_READONLY, 0u);
    // The whole listing is compared, so a temporary left under whatever name would show as a third
    // entry.
    EXPECT_EQ(test::FolderEntries(dir.Path()),
              (std::vector<std::string>{"Bob_alpha.bak", "Bob_alpha.opt"}));

    // The target now exists, so the second copy is refused with a status of its own.
    EXPECT_EQ(CopyFileNew(dir.File("Bob_alpha.opt"), dir.File("Bob_alpha.bak")).Status,
              CopyStatus::TargetExists);
}

}  // namespace
}  // namespace tarnel::files
