#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "Files.h"
#include "TestFiles.h"

namespace tarnel::files {
namespace {

using test::TempDir;

TEST(FilesTest, WildcardMatchIgnoresLetterCase) {
    const struct {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"Bob_alpha.opt", "*_*.opt", true},
        {"BOB_ALPHA.OPT", "*_*.opt", true},
        {"_alpha.opt", "*_*.opt", true},
        {"Bob_.opt", "*_*.opt", true},
        {"Bob.opt", "*_*.opt", false},
        {"Bob_alpha.optx", "*_*.opt", false},
        {"Bob_alpha.opt.bak", "*_*.opt", false},
        {"a_b_c.opt", "*_*.opt", true},
        {"x.opt", "?.opt", true},
        {"xy.opt", "?.opt", false},
        {"", "*", true},
        {"", "?", false},
        {"\xE9_a.opt", "*_*.opt", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*c", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WildcardMatch(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
    }
}

TEST(FilesTest, PathParts) {
    const struct {
        const char* path;
        const char* name;
        const char* folder;
        const char* bak;
    } cases[] = {
        {"./Bob_alpha.opt", "Bob_alpha.opt", "./", "./Bob_alpha.bak"},
        {"/games/eq/Bob.x.opt", "Bob.x.opt", "/games/eq/", "/games/eq/Bob.x.bak"},
        {"/games/e.q/Bob", "Bob", "/games/e.q/", "/games/e.q/Bob.bak"},
        {"Bob_alpha.opt", "Bob_alpha.opt", "", "Bob_alpha.bak"},
        {"/games/.hidden", ".hidden", "/games/", "/games/.bak"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ExtractFilePath(c.path), c.folder);
        EXPECT_EQ(ChangeFileExt(c.path, ".bak"), c.bak);
    }
}

TEST(FilesTest, FindFilesListsMatchingFilesButNeverFolders) {
    TempDir dir;
    for (const char* name :
         {"Bob_alpha.opt", ".Hidden_alpha.opt", "ZED_BETA.OPT", "Bob.opt", "Bob_alpha.bak"}) {
        test::WriteText(dir.File(name), "x");
    }
    std::filesystem::create_directory(dir.File("Folder_alpha.opt"));
    std::filesystem::create_directory_symlink(dir.File("Folder_alpha.opt"),
                                              dir.File("Link_dir.opt"));
    std::filesystem::create_symlink(dir.File("Bob_alpha.opt"), dir.File("Link_file.opt"));
    std::filesystem::create_symlink(dir.File("gone"), dir.File("Dangling_x.opt"));
    chmod(dir.File("ZED_BETA.OPT").c_str(), 0);

    std::vector<std::string> found = FindFiles(dir.Path(), "*_*.opt");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{".Hidden_alpha.opt", "Bob_alpha.opt",
                                               "Link_file.opt", "ZED_BETA.OPT"}));
    EXPECT_TRUE(FindFiles(dir.File("missing/"), "*_*.opt").empty());
    EXPECT_TRUE(FindFiles(dir.File("Bob_alpha.opt/"), "*").empty());
}

TEST(FilesTest, FileExistsIsFalseForFolders) {
    TempDir dir;
    test::WriteText(dir.File("a"), "");
    EXPECT_TRUE(FileExists(dir.File("a")));
    EXPECT_FALSE(FileExists(dir.File("b")));
    EXPECT_FALSE(FileExists(dir.Path()));
}

TEST(FilesTest, CopyFileNewCopiesBytesAndMode) {
    TempDir dir;
    const test::Bytes bytes = test::PatternImage(100000);
    test::WriteBytes(dir.File("src"), bytes);
    chmod(dir.File("src").c_str(), 0640);
    ASSERT_TRUE(CopyFileNew(dir.File("src"), dir.File("dst")));
    EXPECT_EQ(test::ReadBytes(dir.File("dst")), bytes);
    struct stat st {};
    stat(dir.File("dst").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(test::FolderEntries(dir.Path()), (std::vector<std::string>{"dst", "src"}));
}

TEST(FilesTest, CopyFileNewNeverReplacesAndLeavesNothingBehindOnFailure) {
    TempDir dir;
    test::WriteText(dir.File("src"), "new");
    test::WriteText(dir.File("dst"), "old");
    EXPECT_FALSE(CopyFileNew(dir.File("src"), dir.File("dst")));
    EXPECT_EQ(test::ReadText(dir.File("dst")), "old");

    EXPECT_FALSE(CopyFileNew(dir.File("missing"), dir.File("dst2")));
    EXPECT_FALSE(CopyFileNew(dir.Path(), dir.File("dst3"))) << "a folder is no source";
    EXPECT_FALSE(CopyFileNew(dir.File("src"), dir.File("no/such/dst")));
    EXPECT_EQ(test::FolderEntries(dir.Path()), (std::vector<std::string>{"dst", "src"}));
}

TEST(FilesTest, ReadFileHeadReadsNoMoreThanAsked) {
    TempDir dir;
    test::WriteBytes(dir.File("f"), test::PatternImage(1000));
    std::vector<std::uint8_t> buffer(10);
    EXPECT_EQ(ReadFileHead(dir.File("f"), buffer), 10u);
    EXPECT_EQ(buffer, test::Bytes(test::PatternImage(10)));
    std::vector<std::uint8_t> big(5000);
    EXPECT_EQ(ReadFileHead(dir.File("f"), big), 1000u);
}

TEST(FilesTest, ReadFileHeadDoesNotHangOnAPipe) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("pipe_a.opt").c_str(), 0600), 0);
    std::vector<std::uint8_t> buffer(10);
    EXPECT_EQ(ReadFileHead(dir.File("pipe_a.opt"), buffer), 0u);
}

TEST(FilesTest, ProgramPathNamesThisTestExecutable) {
    EXPECT_EQ(ExtractFileName(ProgramPath()), "tarnel_platform_tests");
}

}  // namespace
}  // namespace tarnel::files
