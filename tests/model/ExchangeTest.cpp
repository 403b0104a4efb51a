/*
 * Moves macros between characters through an INI exchange file and checks both directions. The
 * usual path is a record file made in a temporary folder, macros set in memory, an export to a
 * .tnm file, and an import from it. ImportMacros replaces all 120 macros and returns how many
 * sections it found; ImportHeldMacros changes just the macros whose sections are present and
 * returns their indexes. Many tests compare whole record images, so a stray changed byte shows as
 * well as a wrong macro. File failures are expected as EIniFileException with an exact message,
 * and the record must come through them unchanged.
 */
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "model/Tarnels.h"
#include "platform/Errors.h"

namespace tarnel {
namespace {

namespace record = tarnel::test::record;

using test::Bytes;
using test::TempDir;

// GoogleTest builds a new fixture for each test, so the files of one test are not seen by the next
// and the same names can be used again.
class ExchangeTest : public ::testing::Test {
  protected:
    // The record is one byte value repeated, written to disk before it is opened because TTarnels
    // loads from a path. A fill of 0 gives macros that read as empty; a nonzero fill makes it
    // visible when an import clears or skips something. Calling it again with the same name
    // replaces the file.
    std::unique_ptr<TTarnels> NewCharacter(const std::string& name, std::uint8_t fill) {
        test::WriteBytes(dir.File(name), Bytes(record::kRecordSize, fill));
        return std::make_unique<TTarnels>(dir.File(name));
    }

    TempDir dir;
};

// Macros whose texts the INI form could easily bend: blanks at the ends, quotes, '=', '[',
// ';', 8-bit and control bytes.
TMacro TrickyMacro(int i) {
    // The modulo below must match the 20 entries here. A new text needs the 20 raised too, or it
    // is not used.
    static const char* const kTexts[] = {"",      " lead",       "trail ", "\"both\"", "'single'",
                                         "a=b=c", "[Macro5]",    "; no",   "\xE9\x80", "\"half",
                                         "x\ty",  "\t",          " ",      "''",       "\"x'",
                                         "%t",    "/say \"hi\"", "tab\t",  "a\x01z",   "\x7F\xFF"};
    auto text = [](int n) { return std::string(kTexts[n % 20]); };
    TMacro m;
    // Cut here because the tests compare what they read back with this same value, and a longer
    // text would come back shortened. "[Macro5]" has eight characters and loses its closing
    // bracket when the capacity is seven.
    m.Label = text(i).substr(0, TMacro::kLabelCapacity);
    for (int k = 0; k < TMacro::kLineCount; ++k) {
        m.Lines[k] = (text(i + k + 1) + std::to_string(i * 7 + k)).substr(0, TMacro::kLineCapacity);
    }
    // Every eleventh macro gets a line of 59 characters, the length at which the import test
    // expects a long line to be cut, so a full line is shown to survive the round trip.
    if (i % 11 == 0) {
        m.Lines[2] = std::string(59, static_cast<char>('A' + i % 26));
    }
    // The cast keeps the low eight bits: macro 7 gives 259, stored as 3. The colours thus spread
    // over the whole byte instead of staying in a small range.
    m.Color = static_cast<std::uint8_t>(i * 37);
    return m;
}

TEST_F(ExchangeTest, ExportThenImportGivesAnotherCharacterTheSameMacros) {
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    for (int i = 0; i < 120; ++i) {
        bob->SetMacro(i, TrickyMacro(i));
    }
    const Bytes bobBefore = test::ToBytes(bob->Data());
    bob->ExportMacros(dir.File("m.tnm"));
    EXPECT_EQ(test::ToBytes(bob->Data()), bobBefore);

    // A fill other than Bob's zeros makes leftovers visible: a macro that the import skipped would
    // still hold 0x55 bytes and differ from the expected one.
    auto alice = NewCharacter("Alice_alpha.opt", 0x55);
    EXPECT_EQ(alice->ImportMacros(dir.File("m.tnm")), 120) << "every section read";
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(alice->GetMacro(i), TrickyMacro(i));
    }
    // Only the macro area changed in the other character.
    for (const std::size_t offset :
         test::ChangedOffsets(Bytes(record::kRecordSize, 0x55), test::ToBytes(alice->Data()))) {
        // The bounds span 37200 bytes, which is 310 for each of the 120 macros. The upper bound is
        // exclusive, so a change at offset 37612 already fails.
        ASSERT_GE(offset, 412u);
        ASSERT_LT(offset, 37612u);
    }
}

TEST_F(ExchangeTest, ExportWritesSectionsAndKeysInOrder) {
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    TMacro first;
    first.Label = "Heal";
    first.Lines[0] = "/cast 1";
    first.Color = 7;
    bob->SetMacro(0, first);
    bob->ExportMacros(dir.File("m.tnm"));
    const std::string text = test::ReadText(dir.File("m.tnm"));
    // The 91 characters end three into the first key of the second section. That pins the order of
    // the keys, shows that empty lines are written as bare keys, and proves that no blank line
    // separates two sections.
    EXPECT_EQ(text.substr(0, 91),
              "[Macro0]\r\nLabel=Heal\r\nColor=7\r\nLine0=/cast 1\r\nLine1=\r\nLine2=\r\nLine3=\r\n"
              "Line4=\r\n[Macro1]\r\nLab");
    // A macro that was not set still gets its section, so the file describes all 120 and an import
    // can empty a macro as well as fill it.
    EXPECT_NE(text.find("[Macro119]\r\nLabel=\r\nColor=0\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 8), "Line4=\r\n");
}

TEST_F(ExchangeTest, ExportIntoAnExistingFileKeepsWhatItDoesNotWrite) {
    // The section and its label key are spelled in another case, with blanks around the equals
    // sign, so the export has to recognise them as its own instead of adding a second [Macro3].
    const std::string existing =
        "; my notes\r\n[Other]\r\nkeep=me\r\n\r\n[macro3]\r\nLABEL = old\r\nExtra=stays\r\n";
    test::WriteText(dir.File("m.tnm"), existing);
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    TMacro m;
    m.Label = "New";
    bob->SetMacro(3, m);
    bob->ExportMacros(dir.File("m.tnm"));
    const std::string text = test::ReadText(dir.File("m.tnm"));
    // A reverse search from position 0 can match only at the start, which makes this a prefix
    // test. The old value is replaced after the equals sign while the key keeps its spelling and
    // the blank before it. Keys the section lacked follow its last line, here after Extra.
    EXPECT_EQ(text.rfind("; my notes\r\n[Other]\r\nkeep=me\r\n\r\n[macro3]\r\nLABEL =New\r\n"
                         "Extra=stays\r\nColor=0\r\nLine0=\r\n",
                         0),
              0u)
        << text.substr(0, 200);
    // Reading the merged file back shows that "LABEL " still counts as the label key.
    auto alice = NewCharacter("Alice_alpha.opt", 0);
    alice->ImportMacros(dir.File("m.tnm"));
    EXPECT_EQ(alice->GetMacro(3).Label, "New");
}

// Each macro is replaced, an absent section's with an empty one; the import tells how many of
// the 120 sections the file held.
TEST_F(ExchangeTest, ImportOverwritesEveryMacro) {
    const std::string path = dir.File("in.tnm");
    // Colours are reduced to one byte: 300 is 256 + 44 and gives 44, and -1 gives 255. In the last
    // case the count is 2, for Macro2 and for " macro7 ", whose blanks and case are ignored; the
    // second Macro7 adds nothing and its label "Again" is not taken.
    const struct {
        const char* name;
        std::string file;
        int index;
        TMacro expected;
        int held;  // sections Macro0 to Macro119 in the file
    } cases[] = {
        {"empty file empties all", "", 57, TMacro{}, 0},
        {"label only", "[Macro4]\r\nLabel=Solo\r\n", 4, TMacro{"Solo", {}, 0}, 1},
        {"long texts are cut", "[Macro0]\nLabel=0123456789\nLine1=" + std::string(80, 'z') + "\n",
         0, TMacro{"0123456", {"", std::string(59, 'z'), "", "", ""}, 0}, 1},
        {"colour 19", "[Macro1]\nColor=19\n", 1, TMacro{"", {}, 19}, 1},
        {"colour 256 keeps low bits", "[Macro1]\nColor=256\n", 1, TMacro{"", {}, 0}, 1},
        {"colour 300", "[Macro1]\nColor=300\n", 1, TMacro{"", {}, 44}, 1},
        {"colour -1", "[Macro1]\nColor=-1\n", 1, TMacro{"", {}, 255}, 1},
        {"colour not a number", "[Macro1]\nColor=red\n", 1, TMacro{"", {}, 0}, 1},
        {"no line end at the end", "[Macro119]\r\nLine4=last", 119,
         TMacro{"", {"", "", "", "", "last"}, 0}, 1},
        // A section without keys is held, empty; one of another case is the same section, read
        // once; names beyond the 120 are none of them.
        {"which sections count",
         "[Macro2]\n[ macro7 ]\nLabel=Seven\n[Macro7]\nLabel=Again\n[Macro120]\n[Macro-1]\n"
         "[Macro007]\n[Other]\n",
         7, TMacro{"Seven", {}, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filling with 'q' gives each macro text and a colour to lose, so an empty macro after the
        // import proves that it was cleared.
        auto opts = NewCharacter("Bob_alpha.opt", 'q');
        test::WriteText(path, c.file);
        EXPECT_EQ(opts->ImportMacros(path), c.held);
        EXPECT_EQ(opts->GetMacro(c.index), c.expected);
        // Looks at macro 0, or at macro 1 when the case is about macro 0 itself. No case has a
        // section for the macro looked at here.
        EXPECT_EQ(opts->GetMacro(c.index == 0 ? 1 : 0), TMacro{}) << "other macros emptied";
    }
}

// The section names of an INI text, in the order the file holds them.
std::vector<std::string> SectionsOf(const std::string& text) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < text.size()) {
        // For a last line without a line end, find returns npos; the huge length is then clamped
        // by substr, and the step at the end of the loop moves to the end of the text and stops.
        const std::size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        // A lone "[" fails the second test, so an accepted line has at least two characters and
        // the subtraction below can't wrap.
        if (line.starts_with('[') && line.ends_with(']')) {
            names.push_back(line.substr(1, line.size() - 2));
        }
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return names;
}

// Chosen pages go out under their own macro numbers, so that an import puts each macro back
// on the same button; the rest of an existing file stays as it was.
TEST_F(ExchangeTest, ExportOfChosenPagesWritesOnlyTheirSectionsUnderTheirNumbers) {
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    for (int i = 0; i < 120; ++i) {
        TMacro m;
        m.Label = "M" + std::to_string(i);
        m.Lines[4] = "/say " + std::to_string(i);
        m.Color = static_cast<std::uint8_t>(i % 20);
        bob->SetMacro(i, m);
    }
    const Bytes before = test::ToBytes(bob->Data());
    const std::string existing = "; notes\r\n[Other]\r\nkeep=me\r\n[Macro50]\r\nLabel=Old\r\n";
    const struct {
        const char* what;
        std::vector<int> pages;  // 1 to 10, as the game numbers them
    } cases[] = {{"page 1", {1}}, {"page 2", {2}}, {"page 10", {10}}, {"1, 2 and 10", {1, 2, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("pages.tnm");
        test::WriteText(path, existing);
        std::vector<int> indexes;
        // The existing file's sections come first because new ones are appended. Macro50 lies on
        // page 5, which holds 48 to 59, so none of the cases may touch its old label.
        std::vector<std::string> sections{"Other", "Macro50"};
        for (const int page : c.pages) {
            for (int button = 0; button < 12; ++button) {
                // Pages count from 1 and macros from 0: page 2 covers 12 to 23, and button 11 of
                // page 10 is macro 119, the last one.
                indexes.push_back((page - 1) * 12 + button);
                sections.push_back("Macro" + std::to_string((page - 1) * 12 + button));
            }
        }
        bob->ExportMacros(path, indexes);
        const std::string text = test::ReadText(path);
        EXPECT_EQ(text.rfind(existing, 0), 0u) << "the file's own lines kept first";
        EXPECT_EQ(SectionsOf(text), sections);
        for (const int i : indexes) {
            const std::string n = std::to_string(i);
            EXPECT_NE(text.find("[Macro" + n + "]\r\nLabel=M" + n + "\r\nColor=" +
                                std::to_string(i % 20) + "\r\nLine0=\r\nLine1=\r\nLine2=\r\n" +
                                "Line3=\r\nLine4=/say " + n + "\r\n"),
                      std::string::npos)
                << n;
        }
        EXPECT_EQ(test::ToBytes(bob->Data()), before);
    }
}

TEST_F(ExchangeTest, ExportOfAMacroOutOfRangeWritesNothing) {
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    const std::string path = dir.File("pages.tnm");
    // The first list starts with a valid index, so a check made macro by macro while writing could
    // leave a file with Macro0 in it. That no file exists afterwards shows the whole list is
    // checked before anything reaches the disk.
    for (const std::vector<int>& indexes : {std::vector<int>{0, 120}, std::vector<int>{-1, 5}}) {
        EXPECT_THROW(bob->ExportMacros(path, indexes), EIndexOutOfRange);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// Only the macros the file holds change, each from its section whole (a key it lacks is
// empty); every other byte of the record is as it was.
TEST_F(ExchangeTest, ImportOfTheHeldMacrosChangesOnlyThose) {
    using namespace record;
    std::string page2;
    for (int i = 12; i < 24; ++i) {
        page2 += "[Macro" + std::to_string(i) + "]\r\nLabel=P" + std::to_string(i) +
                 "\r\nColor=" + std::to_string(i) + "\r\nLine0=/cast " + std::to_string(i) +
                 "\r\nLine1=\r\nLine2=\r\nLine3=\r\nLine4=end\r\n";
    }
    // Builds the expected bytes through the record offsets of the test helpers instead of
    // SetMacro, so a mistake in how TTarnels stores a macro can't hide in both sides of the
    // comparison.
    const auto putMacro = [](Bytes& image, std::size_t i, const std::string& label,
                             std::uint8_t colour, const std::array<std::string, 5>& lines) {
        PutText(image, Label(i), label);
        for (std::size_t k = 0; k < 5; ++k) {
            PutText(image, Line(i, k), lines[k]);
        }
        image[Colour(i).offset] = colour;
    };
    const struct {
        const char* what;
        std::string file;
        std::vector<int> held;
        std::function<void(Bytes&)> expect;
    } cases[] = {
        {"page 2",
         "[Other]\r\nk=v\r\n" + page2,
         {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
         [&](Bytes& image) {
             for (std::size_t i = 12; i < 24; ++i) {
                 putMacro(image, i, "P" + std::to_string(i), static_cast<std::uint8_t>(i),
                          {"/cast " + std::to_string(i), "", "", "", "end"});
             }
         }},
        {"sections with keys missing, out of order",
         "[macro119]\nLine4=last\n[Macro0]\nLabel=First\n[Macro7]\n[Macro120]\nLabel=No\n",
         {0, 7, 119},
         [&](Bytes& image) {
             putMacro(image, 0, "First", 0, {});
             putMacro(image, 7, "", 0, {});
             putMacro(image, 119, "", 0, {"", "", "", "", "last"});
         }},
        {"no macro sections", "[Other]\nLabel=x\n", {}, [](Bytes&) {}},
        {"an empty file", "", {}, [](Bytes&) {}},
    };
    const std::string path = dir.File("in.tnm");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes image = test::GameRecord(3);
        test::WriteBytes(dir.File("Bob_alpha.opt"), image);
        TTarnels bob(dir.File("Bob_alpha.opt"));
        Bytes expected = image;
        c.expect(expected);
        test::WriteText(path, c.file);
        // The indexes come back in ascending order, not in file order: sections 119, 0 and 7 give
        // {0, 7, 119}. Macro120 is outside the range and is left out.
        EXPECT_EQ(bob.ImportHeldMacros(path), c.held);
        EXPECT_EQ(test::ToBytes(bob.Data()), expected);
    }
}

TEST_F(ExchangeTest, LineBreaksInATextCannotAddKeysOrSections) {
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    // Each CR and each LF is expected back as one blank, so "x\r\n" returns as "x" and two blanks,
    // and the text after a break stays part of the same value.
    TMacro sneaky;
    sneaky.Label = "x\r\n";
    sneaky.Lines[0] = "a\r\n[Macro1]\r\nLabel=Evil";
    sneaky.Lines[1] = "b\rLine2=Evil";
    bob->SetMacro(0, sneaky);
    bob->ExportMacros(dir.File("m.tnm"));

    auto alice = NewCharacter("Alice_alpha.opt", 0);
    TMacro mine;
    // Alice's macro 1 starts with a label so that finding it empty later proves the import
    // replaced it with Bob's empty macro 1.
    mine.Label = "Mine";
    alice->SetMacro(1, mine);
    alice->ImportMacros(dir.File("m.tnm"));
    EXPECT_EQ(alice->GetMacro(1).Label, "") << "macro 1 comes from its own section only";
    EXPECT_EQ(alice->GetMacro(0).Label, "x  ");
    EXPECT_EQ(alice->GetMacro(0).Lines[0], "a  [Macro1]  Label=Evil");
    EXPECT_EQ(alice->GetMacro(0).Lines[1], "b Line2=Evil");
    EXPECT_EQ(alice->GetMacro(0).Lines[2], "") << "a lone CR ends no line either";
}

TEST_F(ExchangeTest, AnExchangeFileThatCannotBeReadChangesNoMacroAndSaysWhy) {
    std::filesystem::create_directory(dir.File("folder.tnm"));
    // Far larger than any export, so never read; sparse where the file system allows.
    test::WriteText(dir.File("huge.tnm"), "[Macro0]\r\nLabel=Huge\r\n");
    // Growing the file keeps its valid first section, so an import that read just the beginning
    // would change macro 0 and be caught.
    std::filesystem::resize_file(dir.File("huge.tnm"), 2'000'000'000);
    struct Case {
        std::string what;
        std::string path;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"absent", dir.File("absent.tnm"), "File not found"},
        {"a folder", dir.File("folder.tnm"), "Not a regular file"},
        {"2 GB", dir.File("huge.tnm"), "File too large"},
    };
#ifndef _WIN32
    // Opening a pipe to read must not wait for a writer.
    ASSERT_EQ(mkfifo(dir.File("pipe.tnm").c_str(), 0600), 0);
    cases.push_back({"a named pipe", dir.File("pipe.tnm"), "Not a regular file"});
    cases.push_back({"a device", "/dev/zero", "Not a regular file"});
    // Root reads a file whatever its permission bits say, so the case would not fail as expected
    // there and is added for other users only.
    if (geteuid() != 0) {
        test::WriteText(dir.File("locked.tnm"), "[Macro0]\r\nLabel=Locked\r\n");
        chmod(dir.File("locked.tnm").c_str(), 0200);
        cases.push_back({"not readable", dir.File("locked.tnm"), "File access denied"});
    }
#endif
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    for (int i = 0; i < 120; ++i) {
        bob->SetMacro(i, TrickyMacro(i));
    }
    const Bytes before = test::ToBytes(bob->Data());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both imports have to fail alike, with the same message and an unchanged record.
        // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test.
        for (const auto& import : {std::function<void()>([&] { bob->ImportMacros(c.path); }),
                                   std::function<void()>([&] { bob->ImportHeldMacros(c.path); })}) {
            try {
                import();
                ADD_FAILURE() << "imported";
            } catch (const EIniFileException& error) {
                EXPECT_EQ(std::string(error.what()), "Unable to read " + c.path + ": " + c.reason);
            }
            EXPECT_EQ(test::ToBytes(bob->Data()), before);
        }
    }
}

TEST_F(ExchangeTest, ExportIntoAFileThatCannotBeReadLeavesItAsItWas) {
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    std::vector<std::string> paths;
    // Larger than any exchange file is read.
    const std::string huge = dir.File("huge.tnm");
    test::WriteText(huge, "[Other]\r\nkeep=me\r\n");
    std::filesystem::resize_file(huge, 20'000'000);
    paths.push_back(huge);
#ifndef _WIN32
    if (geteuid() != 0) {
        const std::string locked = dir.File("locked.tnm");
        test::WriteText(locked, "[Other]\r\nkeep=me\r\n");
        chmod(locked.c_str(), 0200);  // may be written, not read
        paths.push_back(locked);
    }
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // Taking the size needs no read permission on the file itself, so it works for the locked
        // file too.
        const std::uintmax_t size = std::filesystem::file_size(path);
        try {
            bob->ExportMacros(path);
            ADD_FAILURE() << "exported";
        } catch (const EIniFileException& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
        }
        EXPECT_EQ(std::filesystem::file_size(path), size);
#ifndef _WIN32
        // Read permission has to be given back before the content can be checked below.
        chmod(path.c_str(), 0600);
#endif
        std::string head(20, '\0');
        std::ifstream(path, std::ios::binary).read(head.data(), 20);
        // The text is 18 characters long; the written NUL and the literal's own terminator make
        // 20. In the huge file the last two bytes are zeros from the resize. The locked file ends
        // after 18, so the read stops short and the zeros head was filled with remain.
        EXPECT_EQ(head, std::string("[Other]\r\nkeep=me\r\n\0", 20));
    }
}

// UTF-16 other than little-endian with its mark, or a file that is no text, would import as
// 120 empty macros, and an export would append 8-bit sections after its text: both are refused,
// naming the file and the reason.
TEST_F(ExchangeTest, Utf16WithoutTheLittleEndianMarkIsNeitherImportedNorWritten) {
    const std::u16string text = u"[Macro0]\r\nLabel=Heal\r\nLine0=/cast 1\r\n";
    // One character above U+00FF leaves a unit without a NUL byte.
    const std::u16string euro = u"[Macro4]\r\nLabel=Buy\u20AC\r\nLine0=/buy\r\n";
    const std::u16string omega = u"[Macro0]\r\nLabel=\u03A9mega\r\n";
    const std::string noMark = "UTF-16 text without a byte-order mark is not supported";
    const Bytes record = test::GameRecord(1);
    const struct {
        const char* what;
        std::string file;
        std::string reason;
    } cases[] = {
        {"big-endian", test::Utf16(text, true, "\xFE\xFF"),
         "UTF-16 big-endian text is not supported"},
        {"little-endian without a mark", test::Utf16(text), noMark},
        {"big-endian without a mark", test::Utf16(text, true), noMark},
        {"little-endian without a mark, a euro sign", test::Utf16(euro), noMark},
        {"big-endian without a mark, an omega", test::Utf16(omega, true), noMark},
        {"an option file", std::string(record.begin(), record.end()),
         "The file holds NUL bytes: it is not text"},
    };
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    for (int i = 0; i < 120; ++i) {
        bob->SetMacro(i, TrickyMacro(i));
    }
    const Bytes before = test::ToBytes(bob->Data());
    const std::string path = dir.File("macros.tnm");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteText(path, c.file);
        try {
            bob->ImportMacros(path);
            ADD_FAILURE() << "imported";
        } catch (const EIniFileException& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to read " + path + ": " + c.reason);
        }
        EXPECT_EQ(test::ToBytes(bob->Data()), before);
        try {
            // An export merges into what the file already holds, so it has to read the file first
            // and refuses the same content. Its message names just the path, without the reason
            // that the import gives.
            bob->ExportMacros(path);
            ADD_FAILURE() << "exported";
        } catch (const EIniFileException& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
        }
        EXPECT_EQ(test::ReadText(path), c.file);
    }
}

TEST_F(ExchangeTest, ExchangeFilesFromTextEditorsImport) {
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    const std::string path = dir.File("edited.tnm");
    // The label's two UTF-8 bytes C3 B6 become the single byte F6. In the UTF-16 case the euro
    // sign becomes 0x80, its Windows-1252 code, and U+6500, which has no such code, becomes a
    // question mark. The length 38 is passed because the literal contains NUL bytes.
    const struct {
        const char* what;
        std::string file;
        TMacro macro0;
    } cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Macro0]\r\nLabel=Bj\xC3\xB6rn\r\nColor=3\r\n",
         TMacro{"Bj\xF6rn", {}, 3}},
        {"UTF-16LE with its mark",
         std::string(
             "\xFF\xFE[\0M\0a\0c\0r\0o\0\x30\0]\0\n\0L\0i\0n\0e\0\x31\0=\0\xAC\x20\0\x65\n\0", 38),
         TMacro{"", {"", "\x80?", "", "", ""}, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteText(path, c.file);
        // The same character takes both files in turn. The second has no label or colour, so the
        // values from the first must be gone, not merged.
        bob->ImportMacros(path);
        EXPECT_EQ(bob->GetMacro(0), c.macro0);
    }
}

TEST_F(ExchangeTest, ExportThatCannotWriteRaisesAndChangesNothing) {
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    const Bytes before = test::ToBytes(bob->Data());
    // The parent folders don't exist, and the export is expected to fail rather than create them.
    const std::string path = dir.File("no/such/folder/m.tnm");
    try {
        bob->ExportMacros(path);
        FAIL() << "exported";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
    }
    EXPECT_EQ(test::ToBytes(bob->Data()), before);
}

}  // namespace
}  // namespace tarnel
