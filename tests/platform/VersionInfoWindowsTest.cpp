// The version lookup against real version resources, linked into small executables that the
// build puts beside this test program.
#include <string>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "platform/Paths.h"
#include "platform/VersionInfo.h"

namespace tarnel::versioninfo {
namespace {

std::string BesideThisProgram(const std::string& name) {
    return files::ExtractFilePath(files::SystemProgramPath()) + name;
}

TEST(VersionInfoWindowsTest, FileVersionComesFromTheUsEnglishWindowsLatin1BlockOfTheResource) {
    const struct {
        const char* file;
        std::string expected;
    } cases[] = {
        // The program's own resource script, as the application links it.
        {"tarnel_version_program.exe", TARNEL_FILE_VERSION},
        {"tarnel_version_two_blocks.exe", "1.2.3.4"},
        {"tarnel_version_unicode_block_only.exe", "Unknown"},
        {"tarnel_version_no_file_version.exe", "Unknown"},
        {"tarnel_platform_tests.exe",
         "Unknown - I forgot to add version info to this build. Oops."},
        {"missing.exe", "Unknown - I forgot to add version info to this build. Oops."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(FileVersionOfFile(BesideThisProgram(c.file)), c.expected);
    }
}

TEST(VersionInfoWindowsTest, AFileThatIsNoProgramHasNoRecord) {
    test::TempDir dir;
    test::WriteText(dir.File("fake.exe"), "MZ but nothing more");
    EXPECT_EQ(FileVersionOfFile(dir.File("fake.exe")),
              "Unknown - I forgot to add version info to this build. Oops.");
}

}  // namespace
}  // namespace tarnel::versioninfo
