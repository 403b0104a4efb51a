// The copy a backup is made with: whole, stable and never over anything. Another program
// changing the source is stood in for by the hook the copy runs after each piece it writes.
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SeamGuard.h"
#include "TestFiles.h"
#include "WriteFaults.h"
#include "platform/FileSearch.h"
#include "platform/SafeWrite.h"

namespace tarnel::files {
namespace {

namespace record = tarnel::test::record;

using test::Bytes;
using test::TempDir;
using Names = std::vector<std::string>;

constexpr std::size_t kRecord = record::kRecordSize;
// The copy reads 64 KiB at a time: a larger source is changed between two of its reads.
constexpr std::size_t kTwoPieces = 100000;

class CopyFileNewTest : public ::testing::Test {
  protected:
    // Runs change once, after the first piece the copy writes, and counts the pieces.
    void ChangeOnce(std::function<void(const std::string&)> change) {
        seams.Set(&testing::SetCopyChunkHook, [this, change] {
            if (pieces++ == 0) {
                change(source);
            }
        });
    }

    CopyResult Copy() { return CopyFileNew(source, target); }

    test::SeamGuard seams;
    TempDir dir;
    const std::string source = dir.File("Bob_alpha.opt");
    const std::string target = dir.File("Bob_alpha.bak");
    int pieces = 0;
};

TEST_F(CopyFileNewTest, ASourceChangedDuringOrAfterTheCopyIsCopiedAgainAsItIsNow) {
    const struct {
        const char* what;
        std::size_t size;
        std::function<void(const std::string&)> change;
    } cases[] = {
        {"other bytes of the same size, time kept", kRecord,
         [](const std::string& p) {
             const auto time = std::filesystem::last_write_time(p);
             Bytes bytes = test::ReadBytes(p);
             bytes[30000] ^= 0xFF;
             test::WriteBytes(p, bytes);
             std::filesystem::last_write_time(p, time);
         }},
        {"rewritten between two reads of the copy", kTwoPieces,
         [](const std::string& p) { test::WriteBytes(p, Bytes(kTwoPieces, 0x5A)); }},
        {"cut to 20,000 bytes between two reads", kTwoPieces,
         [](const std::string& p) { std::filesystem::resize_file(p, 20000); }},
        {"emptied", kRecord, [](const std::string& p) { std::filesystem::resize_file(p, 0); }},
        {"grown by a byte", kRecord,
         [](const std::string& p) { std::filesystem::resize_file(p, kRecord + 1); }},
        {"replaced by a new file", kRecord,
         [](const std::string& p) { SafeWriteFile(p, test::SeededImage(0x77)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(target);
        pieces = 0;
        test::WriteBytes(source, test::PatternImage(c.size));
        test::DateBack(source);
        ChangeOnce(c.change);

        const CopyResult result = Copy();
        ASSERT_EQ(result.Status, CopyStatus::Copied) << result.Reason;
        EXPECT_EQ(test::ReadBytes(target), test::ReadBytes(source))
            << "the copy is the file as it is after the change";
        EXPECT_NE(test::ReadBytes(target), test::PatternImage(c.size));
        EXPECT_EQ(test::FolderEntries(dir.Path()), (Names{"Bob_alpha.bak", "Bob_alpha.opt"}));
    }
}

TEST_F(CopyFileNewTest, ASourceThatKeepsChangingIsNotCopiedAndLeavesNothing) {
    for (const std::size_t size : {kRecord, kTwoPieces}) {
        SCOPED_TRACE(size);
        pieces = 0;
        test::WriteBytes(source, test::PatternImage(size));
        test::DateBack(source);
        seams.Set(&testing::SetCopyChunkHook, [this, size] {
            // Each piece finds the file with other bytes than the piece before.
            test::WriteBytes(source, Bytes(size, static_cast<std::uint8_t>(++pieces)));
        });

        const CopyResult result = Copy();
        EXPECT_EQ(result.Status, CopyStatus::SourceChanged);
        EXPECT_EQ(result.Reason, kSourceChangedReason);
        EXPECT_GE(pieces, 2) << "tried again";
        EXPECT_EQ(test::FolderEntries(dir.Path()), Names{"Bob_alpha.opt"});
    }
}

// A writer held up between two writes leaves a file that looks whole to every check; the
// copy waits until the file has been at rest for a moment.
TEST_F(CopyFileNewTest, AFileWrittenJustNowIsCopiedOnceItHasBeenAtRest) {
    test::WriteBytes(source, test::PatternImage());
    const auto written = std::filesystem::last_write_time(source);
    seams.Set(&testing::SetCopyChunkHook, [this, written] {
        ++pieces;
        EXPECT_GE(std::filesystem::file_time_type::clock::now() - written, kCopyQuietTime);
    });

    const CopyResult result = Copy();
    ASSERT_EQ(result.Status, CopyStatus::Copied) << result.Reason;
    EXPECT_EQ(pieces, 1) << "copied once, after waiting";
    EXPECT_EQ(test::ReadBytes(target), test::PatternImage());
}

// Another program makes the target while the copy is being written: theirs stays.
TEST_F(CopyFileNewTest, ATargetThatAppearsDuringTheCopyIsNeverReplaced) {
    test::WriteBytes(source, test::PatternImage());
    test::DateBack(source);
    seams.Set(&testing::SetCopyChunkHook, [this] {
        if (!FileExists(target)) {
            test::WriteText(target, "theirs");
        }
    });

    const CopyResult result = Copy();
    EXPECT_EQ(result.Status, CopyStatus::TargetExists);
    EXPECT_EQ(result.Reason, kTargetExistsReason);
    EXPECT_EQ(test::ReadText(target), "theirs");
    EXPECT_EQ(test::FolderEntries(dir.Path()), (Names{"Bob_alpha.bak", "Bob_alpha.opt"}));
}

// A copy whose bytes come out other than the source's, the source itself unchanged: only the
// compare of the copied bytes with the source sees it, and the copy is made again. One whose
// every try comes out wrong is never put in place.
TEST(CopyFileNewFaultTest, ACopyWhoseBytesDifferFromTheSourceIsNeverKept) {
    const struct {
        const char* what;
        int flips;  // how many of the copy's first writes have a bit flipped
        CopyStatus status;
        Names entries;
    } cases[] = {
        {"the first write", 1, CopyStatus::Copied, {"Bob_alpha.bak", "Bob_alpha.opt"}},
        {"every write", kCopyAttempts, CopyStatus::SourceChanged, {"Bob_alpha.opt"}},
    };
    const Bytes bytes = test::SeededImage(0x55);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        test::WriteBytes(dir.File("Bob_alpha.opt"), bytes);
        test::DateBack(dir.File("Bob_alpha.opt"));
        test::SeamGuard fault(&testing::SetOps, test::faults::FlipBitOfFirstWrites(c.flips));
        const CopyResult result = CopyFileNew(dir.File("Bob_alpha.opt"), dir.File("Bob_alpha.bak"));
        fault.Restore();
        EXPECT_EQ(result.Status, c.status) << result.Reason;
        EXPECT_EQ(test::faults::FlippedWrites(), c.flips);
        EXPECT_EQ(test::FolderEntries(dir.Path()), c.entries);
        if (c.status == CopyStatus::Copied) {
            EXPECT_EQ(test::ReadBytes(dir.File("Bob_alpha.bak")), bytes);
        }
        EXPECT_EQ(test::ReadBytes(dir.File("Bob_alpha.opt")), bytes);
    }
}

}  // namespace
}  // namespace tarnel::files
