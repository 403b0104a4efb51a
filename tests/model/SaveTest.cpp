// Saving over a file that another program (the game, when the character camps) rewrote since
// it was read: the player's edits go over the file as it is now, item by item, and nothing is
// written where the name no longer leads to the file that was compared.
#ifndef _WIN32
#include <unistd.h>
#include <cerrno>
#endif

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "WriteFaults.h"
#include "model/Backup.h"
#include "model/Tarnels.h"
#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/FileRead.h"
#include "platform/SafeWrite.h"

namespace tarnel {
namespace {

using test::Bytes;
using test::ToBytes;

using namespace test::record;

void Flip(Bytes& record, Item item) {
    for (std::size_t i = item.offset; i < item.offset + item.size; ++i) {
        record[i] ^= 0x5A;
    }
}

std::function<void(TTarnels&)> SetLine(int macro, int k, std::string text) {
    return [=](TTarnels& opts) {
        TMacro m = opts.GetMacro(macro);
        m.Lines[k] = text;
        opts.SetMacro(macro, m);
    };
}

// The message of a failed save and the reason nested in it ("" when none).
struct Failure {
    std::string message;
    std::string reason;
};
std::optional<Failure> FailureOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const EInOutError& error) {
        Failure failure{error.what(), ""};
        try {
            std::rethrow_if_nested(error);
        } catch (const std::exception& nested) {
            failure.reason = nested.what();
        }
        return failure;
    }
    return std::nullopt;
}
std::optional<Failure> SaveFailure(TTarnels& opts) {
    return FailureOf([&] { opts.Save(); });
}

class SaveTest : public ::testing::Test {
  protected:
    std::unique_ptr<TTarnels> Open(const Bytes& record) {
        test::WriteBytes(path, record);
        return std::make_unique<TTarnels>(path);
    }

    test::TempDir dir;
    const std::string path = dir.File("Bob_alpha.opt");
    const Bytes read = test::GameRecord(1);
};

TEST_F(SaveTest, TheFileAsItIsNowGetsThePlayersChangedItemsLaidOverIt) {
    const auto nothing = [](TTarnels&) {};
    const struct {
        const char* what;
        std::function<void(TTarnels&)> edit;  // the player's, in the model
        std::function<void(Bytes&)> rewrite;  // the game's, to the file as read
        std::vector<Item> players;            // the items the file then takes from the model
    } cases[] = {
        {"no edit: the file stays as the game wrote it",
         nothing,
         [](Bytes& file) { file = test::GameRecord(2); },
         {}},
        {"edits and the game's changes in different items",
         [](TTarnels& opts) {
             SetLine(5, 1, "/say mine")(opts);
             opts.SetHotKey(0, 0x04000500);
             opts.SetSkill(2, 0x1100);
             opts.SetInspection("Mine");
         },
         [](Bytes& file) {
             // The same macro's other items, and slots beside the player's.
             PutText(file, Label(5), "Camp");
             PutText(file, Line(5, 3), "/sit");
             Flip(file, Colour(5));
             Flip(file, HotKey(1));
             Flip(file, Skill(3));
         },
         {Line(5, 1), HotKey(0), Skill(2), kInspection}},
        {"both changed one item: the player's wins",
         [](TTarnels& opts) {
             SetLine(5, 1, "/say mine")(opts);
             opts.SetHotKey(9, 0x04000100);
             opts.SetInspection("Mine");
         },
         [](Bytes& file) {
             PutText(file, Line(5, 1), "/say theirs");
             Flip(file, HotKey(9));
             PutText(file, kInspection, "Theirs");
             Flip(file, HotKey(10));
         },
         {Line(5, 1), HotKey(9), kInspection}},
        {"an edit the player took back is no edit",
         [](TTarnels& opts) {
             const std::uint16_t was = opts.GetSkill(4);
             opts.SetSkill(4, 0x2200);
             opts.SetSkill(4, was);
         },
         [](Bytes& file) { Flip(file, Skill(4)); },
         {}},
        {"the game changed bytes outside every item",
         [](TTarnels& opts) { opts.SetInspection("Mine"); },
         [](Bytes& file) {
             Flip(file, {0, 12});
             Flip(file, {37834, 54});
         },
         {kInspection}},
        {"a player's round trip: one macro line against a whole rewrite",
         SetLine(3, 2, "/say mine"),
         [](Bytes& file) { file = test::GameRecord(2); },
         {Line(3, 2)}},
        {"the file grew: what lies beyond the record stays",
         [](TTarnels& opts) { opts.SetHotKey(7, 0x06000300); },
         [](Bytes& file) {
             Flip(file, HotKey(8));
             file.insert(file.end(), 1000, 0x77);
         },
         {HotKey(7)}},
        {"the file grew and changed nothing else",
         [](TTarnels& opts) { opts.SetHotKey(7, 0x06000300); },
         [](Bytes& file) { file.insert(file.end(), 10, 0x77); },
         {HotKey(7)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto opts = Open(read);
        c.edit(*opts);
        const Bytes edited = ToBytes(opts->Data());
        Bytes theirs = read;
        c.rewrite(theirs);
        test::WriteBytes(path, theirs);
        ASSERT_TRUE(opts->ChangedOnDisk());

        opts->Save();
        const Bytes expected = WithItemsFrom(theirs, edited, c.players);
        EXPECT_EQ(test::ChangedOffsets(test::ReadBytes(path), expected),
                  std::vector<std::size_t>{});
        EXPECT_EQ(ToBytes(opts->Data()), Bytes(expected.begin(), expected.begin() + 37888))
            << "the model holds what was written";
        EXPECT_FALSE(opts->ChangedOnDisk());
    }
}

// Each item the player can change, changed alone and saved over the file as read and over one
// the game rewrote whole meanwhile: the file written is the game's with just that item from the
// player, in the first, a middle and the last macro or slot alike.
TEST_F(SaveTest, EachItemChangedAloneIsTheOnlyOneTakenFromThePlayer) {
    const auto setMacro = [](int index, std::function<void(TMacro&)> change) {
        return [=](TTarnels& opts) {
            TMacro macro = opts.GetMacro(index);
            change(macro);
            opts.SetMacro(index, macro);
        };
    };
    struct Case {
        std::string what;
        std::function<void(TTarnels&)> edit;
        Item item;
    };
    std::vector<Case> cases;
    for (const int m : {0, 59, 119}) {
        const std::string macro = "macro " + std::to_string(m) + ", ";
        cases.push_back(
            {macro + "label", setMacro(m, [](TMacro& x) { x.Label = "Mine"; }), Label(m)});
        for (int k = 0; k < TMacro::kLineCount; ++k) {
            cases.push_back(
                {macro + "line " + std::to_string(k), SetLine(m, k, "/say mine"), Line(m, k)});
        }
        cases.push_back(
            {macro + "colour", setMacro(m, [](TMacro& x) { x.Color ^= 0x80; }), Colour(m)});
    }
    for (const int slot : {0, 99}) {
        cases.push_back({"hotkey " + std::to_string(slot),
                         [slot](TTarnels& opts) { opts.SetHotKey(slot, 0x04000700); },
                         HotKey(slot)});
    }
    for (const int slot : {0, 9}) {
        cases.push_back({"skill " + std::to_string(slot),
                         [slot](TTarnels& opts) { opts.SetSkill(slot, 0x1100); }, Skill(slot)});
    }
    cases.push_back(
        {"inspection", [](TTarnels& opts) { opts.SetInspection("Mine"); }, kInspection});

    const struct {
        const char* what;
        Bytes theirs;
    } files[] = {{"over the file as read", read},
                 {"over a file the game rewrote", test::GameRecord(2)}};
    for (const auto& file : files) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(file.what) + ": " + c.what);
            auto opts = Open(read);
            c.edit(*opts);
            const Bytes expected = WithItemsFrom(file.theirs, ToBytes(opts->Data()), {c.item});
            ASSERT_NE(expected, file.theirs) << "the player's value is not the game's";
            test::WriteBytes(path, file.theirs);

            opts->Save();
            EXPECT_EQ(test::ChangedOffsets(test::ReadBytes(path), expected),
                      std::vector<std::size_t>{});
            EXPECT_EQ(test::ChangedOffsets(ToBytes(opts->Data()), expected),
                      std::vector<std::size_t>{})
                << "the model holds what was written";
        }
    }
}

// The game leaves older bytes after a text's end; Keep Macro and the memo store a text with
// zeros to its field's end. A text the player sees unchanged is no edit of theirs: the file's
// bytes as they are now stay there.
TEST_F(SaveTest, AnItemWhoseShownValueIsUnchangedKeepsTheFilesBytes) {
    // Each text ends in a zero byte with the pattern after it; macro 2's label holds 8
    // characters, of which the editor shows 7.
    Bytes tails = test::SeededImage(3);
    const auto putText = [&tails](Item item, const std::string& text) {
        std::copy(text.begin(), text.end(),
                  tails.begin() + static_cast<std::ptrdiff_t>(item.offset));
        tails[item.offset + text.size()] = 0;
    };
    for (std::size_t m = 0; m < 120; ++m) {
        putText(Label(m), m == 2 ? "Longname" : "M" + std::to_string(m));
        for (std::size_t k = 0; k < 5; ++k) {
            putText(Line(m, k), "/say s1 m" + std::to_string(m) + " l" + std::to_string(k));
        }
    }
    putText(kInspection, "Inspected");

    const auto keepMacro = [](int index, std::string label) {
        return [=](TTarnels& opts) {
            TMacro macro = opts.GetMacro(index);
            if (!label.empty()) {
                macro.Label = label;
            }
            opts.SetMacro(index, macro);
        };
    };
    const auto typeAndUndo = [](TTarnels& opts) {
        const std::string was = opts.GetInspection();
        opts.SetInspection(was + "x");
        opts.SetInspection(was);
    };
    const auto nothing = [](Bytes&) {};
    const struct {
        const char* what;
        std::function<void(TTarnels&)> edit;
        std::function<void(Bytes&)> rewrite;
        std::vector<Item> players;
    } cases[] = {
        {"only the label changed and kept; the game wrote a line of the macro",
         keepMacro(0, "Mine"),
         [](Bytes& file) { PutText(file, Line(0, 2), "/game changed"); },
         {Label(0)}},
        {"kept unchanged; the game wrote the label, a line and the colour",
         keepMacro(1, ""),
         [](Bytes& file) {
             PutText(file, Label(1), "Camp");
             PutText(file, Line(1, 4), "/camp");
             Flip(file, Colour(1));
         },
         {}},
        {"kept unchanged over the file as read", keepMacro(1, ""), nothing, {}},
        {"a label longer than shown, kept unchanged", keepMacro(2, ""), nothing, {}},
        {"the memo typed in and undone; the game wrote the inspection text",
         typeAndUndo,
         [](Bytes& file) { PutText(file, kInspection, "Camped"); },
         {}},
        {"the memo typed in and undone over the file as read", typeAndUndo, nothing, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto opts = Open(tails);
        c.edit(*opts);
        ASSERT_NE(ToBytes(opts->Data()), tails) << "the stored bytes changed";
        const Bytes edited = ToBytes(opts->Data());
        Bytes theirs = tails;
        c.rewrite(theirs);
        test::WriteBytes(path, theirs);

        opts->Save();
        const Bytes expected = WithItemsFrom(theirs, edited, c.players);
        EXPECT_EQ(test::ChangedOffsets(test::ReadBytes(path), expected),
                  std::vector<std::size_t>{});
        EXPECT_EQ(test::ChangedOffsets(ToBytes(opts->Data()), expected), std::vector<std::size_t>{})
            << "the model holds what was written";
    }
}

// The round trip once more, said as the player sees it: exactly the line typed, and the game's
// every other byte.
TEST_F(SaveTest, OnlyThePlayersLineDiffersFromWhatTheGameWrote) {
    auto opts = Open(read);
    SetLine(3, 2, "/say mine")(*opts);
    const Bytes theirs = test::GameRecord(2);
    test::WriteBytes(path, theirs);
    ASSERT_TRUE(opts->ChangedOnDisk());
    opts->Save();
    const Bytes saved = test::ReadBytes(path);
    for (const std::size_t offset : test::ChangedOffsets(theirs, saved)) {
        EXPECT_GE(offset, Line(3, 2).offset);
        EXPECT_LT(offset, Line(3, 2).offset + 60);
    }
    EXPECT_EQ(opts->GetMacro(3).Lines[2], "/say mine");
    EXPECT_EQ(opts->GetMacro(3).Label, "M3.2") << "the game's label of the same macro";
    EXPECT_EQ(opts->GetMacro(4).Lines[2], "/say line 2 of 4.2");
}

// What was saved is the player's no longer: a later change by the game to the same item stays.
TEST_F(SaveTest, ASaveMakesTheWrittenRecordTheOneEditsAreToldFrom) {
    auto opts = Open(read);
    opts->SetSkill(2, 0x1100);
    opts->Save();
    Bytes theirs = test::ReadBytes(path);
    Flip(theirs, Skill(2));
    test::WriteBytes(path, theirs);
    opts->SetHotKey(0, 0x04000500);
    ASSERT_TRUE(opts->ChangedOnDisk());
    opts->Save();
    EXPECT_EQ(test::ReadBytes(path), WithItemsFrom(theirs, ToBytes(opts->Data()), {HotKey(0)}));
    EXPECT_NE(opts->GetSkill(2), 0x1100) << "the game's skill, not the one saved before";
}

// A file that is shorter than a record, or far longer than any the game writes, has no record
// to lay the edits over; nothing is written or backed up, and the edits stay for a later save,
// whose backup then holds the game's record. A file that is gone has nothing of the game's left
// to keep. The largest file a save keeps is saved whole.
TEST_F(SaveTest, WhereNoRecordIsLeftTheSaveRefusesOrWritesTheRecordAnew) {
    const struct {
        const char* what;
        std::function<void()> rewrite;
        std::string message;  // "" for a save
        std::string reason;
    } cases[] = {
        {"cut short", [this] { std::filesystem::resize_file(path, 20000); },
         "Read beyond end of file",
         "The file is shorter than a record now; another program may "
         "be writing it. Nothing was written"},
        {"emptied", [this] { std::filesystem::resize_file(path, 0); }, "Read beyond end of file",
         "The file is shorter than a record now; another program may be writing it. Nothing was "
         "written"},
        {"grown to the most a save keeps",
         [this] { std::filesystem::resize_file(path, TTarnels::kMostKeptFileSize); }, "", ""},
        {"grown past the most a save keeps",
         [this] { std::filesystem::resize_file(path, TTarnels::kMostKeptFileSize + 1); },
         "File access denied", files::kFileTooLarge},
        {"gone", [this] { std::filesystem::remove(path); }, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto opts = Open(read);
        opts->SetInspection("Mine");
        const Bytes edited = ToBytes(opts->Data());
        c.rewrite();
        const std::optional<Bytes> left =
            std::filesystem::exists(path) ? std::optional(test::ReadBytes(path)) : std::nullopt;
        ASSERT_TRUE(opts->ChangedOnDisk());

        const std::string backup = dir.File("Bob_alpha.bak");
        if (!c.message.empty()) {
            const std::optional<Failure> refused = FailureOf([&] { MakeFirstSaveBackup(*opts); });
            ASSERT_TRUE(refused) << "backed up";
            EXPECT_EQ(refused->message, c.message);
            EXPECT_EQ(refused->reason, c.reason);
            EXPECT_FALSE(std::filesystem::exists(backup));
        }
        const std::optional<Failure> failure = SaveFailure(*opts);
        EXPECT_EQ(ToBytes(opts->Data()), edited) << "the edits stay";
        if (c.message.empty()) {
            EXPECT_FALSE(failure) << failure->message;
            EXPECT_EQ(test::ReadBytes(path),
                      left ? WithItemsFrom(*left, edited, {kInspection}) : edited)
                << "the edits laid over the file, or written anew";
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, c.message);
        EXPECT_EQ(failure->reason, c.reason);
        EXPECT_EQ(test::ReadBytes(path), *left) << "nothing written";

        // Once the game has written its record, the save goes through.
        Bytes theirs = read;
        Flip(theirs, HotKey(3));
        test::WriteBytes(path, theirs);
        test::DateBack(path);
        ASSERT_TRUE(opts->ChangedOnDisk());
        EXPECT_EQ(MakeFirstSaveBackup(*opts).Status, BackupStatus::Made);
        opts->Save();
        EXPECT_EQ(test::ReadBytes(path), WithItemsFrom(theirs, edited, {kInspection}));
        EXPECT_EQ(test::ReadBytes(backup), theirs);
        std::filesystem::remove(backup);
    }
}

#ifndef _WIN32
// A file swapped for a link, or for another file, while the player was asked: nothing is
// written or backed up through it. A link that was there when the file was opened is the
// player's own arrangement and is saved through.
TEST_F(SaveTest, NothingIsWrittenOrBackedUpUnlessTheNameLeadsToTheFileCompared) {
    test::TempDir elsewhere;
    // Some other file of the player's, as long as a record, which a save would take whole.
    const std::string outside = elsewhere.File("other.dat");
    const Bytes notes = test::SeededImage(9);
    const std::string real = dir.File("real.opt");
    const struct {
        const char* what;
        std::function<void()> before;    // before the file is opened
        std::function<void()> opened;    // after it is opened, before the compare
        std::function<void()> compared;  // after the compare: while the question is shown
        bool saved;
    } cases[] = {
        {"swapped for a link to a file outside the folder", [] {}, [] {},
         [&] {
             std::filesystem::remove(path);
             std::filesystem::create_symlink(outside, path);
         },
         false},
        {"replaced by another file", [] {}, [] {},
         [&] {
             test::WriteBytes(real, read);
             std::filesystem::rename(real, path);
         },
         false},
        {"become a link to the same file before the compare", [] {},
         [&] {
             std::filesystem::rename(path, real);
             std::filesystem::create_symlink(real, path);
         },
         [] {}, false},
        {"gone when compared, a link in its place after", [] {},
         [&] { std::filesystem::remove(path); },
         [&] { std::filesystem::create_symlink(outside, path); }, false},
        {"a link there when the file was opened",
         [&] {
             std::filesystem::rename(path, real);
             std::filesystem::create_symlink(real, path);
         },
         [] {}, [] {}, true},
        {"a link there when the file was opened, led elsewhere",
         [&] {
             std::filesystem::rename(path, real);
             std::filesystem::create_symlink(real, path);
         },
         [&] {
             std::filesystem::remove(path);
             std::filesystem::create_symlink(outside, path);
         },
         [] {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        std::filesystem::remove(real);
        test::WriteBytes(outside, notes);
        test::WriteBytes(path, read);
        c.before();
        TTarnels opts(path);
        opts.SetInspection("Mine");
        c.opened();
        opts.ChangedOnDisk();
        c.compared();

        if (!c.saved) {
            try {
                MakeFirstSaveBackup(opts);
                ADD_FAILURE() << "backed up";
            } catch (const EInOutError& error) {
                EXPECT_STREQ(error.what(), "File access denied");
            }
            const std::optional<Failure> failure = SaveFailure(opts);
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->message, "File access denied");
            EXPECT_EQ(failure->reason, files::kFileReplacedReason);
            EXPECT_EQ(test::ReadBytes(outside), notes);
            EXPECT_FALSE(std::filesystem::exists(dir.File("Bob_alpha.bak")));
            continue;
        }
        EXPECT_EQ(MakeFirstSaveBackup(opts).Status, BackupStatus::Made);
        opts.Save();
        EXPECT_TRUE(std::filesystem::is_symlink(path));
        EXPECT_EQ(test::ReadBytes(real), ToBytes(opts.Data()));
        EXPECT_EQ(test::ReadBytes(outside), notes);
        std::filesystem::remove(dir.File("Bob_alpha.bak"));
    }
}

// The game folder is reached through a link that is led to another folder holding a file of
// the same name, before the compare or while the question is shown: nothing is written or
// backed up there, and the save says the file moved. A link left as it was is saved through.
TEST_F(SaveTest, AFolderLinkLedElsewhereSendsNothingIntoTheOtherFolder) {
    test::TempDir other;
    const Bytes others = test::GameRecord(5);
    test::TempDir links;
    const std::string link = links.File("game");
    const std::string named = link + "/Bob_alpha.opt";
    const auto leadTo = [&](const std::filesystem::path& folder) {
        std::filesystem::remove(link);
        std::filesystem::create_directory_symlink(folder, link);
    };
    const struct {
        const char* what;
        std::function<void()> opened;    // after the file is opened, before the compare
        std::function<void()> compared;  // after the compare: while the question is shown
        bool saved;
    } cases[] = {
        {"led elsewhere before the compare", [&] { leadTo(other.Root()); }, [] {}, false},
        {"led elsewhere while asked", [] {}, [&] { leadTo(other.Root()); }, false},
        {"left as it was", [] {}, [] {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteBytes(path, read);
        test::WriteBytes(other.File("Bob_alpha.opt"), others);
        leadTo(dir.Root());
        TTarnels opts(named);
        opts.SetInspection("Mine");
        c.opened();
        opts.ChangedOnDisk();
        c.compared();

        if (!c.saved) {
            const std::optional<Failure> refused = FailureOf([&] { MakeFirstSaveBackup(opts); });
            ASSERT_TRUE(refused) << "backed up";
            EXPECT_EQ(refused->message, "File access denied");
            EXPECT_EQ(refused->reason, files::kFileMovedReason);
            const std::optional<Failure> failure = SaveFailure(opts);
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->message, "File access denied");
            EXPECT_EQ(failure->reason, files::kFileMovedReason);
            EXPECT_EQ(test::ReadBytes(other.File("Bob_alpha.opt")), others);
            EXPECT_EQ(test::ReadBytes(path), read);
            EXPECT_FALSE(std::filesystem::exists(other.File("Bob_alpha.bak")));
            EXPECT_FALSE(std::filesystem::exists(dir.File("Bob_alpha.bak")));
            continue;
        }
        EXPECT_EQ(MakeFirstSaveBackup(opts).Status, BackupStatus::Made);
        opts.Save();
        EXPECT_EQ(test::ReadBytes(path), ToBytes(opts.Data()));
        EXPECT_EQ(opts.GetInspection(), "Mine");
        EXPECT_EQ(test::ReadBytes(other.File("Bob_alpha.opt")), others);
        std::filesystem::remove(dir.File("Bob_alpha.bak"));
    }
}

// Written in place (the folder refuses new files), the file holds the new record although its
// sync failed. That is this program's own write: the next save asks nothing, and the edits are
// still the player's against a later rewrite by the game.
TEST_F(SaveTest, WhatAFailedWriteLeftOnDiskIsNoOtherProgramsChange) {
    auto opts = Open(read);
    opts->SetInspection("Mine");
    const Bytes edited = ToBytes(opts->Data());
    test::SeamGuard fault(&files::testing::SetOps,
                          test::faults::Faulty(test::faults::InPlaceThenSyncFails));
    const std::optional<Failure> failure = SaveFailure(*opts);
    fault.Restore();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "I/O error " + std::to_string(EIO));
    ASSERT_EQ(test::ReadBytes(path), edited) << "written in place before the sync failed";
    EXPECT_EQ(ToBytes(opts->Data()), edited);

    EXPECT_FALSE(opts->ChangedOnDisk());
    Bytes theirs = edited;
    PutText(theirs, kInspection, "Theirs");
    Flip(theirs, HotKey(3));
    test::WriteBytes(path, theirs);
    ASSERT_TRUE(opts->ChangedOnDisk());
    opts->Save();
    EXPECT_EQ(test::ReadBytes(path), WithItemsFrom(theirs, edited, {kInspection}));
}
#endif

}  // namespace
}  // namespace tarnel
