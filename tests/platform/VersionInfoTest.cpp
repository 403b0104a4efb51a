/*
 * Checks how a version text is picked out of a version record, first with hand-built records given
 * to FileVersionFrom, then with the version of the running test program. Three outcomes are kept
 * apart: the stored string, "Unknown" when a record exists but its 040904E4 block yields no
 * FileVersion, and the longer sentence when there is no record. The last test depends on the
 * platform: on Windows the program is linked without a version resource, elsewhere it carries a
 * compiled-in record.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/VersionInfo.h"

namespace tarnel::versioninfo {
namespace {

// Literal texts, not the header's constants, so that a changed constant shows up here.
constexpr char kNoRecord[] = "Unknown - I forgot to add version info to this build. Oops.";
constexpr char kUnknown[] = "Unknown";

TEST(VersionInfoTest, NoRecordAtAllSaysTheBuildLacksVersionInfo) {
    EXPECT_EQ(FileVersionFrom(nullptr), kNoRecord);
}

TEST(VersionInfoTest, FileVersionIsReadFromTheUsEnglishWindowsLatin1BlockOnly) {
    struct Case {
        const char* what;
        VersionRecord record;
        std::string expected;
    };
    // The braces nest as record, list of blocks, block name with its strings, then key and value
    // pairs.
    const Case cases[] = {
        {"the block holds the string", {{{"040904E4", {{"FileVersion", "1.2.3.4"}}}}}, "1.2.3.4"},
        {"a record with no string tables", {}, kUnknown},
        {"strings only under the Unicode code page",
         {{{"040904B0", {{"FileVersion", "1.2.3.4"}, {"ProductVersion", "1.2.3.4"}}}}},
         kUnknown},
        {"the block lacks FileVersion",
         {{{"040904E4", {{"ProductVersion", "1.2.3.4"}, {"FileDescription", "x"}}}}},
         kUnknown},
        {"the block is found after another one",
         {{{"040904B0", {{"FileVersion", "9.9.9.9"}}}, {"040904E4", {{"FileVersion", "1.0.0.7"}}}}},
         "1.0.0.7"},
        {"block and key names ignore letter case",
         {{{"040904e4", {{"fileversion", "2.0.0.0"}}}}},
         "2.0.0.0"},
        {"a near-miss key is not FileVersion",
         {{{"040904E4", {{"FileVersion ", "1.0.0.0"}, {"FileVersio", "1.0.0.0"}}}}},
         kUnknown},
        {"an empty value is still a value", {{{"040904E4", {{"FileVersion", ""}}}}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FileVersionFrom(&c.record), c.expected);
    }
}

#ifdef _WIN32
// This test program is linked without a version resource.
TEST(VersionInfoTest, ProgramWithoutVersionResourceSaysTheBuildLacksVersionInfo) {
    EXPECT_EQ(ProgramFileVersion(), kNoRecord);
}
#else
TEST(VersionInfoTest, ProgramCarriesItsBuildVersionAsFourNumbers) {
    const VersionRecord& record = CompiledVersionRecord();
    // ASSERT rather than EXPECT, because blocks[0] below would be out of bounds on an empty list.
    ASSERT_EQ(record.blocks.size(), 1u);
    EXPECT_EQ(record.blocks[0].name, "040904E4");

    const std::string version = ProgramFileVersion();
    EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << version;
    EXPECT_EQ(version, FileVersionFrom(&record));
}
#endif

}  // namespace
}  // namespace tarnel::versioninfo
