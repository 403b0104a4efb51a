#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "model/CopyParts.h"
#include "model/Tarnels.h"
#include "platform/Errors.h"
#include "platform/FileRead.h"
#include "platform/SafeWrite.h"

namespace tarnel {
namespace {

using test::Bytes;
using test::SeededImage;
using test::TempDir;
using test::ToBytes;

using namespace test::record;

const std::vector<Item> kAll = {kHotKeys, kMacros, kSkills, kInspection};

class CopyPartsTest : public ::testing::Test {
  protected:
    std::unique_ptr<TTarnels> Load(const Bytes& image, const std::string& name = "Bob_alpha.opt") {
        test::WriteBytes(dir.File(name), image);
        return std::make_unique<TTarnels>(dir.File(name));
    }

    TempDir dir;
};

// Target and source differ in every byte, so any byte copied outside the chosen parts, or any
// chosen byte left out, shows in the comparison of whole records.
TEST_F(CopyPartsTest, OnlyTheChosenPartsChangeAndTakeTheSourcesBytes) {
    const Bytes target = SeededImage(1);
    // A source longer than a record: only its first record counts.
    Bytes source = SeededImage(2);
    source.resize(TTarnels::kRecordSize + 100, 0x5A);
    const std::string sourcePath = dir.File("Alice_alpha.opt");
    test::WriteBytes(sourcePath, source);
    const auto sourceTime = std::filesystem::last_write_time(sourcePath);

    const struct {
        const char* name;
        TCopyParts parts;
        std::vector<Item> items;
    } cases[] = {
        {"nothing", {}, {}},
        {"macros", {.Macros = true}, {kMacros}},
        {"hotkeys", {.HotKeys = true}, {kHotKeys}},
        {"skills", {.Skills = true}, {kSkills}},
        {"inspection", {.Inspection = true}, {kInspection}},
        {"macros and hotkeys", {.Macros = true, .HotKeys = true}, {kMacros, kHotKeys}},
        {"skills and inspection", {.Skills = true, .Inspection = true}, {kSkills, kInspection}},
        {"hotkeys and inspection", {.HotKeys = true, .Inspection = true}, {kHotKeys, kInspection}},
        {"all", {true, true, true, true}, {kHotKeys, kMacros, kSkills, kInspection}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto opts = Load(target);
        CopyParts(*opts, sourcePath, c.parts);
        EXPECT_EQ(ToBytes(opts->Data()), WithItemsFrom(target, source, c.items));
        EXPECT_EQ(test::ReadBytes(sourcePath), source);
        EXPECT_EQ(std::filesystem::last_write_time(sourcePath), sourceTime);
        // In memory only: the target's file is as it was until a save.
        EXPECT_EQ(test::ReadBytes(dir.File("Bob_alpha.opt")), target);
    }
}

TEST_F(CopyPartsTest, HotKeysKeepTheMacroNumbersTheyStartAndSaveAsCopied) {
    Bytes source = SeededImage(3);
    // Slot 7 starts macro 42; slot 8 is empty in the all-zero form.
    const std::uint8_t startsMacro42[] = {4, 0, 42, 0};
    std::copy_n(startsMacro42, 4, source.begin() + HotKey(7).offset);
    std::fill_n(source.begin() + HotKey(8).offset, 4, std::uint8_t{0});
    test::WriteBytes(dir.File("Alice_alpha.opt"), source);
    const Bytes target = SeededImage(4);
    auto opts = Load(target);

    CopyParts(*opts, dir.File("Alice_alpha.opt"), {.HotKeys = true});
    EXPECT_EQ(opts->GetHotKey(7), MakeHotKeyCode(hotkey::kMacros, 42));
    EXPECT_EQ(opts->GetHotKey(8), kEmptyHotKey);
    opts->Save();
    EXPECT_EQ(test::ReadBytes(dir.File("Bob_alpha.opt")),
              WithItemsFrom(target, source, {kHotKeys}));
}

// Copying from the open file's own path takes the chosen parts back as they are on disk and
// keeps the other edits made in memory.
TEST_F(CopyPartsTest, CopyingFromTheOpenFileRevertsOnlyTheChosenParts) {
    const Bytes image = SeededImage(5);
    auto opts = Load(image);
    opts->SetHotKey(3, 0x01000100);
    opts->SetSkill(2, 77);
    CopyParts(*opts, opts->FileName(), {.HotKeys = true});
    EXPECT_EQ(opts->GetHotKey(3), TTarnels(opts->FileName()).GetHotKey(3));
    EXPECT_EQ(opts->GetSkill(2), 77);
    Bytes expected = image;
    expected[Skill(2).offset] = 0;
    expected[Skill(2).offset + 1] = 77;
    EXPECT_EQ(ToBytes(opts->Data()), expected);
}

// The source fails as loading it would, and nothing of the target changes.
TEST_F(CopyPartsTest, AnUnreadableOrShortSourceChangesNothing) {
    test::WriteBytes(dir.File("empty.opt"), {});
    test::WriteBytes(dir.File("short.opt"), SeededImage(6));
    std::filesystem::resize_file(dir.File("short.opt"), TTarnels::kRecordSize - 1);
    test::WriteBytes(dir.File("plain.opt"), SeededImage(7));
    std::filesystem::create_directory(dir.File("folder.opt"));
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {dir.File("missing.opt"), "File not found"},
        {dir.File("empty.opt"), "Read beyond end of file"},
        {dir.File("short.opt"), "Read beyond end of file"},
        {dir.File("folder.opt"), "File access denied"},
#ifdef _WIN32
        {dir.File("plain.opt\\x.opt"), "Invalid filename"},
#else
        {dir.File("plain.opt/x.opt"), "Invalid filename"},
#endif
    };
    const Bytes target = SeededImage(8);
    auto opts = Load(target);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string opening;
        try {
            TTarnels source(c.path);
            FAIL() << "the source loads";
        } catch (const EInOutError& error) {
            opening = error.what();
        }
        EXPECT_EQ(opening, c.message);
        const bool existed = std::filesystem::is_regular_file(c.path);
        const Bytes sourceBefore = existed ? test::ReadBytes(c.path) : Bytes{};
        try {
            CopyParts(*opts, c.path, {true, true, true, true});
            FAIL() << "copied";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.what(), opening);
        }
        EXPECT_EQ(ToBytes(opts->Data()), target);
        if (existed) {
            EXPECT_EQ(test::ReadBytes(c.path), sourceBefore);
        }
    }
}

// The reason nested in error, empty when it holds none.
std::string NestedReason(const EInOutError& error) {
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& nested) {
        return nested.what();
    }
    return {};
}

// What no game or save of ours makes is refused, with the reason; a file of the largest size a
// save keeps is taken.
TEST_F(CopyPartsTest, WhatIsNoOptionFileIsRefusedWithTheReason) {
    const std::string largest = dir.File("largest.opt");
    test::WriteBytes(largest, SeededImage(11));
    std::filesystem::resize_file(largest, TTarnels::kMostKeptFileSize);
    const std::string larger = dir.File("larger.opt");
    test::WriteBytes(larger, SeededImage(11));
    std::filesystem::resize_file(larger, TTarnels::kMostKeptFileSize + 1);
    // Sparse: a gibibyte that takes no room on the disk.
    const std::string huge = dir.File("huge.opt");
    test::WriteBytes(huge, SeededImage(11));
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);
#ifndef _WIN32
    ASSERT_EQ(mkfifo(dir.File("pipe.opt").c_str(), 0600), 0);
#endif
    const struct {
        std::string path;
        const char* reason;  // empty: copied
    } cases[] = {
        {largest, ""},
        {larger, files::kFileTooLarge},
        {huge, files::kFileTooLarge},
#ifndef _WIN32
        {"/dev/zero", files::kNotRegularFile},
        {dir.File("pipe.opt"), files::kNotRegularFile},
#endif
    };
    const Bytes target = SeededImage(12);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto opts = Load(target);
        std::string message;
        std::string reason;
        try {
            CopyParts(*opts, c.path, {true, true, true, true});
        } catch (const EInOutError& error) {
            message = error.what();
            reason = NestedReason(error);
        }
        EXPECT_EQ(reason, c.reason);
        if (*c.reason == 0) {
            EXPECT_EQ(ToBytes(opts->Data()), WithItemsFrom(target, SeededImage(11), kAll));
        } else {
            EXPECT_EQ(message, "File access denied");
            EXPECT_EQ(ToBytes(opts->Data()), target);
        }
    }
}

// Another program rewrites the source while it is copied from, one half of the record at a
// time: a copy is of one whole version, or refused while the file keeps changing, and taken
// once the file is at rest.
TEST_F(CopyPartsTest, ASourceRewrittenMeanwhileGivesOneWholeVersionOrARefusal) {
    const std::string path = dir.File("Alice_alpha.opt");
    const Bytes versions[] = {SeededImage(13), SeededImage(14)};
    test::WriteBytes(path, versions[0]);
    const Bytes target = SeededImage(15);
    const Bytes copied[] = {WithItemsFrom(target, versions[0], kAll),
                            WithItemsFrom(target, versions[1], kAll)};
    std::atomic<bool> writing = true;
    std::thread writer([&] {
        std::FILE* file = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        const std::size_t half = TTarnels::kRecordSize / 2;
        for (int round = 1; round <= 150; ++round) {
            const Bytes& version = versions[round % 2];
            std::fseek(file, 0, SEEK_SET);
            std::fwrite(version.data(), 1, half, file);
            std::fflush(file);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::fwrite(version.data() + half, 1, TTarnels::kRecordSize - half, file);
            std::fflush(file);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::fclose(file);
        writing = false;
    });
    auto opts = Load(target);
    int torn = 0;
    int refused = 0;
    do {
        try {
            CopyParts(*opts, path, {true, true, true, true});
        } catch (const EInOutError& error) {
            ++refused;
            EXPECT_EQ(NestedReason(error), files::kSourceChangedReason);
        }
        const Bytes now = ToBytes(opts->Data());
        torn += now != target && now != copied[0] && now != copied[1];
    } while (writing);
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << refused << " refused and the rest copied";

    CopyParts(*opts, path, {true, true, true, true});
    EXPECT_EQ(ToBytes(opts->Data()), copied[0]) << "the version written last";
}

// A backup made read-only, or a file on a read-only disk, can't be opened for editing but can
// still be copied from.
TEST_F(CopyPartsTest, AReadOnlySourceIsCopiedFrom) {
    std::string path = dir.File("Bob_alpha.bak");
    const Bytes source = SeededImage(9);
#ifdef _WIN32
    test::WriteBytes(path, source);
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);  // the read-only flag
#else
    test::Tmpfs fs(dir.File("mnt"), "size=1m");
    if (geteuid() != 0) {
        test::WriteBytes(path, source);
        chmod(path.c_str(), 0444);
    } else if (fs.Mounted()) {
        // Root writes whatever the permission bits say; a read-only file system refuses.
        path = dir.File("mnt/Bob_alpha.bak");
        test::WriteBytes(path, source);
        ASSERT_TRUE(fs.MakeReadOnly());
    } else {
        GTEST_SKIP() << "running as root without the right to mount a tmpfs";
    }
#endif
    EXPECT_THROW(TTarnels{path}, EInOutError);  // it is read-only indeed
    const Bytes target = SeededImage(10);
    auto opts = Load(target);
    CopyParts(*opts, path, {.Macros = true});
    EXPECT_EQ(ToBytes(opts->Data()), WithItemsFrom(target, source, {kMacros}));
}

}  // namespace
}  // namespace tarnel
