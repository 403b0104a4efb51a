/*
 * Drives SafeWriteFile on real files in a temporary folder and compares bytes, error text and
 * folder entries, so a leftover temporary fails a test as surely as a damaged target. Failures
 * come from two sources: a WriteOps table with some calls replaced, installed through a SeamGuard,
 * or real permission bits and small tmpfs mounts. The cases pin down two ways of saving: a
 * temporary renamed onto the target, and a write in place where the folder refuses the temporary.
 * Cases that install faults in a loop restore the table before they inspect the result.
 */
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "SeamGuard.h"
#include "TestFiles.h"
#include "WriteFaults.h"
#include "platform/Errors.h"
#include "platform/SafeWrite.h"

namespace tarnel::files {
namespace {

using test::Bytes;
using test::TempDir;

// The same seed has to give the same bytes, since tests call this again for the expected contents.
// Old and new images use different seeds, so a write that did nothing can't pass.
Bytes Image(std::uint8_t seed) {
    return test::SeededImage(seed);
}

class SafeWriteTest : public ::testing::Test {
  protected:
    // Sets the system calls the safe write goes through, until the test ends.
    void SetOps(const testing::WriteOps& ops) { seams.Set(&testing::SetOps, ops); }

    // Declared before dir and so destroyed after it: the folder object goes first, while a table
    // set by SetOps is still installed.
    test::SeamGuard seams;

    // The target holds the old image; after the failed write it must still, alone.
    void ExpectUntouched(const std::string& folder, const std::string& target, const Bytes& old) {
        EXPECT_EQ(test::ReadBytes(target), old);
        // Compares the whole listing with the bare file name, so mnt/Bob_alpha.opt must be the one
        // entry Bob_alpha.opt of mnt. A test that keeps another file in the folder can't use this
        // helper.
        EXPECT_EQ(test::FolderEntries(folder),
                  std::vector<std::string>{std::filesystem::path(target).filename().string()});
    }

    TempDir dir;
};

TEST_F(SafeWriteTest, ReplacesContentsKeepingModeAndCuttingLongerFiles) {
    const std::string path = dir.File("Bob_alpha.opt");
    test::WriteBytes(path, test::PatternImage(50000));
#ifndef _WIN32
    // Neither the 0600 that mkostemp gives nor the 0644 of the usual umask, so the mode found
    // later must have been taken from the old file.
    chmod(path.c_str(), 0640);
#endif
    SafeWriteFile(path, Image(1));
    EXPECT_EQ(test::ReadBytes(path), Image(1));
#ifndef _WIN32
    struct stat st {};
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
#endif
    EXPECT_EQ(test::FolderEntries(dir.Path()), std::vector<std::string>{"Bob_alpha.opt"});
}

// File modes, the umask and symlinks are POSIX matters.
#ifndef _WIN32
TEST_F(SafeWriteTest, CreatesAFileThatIsGoneWithTheUsualMode) {
    const std::string path = dir.File("new.opt");
    // The umask belongs to the whole process. Fixing it at 022 makes the expected mode 0666
    // without 022, which is 0644, whatever the caller's shell had set; the old mask is back before
    // the checks.
    const mode_t mask = umask(022);
    SafeWriteFile(path, Image(2));
    umask(mask);
    EXPECT_EQ(test::ReadBytes(path), Image(2));
    struct stat st {};
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(SafeWriteTest, WritesThroughASymlinkAndKeepsTheLink) {
    std::filesystem::create_directory(dir.File("real"));
    const std::string real = dir.File("real/Bob_alpha.opt");
    test::WriteBytes(real, Image(0));
    std::filesystem::create_symlink(real, dir.File("link.opt"));
    // A rename onto the link's own name would turn it into a plain file. The write has to find the
    // real file first and put its temporary where the rename reaches that one.
    SafeWriteFile(dir.File("link.opt"), Image(3));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.opt")));
    EXPECT_EQ(test::ReadBytes(real), Image(3));
    EXPECT_EQ(test::FolderEntries(dir.File("real")), std::vector<std::string>{"Bob_alpha.opt"});
}
#endif

#ifndef _WIN32
// Given the file it last looked at, the write goes only into that one: a link to some other
// file that takes the name is never written through, whenever it comes.
TEST_F(SafeWriteTest, ALinkThatTakesTheNameIsNeverWrittenThrough) {
    // Static because the replacement calls are plain function pointers, whose lambdas can't
    // capture. They are assigned below, not initialised here, so a repeated run in one process
    // gets its new folders.
    static std::string path;
    static std::string outside;
    path = dir.File("Bob_alpha.opt");
    test::TempDir elsewhere;
    outside = elsewhere.File("notes.txt");
    static const auto swap = [] {
        std::filesystem::remove(path);
        std::filesystem::create_symlink(outside, path);
    };
    const struct {
        const char* what;
        bool swapFirst;                             // before the write starts
        int (*mkostemp)(char* pattern, int flags);  // the swap during the write
        bool replaced;  // the link is replaced by the bytes, else nothing is written
    } cases[] = {
        {"before the write", true, ::mkostemp, false},
        {"while the temporary file is made", false,
         [](char* pattern, int flags) {
             // The save may go through here: a rename replaces the link itself and doesn't follow
             // it, so the new bytes take the name and the notes keep their text.
             swap();
             return ::mkostemp(pattern, flags);
         },
         true},
        {"when the folder refuses a temporary file", false,
         [](char*, int) {
             // Refusing the temporary sends the write towards its in-place way, the one that opens
             // the target by name and could follow the new link. It must notice the change and
             // give up.
             swap();
             errno = EACCES;
             return -1;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the link or file of the case before; remove takes away a link, not what it points
        // to. Without this, WriteBytes would follow an old link into the notes.
        std::filesystem::remove(path);
        test::WriteText(outside, "the player's own notes");
        test::WriteBytes(path, Image(0));
        // Taken while path is still the plain file, so after a swap the name leads to something
        // with another identity than the one handed to the write.
        const FileIdentity looked = IdentifyFile(path);
        if (c.swapFirst) {
            swap();
        }
        testing::WriteOps ops = testing::SystemOps();
        ops.mkostemp = c.mkostemp;
        test::SeamGuard fault(&testing::SetOps, ops);
        try {
            SafeWriteFile(path, Image(3), looked);
            EXPECT_TRUE(c.replaced) << "written";
        } catch (const EInOutError& error) {
            EXPECT_FALSE(c.replaced) << error.what();
            EXPECT_STREQ(error.what(), "File access denied");
        }
        fault.Restore();
        EXPECT_EQ(test::ReadText(outside), "the player's own notes");
        // By now each case has put a link at path, so it is gone only where the write renamed its
        // temporary over it.
        EXPECT_EQ(std::filesystem::is_symlink(path), !c.replaced);
        if (c.replaced) {
            EXPECT_EQ(test::ReadBytes(path), Image(3));
        }
    }
}
#endif

TEST_F(SafeWriteTest, RefusesTargetsThatAreNoRegularFile) {
    std::filesystem::create_directories(dir.File("Bob_alpha.opt/inner"));
    EXPECT_EQ(test::SafeWriteMessage(dir.File("Bob_alpha.opt"), Image(0)), "File access denied");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("Bob_alpha.opt/inner")));
#ifdef _WIN32
    // Windows names a missing folder apart from a missing file.
    EXPECT_EQ(test::SafeWriteMessage(dir.File("missing\\x.opt"), Image(0)), "Invalid filename");
#else
    // Anyone may write to /dev/null, so the refusal has to come from its being a device and not
    // from its permissions.
    EXPECT_EQ(test::SafeWriteMessage("/dev/null", Image(0)), "File access denied");
    EXPECT_EQ(test::SafeWriteMessage(dir.File("missing/x.opt"), Image(0)), "File not found");
#endif
    EXPECT_EQ(test::FolderEntries(dir.Path()), std::vector<std::string>{"Bob_alpha.opt"});
}

// The system-call seam, permission bits and tmpfs mounts are POSIX; the Windows side has tests
// of its own.
#ifndef _WIN32
TEST_F(SafeWriteTest, FailingSystemCallsLeaveTheOriginalAsItWas) {
    const std::string path = dir.File("Bob_alpha.opt");
    // A write that accepts no bytes counts as a full disk, since retrying it might go on for ever.
    // Errors without a text of their own show their errno.
    const test::faults::Case cases[] = {
        {"write: disk full", test::faults::DiskFull, "Disk full"},
        {"write: nothing written", test::faults::WritesNothing, "Disk full"},
        {"write: device error", test::faults::WriteDeviceError, "I/O error " + std::to_string(EIO)},
        {"fsync fails", test::faults::SyncFails, "I/O error " + std::to_string(EIO)},
        {"rename fails", test::faults::RenameFails, "I/O error " + std::to_string(EXDEV)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteBytes(path, Image(0));
        test::SeamGuard fault(&testing::SetOps, test::faults::Faulty(c.install));
        EXPECT_EQ(test::SafeWriteMessage(path, Image(9)), c.message);
        fault.Restore();
        ExpectUntouched(dir.Path(), path, Image(0));
    }
}

TEST_F(SafeWriteTest, ShortAndInterruptedWritesStillWriteEverything) {
    SetOps(test::faults::Faulty([](testing::WriteOps& ops) {
        ops.write = [](int fd, const void* buffer, std::size_t count) -> ssize_t {
            static int calls = 0;
            // Calls 1 and 2 write 1000 bytes each, call 3 fails with EINTR, and call 4 must go on
            // at byte 2000. Starting over or skipping ahead would spoil the comparison.
            if (++calls % 3 == 0) {
                errno = EINTR;
                return -1;
            }
            return ::write(fd, buffer, count < 1000 ? count : 1000);
        };
    }));
    const std::string path = dir.File("Bob_alpha.opt");
    SafeWriteFile(path, Image(4));
    EXPECT_EQ(test::ReadBytes(path), Image(4));
}

TEST_F(SafeWriteTest, ReadOnlyFileOrFolderIsRefused) {
    if (geteuid() != 0) {
        const std::string path = dir.File("ro.opt");
        test::WriteBytes(path, Image(0));
        // The folder is still writable, so a rename over this file would succeed. The write has to
        // check the file's own permission to refuse it.
        chmod(path.c_str(), 0444);
        EXPECT_EQ(test::SafeWriteMessage(path, Image(1)), "File access denied");
        ExpectUntouched(dir.Path(), path, Image(0));
        chmod(path.c_str(), 0644);
        // Now no temporary can be made, and new.opt doesn't exist to be written in place, so
        // neither way of saving is left.
        chmod(dir.Path().c_str(), 0555);
        EXPECT_EQ(test::SafeWriteMessage(dir.File("new.opt"), Image(1)), "File access denied");
        chmod(dir.Path().c_str(), 0755);
        ExpectUntouched(dir.Path(), path, Image(0));
        return;
    }
    // Root writes whatever permission bits say, so a read-only file system stands in.
    test::Tmpfs fs(dir.File("mnt"), "size=1m");
    if (!fs.Mounted()) {
        GTEST_SKIP() << "running as root but cannot mount a tmpfs";
    }
    const std::string path = dir.File("mnt/Bob_alpha.opt");
    test::WriteBytes(path, Image(0));
    // The old image must be on the mount before this, as nothing can be written there afterwards.
    ASSERT_TRUE(fs.MakeReadOnly());
    EXPECT_EQ(test::SafeWriteMessage(path, Image(1)), "File access denied");
    ExpectUntouched(dir.File("mnt"), path, Image(0));
}

TEST_F(SafeWriteTest, AFolderThatRefusesNewFilesGetsTheBytesWrittenInPlace) {
    const std::string path = dir.File("Bob_alpha.opt");
    const struct {
        const char* what;
        int createError;
        std::size_t oldSize;
        std::string message;  // "" when written in place
    } cases[] = {
        {"no write permission on the folder", EACCES, Image(0).size(), ""},
        {"not permitted", EPERM, Image(0).size(), ""},
        {"a longer file is cut after the write", EACCES, 50000, ""},
        {"a shorter file grows", EACCES, 100, ""},
        // Only a refusal of the folder's: other failures are reported.
        {"disk full", ENOSPC, Image(0).size(), "Disk full"},
        {"too many open files", EMFILE, Image(0).size(), "Too many open files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes old = c.oldSize == Image(0).size() ? Image(0) : test::PatternImage(c.oldSize);
        test::WriteBytes(path, old);
        // The inode tells the two ways of saving apart: a rename would bring in the temporary's
        // inode, while a write in place keeps this one.
        struct stat before {};
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        // Static so that the lambda without captures can read it. The assignment stands apart
        // because an initialiser would run for the first case only.
        static int createError;
        createError = c.createError;
        test::SeamGuard fault(&testing::SetOps, test::faults::Faulty([](testing::WriteOps& ops) {
            ops.mkostemp = [](char*, int) {
                errno = createError;
                return -1;
            };
        }));
        EXPECT_EQ(test::SafeWriteMessage(path, Image(3)),
                  c.message.empty() ? "no error" : c.message);
        fault.Restore();
        if (c.message.empty()) {
            EXPECT_EQ(test::ReadBytes(path), Image(3));
            struct stat after {};
            ASSERT_EQ(stat(path.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written in place";
            EXPECT_EQ(test::FolderEntries(dir.Path()), std::vector<std::string>{"Bob_alpha.opt"});
        } else {
            ExpectUntouched(dir.Path(), path, old);
        }
    }
    // A file that is not there can't be written in place.
    SetOps(test::faults::Faulty([](testing::WriteOps& ops) {
        ops.mkostemp = [](char*, int) {
            errno = EACCES;
            return -1;
        };
    }));
    EXPECT_EQ(test::SafeWriteMessage(dir.File("new.opt"), Image(3)), "File access denied");
    // The refused attempt mustn't leave an empty file behind either.
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.opt")));
}

// The same with real permission bits. Root passes them, so as root a child process that has
// become nobody does the save.
TEST_F(SafeWriteTest, AReadOnlyFolderWithAWritableFileSavesInPlace) {
    std::filesystem::create_directory(dir.File("eq"));
    const std::string path = dir.File("eq/Bob_alpha.opt");
    test::WriteBytes(path, Image(0));
    // The file may belong to root while nobody does the save, so the rights have to be granted to
    // others: writing the file, and passing through the outer folder to reach it. Only adding
    // entries to eq is denied.
    chmod(path.c_str(), 0666);
    chmod(dir.Path().c_str(), 0755);
    chmod(dir.File("eq").c_str(), 0555);
    const auto save = [&path] {
        try {
            SafeWriteFile(path, Image(5));
            return 0;
        } catch (const EInOutError& error) {
            // The result doubles as the child's exit status, where 0 means saved, so an error that
            // carries code 0 is turned into 1.
            return error.ErrorCode == 0 ? 1 : error.ErrorCode;
        }
    };
    int result = 0;
    if (geteuid() != 0) {
        result = save();
    } else {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group has to change first: once the user is no longer root, setgid would be
            // refused. If either fails the child exits with 99 without trying the save.
            const bool nobody = setgid(65534) == 0 && setuid(65534) == 0;
            // Leaves without running destructors, so the child's copy of dir can't touch the
            // folder the parent still checks.
            _exit(nobody ? save() : 99);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        result = WEXITSTATUS(status);
    }
    chmod(dir.File("eq").c_str(), 0755);
    EXPECT_EQ(result, 0) << IoErrorMessage(result);
    EXPECT_EQ(test::ReadBytes(path), Image(5));
    EXPECT_EQ(test::FolderEntries(dir.File("eq")), std::vector<std::string>{"Bob_alpha.opt"});
}

TEST_F(SafeWriteTest, FullDiskLeavesTheOriginal) {
    test::Tmpfs fs(dir.File("mnt"), "size=64k");
    if (!fs.Mounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root); the write shim covers this";
    }
    const std::string path = dir.File("mnt/Bob_alpha.opt");
    test::WriteBytes(path, Image(0));
    test::WriteBytes(dir.File("mnt/filler"), Bytes(20000, 1));  // leaves less than one record
    // The mount holds the original and the filler but has no room for a second image, so the
    // temporary can't be completed. A full disk must not lead to writing over the original
    // instead.
    EXPECT_EQ(test::SafeWriteMessage(path, Image(1)), "Disk full");
    EXPECT_EQ(test::ReadBytes(path), Image(0));
    // The filler belongs in the listing, which is why ExpectUntouched doesn't fit here.
    EXPECT_EQ(test::FolderEntries(dir.File("mnt")),
              (std::vector<std::string>{"Bob_alpha.opt", "filler"}));
}
#endif

}  // namespace
}  // namespace tarnel::files
