/*
 * Writes small binary option files into a temporary folder, loads them through TTarnels and
 * compares the bytes in memory and on disk with what each call should have produced. Most tests
 * follow one path: build an image, load it, edit through the accessors, perhaps disturb the file,
 * then save and read back. The offsets used throughout are 12 bytes nothing edits, 100 hotkeys of
 * 4 bytes from 12, 120 macros of 310 from 412, 10 skills of 2 from 37612, 202 bytes of inspection
 * text from 37632, and an unedited tail from 37834. Where a test changes the file behind the
 * model's back and then saves, ChangedOnDisk comes first, because the save relies on what that
 * compare saw.
 */
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "model/Tarnels.h"
#include "platform/Errors.h"

namespace tarnel {
namespace {

namespace record = tarnel::test::record;

using test::Bytes;
using test::ChangedOffsets;
using test::PatternImage;
using test::TempDir;
using test::ToBytes;

class TarnelsTest : public ::testing::Test {
  protected:
    // Writes image to a new file and loads it.
    std::unique_ptr<TTarnels> Load(const Bytes& image, const std::string& name = "Bob_alpha.opt") {
        WriteBytes(dir.File(name), image);
        // The model keeps the path, so the file can be disturbed later through FileName() and a
        // save goes back to the same name.
        return std::make_unique<TTarnels>(dir.File(name));
    }
    static void WriteBytes(const std::string& path, const Bytes& bytes) {
        test::WriteBytes(path, bytes);
    }

    // The framework builds a new fixture for each test, so every test has a TempDir of its own and
    // the same file name can recur from test to test.
    TempDir dir;
};

TEST_F(TarnelsTest, LoadAndSaveWithoutEditsGivesTheSameBytes) {
    const Bytes image = PatternImage();
    auto opts = Load(image);
    EXPECT_EQ(opts->FileName(), dir.File("Bob_alpha.opt"));
    EXPECT_EQ(ToBytes(opts->Data()), image);
    opts->Save();
    EXPECT_EQ(test::ReadBytes(dir.File("Bob_alpha.opt")), image);
    // The folder must hold the one file and nothing else: a save leaves no temporary or backup
    // file beside it.
    EXPECT_EQ(test::FolderEntries(dir.Path()), std::vector<std::string>{"Bob_alpha.opt"});
}

TEST_F(TarnelsTest, ShortFilesFailToLoadAndStayUnchanged) {
    // Nothing at all, a single byte, and one byte less than a record: the last catches a length
    // check that is off by one.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, record::kRecordSize - 1}) {
        SCOPED_TRACE(size);
        const Bytes image = PatternImage(size);
        WriteBytes(dir.File("short.opt"), image);
        try {
            TTarnels opts(dir.File("short.opt"));
            // FAIL returns from the test and throws nothing, so the handler below sees only what
            // the constructor threw.
            FAIL() << "loaded a short file";
        } catch (const EInOutError& error) {
            EXPECT_STREQ(error.what(), "Read beyond end of file");
            EXPECT_EQ(error.ErrorCode, 100);
        }
        // A refused load must not pad, cut or otherwise touch the file.
        EXPECT_EQ(test::ReadBytes(dir.File("short.opt")), image);
    }
}

TEST_F(TarnelsTest, LongerFileLoadsItsStartAndIsCutToOneRecordBySave) {
    const Bytes image = PatternImage(40000);
    auto opts = Load(image);
    // The record is the first 37888 bytes of the 40000; the other 2112 never enter the model.
    const Bytes head(image.begin(), image.begin() + record::kRecordSize);
    EXPECT_EQ(ToBytes(opts->Data()), head);
    // No ChangedOnDisk comes before this save, and the file then ends with the record. Bytes
    // beyond it survive only on the path where a compare has found the file changed.
    opts->Save();
    EXPECT_EQ(test::ReadBytes(dir.File("Bob_alpha.opt")), head);
}

TEST_F(TarnelsTest, HugeFileLoadsOnlyItsFirstRecord) {
    const std::string path = dir.File("huge.opt");
    WriteBytes(path, PatternImage());
    // Growing the file to 1 GiB leaves the record at its start as it was, so the load must read a
    // record's length and not the whole file.
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);  // sparse on most file systems
    TTarnels opts(path);
    EXPECT_EQ(ToBytes(opts.Data()), PatternImage());
}

TEST_F(TarnelsTest, OpenFailuresReportTheirOwnError) {
    WriteBytes(dir.File("plain.opt"), PatternImage());
    // A folder whose name looks like an option file: the name exists, but opening it as a file has
    // to fail.
    std::filesystem::create_directory(dir.File("folder.opt"));
    // The message depends on which part of the path fails. On POSIX a missing folder gives the
    // same error as a missing file, while a plain file used as a folder gives another. The name of
    // 300 letters is longer than the 255 bytes common file systems allow.
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {dir.File("missing.opt"), "File not found"},
#ifdef _WIN32
        // Windows tells a missing folder from a missing file.
        {dir.File("nofolder\\x.opt"), "Invalid filename"},
        {dir.File("plain.opt\\x.opt"), "Invalid filename"},
#else
        {dir.File("nofolder/x.opt"), "File not found"},
        {dir.File("plain.opt/x.opt"), "Invalid filename"},
        // Not on Windows: the error it gives for an over-long name depends on its long-path
        // setting.
        {dir.File(std::string(300, 'n') + ".opt"), "Invalid filename"},
#endif
        {dir.File("folder.opt"), "File access denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            TTarnels opts(c.path);
            FAIL() << "opened";
        } catch (const EInOutError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// Loading already asks for write access, so a file that could not be saved is refused before the
// player can edit anything.
TEST_F(TarnelsTest, ReadOnlyFileCannotBeOpened) {
    std::string path = dir.File("ro.opt");
#ifdef _WIN32
    WriteBytes(path, PatternImage());
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);  // the read-only flag
#else
    // Mounting needs privileges, so for an ordinary user this may well not mount; that branch uses
    // permission bits and does not need it.
    test::Tmpfs fs(dir.File("mnt"), "size=1m");
    if (geteuid() != 0) {
        WriteBytes(path, PatternImage());
        chmod(path.c_str(), 0444);
    } else if (fs.Mounted()) {
        // Root writes whatever the permission bits say; a read-only file system refuses.
        path = dir.File("mnt/ro.opt");
        // The file has to be written before the mount turns read-only, since afterwards nothing
        // can be created there.
        WriteBytes(path, PatternImage());
        ASSERT_TRUE(fs.MakeReadOnly());
    } else {
        GTEST_SKIP() << "running as root without the right to mount a tmpfs";
    }
#endif
    try {
        TTarnels opts(path);
        FAIL() << "opened";
    } catch (const EInOutError& error) {
        EXPECT_STREQ(error.what(), "File access denied");
    }
}

TEST_F(TarnelsTest, SaveAfterTheFileWasDeletedOrReplacedSinceLoading) {
    const Bytes image = PatternImage();
    auto opts = Load(image);
    // An edit makes the record differ from the image, so the checks below can tell the model's
    // bytes from those first loaded.
    opts->SetSkill(0, 7);
    const Bytes edited = ToBytes(opts->Data());

    // Compared first, as before every save: a save goes only where the compare looked.
    std::filesystem::remove(opts->FileName());
    ASSERT_TRUE(opts->ChangedOnDisk());
    opts->Save();
    EXPECT_EQ(test::ReadBytes(opts->FileName()), edited) << "a deleted file is written anew";

    // The save above created the file again, so it is removed once more to free the name for a
    // folder.
    std::filesystem::remove(opts->FileName());
    std::filesystem::create_directory(opts->FileName());
    ASSERT_TRUE(opts->ChangedOnDisk());
    try {
        opts->Save();
        FAIL() << "saved over a folder";
    } catch (const EInOutError& error) {
        EXPECT_STREQ(error.what(), "File access denied");
    }
    EXPECT_TRUE(std::filesystem::is_directory(opts->FileName()));
    // The failed save leaves the edits in memory, so they can still be saved later.
    EXPECT_EQ(ToBytes(opts->Data()), edited);
}

// What another program may do to the file while it is open, and whether the model then sees
// the file on disk as changed since it was loaded.
TEST_F(TarnelsTest, ChangedOnDiskComparesTheFileWithTheBytesLastRead) {
    const Bytes image = PatternImage();
    Bytes theirs = image;
    // One bit in the middle of the macros (macro 63, as 412 + 310 * 63 = 19942), with the length
    // unchanged, so only a compare of the contents can find it.
    theirs[20000] ^= 0x01;
    const struct {
        const char* what;
        std::function<void(const std::string&)> disturb;
        bool changed;
    } cases[] = {
        {"nothing", [](const std::string&) {}, false},
        {"the same bytes written again", [&](const std::string& p) { WriteBytes(p, image); },
         false},
        {"one byte changed, time kept",
         [&](const std::string& p) {
             // The old time is put back after the write, so a check that trusted the modification
             // time and the size would miss this change.
             const auto time = std::filesystem::last_write_time(p);
             WriteBytes(p, theirs);
             std::filesystem::last_write_time(p, time);
         },
         true},
        {"cut short", [](const std::string& p) { std::filesystem::resize_file(p, 20000); }, true},
        {"emptied", [](const std::string& p) { std::filesystem::resize_file(p, 0); }, true},
        {"one byte longer",
         [](const std::string& p) { std::filesystem::resize_file(p, record::kRecordSize + 1); },
         true},
        {"deleted", [](const std::string& p) { std::filesystem::remove(p); }, true},
        {"replaced by a folder",
         [](const std::string& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left a folder under this name, or no file at all; remove_all
        // copes with both.
        std::filesystem::remove_all(dir.File("Bob_alpha.opt"));
        auto opts = Load(image);
        opts->SetSkill(0, 7);  // edits in memory are not the file's change
        c.disturb(opts->FileName());
        EXPECT_EQ(opts->ChangedOnDisk(), c.changed);
    }
}

TEST_F(TarnelsTest, ASaveMakesTheSavedBytesTheOnesCompared) {
    auto opts = Load(PatternImage());
    opts->SetSkill(0, 7);
    // Another program's record replaces the file while an edit is pending, so the save has to
    // merge: skill 0 comes from the model and the other items from the new file.
    test::WriteBytes(opts->FileName(), test::SeededImage(0x55));
    ASSERT_TRUE(opts->ChangedOnDisk());
    opts->Save();
    EXPECT_FALSE(opts->ChangedOnDisk());
    // The model takes over the merged record, so memory and disk agree again and the next compare
    // starts from there.
    EXPECT_EQ(test::ReadBytes(opts->FileName()), ToBytes(opts->Data()));

    test::WriteBytes(opts->FileName(), PatternImage());
    EXPECT_TRUE(opts->ChangedOnDisk()) << "the bytes first read are no longer the ones compared";
}

// A longer file loads its first record; what lies beyond counts only as "more than a record".
TEST_F(TarnelsTest, ALongerFileIsUnchangedUntilItsLengthOrFirstRecordChanges) {
    const Bytes image = PatternImage(40000);
    auto opts = Load(image);
    EXPECT_FALSE(opts->ChangedOnDisk());
    // The first record is still byte for byte the one loaded. Only the fact that something
    // followed it has changed, and that alone counts as a change.
    std::filesystem::resize_file(opts->FileName(), record::kRecordSize);
    EXPECT_TRUE(opts->ChangedOnDisk()) << "no longer holds more than a record";

    opts->Save();
    EXPECT_FALSE(opts->ChangedOnDisk());
    // The save left exactly one record, so growing the file now is the same change in the other
    // direction.
    std::filesystem::resize_file(opts->FileName(), 40000);
    EXPECT_TRUE(opts->ChangedOnDisk());
}

// Each accessor writes exactly its own bytes, and never the bytes nothing edits.
TEST_F(TarnelsTest, AccessorsChangeOnlyTheirOwnBytes) {
    TMacro macro;
    macro.Label = "Label";
    macro.Lines = {"a", "", "ccc", "", "e"};
    macro.Color = 3;
    // first and size give the range a call may touch. For hotkey 99 that is 12 + 4 * 99 = 408 to
    // 411, right before macro 0 at 412; macro 119 starts at 412 + 310 * 119 = 37302 and ends right
    // before the skills at 37612.
    const struct {
        const char* name;
        std::function<void(TTarnels&)> edit;
        std::size_t first;
        std::size_t size;
    } cases[] = {
        {"SetHotKey 0", [](TTarnels& t) { t.SetHotKey(0, 0x01020304); }, 12, 4},
        {"SetHotKey 99", [](TTarnels& t) { t.SetHotKey(99, 0); }, 12 + 4 * 99, 4},
        {"SetSkill 0", [](TTarnels& t) { t.SetSkill(0, 0); }, 37612, 2},
        {"SetSkill 9", [](TTarnels& t) { t.SetSkill(9, 0); }, 37612 + 18, 2},
        {"SetMacro 0", [&](TTarnels& t) { t.SetMacro(0, macro); }, 412, 310},
        {"SetMacro 119", [&](TTarnels& t) { t.SetMacro(119, macro); }, 37302, 310},
        {"SetInspection", [](TTarnels& t) { t.SetInspection(""); }, 37632, 202},
        {"SetInspection long", [](TTarnels& t) { t.SetInspection(std::string(300, 'y')); }, 37632,
         202},
    };
    const Bytes image = PatternImage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto opts = Load(image);
        c.edit(*opts);
        // Only bytes that differ are looked at, so a byte rewritten with its old value passes; the
        // test is about writes that stray outside the range.
        for (const std::size_t offset : ChangedOffsets(image, ToBytes(opts->Data()))) {
            EXPECT_GE(offset, c.first);
            EXPECT_LT(offset, c.first + c.size);
        }
        opts->Save();
        const Bytes saved = test::ReadBytes(dir.File("Bob_alpha.opt"));
        EXPECT_EQ(saved, ToBytes(opts->Data()));
        // The 12 bytes at the start and those from 37834 on belong to no accessor and must come
        // back from the disk as they were loaded.
        EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 12, image.begin()));
        EXPECT_TRUE(std::equal(saved.begin() + 37834, saved.end(), image.begin() + 37834));
    }
}

// The window refreshes from this one word: every operation that writes the record says so
// once, a batch of them once at its end, and one that writes nothing says nothing.
TEST_F(TarnelsTest, EachChangeIsAnnouncedOnceAndABatchOnceAtItsEnd) {
    auto opts = Load(PatternImage());
    test::WriteText(dir.File("m.tnm"), "[Macro3]\nLabel=Heal\n");
    int heard = 0;
    // The listener captures heard by reference and stays set for the rest of the test, so the
    // counter is put back to 0 before each operation.
    opts->SetChangeListener([&heard] { ++heard; });
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"SetHotKey", [&] { opts->SetHotKey(3, 0x12345678); }},
        {"SetSkill", [&] { opts->SetSkill(2, 0x0102); }},
        {"SetMacro", [&] { opts->SetMacro(5, TMacro{.Label = "Go", .Lines = {}, .Color = 1}); }},
        {"SwapMacros", [&] { opts->SwapMacros(1, 2); }},
        {"SetInspection", [&] { opts->SetInspection("Hi"); }},
        {"ImportMacros", [&] { opts->ImportMacros(dir.File("m.tnm")); }},
        {"TakeItems",
         [&] {
             // An all-zero record serves as the source, and only its skills are taken, in a single
             // announced step.
             const TTarnels::Record source{};
             opts->TakeItems(source, std::array{layout::kSkills});
         }},
        {"a batch of three",
         [&] {
             const TTarnels::ChangeBatch outer(*opts);
             opts->SetHotKey(0, 1);
             // Batches nest. The locals end in reverse order, inner before outer, and the three
             // changes still make one announcement when both are gone.
             const TTarnels::ChangeBatch inner(*opts);
             opts->SetHotKey(1, 1);
             opts->SwapMacros(7, 8);
             EXPECT_EQ(heard, 0) << "held back while a batch lasts";
         }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        heard = 0;
        operation();
        EXPECT_EQ(heard, 1);
    }
    heard = 0;
    { const TTarnels::ChangeBatch empty(*opts); }
    opts->SwapMacros(4, 4);
    EXPECT_EQ(heard, 0) << "a batch without changes, a swap with itself";

    // A save tells only when it took something from the file that another program wrote.
    opts->Save();
    EXPECT_EQ(heard, 0) << "a save over the file as read";
    Bytes changed = test::ReadBytes(dir.File("Bob_alpha.opt"));
    // The text is "Hi" by now, so byte 150 of the field lies past its end. GetInspection would
    // return the same as before, yet the record did change, and that is what the listener is told.
    changed[record::kInspection.offset + 150] ^= 0xFF;  // beyond the text: the game's byte
    WriteBytes(dir.File("Bob_alpha.opt"), changed);
    // Without this compare the save would not know of the other program's byte and would have
    // nothing to take over.
    ASSERT_TRUE(opts->ChangedOnDisk());
    opts->Save();
    EXPECT_EQ(heard, 1) << "a save that took the other program's byte";
}

TEST_F(TarnelsTest, HotKeyCodesAreStoredMostSignificantByteFirst) {
    auto opts = Load(Bytes(record::kRecordSize, 0));
    EXPECT_EQ(opts->GetHotKey(0), 65535u) << "an all-zero slot is empty";

    // 16777472 is 0x01000100, which stored from the high byte down gives 1, 0, 1, 0.
    opts->SetHotKey(0, 16777472);
    EXPECT_EQ(Bytes(opts->Data().begin() + 12, opts->Data().begin() + 16), (Bytes{1, 0, 1, 0}));
    EXPECT_EQ(opts->GetHotKey(0), 16777472u);

    // Slot 5 starts at 12 + 4 * 5 = 32. The value 65535 is stored as it is, so an empty slot has
    // two stored forms, this one and four zeros, and both read as 65535.
    opts->SetHotKey(5, 65535);
    EXPECT_EQ(Bytes(opts->Data().begin() + 32, opts->Data().begin() + 36),
              (Bytes{0, 0, 0xFF, 0xFF}));
    EXPECT_EQ(opts->GetHotKey(5), 65535u);

    opts->SetHotKey(99, 0xFFFFFFFF);
    EXPECT_EQ(opts->GetHotKey(99), 0xFFFFFFFFu);
    // Zero does not come back as zero: it is the stored form of an empty slot, so it reads as
    // 65535.
    opts->SetHotKey(98, 0);
    EXPECT_EQ(opts->GetHotKey(98), 65535u);
}

TEST_F(TarnelsTest, SkillCodesHaveNoEmptyRule) {
    auto opts = Load(Bytes(record::kRecordSize, 0));
    // Unlike a hotkey, a zero skill is read as plain 0.
    EXPECT_EQ(opts->GetSkill(0), 0);
    opts->SetSkill(9, 65535);
    EXPECT_EQ(Bytes(opts->Data().begin() + 37630, opts->Data().begin() + 37632),
              (Bytes{0xFF, 0xFF}));
    EXPECT_EQ(opts->GetSkill(9), 65535);
    // Skill 3 lies at 37612 + 2 * 3 = 37618, with the high byte 0x12 first.
    opts->SetSkill(3, 0x1234);
    EXPECT_EQ(opts->Data()[37618], 0x12);
    EXPECT_EQ(opts->Data()[37619], 0x34);
    EXPECT_EQ(opts->GetSkill(3), 0x1234);
}

TEST_F(TarnelsTest, IndexesOutsideTheirRangeAreRejectedWithoutTouchingData) {
    const Bytes image = PatternImage();
    auto opts = Load(image);
    // Valid indexes are 0 to 119 for macros, 0 to 99 for hotkeys and 0 to 9 for skills; the cases
    // use the values just outside. Callers may show the message, so its exact wording is checked.
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { opts->GetMacro(-1); }, "Index is out of range in GetMacro function"},
        {[&] { opts->GetMacro(120); }, "Index is out of range in GetMacro function"},
        {[&] { opts->SetMacro(-1, {}); }, "Index is out of range in SetMacro procedure"},
        {[&] { opts->SetMacro(120, {}); }, "Index is out of range in SetMacro procedure"},
        {[&] { opts->GetHotKey(-1); }, "Index is out of range in GetHotKey function"},
        {[&] { opts->SetHotKey(100, 1); }, "Index is out of range in SetHotKey procedure"},
        {[&] { opts->GetSkill(10); }, "Index is out of range in GetSkill function"},
        {[&] { opts->SetSkill(-1, 1); }, "Index is out of range in SetSkill procedure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.call();
            // ADD_FAILURE lets the loop go on, so one accessor that accepts a bad index does not
            // hide the others.
            ADD_FAILURE() << "no exception";
        } catch (const EIndexOutOfRange& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    EXPECT_EQ(ToBytes(opts->Data()), image);
}

TEST_F(TarnelsTest, MacroLayoutAndCapacities) {
    auto opts = Load(PatternImage());
    TMacro full;
    full.Label = "1234567";
    for (int k = 0; k < 5; ++k) {
        // A line field has 60 bytes, and 59 characters are the most that leave room for the
        // closing zero.
        full.Lines[k] = std::string(59, static_cast<char>('a' + k));
    }
    full.Color = 200;
    opts->SetMacro(119, full);
    EXPECT_EQ(opts->GetMacro(119), full);
    const std::uint8_t* stored = &opts->Data()[37302];
    EXPECT_EQ(std::string(stored, stored + 7), "1234567");
    EXPECT_EQ(stored[7], 0);
    EXPECT_EQ(stored[8], 0);
    EXPECT_EQ(stored[9], 'a');
    EXPECT_EQ(stored[9 + 59], 0);
    EXPECT_EQ(stored[249], 'e');
    EXPECT_EQ(stored[309], 200);

    TMacro empty;
    opts->SetMacro(0, empty);
    // The old contents are cleared to the end of every text field, not just ended with one zero;
    // the colour at byte 309 is left out of this range.
    EXPECT_EQ(Bytes(opts->Data().begin() + 412, opts->Data().begin() + 412 + 309), Bytes(309, 0));
    EXPECT_EQ(opts->GetMacro(0), empty);

    // Longer texts than a field holds are cut, never spilling into the next field.
    TMacro oversized;
    oversized.Label = "ABCDEFGHIJ";
    oversized.Lines[0] = std::string(80, 'x');
    opts->SetMacro(1, oversized);
    const TMacro back = opts->GetMacro(1);
    EXPECT_EQ(back.Label, "ABCDEFG");
    EXPECT_EQ(back.Lines[0], std::string(59, 'x'));
    EXPECT_EQ(back.Lines[1], "");

    // A text stops at its first NUL.
    TMacro withNul;
    // The length is given because a string made from the literal alone would already stop at the
    // zero, and the test would prove nothing.
    withNul.Label = std::string("ab\0cd", 5);
    opts->SetMacro(2, withNul);
    EXPECT_EQ(opts->GetMacro(2).Label, "ab");
}

TEST_F(TarnelsTest, FieldsWithoutZeroByteReadAsTheirCapacity) {
    Bytes image(record::kRecordSize, 0);
    // Macro 0: label of 9 non-zero bytes, line 0 of 60. Macro 1: 8 characters and a zero.
    std::fill_n(image.begin() + 412, 9 + 60, 'L');
    std::fill_n(image.begin() + 412 + 310, 8, 'M');
    // 8-bit and control characters are plain bytes.
    image[412 + 310 + 9] = 0x80;
    // Bytes 9 to 11 of macro 1 are the start of its first line, just after the 9 bytes of its
    // label.
    image[412 + 310 + 10] = 0x9F;
    image[412 + 310 + 11] = '\r';
    auto opts = Load(image);
    // With no zero in the field, reading must stop at the capacity: 7 of the label's 9 bytes and
    // 59 of the line's 60. Otherwise the label would run on into the line.
    EXPECT_EQ(opts->GetMacro(0).Label, "LLLLLLL");
    EXPECT_EQ(opts->GetMacro(0).Lines[0], std::string(59, 'L'));
    EXPECT_EQ(opts->GetMacro(1).Label, "MMMMMMM");
    EXPECT_EQ(opts->GetMacro(1).Lines[0], "\x80\x9F\r");
}

TEST_F(TarnelsTest, InspectionText) {
    Bytes image(record::kRecordSize, 0);
    std::fill_n(image.begin() + 37632, 202, 'i');
    auto opts = Load(image);
    // This field differs from the macro texts: reading accepts all 202 bytes, while writing, as
    // shown below, keeps at most 201 and a closing zero.
    EXPECT_EQ(opts->GetInspection(), std::string(202, 'i')) << "a full field reads whole";

    opts->SetInspection("");
    EXPECT_EQ(Bytes(opts->Data().begin() + 37632, opts->Data().begin() + 37834), Bytes(202, 0));

    opts->SetInspection(std::string(200, 'x'));
    EXPECT_EQ(opts->Data()[37632 + 200], 0);
    EXPECT_EQ(opts->Data()[37632 + 201], 0);
    EXPECT_EQ(opts->GetInspection(), std::string(200, 'x'));

    opts->SetInspection(std::string(300, 'y'));
    EXPECT_EQ(opts->GetInspection(), std::string(201, 'y'));
    EXPECT_EQ(opts->Data()[37632 + 201], 0);

    // Line breaks and bytes above 127 go through unchanged; nothing is converted to another
    // encoding or line ending.
    opts->SetInspection("line one\r\nline two \xE9");
    EXPECT_EQ(opts->GetInspection(), "line one\r\nline two \xE9");
}

}  // namespace
}  // namespace tarnel
