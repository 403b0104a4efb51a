// The game's registry value as Wine keeps it on Linux: registry files, drive links and the
// places Wine, Steam, Lutris and Bottles keep their prefixes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SeamGuard.h"

#include "TestFiles.h"
#include "WinePrefix.h"
#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/WineRegistry.h"

namespace tarnel::wine {
namespace {

namespace fs = std::filesystem;
using test::GameRegistry;
using test::MakeWinePrefix;

// The key as a caller writes it, without a root name. In the registry texts below its backslashes
// are doubled once more, because Wine escapes them in the file.
constexpr char kKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Everquest.exe";

TEST(WineRegistryTextTest, TextValuesAreDecodedFromWinesEscapes) {
    // Worked escapes: \x00e9a takes the four digits 00e9 for e acute and leaves the a; \1014 takes
    // octal 101, which is 65 or "A", and leaves the 4; \xd83d\xde00 join into one character of
    // four UTF-8 bytes. Some expected literals are split in two because a C++ \x escape would
    // otherwise swallow the following letter as another hex digit.
    const struct {
        const char* what;
        std::string text;
        // An empty text and nullopt mean different things. Empty means that the key is there but
        // has no such value, or an empty one; nullopt means that the key wasn't found, the file
        // isn't Wine's, or the value's line is malformed.
        std::optional<std::string> value;
    } cases[] = {
        {"plain text", GameRegistry("\"Path\"=\"C:\\\\EverQuest\""), "C:\\EverQuest"},
        {"names ignore letter case", GameRegistry("\"PATH\"=\"C:\\\\EQ\""), "C:\\EQ"},
        {"the key ignores letter case",
         GameRegistry("\"Path\"=\"C:\\\\EQ\"",
                      "SOFTWARE\\\\microsoft\\\\windows\\\\currentversion\\\\APP PATHS\\\\"
                      "EVERQUEST.EXE"),
         "C:\\EQ"},
        {"an expandable text is kept unexpanded",
         GameRegistry("\"Path\"=str(2):\"%ProgramFiles%\\\\EQ\""), "%ProgramFiles%\\EQ"},
        {"escaped quotes and C escapes", GameRegistry("\"Path\"=\"C:\\\\a\\\"b\\tc\\nd\\ee\""),
         "C:\\a\"b\tc\nd\x1b"
         "e"},
        {"hex escapes are UTF-16 units: e acute, then a surrogate pair",
         GameRegistry("\"Path\"=\"C:\\\\\\xe9t\\xd83d\\xde00\""), "C:\\\xC3\xA9t\xF0\x9F\x98\x80"},
        {"a hex escape takes at most four digits", GameRegistry("\"Path\"=\"\\x00e9a\""),
         "\xC3\xA9"
         "a"},
        {"octal escapes, cut at the first NUL", GameRegistry("\"Path\"=\"C:\\\\EQ\\0D:\\\\X\""),
         "C:\\EQ"},
        {"octal takes at most three digits", GameRegistry("\"Path\"=\"\\1014\""), "A4"},
        {"UTF-8 written into the file stays", GameRegistry("\"Path\"=\"C:\\\\\xC3\xA9\""),
         "C:\\\xC3\xA9"},
        {"other values around it",
         GameRegistry("@=\"C:\\\\EQ\\\\eqgame.exe\"\n\"Pat\"=\"no\"\n\"Path\"=\"C:\\\\EQ\"\n"
                      "\"Paths\"=\"no\""),
         "C:\\EQ"},
        {"CR LF line ends",
         "WINE REGISTRY Version 2\r\n\r\n[Software\\\\Microsoft\\\\Windows\\\\"
         "CurrentVersion\\\\App Paths\\\\Everquest.exe] 1\r\n"
         "\"Path\"=\"C:\\\\EQ\"\r\n",
         "C:\\EQ"},
        {"a key name with an escaped bracket is not the key",
         GameRegistry("\"Path\"=\"C:\\\\EQ\"",
                      "Software\\\\Microsoft\\\\Windows\\\\"
                      "CurrentVersion\\\\App Paths\\\\Everquest.exe\\]"),
         std::nullopt},
        {"the key without the value", GameRegistry("\"Other\"=\"C:\\\\EQ\""), ""},
        {"the value in the next key is not the key's",
         GameRegistry("") + "[Software\\\\Other] 1\n\"Path\"=\"C:\\\\EQ\"\n", ""},
        {"an empty value", GameRegistry("\"Path\"=\"\""), ""},
        {"no such key", GameRegistry("\"Path\"=\"C:\\\\EQ\"", "Software\\\\Other"), std::nullopt},
        {"a key below the game's is not it",
         GameRegistry("\"Path\"=\"C:\\\\EQ\"",
                      "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\"
                      "Everquest.exe\\\\Sub"),
         std::nullopt},
        {"not a Wine registry file", "REGEDIT4\n" + GameRegistry("\"Path\"=\"C:\\\\EQ\""),
         std::nullopt},
        {"an empty file", "", std::nullopt},
        {"a text broken off", GameRegistry("\"Path\"=\"C:\\\\EQ"), std::nullopt},
        {"a value line without its text", GameRegistry("\"Path\"="), std::nullopt},
        {"a value line without '='", GameRegistry("\"Path\" \"C:\\\\EQ\""), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadRegistryString(c.text, kKey, "Path"), c.value);
    }
}

TEST(WineRegistryTextTest, AValueOfAnotherTypeRaisesAnError) {
    // The error depends on the declared type and not on the data: hex(2) is refused here, while
    // the same expandable type written as str(2) is read as text in the test above.
    for (const char* line : {"\"Path\"=dword:0000002a", "\"Path\"=hex:43,00,3a,00",
                             "\"Path\"=hex(2):43,00,3a,00,00,00",
                             "\"Path\"=hex(7):43,00,00,00,00,00", "\"Path\"=str(7):\"C:\\\\EQ\""}) {
        SCOPED_TRACE(line);
        try {
            ReadRegistryString(GameRegistry(line), kKey, "Path");
            // Reached when the call returns instead of throwing; without it a missing error would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ERegistryException& error) {
            EXPECT_STREQ(error.what(), "Invalid data type for 'Path'");
        }
    }
    // Binary data broken over lines is one value; the next value is read as usual.
    EXPECT_EQ(ReadRegistryString(GameRegistry("\"Data\"=hex:01,02,\\\n  03,04\n\"Path\"=\"C:\\\\"
                                              "EQ\""),
                                 kKey, "Path"),
              "C:\\EQ");
}

// Text followed by a page that can't be read: looking past where the reading should stop
// crashes the test.
class GuardedText {
  public:
    // Maps two pages and puts the text at the very end of the first. With pages of 4096 bytes, the
    // 9 bytes of "REGEDIT4\n" start at offset 4087, and the byte after them is the first of the
    // guarded page.
    explicit GuardedText(const std::string& text)
        : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        memory_ =
            mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // On failure the view stays empty, which the test checks before using it. A text longer
        // than one page wouldn't fit in front of the guard.
        if (memory_ == MAP_FAILED || text.size() > page_) {
            return;
        }
        // The text ends the readable page, and runs on into the guarded one.
        char* start = static_cast<char*>(memory_) + page_ - text.size();
        std::memcpy(start, text.data(), text.size());
        // The fill has to come before mprotect, since writing to the page afterwards would crash
        // as well.
        std::memset(static_cast<char*>(memory_) + page_, '\n', page_);
        mprotect(static_cast<char*>(memory_) + page_, page_, PROT_NONE);
        // The view takes in the guarded page on purpose: the reader is told that there is more
        // text, so it has to stop by its own rules and not at the end of the view.
        view_ = std::string_view(start, text.size() + page_);
    }
    ~GuardedText() {
        // mmap reports failure with MAP_FAILED, not with a null pointer. A mapping left unused
        // because the text was too long is still released here.
        if (memory_ != MAP_FAILED) {
            munmap(memory_, 2 * page_);
        }
    }
    // A copy would unmap the same pages a second time.
    GuardedText(const GuardedText&) = delete;
    GuardedText& operator=(const GuardedText&) = delete;
    std::string_view View() const { return view_; }

  private:
    std::size_t page_;
    void* memory_ = MAP_FAILED;
    // Points into the mapping, so it must not be used after this object is gone.
    std::string_view view_;
};

// On a large registry the lookup should not go on once the answer is settled. These are the places
// where it is: a first line that is no header, the value itself, and the end of the key's values.
TEST(WineRegistryTextTest, ReadingStopsAtAFirstLineThatIsNoHeaderAndAfterTheKeys) {
    const struct {
        const char* what;
        std::string text;
        std::optional<std::string> value;
    } cases[] = {
        {"another kind of file", "REGEDIT4\n", std::nullopt},
        {"line breaks", "\n\n", std::nullopt},
        {"the value found", GameRegistry("\"Path\"=\"C:\\\\EQ\""), "C:\\EQ"},
        {"the key's values ended", GameRegistry(""), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GuardedText guarded(c.text);
        // An empty view would mean that the guard wasn't set up, and the comparison below would
        // prove nothing.
        ASSERT_FALSE(guarded.View().empty());
        EXPECT_EQ(ReadRegistryString(guarded.View(), kKey, "Path"), c.value);
    }
}

TEST(WineRegistryTextTest, SeveralKeysAreReadInOnePassEachAsAlone) {
    // The same key in two spellings: this one has doubled backslashes for the file's text, the
    // next has single ones for the call.
    const std::string wow =
        "Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App "
        "Paths\\\\Everquest.exe";
    const std::string wowKey =
        "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Everquest.exe";
    // Three sections: the 32-bit key with a number as its Path, the game's key without a Path, and
    // the game's key again, now with one.
    const std::string text = GameRegistry("\"Path\"=dword:00000001", wow) +
                             GameRegistry("\"Other\"=\"x\"") + GameRegistry("\"Path\"=\"C:\\\\B\"");
    // Results come back in the order of the keys asked for, not in the order of the file, where
    // the 32-bit key stands first.
    const std::vector<RegistryValue> values =
        ReadRegistryValues(text, {kKey, wowKey, "Software\\Other"}, "Path");
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].Get("Path"), "") << "the first section of the key counts";
    // The wrong type is reported when this value is fetched, not while the text is read, so it
    // doesn't keep the other keys from being used.
    EXPECT_THROW(values[1].Get("Path"), ERegistryException);
    EXPECT_EQ(values[2].Get("Path"), std::nullopt);
}

TEST(WineRegistryFileTest, AFileThatCantBeReadGivesNoKey) {
    test::TempDir folder;
    EXPECT_EQ(ReadRegistryFileString(folder.File("missing.reg"), kKey, "Path"), std::nullopt);
    // A folder is a case of its own, because on Linux it can be opened for reading and fails only
    // at the read.
    fs::create_directory(folder.File("folder.reg"));
    EXPECT_EQ(ReadRegistryFileString(folder.File("folder.reg"), kKey, "Path"), std::nullopt);
    // A good file through the same call shows that the two results above come from the files and
    // not from the key or the value name.
    test::WriteText(folder.File("system.reg"), GameRegistry("\"Path\"=\"C:\\\\EQ\""));
    EXPECT_EQ(ReadRegistryFileString(folder.File("system.reg"), kKey, "Path"), "C:\\EQ");
}

// Gives each test a fresh prefix with a game folder on C: and two more drives that lead outside
// the prefix.
class UnixPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        prefix = MakeWinePrefix(folder.Root() / "prefix", "");
        fs::create_directories(prefix / "drive_c/Games/EverQuest");
        fs::create_directories(folder.Root() / "elsewhere/Data");
        // One link has a small letter and the other a capital, both to the same folder, so the
        // tests can show that the case of a drive letter doesn't matter in the link's name either.
        fs::create_directory_symlink(folder.Root() / "elsewhere", prefix / "dosdevices/d:");
        fs::create_directory_symlink(folder.Root() / "elsewhere", prefix / "dosdevices/E:");
    }
    test::TempDir folder;
    fs::path prefix;
};

TEST_F(UnixPathTest, DrivesFollowTheirLinksAndFoldersMatchWithoutCase) {
    const std::string c = (prefix / "drive_c").string();
    const std::string elsewhere = (folder.Root() / "elsewhere").string();
    // Parts that exist come back as the disk spells them, the others as given. No closing slash is
    // kept, which is why the root "Z:\" becomes an empty text. A path gives nullopt when it has no
    // drive letter, when its drive has no link, or when no slash follows the colon and more text
    // does, as in "C:Games".
    const struct {
        const char* windows;
        std::optional<std::string> unix;
    } cases[] = {
        {"C:\\Games\\EverQuest", c + "/Games/EverQuest"},
        {"c:\\games\\everquest", c + "/Games/EverQuest"},
        {"C:/Games//EverQuest\\", c + "/Games/EverQuest"},
        {"C:\\Games\\.\\Other\\..\\EverQuest", c + "/Games/EverQuest"},
        {"C:\\Games\\NotThere\\Sub", c + "/Games/NotThere/Sub"},
        {"C:", c},
        {"C:\\", c},
        {"d:\\DATA", elsewhere + "/Data"},
        {"e:\\data", elsewhere + "/Data"},
        {"Z:\\", ""},
        {"Z:\\tmp", "/tmp"},
        {"Y:\\Games", std::nullopt},
        {"\\Games\\EverQuest", std::nullopt},
        {"C:Games", std::nullopt},
        {"EverQuest", std::nullopt},
        {"", std::nullopt},
        {"1:\\Games", std::nullopt},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.windows);
        EXPECT_EQ(UnixPath(prefix, entry.windows), entry.unix);
    }
}

TEST_F(UnixPathTest, DotDotStaysWithinTheDriveAsOnWindows) {
    const std::string c = (prefix / "drive_c").string();
    const std::string elsewhere = (folder.Root() / "elsewhere").string();
    // A ".." at the top of a drive is dropped. In the sixth case three parts go down and four come
    // up, which ends at the drive itself. For d: the top is the folder that the link leads to, so
    // the result can't climb out of "elsewhere".
    const struct {
        const char* windows;
        std::optional<std::string> unix;
    } cases[] = {
        {"C:\\..\\..\\..\\tmp\\x", c + "/tmp/x"},
        {"C:\\..", c},
        {"C:/../..", c},
        {"C:\\Games\\..\\..\\Games\\everquest", c + "/Games/EverQuest"},
        {"C:\\NotThere\\..\\games\\EverQuest\\.", c + "/Games/EverQuest"},
        {"C:\\Games\\EverQuest\\Sub\\..\\..\\..\\..", c},
        {"d:\\..\\..\\data", elsewhere + "/Data"},
        {"Z:\\..\\tmp", "/tmp"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.windows);
        EXPECT_EQ(UnixPath(prefix, entry.windows), entry.unix);
    }
}

// The translated path is over 131072 bytes long, far beyond the 4096 that Linux accepts as one
// path, so the disk can't confirm it as a whole. The result must still be complete, neither cut
// short nor given up.
TEST_F(UnixPathTest, APathOfTensOfThousandsOfPartsTranslatesWhole) {
    std::string windows = "C:";
    std::string unix = (prefix / "drive_c").string();
    for (int i = 0; i < 65536; ++i) {
        windows += "\\a";
        unix += "/a";
    }
    EXPECT_EQ(UnixPath(prefix, windows), unix);

    // As many parts that climb back down to a folder that is there, spelt in other letters.
    windows = "C:\\Games";
    for (int i = 0; i < 32768; ++i) {
        windows += "\\x\\..";
    }
    // The 32768 pairs cancel out and leave Games\EVERQUEST. Matching by the names on disk has to
    // work again after them for the expected spelling to appear.
    EXPECT_EQ(UnixPath(prefix, windows + "\\EVERQUEST"),
              (prefix / "drive_c/Games/EverQuest").string());
}

TEST_F(UnixPathTest, OfFoldersThatDifferOnlyInCaseTheExactOneWins) {
    // Now two folders differ only in case. "EVERQUEST" is neither of them exactly; the expected
    // EverQuest comes first in byte order, and the answer must not hang on the order in which the
    // file system lists them.
    fs::create_directories(prefix / "drive_c/Games/everquest");
    EXPECT_EQ(UnixPath(prefix, "C:\\Games\\everquest"),
              (prefix / "drive_c/Games/everquest").string());
    EXPECT_EQ(UnixPath(prefix, "C:\\Games\\EVERQUEST"),
              (prefix / "drive_c/Games/EverQuest").string());
}

TEST(LibraryFolderPathsTest, ReadsBothFormsOfTheLibraryList) {
    // In today's form a numbered block holds a "path"; in the older one the number itself has the
    // folder as its value, and keys that aren't numbers are passed over. The level matters: a
    // "path" directly under "libraryfolders" or inside "apps" is no library. Unlike a registry
    // text, a path broken off by the end of the file is still returned.
    const struct {
        const char* what;
        std::string vdf;
        std::vector<std::string> paths;
    } cases[] = {
        {"today's form",
         "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/p/.local/share/Steam\"\n"
         "\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"205710\"\t\t\"123\"\n\t\t}\n\t}\n"
         "\t\"1\"\n\t{\n\t\t\"PATH\"\t\t\"/mnt/My \\\"Games\\\"\\\\Steam\"\n\t}\n}\n",
         {"/home/p/.local/share/Steam", "/mnt/My \"Games\"\\Steam"}},
        {"the older form",
         "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\"1700000000\"\n"
         "\t\"ContentStatsID\"\t\"-1\"\n\t\"1\"\t\"/mnt/games\"\n}\n",
         {"/mnt/games"}},
        {"a path key elsewhere is no library",
         "// comment \"path\" \"/no\"\n\"libraryfolders\" { \"path\" \"/no\" \"0\" { \"apps\" { "
         "\"path\" \"/no\" } } }",
         {}},
        {"broken off", "\"libraryfolders\" { \"0\" { \"path\" \"/mnt/a", {"/mnt/a"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LibraryFolderPaths(c.vdf), c.paths);
    }
}

// A home folder holding every kind of prefix the search knows, each naming its own game folder.
class PrefixSearchTest : public ::testing::Test {
  protected:
    fs::path Home() const { return home.Root(); }

    // A prefix whose registry names C:\<name>.
    fs::path Prefix(const fs::path& folder, const std::string& name) {
        // The name goes into the registry text unescaped, so it has to be free of quotes and
        // backslashes.
        return MakeWinePrefix(folder, GameRegistry("\"Path\"=\"C:\\\\" + name + "\""));
    }

    // Writes the list in today's form, numbered from 0 in the order given. Paths are put in
    // unescaped, so they too must have no quotes or backslashes.
    void WriteLibraries(const fs::path& steam, const std::vector<fs::path>& libraries) {
        std::string vdf = "\"libraryfolders\"\n{\n";
        for (std::size_t i = 0; i < libraries.size(); ++i) {
            vdf += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" +
                   libraries[i].string() + "\"\n\t}\n";
        }
        fs::create_directories(steam / "steamapps");
        test::WriteText((steam / "steamapps/libraryfolders.vdf").string(), vdf + "}\n");
    }

    // Runs the whole lookup: finding the prefixes, reading their registries and translating the
    // path. The tests set HOME before calling it; otherwise the prefixes of the user who runs them
    // would be searched.
    std::optional<std::string> GamePath() { return registry::ReadLocalMachineString(kKey, "Path"); }

    test::TempDir home;
    // For folders outside the home, which the search can reach only when WINEPREFIX or some file
    // names them.
    test::TempDir other;
};

TEST_F(PrefixSearchTest, ListsThePrefixesInTheirOrderEachOnce) {
    const fs::path steam = Home() / ".local/share/Steam";
    const fs::path library = other.Root() / "library";
    const fs::path flatpakSteam = Home() / ".var/app/com.valvesoftware.Steam/.local/share/Steam";
    const fs::path flatpakLibrary = other.Root() / "flatpak library";
    fs::create_directories(Home() / ".steam");
    // The link leads nowhere until WriteLibraries creates its target. It must be there before the
    // prefixes below are made, because two of them are written through it.
    fs::create_directory_symlink(steam, Home() / ".steam/steam");  // as Steam links it
    WriteLibraries(steam, {steam, library});
    // The Flatpak list also names the ordinary Steam folder, which was already found through the
    // link and must not appear a second time.
    WriteLibraries(flatpakSteam, {flatpakSteam, flatpakLibrary, steam});
    fs::create_directories(Home() / ".config/lutris/games");
    // A quoted value with a space in it, where "~" stands for the home folder.
    test::WriteText((Home() / ".config/lutris/games/eq-1.yml").string(),
                    "game:\n  exe: /x/eqgame.exe\n  prefix: '~/lutris prefix'\nsystem: {}\n");
    // A game file without a prefix line adds nothing to the list.
    test::WriteText((Home() / ".config/lutris/games/other-2.yml").string(),
                    "game:\n  exe: /x.exe\nwine:\n  version: 8\n");
    // This has a prefix line, but the file's name doesn't end in .yml. The prefix it names is made
    // further down, so the file's name is what keeps it out.
    test::WriteText((Home() / ".config/lutris/games/notes.txt").string(),
                    "  prefix: " + (other.Root() / "not listed").string() + "\n");

    // Building this list also creates the prefixes, so it has to run before the search. Its order
    // is the order expected. Folder 205710 stands before 9, as it does when names are compared as
    // text and not as numbers.
    const std::vector<fs::path> expected = {
        Prefix(other.Root() / "chosen", "Chosen"),
        Prefix(Home() / ".wine", "Wine"),
        // Found through the first Steam folder, the link.
        Prefix(Home() / ".steam/steam/steamapps/compatdata/205710/pfx", "Steam1"),
        Prefix(Home() / ".steam/steam/steamapps/compatdata/9/pfx", "Steam2"),
        Prefix(library / "steamapps/compatdata/1/pfx", "Library"),
        Prefix(flatpakSteam / "steamapps/compatdata/1/pfx", "Flatpak"),
        Prefix(flatpakLibrary / "steamapps/compatdata/1/pfx", "FlatpakLibrary"),
        Prefix(Home() / "Games/everquest", "Lutris"),
        Prefix(Home() / "lutris prefix", "LutrisFile"),
        Prefix(Home() / ".local/share/bottles/bottles/EQ", "Bottles"),
        Prefix(Home() / ".var/app/com.usebottles.bottles/data/bottles/bottles/EQ",
               "FlatpakBottles"),
    };
    // Folders without a registry file are no prefixes.
    fs::create_directories(steam / "steamapps/compatdata/3/pfx");
    fs::create_directories(Home() / "Games/empty");
    Prefix(other.Root() / "not listed", "NotListed");

    // HOME ends in a slash here, which must not change the folders found.
    const test::ScopedEnvironment environment(
        {{"HOME", Home().string() + "/"}, {"WINEPREFIX", (other.Root() / "chosen").string()}});
    EXPECT_EQ(Prefixes(), expected);
    // A Steam folder is followed by the libraries its own list names. It appears under the name by
    // which it was first found, here the link and not .local/share/Steam.
    EXPECT_EQ(SteamLibraries(), (std::vector<fs::path>{Home() / ".steam/steam", library,
                                                       flatpakSteam, flatpakLibrary}));
}

TEST_F(PrefixSearchTest, WithoutAHomeOnlyWinePrefixIsSearched) {
    const fs::path chosen = Prefix(other.Root() / "chosen", "Chosen");
    {
        const test::ScopedEnvironment environment({{"WINEPREFIX", chosen.string()}});
        EXPECT_EQ(Prefixes(), std::vector<fs::path>{chosen});
        EXPECT_EQ(SteamLibraries(), std::vector<fs::path>{});
    }
    // Empty variables count as unset; taken literally they would give relative paths or ones from
    // the root.
    const test::ScopedEnvironment environment({{"HOME", ""}, {"WINEPREFIX", ""}});
    EXPECT_EQ(Prefixes(), std::vector<fs::path>{});
}

TEST_F(PrefixSearchTest, TheFirstPrefixWhoseValueNamesAFolderWins) {
    const test::ScopedEnvironment environment({{"HOME", Home().string()}});
    // Neither temporary folder holds a prefix yet.
    EXPECT_EQ(GamePath(), std::nullopt);

    // Later in the order: a Bottles prefix.
    const fs::path bottle = Prefix(Home() / ".local/share/bottles/bottles/EQ", "Bottled");
    EXPECT_EQ(GamePath(), (bottle / "drive_c/Bottled").string());

    // Earlier: ~/.wine. What it holds decides whether it counts.
    const fs::path wine = Home() / ".wine";
    // The Bottles prefix stays in place as the next choice, so a result from there means that
    // ~/.wine was passed over. No folder is made here for the paths named, so a value counts once
    // its drive can be translated.
    const struct {
        const char* what;
        std::string registry;
        std::optional<std::string> path;
    } cases[] = {
        {"the value", GameRegistry("\"Path\"=\"C:\\\\EQ\""), (wine / "drive_c/EQ").string()},
        {"the value of a 32-bit install",
         GameRegistry("\"Path\"=\"c:\\\\eq32\"",
                      "Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\"
                      "App Paths\\\\Everquest.exe"),
         (wine / "drive_c/eq32").string()},
        {"the key without the value", GameRegistry(""), (bottle / "drive_c/Bottled").string()},
        {"an empty value", GameRegistry("\"Path\"=\"\""), (bottle / "drive_c/Bottled").string()},
        {"a drive the prefix lacks", GameRegistry("\"Path\"=\"Q:\\\\EQ\""),
         (bottle / "drive_c/Bottled").string()},
        {"a malformed file",
         "WINE REGISTRY Version 2\n[Software\\\\Microsoft\\\\Windows\\\\"
         "CurrentVersion\\\\App Paths\\\\Everquest.exe] 1\n\"Path\"=\"C:\\\\",
         (bottle / "drive_c/Bottled").string()},
        {"some other file", "garbage\n", (bottle / "drive_c/Bottled").string()},
    };
    // Starts ~/.wine afresh; from here on just its system.reg changes.
    fs::remove_all(wine);
    MakeWinePrefix(wine, "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file is rewritten for each case, so the lookup has to read it again and can't
        // keep an earlier answer.
        test::WriteText((wine / "system.reg").string(), c.registry);
        EXPECT_EQ(GamePath(), c.path);
    }

    // The key as written comes before the 32-bit one.
    test::WriteText((wine / "system.reg").string(),
                    GameRegistry("\"Path\"=\"C:\\\\Native\"") +
                        GameRegistry("\"Path\"=\"C:\\\\Wow\"",
                                     "Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\"
                                     "CurrentVersion\\\\App Paths\\\\Everquest.exe"));
    // Both keys are in one file, so this shows their order within a prefix, not between prefixes.
    EXPECT_EQ(GamePath(), (wine / "drive_c/Native").string());

    // A value of another type in the first prefix that has one is an error, as on Windows.
    test::WriteText((wine / "system.reg").string(), GameRegistry("\"Path\"=dword:00000001"));
    // The Bottles prefix still has a good value, but the lookup must not go on to it, as it did
    // for the malformed file.
    EXPECT_THROW(GamePath(), ERegistryException);
}

TEST_F(PrefixSearchTest, RelativePrefixAndLibraryPathsArePassedOver) {
    // Each relative path names a real prefix under the current folder, which is not where Wine,
    // Steam or Lutris would look.
    const fs::path here = other.Root() / "here";
    Prefix(here / "wine", "RelativeWine");
    Prefix(here / "lutris", "RelativeLutris");
    Prefix(here / "library/steamapps/compatdata/1/pfx", "RelativeLibrary");
    const fs::path steam = Home() / ".local/share/Steam";
    fs::create_directories(steam / "steamapps");
    // The list names the same real library twice, as "library" and as "./library", since a leading
    // dot doesn't make a path absolute.
    test::WriteText((steam / "steamapps/libraryfolders.vdf").string(),
                    "\"libraryfolders\" { \"0\" { \"path\" \"library\" } "
                    "\"1\" { \"path\" \"./library\" } }");
    fs::create_directories(Home() / ".config/lutris/games");
    test::WriteText((Home() / ".config/lutris/games/eq.yml").string(), "game:\n  prefix: lutris\n");
    // Seen from the folder "here", this path leads to the real Lutris prefix too.
    test::WriteText((Home() / ".config/lutris/games/eq2.yml").string(),
                    "game:\n  prefix: \"../here/lutris\"\n");
    test::SeamGuard folder;
    const fs::path started = fs::current_path();
    // The way back is set before the folder changes. The current folder belongs to the whole
    // process and would otherwise carry over into later tests.
    folder.OnRestore([started] { fs::current_path(started); });
    fs::current_path(here);

    const test::ScopedEnvironment environment({{"HOME", Home().string()}, {"WINEPREFIX", "wine"}});
    EXPECT_EQ(Prefixes(), std::vector<fs::path>{});
    // The Steam folder itself stays, because it is found through HOME; only the relative entries
    // of its list are dropped.
    EXPECT_EQ(SteamLibraries(), std::vector<fs::path>{steam});
    EXPECT_EQ(GamePath(), std::nullopt);
}

TEST_F(PrefixSearchTest, FilesLargerThanAnyRealOneArePassedOver) {
    const test::ScopedEnvironment environment({{"HOME", Home().string()}});
    const fs::path bottle = Prefix(Home() / ".local/share/bottles/bottles/EQ", "Bottled");
    // A registry naming the game, padded past 32 MiB (a sparse file: no disk is used).
    const fs::path wine = Prefix(Home() / ".wine", "Wine");
    // Shows that the file counts at its normal size, so the change after resizing can come from
    // the size alone.
    EXPECT_EQ(GamePath(), (wine / "drive_c/Wine").string());
    // One byte past the limit: 32 times 1048576, plus 1, is 33554433. The added part reads as
    // zeros, and the registry text in front of it is still whole.
    fs::resize_file(wine / "system.reg", (32u << 20) + 1);
    EXPECT_EQ(GamePath(), (bottle / "drive_c/Bottled").string());

    // A Lutris game file past 1 MiB, though a registry may be larger.
    const fs::path lutris = Prefix(other.Root() / "lutris", "Lutris");
    const fs::path game = Home() / ".config/lutris/games/eq.yml";
    fs::create_directories(game.parent_path());
    test::WriteText(game.string(), "game:\n  prefix: " + lutris.string() + "\n");
    // The registry in ~/.wine is still too large, so the next prefix in the order wins, the Lutris
    // one, ahead of Bottles.
    EXPECT_EQ(GamePath(), (lutris / "drive_c/Lutris").string());
    // At 1048577 bytes the game file is ignored. The prefix it named is intact, but nothing else
    // leads there.
    fs::resize_file(game, (1u << 20) + 1);
    EXPECT_EQ(GamePath(), (bottle / "drive_c/Bottled").string());

    // A library list past 1 MiB.
    const fs::path steam = Home() / ".local/share/Steam";
    const fs::path library = other.Root() / "library";
    fs::create_directories(library);
    WriteLibraries(steam, {library});
    EXPECT_EQ(SteamLibraries(), (std::vector<fs::path>{steam, library}));
    fs::resize_file(steam / "steamapps/libraryfolders.vdf", (1u << 20) + 1);
    // Only the libraries named in the list are lost; the Steam folder doesn't depend on it.
    EXPECT_EQ(SteamLibraries(), std::vector<fs::path>{steam});
}

// Bytes this process has read from files so far (Linux's own count), or nullopt where the
// system keeps none.
std::optional<long long> BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    // Lines look like "rchar: 1234". Reading by words leaves the colon on the name, which is why
    // it is part of the comparison. If the file can't be opened, the loop ends at once and the
    // result is nullopt.
    while (io >> name >> value) {
        if (name == "rchar:") {
            return value;
        }
    }
    return std::nullopt;
}

TEST_F(PrefixSearchTest, ALookUpReadsEachRegistryFileOnce) {
    const test::ScopedEnvironment environment({{"HOME", Home().string()}});
    // A registry of 4 MB without the game's key, so that the look-up searches it for both the
    // key as written and the 32-bit one.
    std::string registry = test::kRegistryHeader;
    // The text's current size serves as a number in the key name, so no name repeats. The sections
    // do have a Path, but under keys that nobody asks for, so the search has to go through to the
    // end.
    while (registry.size() < (4u << 20)) {
        registry += "[Software\\\\Filler\\\\" + std::to_string(registry.size()) +
                    "] 1700000000\n\"Path\"=\"C:\\\\nothing\"\n\n";
    }
    MakeWinePrefix(Home() / ".wine", registry);
    const std::optional<long long> before = BytesRead();
    if (!before) {
        GTEST_SKIP() << "the system counts no bytes read";
    }
    EXPECT_EQ(GamePath(), std::nullopt);
    const long long read = *BytesRead() - *before;
    // The lower bound shows that the reading was counted at all; otherwise the upper bound would
    // hold for nothing. With about 4194304 bytes, one pass stays below the limit of some 6291456
    // while two would need 8388608. The room between allows for small reads, such as the counter
    // file itself.
    EXPECT_GE(read, static_cast<long long>(registry.size()));
    EXPECT_LT(read, static_cast<long long>(registry.size()) * 3 / 2);
}

TEST_F(PrefixSearchTest, ARegistryFileThatCantBeReadIsPassedOver) {
    const test::ScopedEnvironment environment({{"HOME", Home().string()}});
    const fs::path wine = Prefix(Home() / ".wine", "Wine");
    const fs::path bottle = Prefix(Home() / ".local/share/bottles/bottles/EQ", "Bottled");
    // The file is still there but can't be opened. Deleting it later depends on the rights of its
    // folder, not on its own.
    fs::permissions(wine / "system.reg", fs::perms::none);
    // Root can read the file in spite of its permission bits; the lookup would then rightly find
    // ~/.wine, and the check below would fail for no reason.
    if (std::FILE* probe = std::fopen((wine / "system.reg").c_str(), "rb")) {
        std::fclose(probe);
        GTEST_SKIP() << "permission bits don't keep this user (root) from reading";
    }
    EXPECT_EQ(GamePath(), (bottle / "drive_c/Bottled").string());
}

}  // namespace
}  // namespace tarnel::wine
