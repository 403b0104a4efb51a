/*
 * Checks the file helpers, from pure string work on names and paths to listing, copying, reading
 * and identifying files on a real disk. Tests that write files do so in a TempDir of their own, so
 * none depends on what another left there. The copy and read helpers report trouble in their
 * result, as a status or failure with a reason, and the tests compare that reason as well as the
 * bytes and the folder's contents afterwards. Links, pipes and permission bits are set up only
 * outside Windows.
 */
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "platform/FileIdentity.h"
#include "platform/FileRead.h"
#include "platform/FileSearch.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"

namespace tarnel::files {
namespace {

using test::TempDir;

TEST(FilesTest, WildcardMatchIgnoresLetterCase) {
    // The pattern has to cover the whole name: '*' takes a run of characters that may be empty,
    // '?' takes exactly one. So "Bob_.opt" matches with nothing for the second star, while
    // "Bob_alpha.optx" fails on its last letter. In the last row the stars can share out the a's
    // in a great many ways and none leads to a 'c'; a matcher that tried them all would be very
    // slow here.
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
    // The folder keeps its closing separator, so folder and name joined give the path again. The
    // extension runs from the last dot of the name alone: the dot in "/games/e.q/Bob" belongs to
    // the folder, so ".bak" is appended, whereas ".hidden" is all extension and becomes ".bak".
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

// The game's paths use backslashes; only Windows reads them (and a drive colon) as separators.
TEST(FilesTest, BackslashAndDrivePathParts) {
    // The same kind of path splits differently on each system. Outside Windows "e.q\Bob" is one
    // name, so its last dot is the one after the 'e' and the new extension replaces ".q\Bob",
    // giving "e.bak". On Windows the backslash ends the folder, and a drive colon does too:
    // "C:Bob.opt" is "Bob.opt" in "C:".
    const struct {
        const char* path;
        const char* name;
        const char* folder;
        const char* bak;
    } cases[] = {
#ifdef _WIN32
        {"C:\\games\\eq\\Bob_alpha.opt", "Bob_alpha.opt", "C:\\games\\eq\\",
         "C:\\games\\eq\\Bob_alpha.bak"},
        {".\\Bob_alpha.opt", "Bob_alpha.opt", ".\\", ".\\Bob_alpha.bak"},
        {"C:\\e.q/eq\\Bob", "Bob", "C:\\e.q/eq\\", "C:\\e.q/eq\\Bob.bak"},
        {"C:/e.q\\Bob", "Bob", "C:/e.q\\", "C:/e.q\\Bob.bak"},
        {"C:Bob.opt", "Bob.opt", "C:", "C:Bob.bak"},
        {"\\\\host\\share\\Bob_alpha.opt", "Bob_alpha.opt", "\\\\host\\share\\",
         "\\\\host\\share\\Bob_alpha.bak"},
        {"eq\\", "", "eq\\", "eq\\.bak"},
#else
        {"eq\\Bob_alpha.opt", "eq\\Bob_alpha.opt", "", "eq\\Bob_alpha.bak"},
        {"e.q\\Bob", "e.q\\Bob", "", "e.bak"},
        {"C:Bob.opt", "C:Bob.opt", "", "C:Bob.bak"},
        {"/games/e.q\\Bob", "e.q\\Bob", "/games/", "/games/e.bak"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ExtractFilePath(c.path), c.folder);
        EXPECT_EQ(ChangeFileExt(c.path, ".bak"), c.bak);
    }
#ifdef _WIN32
    EXPECT_EQ(PathDelimiter(), '\\');
#else
    EXPECT_EQ(PathDelimiter(), '/');
#endif
}

#ifndef _WIN32
// "Bob.opt" drops out for want of an underscore and "Bob_alpha.bak" for its extension; the other
// entries left out fit the pattern and are refused for what they are.
TEST(FilesTest, FindFilesListsMatchingFilesButNeverFolders) {
    TempDir dir;
    for (const char* name :
         {"Bob_alpha.opt", ".Hidden_alpha.opt", "ZED_BETA.OPT", "Bob.opt", "Bob_alpha.bak"}) {
        test::WriteText(dir.File(name), "x");
    }
    std::filesystem::create_directory(dir.File("Folder_alpha.opt"));
    // A link is judged by what it leads to: this one reaches a folder and is left out,
    // Link_file.opt reaches a file and is listed, and Dangling_x.opt reaches nothing and is left
    // out.
    std::filesystem::create_directory_symlink(dir.File("Folder_alpha.opt"),
                                              dir.File("Link_dir.opt"));
    std::filesystem::create_symlink(dir.File("Bob_alpha.opt"), dir.File("Link_file.opt"));
    std::filesystem::create_symlink(dir.File("gone"), dir.File("Dangling_x.opt"));
    // With no permission bits the file can't be opened by an ordinary user, yet it must still be
    // listed: finding a file doesn't depend on being able to read it.
    chmod(dir.File("ZED_BETA.OPT").c_str(), 0);

    std::vector<std::string> found = FindFiles(dir.Path(), "*_*.opt");
    // Sorted so that the comparison doesn't depend on the order in which the folder gives its
    // entries.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{".Hidden_alpha.opt", "Bob_alpha.opt",
                                               "Link_file.opt", "ZED_BETA.OPT"}));
    EXPECT_TRUE(FindFiles(dir.File("missing/"), "*_*.opt").empty());
    // A file used as if it were a folder gives an empty list, the same as a missing folder, and no
    // exception.
    EXPECT_TRUE(FindFiles(dir.File("Bob_alpha.opt/"), "*").empty());
}
#endif

TEST(FilesTest, FileExistsIsFalseForFolders) {
    TempDir dir;
    // The file is empty on purpose: having no bytes must not make it count as missing.
    test::WriteText(dir.File("a"), "");
    EXPECT_TRUE(FileExists(dir.File("a")));
    EXPECT_FALSE(FileExists(dir.File("b")));
    EXPECT_FALSE(FileExists(dir.Path()));
}

TEST(FilesTest, CopyFileNewCopiesBytesAndMode) {
    TempDir dir;
    // At 64 KiB a read, 100000 bytes take two: 65536 and then 34464. The source is fresh and not
    // dated back, so the copy first waits until it has been at rest for kCopyQuietTime.
    const test::Bytes bytes = test::PatternImage(100000);
    test::WriteBytes(dir.File("src"), bytes);
#ifndef _WIN32
    chmod(dir.File("src").c_str(), 0640);
#endif
    const CopyResult result = CopyFileNew(dir.File("src"), dir.File("dst"));
    ASSERT_EQ(result.Status, CopyStatus::Copied) << result.Reason;
    EXPECT_EQ(result.Reason, "");
    EXPECT_EQ(test::ReadBytes(dir.File("dst")), bytes);
#ifndef _WIN32
    struct stat st {};
    stat(dir.File("dst").c_str(), &st);
    // The mask drops the file type bits from st_mode and leaves the permissions, with set-id and
    // sticky bits, to compare with 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
#endif
    // Just these two names: a working file left behind by the copy would show up here.
    EXPECT_EQ(test::FolderEntries(dir.Path()), (std::vector<std::string>{"dst", "src"}));
}

TEST(FilesTest, CopyFileNewNeverReplacesAndLeavesNothingBehindOnFailure) {
    TempDir dir;
    test::WriteText(dir.File("src"), "new");
    test::WriteText(dir.File("dst"), "old");
    std::filesystem::create_directory(dir.File("folder"));
    // The cases share one folder and run one after another, so the checks after the loop cover
    // them all: "dst" keeps its old text, "folder" stays empty, and neither dst2 nor dst3 has
    // appeared.
    const struct {
        const char* what;
        std::string source;
        std::string target;
        CopyStatus status;
        std::string reason;  // "" where the system's own error decides it
    } cases[] = {
        {"existing target", dir.File("src"), dir.File("dst"), CopyStatus::TargetExists,
         kTargetExistsReason},
        {"folder as target", dir.File("src"), dir.File("folder"), CopyStatus::TargetExists,
         kTargetExistsReason},
        {"missing source", dir.File("missing"), dir.File("dst2"), CopyStatus::Failed,
         "File not found"},
        {"folder as source", dir.Path(), dir.File("dst3"), CopyStatus::Failed,
         "File access denied"},
        {"missing target folder", dir.File("src"), dir.File("no/such/dst"), CopyStatus::Failed, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CopyResult result = CopyFileNew(c.source, c.target);
        EXPECT_EQ(result.Status, c.status);
        // An empty reason in the table means that the wording is left open, but the copy must
        // still give one.
        if (c.reason.empty()) {
            EXPECT_NE(result.Reason, "");
        } else {
            EXPECT_EQ(result.Reason, c.reason);
        }
    }
    EXPECT_EQ(test::ReadText(dir.File("dst")), "old");
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder")));
    EXPECT_EQ(test::FolderEntries(dir.Path()), (std::vector<std::string>{"dst", "folder", "src"}));
}

#ifndef _WIN32
// A link that leads nowhere still holds the name: the copy must not go through it.
TEST(FilesTest, CopyFileNewKeepsADanglingLinkOfTheTargetsName) {
    TempDir dir;
    test::WriteText(dir.File("src"), "new");
    ASSERT_EQ(symlink(dir.File("nowhere").c_str(), dir.File("dst").c_str()), 0);
    EXPECT_EQ(CopyFileNew(dir.File("src"), dir.File("dst")).Status, CopyStatus::TargetExists);
    // exists() follows links, so a copy written through "dst" would have created "nowhere" and be
    // seen here.
    EXPECT_FALSE(std::filesystem::exists(dir.File("nowhere")));
    EXPECT_EQ(test::FolderEntries(dir.Path()), (std::vector<std::string>{"dst", "src"}));
}
#endif

TEST(FilesTest, ReadFileHeadReadsNoMoreThanAskedOrSaysWhyNot) {
    TempDir dir;
    test::WriteBytes(dir.File("f"), test::PatternImage(1000));
    // The size of the buffer is the limit: ten bytes are taken from the file of 1000. The larger
    // buffer of 5000 gets 1000, and such a short read is no failure.
    std::vector<std::uint8_t> buffer(10);
    const HeadResult head = ReadFileHead(dir.File("f"), buffer);
    EXPECT_EQ(head.size, 10u);
    EXPECT_FALSE(head.failure);
    // Relies on PatternImage giving the same first ten bytes whatever length is asked for.
    EXPECT_EQ(buffer, test::Bytes(test::PatternImage(10)));
    std::vector<std::uint8_t> big(5000);
    EXPECT_EQ(ReadFileHead(dir.File("f"), big).size, 1000u);

    const HeadResult missing = ReadFileHead(dir.File("absent"), buffer);
    EXPECT_EQ(missing.size, 0u);
    ASSERT_TRUE(missing.failure);
    EXPECT_EQ(missing.failure->ErrorCode, kFileNotFound);
    EXPECT_STREQ(missing.failure->what(), "File not found");
}

// Refused as ReadStableFile refuses it: a device would give bytes of a file that is none, and
// a pipe must not hang the read.
TEST(FilesTest, ReadFileHeadRefusesWhatIsNoRegularFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    std::vector<std::string> paths = {dir.File("folder")};
#ifndef _WIN32
    ASSERT_EQ(mkfifo(dir.File("pipe_a.opt").c_str(), 0600), 0);
    paths.push_back(dir.File("pipe_a.opt"));
    paths.push_back("/dev/zero");
#else
    paths.push_back("NUL");
#endif
    for (const std::string& path : paths) {
        // Both ways of opening must end in the same error and reason. Opening a folder for writing
        // already fails in the system call on POSIX, while opening it read only can succeed, so
        // the refusal can't rest on the open alone.
        for (const OpenFor access : {OpenFor::ReadOnly, OpenFor::ReadWrite}) {
            SCOPED_TRACE(path + (access == OpenFor::ReadOnly ? ", read only" : ", read-write"));
            std::vector<std::uint8_t> buffer(10, 1);
            const HeadResult head = ReadFileHead(path, buffer, access);
            EXPECT_EQ(head.size, 0u);
            ASSERT_TRUE(head.failure);
            EXPECT_EQ(head.failure->ErrorCode, kFileAccessDenied);
            EXPECT_EQ(head.reason, kNotRegularFile);
            // The two readers are held to each other, so a change to the refusal in one has to be
            // made in the other.
            const StableReadResult stable = ReadStableFile(path, 1 << 20);
            ASSERT_TRUE(stable.failure);
            EXPECT_EQ(stable.failure->ErrorCode, head.failure->ErrorCode);
            EXPECT_EQ(stable.reason, head.reason);
        }
    }
}

TEST(FilesTest, ReadWholeFileGivesTheBytesOrWhyNot) {
    TempDir dir;
    test::WriteBytes(dir.File("f"), test::PatternImage(70000));  // more than one read's chunk
    test::WriteBytes(dir.File("empty"), {});
    test::WriteBytes(dir.File("limit"), test::PatternImage(100));
    std::filesystem::create_directory(dir.File("folder"));
    // Sparse where the file system allows: the size counts, not what is stored.
    test::WriteBytes(dir.File("big"), {});
    // The suffix matters: 3u << 30 is 3221225472, which fits a 32-bit unsigned but not a signed
    // int.
    std::filesystem::resize_file(dir.File("big"), 3u << 30);

    // A reason of nullopt means success. The limit is inclusive, so 100 bytes pass at 100 and are
    // refused at 99, and a refused file gives no bytes at all, not the part that would fit. Of the
    // failures here, only the missing file sets absent.
    const struct {
        const char* what;
        std::string path;
        std::size_t maxSize;
        std::optional<std::string> reason;
        bool absent;
        std::size_t size;
    } cases[] = {
        {"a file", dir.File("f"), 1 << 20, std::nullopt, false, 70000},
        {"an empty file", dir.File("empty"), 1 << 20, std::nullopt, false, 0},
        {"exactly the limit", dir.File("limit"), 100, std::nullopt, false, 100},
        {"one byte over the limit", dir.File("limit"), 99, "File too large", false, 0},
        {"3 GB, not read", dir.File("big"), 1 << 20, "File too large", false, 0},
        {"absent", dir.File("absent"), 1 << 20, "File not found", true, 0},
        {"a folder", dir.File("folder"), 1 << 20, "Not a regular file", false, 0},
#ifndef _WIN32
        {"a device", "/dev/zero", 1 << 20, "Not a regular file", false, 0},
#else
        {"a device", "NUL", 1 << 20, "Not a regular file", false, 0},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult read = ReadWholeFile(c.path, c.maxSize);
        EXPECT_EQ(read.bytes.size(), c.size);
        // An assertion that stops the test, because the lines below read through failure whenever
        // a reason is expected.
        ASSERT_EQ(read.failure.has_value(), c.reason.has_value());
        if (c.reason) {
            EXPECT_EQ(read.failure->reason, *c.reason);
            EXPECT_EQ(read.failure->absent, c.absent);
        }
    }
    // The table compares sizes only; this second read compares the content, across the border
    // between two chunks.
    const ReadResult read = ReadWholeFile(dir.File("f"), 1 << 20);
    EXPECT_EQ(test::Bytes(read.bytes.begin(), read.bytes.end()), test::PatternImage(70000));
}

#ifndef _WIN32
// On POSIX a plain open of a pipe for reading waits until someone opens it for writing. Nobody
// does here, so a reader that opened it that way would hang this test and not merely fail it.
TEST(FilesTest, ReadWholeFileRefusesAPipeWithoutWaitingForAWriter) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("m.tnm").c_str(), 0600), 0);
    const ReadResult read = ReadWholeFile(dir.File("m.tnm"), 1 << 20);
    ASSERT_TRUE(read.failure.has_value());
    EXPECT_EQ(read.failure->reason, "Not a regular file");
}

TEST(FilesTest, ReadWholeFileNamesAFileItMayNotRead) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads whatever the permission bits say";
    }
    TempDir dir;
    test::WriteBytes(dir.File("m.tnm"), test::PatternImage(10));
    // Mode 0200 lets the owner write but not read, so the name is found and only the opening for
    // reading fails.
    chmod(dir.File("m.tnm").c_str(), 0200);
    const ReadResult read = ReadWholeFile(dir.File("m.tnm"), 1 << 20);
    ASSERT_TRUE(read.failure.has_value());
    EXPECT_EQ(read.failure->reason, "File access denied");
    // A file that is there but unreadable must not be taken for a missing one, which a caller may
    // want to treat differently.
    EXPECT_FALSE(read.failure->absent);
}
#endif

// What a name leads to, looked at twice: equal for the same file, apart once another file or a
// link takes the name, or a link to a folder on the way leads elsewhere.
TEST(FilesTest, IdentifyFileTellsTheSameFileFromOneThatTookItsName) {
    TempDir dir;
    const std::string path = dir.File("Bob_alpha.opt");
    const FileIdentity none = IdentifyFile(path);
    EXPECT_TRUE(!none.present && !none.regular && !none.link && none.index == 0)
        << "nothing of that name";

    test::WriteText(path, "first");
    const FileIdentity first = IdentifyFile(path);
    EXPECT_TRUE(first.present && first.regular && !first.link);
    test::WriteText(path, "written again in place");
    // Writing in place changes the content and size but not the identity, so neither may take part
    // in the comparison.
    EXPECT_EQ(IdentifyFile(path), first);

    // The second file has the same text, so only its identity can tell it apart. It is made while
    // the first still exists, because a file system may give the number of a deleted file to the
    // next one created.
    test::WriteText(dir.File("other.opt"), "first");
    std::filesystem::rename(dir.File("other.opt"), path);
    EXPECT_NE(IdentifyFile(path), first) << "another file renamed over it";

    std::filesystem::create_directory(dir.File("folder"));
    const FileIdentity folder = IdentifyFile(dir.File("folder"));
    EXPECT_TRUE(folder.present && !folder.regular);
#ifndef _WIN32
    std::filesystem::create_symlink(path, dir.File("link.opt"));
    const FileIdentity link = IdentifyFile(dir.File("link.opt"));
    // For a link, regular and index describe the file it leads to, while link and linkTarget
    // record that the name itself is a link and where it ends.
    EXPECT_TRUE(link.link && link.regular);
    EXPECT_EQ(link.linkTarget, std::filesystem::canonical(path).string());
    EXPECT_EQ(link.index, IdentifyFile(path).index) << "the file it leads to";

    std::filesystem::create_symlink(dir.File("missing.opt"), dir.File("dangling.opt"));
    const FileIdentity dangling = IdentifyFile(dir.File("dangling.opt"));
    // The name is taken although it leads nowhere, so present is true; that sets it apart from a
    // free name, for which all the flags are false.
    EXPECT_TRUE(dangling.present && dangling.link && !dangling.regular);

    std::filesystem::create_directory(dir.File("other"));
    test::WriteText(dir.File("other/Bob_alpha.opt"), "first");
    // "via" leads back to the test folder itself, so via/Bob_alpha.opt and path are one file
    // reached in two ways. Equality must therefore not depend on the spelling of the path.
    std::filesystem::create_directory_symlink(dir.Root(), dir.File("via"));
    const FileIdentity via = IdentifyFile(dir.File("via/Bob_alpha.opt"));
    EXPECT_EQ(via, IdentifyFile(path)) << "the same file, the folder reached through a link";
    // remove() takes away the link and not the folder behind it; the link is then made anew to
    // lead to "other". The value in via was taken earlier and still describes the old folder.
    std::filesystem::remove(dir.File("via"));
    std::filesystem::create_directory_symlink(dir.File("other"), dir.File("via"));
    const FileIdentity elsewhere = IdentifyFile(dir.File("via/Bob_alpha.opt"));
    EXPECT_FALSE(SameFolder(elsewhere, via)) << "the link to the folder led elsewhere";
    // The counterpart to the check above: reached through the link or directly, "other" is the
    // same folder.
    EXPECT_TRUE(SameFolder(elsewhere, IdentifyFile(dir.File("other/Bob_alpha.opt"))));
#endif
}

// The expected name is that of the test program itself, so renaming the program means changing it
// here as well.
TEST(FilesTest, ProgramPathNamesThisTestExecutable) {
    EXPECT_TRUE(FileExists(ProgramPath()));
#ifdef _WIN32
    EXPECT_EQ(ExtractFileName(ProgramPath()), "tarnel_platform_tests.exe");
#else
    EXPECT_EQ(ExtractFileName(ProgramPath()), "tarnel_platform_tests");
#endif
}

}  // namespace
}  // namespace tarnel::files
