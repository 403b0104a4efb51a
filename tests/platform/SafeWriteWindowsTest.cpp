// Saving through ReplaceFileW: attributes, sharing and a target that went away.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "WriteFaults.h"
#include "platform/Errors.h"
#include "platform/SafeWrite.h"
#include "platform/WinText.h"

namespace tarnel::files {
namespace {

using test::Bytes;
using test::TempDir;

// The length of the images saved here; the old sizes 50000 and 100 used below lie on either side
// of it.
constexpr std::size_t kRecordSize = 37888;

// Shifts each byte of one pattern by seed, wrapping at 256: with seed 8 a byte of 250 becomes 2.
// Two different seeds therefore differ at every position, so even a partly replaced file is
// noticed.
Bytes Image(std::uint8_t seed) {
    Bytes image = test::PatternImage(kRecordSize);
    for (auto& b : image) {
        b = static_cast<std::uint8_t>(b + seed);
    }
    return image;
}

// On failure Windows returns a value with all bits set, which would look like any attribute.
// Callers should know that the file exists, as the read-only test does by reading its bytes first.
DWORD AttributesOf(const std::string& path) {
    return GetFileAttributesW(wintext::Widen(path).c_str());
}

class SafeWriteWindowsTest : public ::testing::Test {
  protected:
    // Sets the system calls the safe write goes through, until the test ends.
    void SetOps(const testing::WriteOps& ops) { seams.Set(&testing::SetOps, ops); }

    test::SeamGuard seams;

    std::string Target() const { return dir.File("Bob_alpha.opt"); }

    // A failed save leaves the old bytes and nothing beside them.
    void ExpectUntouched(const Bytes& old) {
        EXPECT_EQ(test::ReadBytes(Target()), old);
        EXPECT_EQ(test::FolderEntries(dir.Path()), std::vector<std::string>{"Bob_alpha.opt"});
    }

    TempDir dir;
};

TEST_F(SafeWriteWindowsTest, SavingReplacesTheWholeFileAndLeavesNoTemporary) {
    const struct {
        const char* what;
        std::size_t oldSize;
        DWORD attributes;
    } cases[] = {
        {"a longer file is cut to one record", 50000, FILE_ATTRIBUTE_NORMAL},
        {"a shorter file grows to one record", 100, FILE_ATTRIBUTE_ARCHIVE},
        // Discovery lists such files, so they must save as well.
        {"a hidden system file", kRecordSize, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteBytes(Target(), test::PatternImage(c.oldSize));
        // Set after the bytes are written: Windows refuses to create over a hidden or system file
        // when the call doesn't name those attributes. A save that opened its target that way
        // would fail the last case.
        ASSERT_TRUE(SetFileAttributesW(wintext::Widen(Target()).c_str(), c.attributes));

        SafeWriteFile(Target(), Image(1));
        EXPECT_EQ(test::ReadBytes(Target()), Image(1));
        EXPECT_EQ(test::FolderEntries(dir.Path()), std::vector<std::string>{"Bob_alpha.opt"});
        SetFileAttributesW(wintext::Widen(Target()).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(SafeWriteWindowsTest, AFileDeletedSinceLoadingIsCreatedAnew) {
    test::WriteBytes(Target(), Image(0));
    // ReplaceFileW needs an existing file to replace, so with the target gone the write has to put
    // its bytes under the name in another way.
    ASSERT_TRUE(DeleteFileW(wintext::Widen(Target()).c_str()));
    SafeWriteFile(Target(), Image(2));
    EXPECT_EQ(test::ReadBytes(Target()), Image(2));
    EXPECT_EQ(test::FolderEntries(dir.Path()), std::vector<std::string>{"Bob_alpha.opt"});
}

TEST_F(SafeWriteWindowsTest, AReadOnlyFileIsRefusedAndKeepsItsBytes) {
    test::WriteBytes(Target(), Image(0));
    ASSERT_TRUE(SetFileAttributesW(wintext::Widen(Target()).c_str(), FILE_ATTRIBUTE_READONLY));
    try {
        SafeWriteFile(Target(), Image(3));
        FAIL() << "wrote a read-only file";
    } catch (const EInOutError& error) {
        EXPECT_STREQ(error.what(), "File access denied");
    }
    ExpectUntouched(Image(0));
    // The write mustn't clear the attribute to get its way, nor lose it while failing.
    EXPECT_NE(AttributesOf(Target()) & FILE_ATTRIBUTE_READONLY, 0u);
}

// Another program holding the file open: one that shares nothing is refused before anything
// is written; one that shares all but deletion lets the probe pass, so the replacement itself
// fails, and after its retries the temporary must be gone.
TEST_F(SafeWriteWindowsTest, AFileHeldOpenByAnotherProgramIsLeftAsItWas) {
    const struct {
        const char* what;
        DWORD share;
    } cases[] = {
        {"shares nothing", 0},
        {"shares all but deletion", FILE_SHARE_READ | FILE_SHARE_WRITE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteBytes(Target(), Image(0));
        const HANDLE holder = CreateFileW(wintext::Widen(Target()).c_str(), GENERIC_READ, c.share,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        EXPECT_THROW(SafeWriteFile(Target(), Image(4)), EInOutError);
        // Closed before the check, because a holder that shares nothing would also keep the test
        // itself from reading the file.
        CloseHandle(holder);
        ExpectUntouched(Image(0));
    }
}

TEST_F(SafeWriteWindowsTest, AWriteThatWritesNothingIsDiskFull) {
    test::WriteBytes(Target(), Image(0));
    testing::WriteOps ops = testing::SystemOps();
    // Reports success with a count of zero. A loop that only looked at the return value would
    // never end, so no progress has to be taken as a full disk.
    ops.writeFile = [](void*, const void*, unsigned long, unsigned long* written, void*) -> int {
        *written = 0;
        return TRUE;
    };
    SetOps(ops);
    EXPECT_EQ(test::SafeWriteMessage(Target(), Image(6)), "Disk full");
    seams.Restore();
    ExpectUntouched(Image(0));
}

TEST_F(SafeWriteWindowsTest, AShortWriteIsResumed) {
    testing::WriteOps ops = testing::SystemOps();
    ops.writeFile = [](void* handle, const void* buffer, unsigned long count,
                       unsigned long* written, void*) -> int {
        // Accepts at most 1000 bytes a call. If the whole rest is offered each time, 37888 bytes
        // take 38 calls, the last one of 888, and each has to start where the one before stopped.
        return WriteFile(handle, buffer, count < 1000 ? count : 1000, written, nullptr);
    };
    SetOps(ops);
    test::WriteBytes(Target(), Image(0));
    SafeWriteFile(Target(), Image(7));
    EXPECT_EQ(test::ReadBytes(Target()), Image(7));
}

// A folder whose permissions let the player change the file but not add one beside it.
TEST_F(SafeWriteWindowsTest, AFolderThatRefusesNewFilesGetsTheBytesWrittenInPlace) {
    // Fails every call made through this entry, yet the save must succeed. So the test counts on
    // createFile serving the temporary, and on the target being opened for writing in place by
    // another call.
    const auto refuseCreating = [](const wchar_t*, unsigned long, unsigned long, void*,
                                   unsigned long, unsigned long, void*) -> void* {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    };
    testing::WriteOps refusing = testing::SystemOps();
    refusing.createFile = refuseCreating;
    // Equal, longer and shorter than the image. Written in place, the 50000-byte file must lose
    // its last 12112 bytes, or old contents would follow the new ones.
    const std::size_t oldSizes[] = {kRecordSize, 50000, 100};
    for (const std::size_t oldSize : oldSizes) {
        SCOPED_TRACE(oldSize);
        test::WriteBytes(Target(), test::PatternImage(oldSize));
        test::SeamGuard fault(&testing::SetOps, refusing);
        EXPECT_EQ(test::SafeWriteMessage(Target(), Image(8)), "no error");
        fault.Restore();
        EXPECT_EQ(test::ReadBytes(Target()), Image(8));
        EXPECT_EQ(test::FolderEntries(dir.Path()), std::vector<std::string>{"Bob_alpha.opt"});
    }
    // Not for a file that isn't there, nor for other failures.
    SetOps(refusing);
    // With no existing file to write into, the folder's refusal is what the caller gets to see.
    EXPECT_EQ(test::SafeWriteMessage(dir.File("new.opt"), Image(8)), "File access denied");
    testing::WriteOps diskFull = testing::SystemOps();
    // Another error than access denied mustn't start the write in place, which would put the old
    // bytes at risk on a full disk.
    diskFull.createFile = [](const wchar_t*, unsigned long, unsigned long, void*, unsigned long,
                             unsigned long, void*) -> void* {
        SetLastError(ERROR_DISK_FULL);
        return INVALID_HANDLE_VALUE;
    };
    SetOps(diskFull);
    test::WriteBytes(Target(), Image(0));
    // A failed creation shows the Windows code, 112 for ERROR_DISK_FULL, while the write that made
    // no progress above is reported as "Disk full".
    EXPECT_EQ(test::SafeWriteMessage(Target(), Image(8)), "I/O error 112");
    seams.Restore();
    ExpectUntouched(Image(0));
}

}  // namespace
}  // namespace tarnel::files
