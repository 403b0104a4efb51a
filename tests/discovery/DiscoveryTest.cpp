#include <algorithm>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "SeamGuard.h"
#include "TestFiles.h"
#include "discovery/Discovery.h"
#include "platform/Errors.h"
#include "platform/FileSearch.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#ifndef _WIN32
#include "WinePrefix.h"
#endif

namespace tarnel::discovery {
namespace {

using test::TempDir;

class DiscoveryTest : public ::testing::Test {
  protected:
    void WriteServerNames(const std::string& text) {
        test::WriteText(programFolder.File("EQServerNames.ini"), text);
    }

    TempDir programFolder;
    TempDir gameFolder;
};

TEST_F(DiscoveryTest, SplitsNamesIntoCharacterAndServerDescription) {
    WriteServerNames("[EQServerNames]\r\nalpha=Alpha Prime\r\n");
    const struct {
        const char* file;
        const char* character;
        const char* description;
    } cases[] = {
        {"Bob_alpha.opt", "Bob", " (Alpha Prime)"},
        {"Bob_beta.opt", "Bob", " (Server:  beta)"},
        {"Bob_the_alpha.opt", "Bob the", " (Alpha Prime)"},
        {"B.ob_alpha.opt", "B.ob", " (Alpha Prime)"},
        {"Bob_al.pha.opt", "Bob", " (Server:  al)"},
        {"_alpha.opt", "", " (Alpha Prime)"},
        {"Bob__alpha.opt", "Bob ", " (Alpha Prime)"},
        {"Bob.opt", "", " (Server: Bob)"},
        {"/some/folder/Bob_ALPHA.opt", "Bob", " (Alpha Prime)"},
        {"Bob_alpha", "Bob", " (Server:)"},
        {"Bob_.opt", "Bob", " (Server:)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const SplitName split = SplitOptFileName(c.file, programFolder.Path());
        EXPECT_EQ(split.CharacterPart, c.character);
        EXPECT_EQ(split.ServerDescription, c.description);
    }
    EXPECT_EQ(DisplayName("Bob_alpha.opt", programFolder.Path()), "Bob  (Alpha Prime)");
}

// A name shows in the code page of the game's texts: converted where it is UTF-8 (as Windows
// converts its Unicode names, and as Wine stores names on Linux), its bytes as they are where
// it is not.
TEST_F(DiscoveryTest, NamesShowInTheCodePageConvertedFromUtf8OrAsTheirBytes) {
    WriteServerNames("[EQServerNames]\r\ns\xE9rver=Accented\r\n");
    const struct {
        const char* file;
        const char* character;
        const char* description;
    } cases[] = {
        {"Z\xC3\xB6"
         "e_alpha.opt",
         "Z\xF6"
         "e",
         " (Server:  alpha)"},
        {"N\xFFu_alpha.opt", "N\xFFu", " (Server:  alpha)"},
        {"\xD0\x91ob_alpha.opt", "?ob", " (Server:  alpha)"},  // a letter the code page lacks
        {"B\xEF\xBF\xBD"
         "b_alpha.opt",
         "B?b", " (Server:  alpha)"},
        {"\xF0\x9F\x98\x80x_alpha.opt", "?x", " (Server:  alpha)"},
        // One byte that is no UTF-8 leaves every byte as it is.
        {"Z\xC3\xB6\xFF_alpha.opt", "Z\xC3\xB6\xFF", " (Server:  alpha)"},
        {"Bob_s\xC3\xA9rver.opt", "Bob", " (Accented)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const SplitName split = SplitOptFileName(c.file, programFolder.Path());
        EXPECT_EQ(split.CharacterPart, c.character);
        EXPECT_EQ(split.ServerDescription, c.description);
    }
}

TEST_F(DiscoveryTest, WithoutServerNamesTheDescriptionIsEmpty) {
    EXPECT_EQ(SplitOptFileName("Bob_alpha.opt", programFolder.Path()).ServerDescription, "");
    EXPECT_EQ(DisplayName("Bob_alpha.opt", programFolder.Path()), "Bob ");
}

TEST_F(DiscoveryTest, ServerNamesWithoutTheSectionGiveTheDefault) {
    WriteServerNames("[Other]\nalpha=Elsewhere\n");
    EXPECT_EQ(DisplayName("Bob_alpha.opt", programFolder.Path()), "Bob  (Server:  alpha)");
}

TEST_F(DiscoveryTest, ListsEveryOptionFileByDisplayNameOrFileName) {
    for (const char* name :
         {"Bob_alpha.opt", ".Zed_alpha.opt", "ANN_BETA.OPT", "Bob.opt", "x_y.bak"}) {
        test::WriteText(gameFolder.File(name), "");
    }
    std::filesystem::create_directory(gameFolder.File("Dir_alpha.opt"));

    auto captions = [&] {
        std::vector<std::string> result;
        for (const OptFileEntry& entry : ListOptFiles(gameFolder.Path(), programFolder.Path())) {
            EXPECT_EQ(entry.Path,
                      gameFolder.Path() + std::filesystem::path(entry.Path).filename().string());
            result.push_back(std::filesystem::path(entry.Path).filename().string() + "|" +
                             entry.Caption);
        }
        std::sort(result.begin(), result.end());
        return result;
    };
    EXPECT_EQ(captions(), (std::vector<std::string>{".Zed_alpha.opt|.Zed_alpha.opt",
                                                    "ANN_BETA.OPT|ANN_BETA.OPT",
                                                    "Bob_alpha.opt|Bob_alpha.opt"}));
    WriteServerNames("[EQServerNames]\nalpha=Alpha Prime\n");
    EXPECT_EQ(captions(), (std::vector<std::string>{".Zed_alpha.opt|.Zed  (Alpha Prime)",
                                                    "ANN_BETA.OPT|ANN  (Server:  BETA)",
                                                    "Bob_alpha.opt|Bob  (Alpha Prime)"}));
}

// The listing reads the server-names file once for all its entries: each caption must still be
// the display name the file gives that one entry, and a later listing must see a changed file.
TEST_F(DiscoveryTest, ListingCaptionsAreEachFilesDisplayName) {
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        const std::string server =
            i % 7 == 6 ? "unnamed" + std::to_string(i) : "s" + std::to_string(i % 5);
        // Every name its own even ignoring case, as a Windows folder keeps one of two such.
        const std::string character = (i % 4 == 3 ? "Mira_the_Bold" : "Char") + std::to_string(i);
        names.push_back(character + "_" + (i % 3 == 2 ? "S" + server.substr(1) : server) +
                        (i % 10 == 9 ? ".x.opt" : ".opt"));
    }
    names.push_back("Bob.opt");  // no underscore: matched by no pattern, so never listed
    for (const std::string& name : names) {
        test::WriteText(gameFolder.File(name), "");
    }
    const auto listing = [&] {
        std::map<std::string, std::string> captions;
        for (const OptFileEntry& entry : ListOptFiles(gameFolder.Path(), programFolder.Path())) {
            captions[entry.Path.substr(gameFolder.Path().size())] = entry.Caption;
        }
        return captions;
    };
    const auto expected = [&](bool named) {
        std::map<std::string, std::string> captions;
        for (const std::string& name : names) {
            if (name != "Bob.opt") {
                captions[name] = named ? DisplayName(name, programFolder.Path()) : name;
            }
        }
        return captions;
    };

    EXPECT_EQ(listing(), expected(false));
    const struct {
        const char* label;
        const char* text;
        const char* char0;  // the caption of Char0_s0.opt
    } files[] = {
        {"names", "[EQServerNames]\r\ns0=Zero\r\nS1 = 'One'\r\ns2=Two\r\ns2=Later\r\ns4=\r\n",
         "Char0  (Zero)"},
        {"renamed", "[eqservernames]\ns0=Zero Again\ns3=Three\n", "Char0  (Zero Again)"},
        {"no section", "[Other]\ns0=Elsewhere\n", "Char0  (Server:  s0)"},
        // A '[' without its ']' opens no section, so the names below it still count.
        {"stray bracket", "[EQServerNames]\n[alpha\ns0=Zero\n", "Char0  (Zero)"},
        {"empty", "", "Char0  (Server:  s0)"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.label);
        WriteServerNames(f.text);
        const auto captions = listing();
        EXPECT_EQ(captions, expected(true));
        EXPECT_EQ(captions.at("Char0_s0.opt"), f.char0);
    }
    std::filesystem::remove(programFolder.File("EQServerNames.ini"));
    EXPECT_EQ(listing(), expected(false));
}

// Windows lists a folder by name, letters compared in upper case; File > Open keeps that order
// there and lists the same order elsewhere, whatever order the folder gives.
TEST_F(DiscoveryTest, ListsFilesByNameIgnoringCaseAsWindowsDoes) {
#ifdef _WIN32
    const std::vector<std::string> created = {"Zed_alpha.opt", "mira_beta.opt", "Bob_alpha.opt",
                                              "alice_alpha.opt", "Al_alpha.opt"};
#else
    // "Al_" after "ALAN" and "alice": '_' stands after the letters in upper case. Two names that
    // differ only in case keep the byte order. A byte above 0x7F (here the code page's \xC9, E
    // acute) stands after every ASCII one, as on Windows, which lists names by their upper-cased
    // UTF-16 units: E acute is U+00C9, after 'Z' and '_'.
    const std::vector<std::string> created = {
        "Zed_alpha.opt", "mira_beta.opt",  "bob_alpha.opt", "alice_alpha.opt",   "Al_alpha.opt",
        "Bob_alpha.opt", "ALAN_alpha.opt", "1st_alpha.opt", "\xC9mile_alpha.opt"};
#endif
    for (const std::string& name : created) {
        test::WriteText(gameFolder.File(name), "");
    }
    std::vector<std::string> listed;
    for (const OptFileEntry& entry : ListOptFiles(gameFolder.Path(), programFolder.Path())) {
        listed.push_back(entry.Path.substr(gameFolder.Path().size()));
        EXPECT_EQ(entry.Caption, listed.back()) << "each entry keeps its own file";
    }
#ifdef _WIN32
    EXPECT_EQ(listed, files::FindFiles(gameFolder.Path(), "*_*.opt")) << "the system's order";
#else
    EXPECT_EQ(listed,
              (std::vector<std::string>{"1st_alpha.opt", "ALAN_alpha.opt", "alice_alpha.opt",
                                        "Al_alpha.opt", "Bob_alpha.opt", "bob_alpha.opt",
                                        "mira_beta.opt", "Zed_alpha.opt", "\xC9mile_alpha.opt"}));
#endif
}

TEST_F(DiscoveryTest, AMissingGameFolderListsNothing) {
    EXPECT_TRUE(ListOptFiles(gameFolder.File("missing/"), programFolder.Path()).empty());
}

// Windows has a registry that may hold the key: GameFolderWindowsTest sets it up there.
#ifndef _WIN32
TEST_F(DiscoveryTest, WithoutTheGamesRegistryKeyTheGameFolderIsTheCurrentFolder) {
    const test::ScopedEnvironment nothing;
    EXPECT_EQ(GameFolder(), "./");
}
#endif

// The registry stands in for the game's install record; the folder always ends in a separator.
TEST(GameFolderTest, FollowsTheRegistryValue) {
#ifndef _WIN32
    const test::ScopedEnvironment nothing;  // no folder chosen, no Steam library
#endif
    static std::string stored;
    static bool keyOpens;
    tarnel::test::SeamGuard reader(
        &registry::testing::SetReader,
        [](const std::string& key, const std::string& name) -> std::optional<std::string> {
            EXPECT_EQ(key,
                      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Everquest.exe");
            EXPECT_EQ(name, "Path");
            if (!keyOpens) {
                return std::nullopt;
            }
            return stored;
        });
    const std::string sep(1, files::PathDelimiter());
    const struct {
        bool keyOpens;
        std::string value;
        std::string folder;
    } cases[] = {
        {true, "/games/eq", "/games/eq" + sep},
        {true, "", sep},
        {true, "/games/eq" + sep, "/games/eq" + sep + sep},
        {false, "", "." + sep},
    };
    for (const auto& c : cases) {
        keyOpens = c.keyOpens;
        stored = c.value;
        EXPECT_EQ(GameFolder(), c.folder) << c.value;
    }
    reader.Set(&registry::testing::SetReader,
               [](const std::string&, const std::string&) -> std::optional<std::string> {
                   throw ERegistryException("Invalid data type for 'Path'");
               });
    EXPECT_THROW(GameFolder(), ERegistryException);
}

TEST(ProgramFolderTest, IsTheFolderOfThisExecutableEndingInASeparator) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), files::PathDelimiter());
#ifdef _WIN32
    EXPECT_TRUE(files::FileExists(folder + "tarnel_discovery_tests.exe")) << folder;
#else
    EXPECT_TRUE(files::FileExists(folder + "tarnel_discovery_tests")) << folder;
#endif
}

// The server-names file is looked for beside the program, wherever that is.
TEST_F(DiscoveryTest, TheServerNamesFileIsReadFromTheProgramFolder) {
    WriteServerNames("[EQServerNames]\r\nalpha=Alpha Prime\r\n");
    std::string folder;
    {
        const tarnel::test::SeamGuard program(&files::testing::SetProgramPath,
                                              programFolder.File("tarnel"));
        folder = ProgramFolder();
    }
    EXPECT_EQ(folder, programFolder.Path());
    EXPECT_EQ(DisplayName("Bob_alpha.opt", folder), "Bob  (Alpha Prime)");
}

}  // namespace
}  // namespace tarnel::discovery
