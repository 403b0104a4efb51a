#include <gtest/gtest.h>

#include "Errors.h"
#include "Tarnels.h"
#include "TestFiles.h"

namespace tarnel {
namespace {

using test::Bytes;
using test::TempDir;

class ExchangeTest : public ::testing::Test {
  protected:
    std::unique_ptr<TTarnels> NewCharacter(const std::string& name, std::uint8_t fill) {
        test::WriteBytes(dir.File(name), Bytes(TTarnels::kRecordSize, fill));
        return std::make_unique<TTarnels>(dir.File(name));
    }

    TempDir dir;
};

// Macros whose texts the INI form could easily bend: blanks at the ends, quotes, '=', '[',
// ';', 8-bit and control bytes.
TMacro TrickyMacro(int i) {
    static const char* const kTexts[] = {"",      " lead",       "trail ", "\"both\"", "'single'",
                                         "a=b=c", "[Macro5]",    "; no",   "\xE9\x80", "\"half",
                                         "x\ty",  "\t",          " ",      "''",       "\"x'",
                                         "%t",    "/say \"hi\"", "tab\t",  "a\x01z",   "\x7F\xFF"};
    auto text = [](int n) { return std::string(kTexts[n % 20]); };
    TMacro m;
    m.Label = text(i).substr(0, TMacro::kLabelCapacity);
    for (int k = 0; k < TMacro::kLineCount; ++k) {
        m.Lines[k] = (text(i + k + 1) + std::to_string(i * 7 + k)).substr(0, TMacro::kLineCapacity);
    }
    if (i % 11 == 0) {
        m.Lines[2] = std::string(59, static_cast<char>('A' + i % 26));
    }
    m.Color = static_cast<std::uint8_t>(i * 37);
    return m;
}

TEST_F(ExchangeTest, ExportThenImportGivesAnotherCharacterTheSameMacros) {
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    for (int i = 0; i < 120; ++i) {
        bob->SetMacro(i, TrickyMacro(i));
    }
    const Bytes bobBefore = test::ToBytes(bob->Data);
    ASSERT_TRUE(bob->ExportMacros(dir.File("m.tnm")));
    EXPECT_EQ(test::ToBytes(bob->Data), bobBefore);

    auto alice = NewCharacter("Alice_alpha.opt", 0x55);
    ASSERT_TRUE(alice->ImportMacros(dir.File("m.tnm")));
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(alice->GetMacro(i), TrickyMacro(i));
    }
    // Only the macro area changed in the other character.
    for (const std::size_t offset :
         test::ChangedOffsets(Bytes(TTarnels::kRecordSize, 0x55), test::ToBytes(alice->Data))) {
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
    EXPECT_EQ(text.substr(0, 91),
              "[Macro0]\r\nLabel=Heal\r\nColor=7\r\nLine0=/cast 1\r\nLine1=\r\nLine2=\r\nLine3=\r\n"
              "Line4=\r\n[Macro1]\r\nLab");
    EXPECT_NE(text.find("[Macro119]\r\nLabel=\r\nColor=0\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 8), "Line4=\r\n");
}

TEST_F(ExchangeTest, ExportIntoAnExistingFileKeepsWhatItDoesNotWrite) {
    const std::string existing =
        "; my notes\r\n[Other]\r\nkeep=me\r\n\r\n[macro3]\r\nLABEL = old\r\nExtra=stays\r\n";
    test::WriteText(dir.File("m.tnm"), existing);
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    TMacro m;
    m.Label = "New";
    bob->SetMacro(3, m);
    bob->ExportMacros(dir.File("m.tnm"));
    const std::string text = test::ReadText(dir.File("m.tnm"));
    EXPECT_EQ(text.rfind("; my notes\r\n[Other]\r\nkeep=me\r\n\r\n[macro3]\r\nLABEL =New\r\n"
                         "Extra=stays\r\nColor=0\r\nLine0=\r\n",
                         0),
              0u)
        << text.substr(0, 200);
    auto alice = NewCharacter("Alice_alpha.opt", 0);
    alice->ImportMacros(dir.File("m.tnm"));
    EXPECT_EQ(alice->GetMacro(3).Label, "New");
}

TEST_F(ExchangeTest, ImportOverwritesEveryMacro) {
    const std::string path = dir.File("in.tnm");
    const struct {
        const char* name;
        std::string file;
        int index;
        TMacro expected;
    } cases[] = {
        {"empty file empties all", "", 57, TMacro{}},
        {"label only", "[Macro4]\r\nLabel=Solo\r\n", 4, TMacro{"Solo", {}, 0}},
        {"long texts are cut", "[Macro0]\nLabel=0123456789\nLine1=" + std::string(80, 'z') + "\n",
         0, TMacro{"0123456", {"", std::string(59, 'z'), "", "", ""}, 0}},
        {"colour 19", "[Macro1]\nColor=19\n", 1, TMacro{"", {}, 19}},
        {"colour 256 keeps low bits", "[Macro1]\nColor=256\n", 1, TMacro{"", {}, 0}},
        {"colour 300", "[Macro1]\nColor=300\n", 1, TMacro{"", {}, 44}},
        {"colour -1", "[Macro1]\nColor=-1\n", 1, TMacro{"", {}, 255}},
        {"colour not a number", "[Macro1]\nColor=red\n", 1, TMacro{"", {}, 0}},
        {"no line end at the end", "[Macro119]\r\nLine4=last", 119,
         TMacro{"", {"", "", "", "", "last"}, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto opts = NewCharacter("Bob_alpha.opt", 'q');
        test::WriteText(path, c.file);
        EXPECT_TRUE(opts->ImportMacros(path));
        EXPECT_EQ(opts->GetMacro(c.index), c.expected);
        EXPECT_EQ(opts->GetMacro(c.index == 0 ? 1 : 0), TMacro{}) << "other macros emptied";
    }
}

TEST_F(ExchangeTest, LineBreaksInATextCannotAddKeysOrSections) {
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    TMacro sneaky;
    sneaky.Label = "x\r\n";
    sneaky.Lines[0] = "a\r\n[Macro1]\r\nLabel=Evil";
    bob->SetMacro(0, sneaky);
    bob->ExportMacros(dir.File("m.tnm"));

    auto alice = NewCharacter("Alice_alpha.opt", 0);
    TMacro mine;
    mine.Label = "Mine";
    alice->SetMacro(1, mine);
    alice->ImportMacros(dir.File("m.tnm"));
    EXPECT_EQ(alice->GetMacro(1).Label, "") << "macro 1 comes from its own section only";
    EXPECT_EQ(alice->GetMacro(0).Label, "x  ");
    EXPECT_EQ(alice->GetMacro(0).Lines[0], "a  [Macro1]  Label=Evil");
}

TEST_F(ExchangeTest, ExportThatCannotWriteRaisesAndChangesNothing) {
    auto bob = NewCharacter("Bob_alpha.opt", 0);
    const Bytes before = test::ToBytes(bob->Data);
    const std::string path = dir.File("no/such/folder/m.tnm");
    try {
        bob->ExportMacros(path);
        FAIL() << "exported";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
    }
    EXPECT_EQ(test::ToBytes(bob->Data), before);
}

}  // namespace
}  // namespace tarnel
