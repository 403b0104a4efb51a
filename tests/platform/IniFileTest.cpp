/*
 * Runs IniFile against real files: a test puts exact bytes on disk, reads or writes keys through
 * the object, and compares either the values or the bytes left behind. Written values can be read
 * back from the same object at once, but they reach the disk in UpdateFile, so tests of the stored
 * form call it and then read the path again, often through a second IniFile. Opening a file that
 * is missing or unreadable does not throw; the failure is kept for ReadFailure and raised by
 * UpdateFile once something was written. The fixture gives each test its own folder and one common
 * path, which table tests overwrite row by row.
 */
#include <cstdint>
#include <exception>
#include <filesystem>
#include <random>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"

namespace tarnel {
namespace {

using test::TempDir;

// The message of the exception nested in error, or "" when it holds none.
std::string NestedReason(const std::exception& error) {
    // rethrow_if_nested does nothing when no exception is nested, and control then falls through
    // to the empty string. A nested exception with an empty message gives the same result, so ""
    // does not tell the two apart.
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& reason) {
        return reason.what();
    }
    return "";
}

// GoogleTest builds a new fixture for every test, so no file passes from one test to another.
// Within a test the rows of a table share the path, and each row has to set up its contents anew.
class IniFileTest : public ::testing::Test {
  protected:
    // Replaces whatever the path held and opens a new IniFile on it. An empty string gives an
    // empty file, not an absent one.
    IniFile With(const std::string& contents) {
        test::WriteText(path, contents);
        return IniFile(path);
    }

    // Must stay declared before path: members are initialised in the order of their declaration,
    // and path is made from dir.
    TempDir dir;
    std::string path = dir.File("test.ini");
};

TEST_F(IniFileTest, ReadingFollowsTheProfileRules) {
    // Every row is read with the default "def", so an expected "def" means that the key was not
    // found, while "" means found and empty. Blanks go before quotes do: the value of the first
    // quote row is trimmed to ""a"" and then loses one pair, leaving "a" with its inner quotes.
    // Blanks inside a removed pair stay, as in 'a b '. Only the first section of a name is
    // searched, so a key that stands just in the second one gives the default. A value of 3000
    // characters is cut to 2047.
    const struct {
        const char* name;
        std::string file;
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"plain", "[S]\r\nk=v\r\n", "S", "k", "v"},
        {"names ignore case and blanks", "[ Sec ]\r\n  KeY  =v\r\n", "sEC", " key\t", "v"},
        {"split at the first equals", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"blanks and tabs around the value go", "[S]\nk= \t v w \t \n", "S", "k", "v w"},
        {"one outer double quote pair goes", "[S]\nk=  \"\"a\"\"  \n", "S", "k", "\"a\""},
        {"one outer single quote pair goes", "[S]\nk='a b '\n", "S", "k", "a b "},
        {"unmatched quotes stay", "[S]\nk=\"a'\n", "S", "k", "\"a'"},
        {"a lone quote stays", "[S]\nk=\"\n", "S", "k", "\""},
        {"empty value is not the default", "[S]\nk=\n", "S", "k", ""},
        {"line without equals is no key", "[S]\nk\nk v\n", "S", "k", "def"},
        {"first section wins", "[S]\na=1\n[S]\nk=2\n", "S", "k", "def"},
        {"first key wins", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        {"key in another section", "[T]\nk=1\n", "S", "k", "def"},
        {"key before any section", "k=1\n[S]\n", "S", "k", "def"},
        {"lone CR ends a line", "[S]\rk=1\rj=2", "S", "j", "2"},
        {"last line needs no line end", "[S]\r\nk=end", "S", "k", "end"},
        {"a '[' without ']' opens no section", "[S\nk=1\n", "S", "k", "def"},
        {"nor hides the keys after it", "[S]\n[alpha\nk=1\n", "S", "k", "1"},
        {"^Z around a value goes", "[S]\nk=\x1A 5\x1A\x1A\n", "S", "k", "5"},
        {"^Z around a name goes", "\x1A[S]\n k\x1A=v\n", "S", "k", "v"},
        {"8-bit bytes pass through", "[S]\n\xE9=\x80\xFF\n", "S", "\xE9", "\x80\xFF"},
        {"value capped", "[S]\nk=" + std::string(3000, 'x') + "\n", "S", "k",
         std::string(2047, 'x')},
        {"empty key name", "[S]\n=blank\n", "S", "", "blank"},
        {"missing file", "", "S", "k", "def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(With(c.file).ReadString(c.section, c.key, "def"), c.expected);
    }
    // The last row above reads an empty file; here no file exists at all, and the default must
    // still come back.
    EXPECT_EQ(IniFile(dir.File("absent.ini")).ReadString("S", "k", "d"), "d");
}

// Sections of a few keys and of many keys (a server list) follow the same rules, and keep
// following them as writes add keys to them.
TEST_F(IniFileTest, SectionsOfAnySizeFindTheirFirstKeys) {
    // The two names added below turn 15 keys into 17, so sections reach these sizes both by being
    // read and by growing in memory.
    for (const int count : {1, 15, 16, 17, 40}) {
        SCOPED_TRACE(count);
        std::string file = "[S]\r\n";
        for (int i = 0; i < count; ++i) {
            // The blanks around the name and its upper-case letter are not part of the match: "
            // Key0 " is found as "kEy0".
            file += " Key" + std::to_string(i) + " =v" + std::to_string(i) + "\r\n";
        }
        // A later line of the first key, in other case, is passed over.
        file += "KEY0=later\r\n\r\n[T]\r\nkey0=t\r\n";
        IniFile ini = With(file);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(ini.ReadString("s", "kEy" + std::to_string(i), "d"), "v" + std::to_string(i));
        }
        // The first number not in the file. With 15 keys, "key15" must give the default although
        // "key1" exists, so a name that merely begins alike is no match.
        EXPECT_EQ(ini.ReadString("S", "key" + std::to_string(count), "d"), "d");
        EXPECT_EQ(ini.ReadString("T", "key0", "d"), "t");

        // Two new keys take the section past any size it held; the first key is still the
        // one a write changes.
        ini.WriteString("S", "New1", "a");
        ini.WriteString("S", "new2", "b");
        ini.WriteString("S", "KEY0", "first");
        EXPECT_EQ(ini.ReadString("S", "new1", "d"), "a");
        EXPECT_EQ(ini.ReadString("S", "NEW2", "d"), "b");
        EXPECT_EQ(ini.ReadString("S", "key0", "d"), "first");
        // With a single key the last one is key0 itself, which now reads "first" instead of "v0".
        if (count > 1) {
            EXPECT_EQ(ini.ReadString("S", "key" + std::to_string(count - 1), "d"),
                      "v" + std::to_string(count - 1));
        }
        ini.UpdateFile();
        // Reads from disk, so these checks cover what UpdateFile wrote and not what the first
        // object still holds.
        const IniFile reread(path);
        EXPECT_EQ(reread.ReadString("S", "key0", "d"), "first");
        EXPECT_EQ(reread.ReadString("S", "new2", "d"), "b");
        EXPECT_EQ(reread.ReadString("T", "key0", "d"), "t");
    }
}

TEST_F(IniFileTest, DefaultLosesOnlyTrailingSpaces) {
    // A default is treated differently from a value in the file: its leading and inner blanks
    // stay, and just the two at the end go.
    EXPECT_EQ(With("").ReadString("S", "k", "  Server:  beta  "), "  Server:  beta");
}

TEST_F(IniFileTest, IntegersAreDecimalWithAnOptionalSign) {
    // The default 99 marks a value that is no integer. The whole value must be a number, so
    // "12abc" gives 99 and not 12, and "0x10" is not read as hexadecimal. One above the largest
    // int, 2147483648, gives the default instead of being clamped or wrapped. Quotes and outer
    // blanks are gone before the number is read. The smallest int is spelled as a subtraction
    // because the literal 2147483648 does not fit an int.
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"19", 19},
        {" -1 ", -1},
        {"+7", 7},
        {"\"12\"", 12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 99},
        {"12abc", 99},
        {"abc", 99},
        {"", 99},
        {"+-1", 99},
        {"-", 99},
        {"0x10", 99},
        {"1 2", 99},
        {"5\x1A", 5},  // an old editor's end-of-file mark after the number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(With(std::string("[S]\nk=") + c.value + "\n").ReadInteger("S", "k", 99),
                  c.expected);
    }
    EXPECT_EQ(With("").ReadInteger("S", "k", 5), 5);
}

TEST_F(IniFileTest, ANewFileIsWrittenAsPlainLines) {
    IniFile ini(path);
    ini.WriteString("A", "k", "1");
    ini.WriteString("A", "n", "-5");
    ini.WriteString("B", "k", "2");
    // A second write to a key replaces its line where it stands, although section B was begun in
    // between: k=3 comes out above n=-5.
    ini.WriteString("A", "k", "3");
    ini.UpdateFile();
    EXPECT_EQ(test::ReadText(path), "[A]\r\nk=3\r\nn=-5\r\n[B]\r\nk=2\r\n");
}

TEST_F(IniFileTest, WritingKeepsEveryOtherLineByteForByte) {
    // Mixes LF, CR LF and lone CR line ends, and the last line has none. Reading and rewriting
    // with one kind of line end would change lines that nobody wrote to.
    const std::string original =
        "; comment\n[First]\nkeep = this \"one\"\n\n[Second]\r\nold=value\r\nodd line\r\n\r\n"
        "[Third]\rx=1";
    IniFile ini = With(original);
    // Only the value changes: the line keeps the file's spelling "old" and its own line end.
    ini.WriteString("second", "OLD", "new");
    // A new key goes below the last line that is not blank, here "odd line", so the blank line
    // still separates the sections.
    ini.WriteString("Second", "added", "a");
    // The last line, x=1, has no line end. It gets CR LF first, or the new key would run on from
    // its value.
    ini.WriteString("Third", "y", "2");
    ini.WriteString("Fourth", "z", "3");
    ini.UpdateFile();
    EXPECT_EQ(test::ReadText(path),
              "; comment\n[First]\nkeep = this \"one\"\n\n[Second]\r\nold=new\r\nodd line\r\n"
              "added=a\r\n\r\n[Third]\rx=1\r\ny=2\r\n[Fourth]\r\nz=3\r\n");
}

// The export's writes, a section's keys one after another, into each kind of file they meet.
TEST_F(IniFileTest, KeysWrittenInARowGoAfterTheSectionsLastKey) {
    // "color" and "COLOR" are one key, so the second write replaces the first and " 3 " never
    // reaches the file. The CR LF inside the Line0 value becomes two blanks, and the empty value
    // still leaves a line "new=".
    const std::vector<std::pair<std::string_view, std::string_view>> entries = {
        {"Label", "Heal"}, {"color", " 3 "}, {"Line0", "/g a\r\nb"}, {"COLOR", "4"}, {"new", ""}};
    // An existing key keeps its place, spelling and line end; new keys follow the section's last
    // line that is not blank, each with CR LF. In the UTF-8 row the section is named with the
    // Windows-1252 byte E9 and must match the two bytes C3 A9 in the file.
    const struct {
        const char* name;
        std::string file;
        const char* section;
        std::string expected;
    } cases[] = {
        {"a new file", "", "Macro0",
         "[Macro0]\r\nLabel=Heal\r\ncolor=4\r\nLine0=/g a  b\r\nnew=\r\n"},
        {"a section that is not there yet", "[A]\nk=v", "Macro0",
         "[A]\nk=v\r\n[Macro0]\r\nLabel=Heal\r\ncolor=4\r\nLine0=/g a  b\r\nnew=\r\n"},
        {"a section with keys, blank lines and no last line end",
         "[Macro0]\r\nColor=1\r\nodd\r\n\r\n[B]\rLabel=x", " macro0 ",
         "[Macro0]\r\nColor=4\r\nodd\r\nLabel=Heal\r\nLine0=/g a  b\r\nnew=\r\n\r\n[B]\rLabel=x"},
        {"the first of two sections of the name", "[M]\nLine0=a\n[m]\nLine0=b\n", "M",
         "[M]\nLine0=/g a  b\nLabel=Heal\r\ncolor=4\r\nnew=\r\n[m]\nLine0=b\n"},
        {"a UTF-8 file", "\xEF\xBB\xBF[S\xC3\xA9]\nlabel=\xC3\xA9\n", "S\xE9",
         "\xEF\xBB\xBF[S\xC3\xA9]\nlabel=Heal\ncolor=4\r\nLine0=/g a  b\r\nnew=\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the row for a new file would start from whatever an earlier run of the loop
        // left at the path. Rows with empty contents are meant to have no file at all.
        std::filesystem::remove(path);
        if (!c.file.empty()) {
            test::WriteText(path, c.file);
        }
        IniFile ini(path);
        for (const auto& [key, value] : entries) {
            ini.WriteString(c.section, key, value);
        }
        ini.UpdateFile();
        EXPECT_EQ(test::ReadText(path), c.expected);
    }
}

// Reads between the writes to a new file change nothing of what is written or read, also for
// names that the file's own lines would read otherwise.
TEST_F(IniFileTest, ReadsBetweenWritesToANewFileChangeNothing) {
    using Writes = std::vector<
        std::pair<std::string, std::vector<std::pair<std::string_view, std::string_view>>>>;
    const struct {
        const char* name;
        Writes writes;
    } cases[] = {
        {"sections one after another",
         {{"Macro0", {{"Label", "Heal"}, {"Color", "3"}, {"Line1", " /g hi "}}},
          {"Macro1", {{"Label", "a\r\nb"}, {"Line1", "'q'"}}}}},
        {"a section again, named otherwise",
         {{"Macro0", {{"Label", "a"}}}, {" macro0 ", {{"label", "b"}, {"Color", "1"}}}}},
        {"a key twice in one write", {{"S", {{"k", "1"}, {" K ", "2"}, {"j", "3"}}}}},
        {"a key that holds '='", {{"S", {{"a=b", "1"}}}, {"S", {{"a=b", "2"}, {"a", "3"}}}}},
        {"names a line would read otherwise",
         {{"S", {{"[T", "1"}}}, {"T", {{"k", "2"}}}, {"a]b", {{"k", "3"}}}, {"a]b", {{"k", "4"}}}}},
        {"a name with a line break",
         {{"S", {{"a\nb", "1"}}}, {"S", {{"b", "2"}}}, {"x\ry", {{"k", "3"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string built = dir.File("built.ini");
        std::filesystem::remove(path);
        std::filesystem::remove(built);
        // Both objects get the same writes to files that do not exist; the second is also read
        // before each one. The table holds no expected text, because the rule under test is that
        // the two always agree.
        IniFile unread(path);
        IniFile read(built);
        for (const auto& [section, entries] : c.writes) {
            for (const auto& [key, value] : entries) {
                unread.WriteString(section, key, value);
                read.ReadString(section, key, "none");  // only to come between the writes
                read.WriteString(section, key, value);
            }
        }
        // Goes over every write again, also those that a later one replaced. What a key reads is
        // not spelled out, only that both objects give the same answer.
        for (const auto& [section, entries] : c.writes) {
            for (const auto& [key, value] : entries) {
                EXPECT_EQ(unread.ReadString(section, key, "none"),
                          read.ReadString(section, key, "none"));
            }
        }
        // Written on once more after the reads above.
        unread.WriteString("Macro0", "Label", "end");
        read.WriteString("Macro0", "Label", "end");
        unread.UpdateFile();
        read.UpdateFile();
        // Compares the bytes on disk too, as two files could give equal values and still differ in
        // line order or in the spelling of names.
        EXPECT_EQ(test::ReadText(path), test::ReadText(built));
    }
}

TEST_F(IniFileTest, NothingWrittenLeavesTheFileAlone) {
    // The text has no final line end, so an UpdateFile that rewrote the lines in its own form
    // would show here.
    IniFile ini = With("[S]\nk=v");
    ini.UpdateFile();
    EXPECT_EQ(test::ReadText(path), "[S]\nk=v");
    IniFile absent(dir.File("absent.ini"));
    // With nothing written, an absent file must not come into being, not even as an empty one.
    absent.UpdateFile();
    EXPECT_FALSE(std::filesystem::exists(dir.File("absent.ini")));
}

TEST_F(IniFileTest, EveryValueReadsBackAsWritten) {
    // Reading strips outer blanks, ^Z and one pair of quotes, so these values survive only if the
    // writer protects them: written bare, 'q' would come back as q and " lead" without its blank.
    // The value of 2047 characters is the longest that reads back uncut.
    const std::string values[] = {
        "",
        " ",
        "\t",
        " lead",
        "trail\t",
        "\"q\"",
        "'q'",
        "\"",
        "'",
        "''",
        "\"\"",
        "\"a'",
        "a=b",
        "[S]",
        "; c",
        "#",
        "\xE9\x80",
        "x\x01y",
        std::string(2047, 'v'),
        "\" spaced \"",
        "5\x1A",
    };
    {
        // The block ends the writing object before the file is opened again, so the values below
        // come from disk.
        IniFile ini(path);
        int i = 0;
        for (const std::string& value : values) {
            ini.WriteString("S", "k" + std::to_string(i++), value);
        }
        ini.UpdateFile();
    }
    const IniFile ini(path);
    // Counts the keys in the same order as the writing loop; the two must stay in step for k0, k1
    // and so on to meet their own values.
    int i = 0;
    for (const std::string& value : values) {
        EXPECT_EQ(ini.ReadString("S", "k" + std::to_string(i++), "def"), value) << value;
    }
}

// A value can never add a key or a section, wherever it goes: each of its line breaks, a lone
// CR as well, becomes a blank.
TEST_F(IniFileTest, LineBreaksInAValueBecomeBlanks) {
    // Each CR and each LF counts by itself: "a", CR, LF gives "a" and two blanks, while the LF
    // after "[Evil]" gives one. The CR at the very end becomes a trailing blank that must survive
    // the reading as well.
    const struct {
        const char* what;
        std::string value;
        std::string reads;
    } values[] = {
        {"CR LF, LF and a CR at the end", "a\r\n[Evil]\nx=1\r", "a  [Evil] x=1 "},
        {"a lone CR", "a\rb=evil", "a b=evil"},
        {"a lone LF", "a\nb=evil", "a b=evil"},
    };
    // The value takes a different way into each file: as part of a new section, in place of an old
    // value, and as a line added to an existing section.
    const struct {
        const char* what;
        std::string file;
    } files[] = {
        {"a new file", ""},
        {"a file with the key", "[S]\r\nk=old\r\n"},
        {"a file with the section but not the key", "[S]\nother=1\n"},
    };
    for (const auto& v : values) {
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(v.what) + ", " + f.what);
            test::WriteText(path, f.file);
            {
                IniFile ini(path);
                ini.WriteString("S", "k", v.value);
                // A key written after the value must still land in [S]; had the value opened a
                // section of its own, this key could end up there.
                ini.WriteString("S", "after", "1");
                ini.UpdateFile();
            }
            const IniFile ini(path);
            EXPECT_EQ(ini.ReadString("S", "k", ""), v.reads);
            EXPECT_EQ(ini.ReadString("S", "after", ""), "1");
            // "b" and "x" are the keys the values would have created if a line break had gone
            // through.
            EXPECT_EQ(ini.ReadString("S", "b", "none"), "none");
            EXPECT_EQ(ini.ReadString("Evil", "x", "none"), "none");
        }
    }
}

// A name or a value ends at its first NUL, as the profile functions take them: the rest is not
// written, and the file stays text that reads again.
TEST_F(IniFileTest, WhatFollowsANulIsNotWritten) {
    using namespace std::string_literals;
    test::WriteText(path, "[S]\r\nk=old\r\n");
    {
        IniFile ini(path);
        // The s suffix makes a std::string of the full length. As a plain literal the text would
        // already end at its NUL, and IniFile would never get the rest.
        ini.WriteString("S", "k", "new\0[Evil]"s);
        // The section name ends at its NUL too, so the key goes into the existing [S] and no
        // second section appears.
        ini.WriteString("S\0T"s, "k2\0x"s, "v");
        ini.UpdateFile();
    }
    EXPECT_EQ(test::ReadText(path), "[S]\r\nk=new\r\nk2=v\r\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "new");
    EXPECT_EQ(ini.ReadString("S", "k2", ""), "v");
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenRaisesAndStaysAsItWas) {
    std::filesystem::create_directory(dir.File("folder.ini"));
    IniFile onFolder(dir.File("folder.ini"));
    // Writing a value does not touch the disk, so this succeeds even though a folder stands at the
    // path. The error comes from UpdateFile.
    onFolder.WriteString("S", "k", "v");
    try {
        onFolder.UpdateFile();
        // Reached only if UpdateFile did not throw. An exception of another type is not caught
        // here and fails the test as well.
        FAIL() << "wrote";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + dir.File("folder.ini"));
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.ini")));

    // The system's reason comes nested in the exception. Windows already fails to read a file
    // in a missing folder (the path is not found), POSIX only to write it.
    const std::string noFolder = dir.File("none/x.ini");
    IniFile ini(noFolder);
    ini.WriteString("S", "k", "v");
    try {
        ini.UpdateFile();
        FAIL() << "wrote";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + noFolder);
#ifdef _WIN32
        EXPECT_EQ(NestedReason(error), "Invalid filename");
#else
        EXPECT_EQ(NestedReason(error), "File not found");
#endif
    }
}

// UTF-16LE bytes of a text, with the byte-order mark first.
std::string Utf16Le(std::u16string_view text) {
    // The flag selects the byte order, false being little-endian, and has to agree with the mark
    // FF FE passed beside it.
    return test::Utf16(text, false, "\xFF\xFE");
}

TEST_F(IniFileTest, UnicodeFilesWithAByteOrderMarkReadAsWindows1252) {
    const std::string utf8Mark = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string file;
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"UTF-8: the mark hides no section",
         utf8Mark + "[EQServerNames]\r\nbristle=Bristlebane\r\n", "EQServerNames", "bristle",
         "Bristlebane"},
        {"UTF-8: letters of the code page",
         utf8Mark + "[S]\nk=Bj\xC3\xB6rn \xE2\x82\xAC\xE2\x80\x94\n", "S", "k",
         "Bj\xF6rn \x80\x97"},
        {"UTF-8: others and broken bytes as ?",
         utf8Mark + "[S]\nk=\xE6\x97\xA5\xF0\x9F\x98\x80|\xFF|\xC3\n", "S", "k", "??|?|?"},
        {"UTF-16LE", Utf16Le(u"[Macro0]\r\nLabel=Heal\r\nLine0=/cast \u00C9t\u00E9 \u20AC\r\n"),
         "Macro0", "Line0", "/cast \xC9t\xE9 \x80"},
        {"UTF-16LE: others as ?", Utf16Le(u"[S]\nk=\u65E5\U0001F600\u0100\n"), "S", "k", "???"},
        {"UTF-16LE: a broken surrogate as ?", Utf16Le(u"[S]\nk=a\xD800z\n"), "S", "k", "a?z"},
        {"a mark alone", utf8Mark, "S", "k", "def"},
        // Without a mark the bytes are the code page's own, as always.
        {"no mark: 8-bit text", "[S]\nk=\xC3\xB6\n", "S", "k", "\xC3\xB6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(With(c.file).ReadString(c.section, c.key, "def"), c.expected);
    }
    // Numbers go through the same conversion, and blanks and the case of names are ignored as in
    // 8-bit files.
    EXPECT_EQ(With(Utf16Le(u"[S]\r\nn= -42 \r\n")).ReadInteger("s", "N", 0), -42);
}

TEST_F(IniFileTest, WritingAUnicodeFileKeepsItsFormAndItsOtherBytes) {
    const std::string utf8Mark = "\xEF\xBB\xBF";
    // The comment line holds characters that read as "?". They must come back as their original
    // bytes, so untouched lines cannot be written from the converted text. A changed line keeps
    // its LF, while added lines end in CR LF, in the encoding of the file.
    const struct {
        const char* what;
        std::string file;
        std::string expected;
    } cases[] = {
        {"UTF-8", utf8Mark + "; \xE6\x97\xA5\n[Macro0]\nLabel=old\nLine0=\xE2\x82\xAC\n",
         utf8Mark + "; \xE6\x97\xA5\n[Macro0]\nLabel=Bj\xC3\xB6rn\nLine0=\xE2\x82\xAC\nColor=7\r\n"
                    "[Macro1]\r\nLabel=\xE2\x80\x94\r\n"},
        {"UTF-16LE", Utf16Le(u"; \u65E5\U0001F600\n[Macro0]\nLabel=old\nLine0=\u20AC\n"),
         Utf16Le(u"; \u65E5\U0001F600\n[Macro0]\nLabel=Bj\u00F6rn\nLine0=\u20AC\nColor=7\r\n"
                 u"[Macro1]\r\nLabel=\u2014\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IniFile ini = With(c.file);
        // Callers pass Windows-1252 bytes whatever the file's form: F6 is stored as C3 B6 in the
        // UTF-8 file and as the unit 00F6 in the UTF-16 one.
        ini.WriteString("Macro0", "Label", "Bj\xF6rn");
        ini.WriteString("Macro0", "Color", "7");
        ini.WriteString("Macro1", "Label", "\x97");
        ini.UpdateFile();
        EXPECT_EQ(test::ReadText(path), c.expected);
        // A line that was not written to still reads as before, the euro sign as 80.
        EXPECT_EQ(IniFile(path).ReadString("Macro0", "Line0", ""), "\x80");
    }
}

TEST_F(IniFileTest, UnreadableOrUnrepeatableFilesAreNeverWritten) {
    // A size of 0 leaves the file as long as its text. An empty reason stands for files that could
    // be read but not written back. The 8-bit row differs from the UTF-16 ones by where its NULs
    // lie: they are bytes 16 and 17, one whole unit of zero, whereas in the row with A and CJK
    // they are bytes 31 and 32, the halves of two units. That row passes its length, 20, because
    // the text would otherwise end at the first NUL.
    const struct {
        const char* what;
        std::string file;
        std::uintmax_t size;
        const char* reason;  // nested in the exception: why the file could not be read
    } cases[] = {
        // Writing would drop what could not be read.
        {"larger than any exchange file", "[Keep]\nk=v\n", IniFile::kMaxFileSize + 1,
         "File too large"},
        // UTF-8 could not give these bytes back.
        {"UTF-16LE with a broken surrogate", Utf16Le(u"[S]\nk=\xDC00\n"), 0, ""},
        {"UTF-16LE with an odd byte", Utf16Le(u"[S]\nk=v\n") + "x", 0, ""},
        // Neither is read: 8-bit lines written after their text would corrupt them.
        {"UTF-16BE", test::Utf16(u"[Macro0]\nLabel=v\n", true, "\xFE\xFF"), 0,
         IniFile::kUtf16BigEndian},
        {"UTF-16LE without a mark", test::Utf16(u"[Macro0]\nLabel=v\n"), 0,
         IniFile::kUtf16WithoutMark},
        {"UTF-16BE without a mark", test::Utf16(u"[Macro0]\nLabel=v\n", true), 0,
         IniFile::kUtf16WithoutMark},
        // A unit above U+00FF holds no NUL; the ASCII around it does.
        {"UTF-16LE without a mark, a euro sign", test::Utf16(u"[Macro0]\nLabel=Buy\u20AC\n"), 0,
         IniFile::kUtf16WithoutMark},
        {"UTF-16BE without a mark, CJK", test::Utf16(u"[Macro0]\nLabel=\u4E00\u65E5\n", true), 0,
         IniFile::kUtf16WithoutMark},
        // The NUL of an ASCII unit and that of the unit after it make a pair across two units,
        // which is no U+0000.
        {"UTF-16LE without a mark, A and CJK", test::Utf16(u"[Macro0]\nLabel=A\u4E00\n"), 0,
         IniFile::kUtf16WithoutMark},
        {"UTF-16LE without a mark, U+0100", test::Utf16(u"[Macro0]\nLabel=\u0100\n"), 0,
         IniFile::kUtf16WithoutMark},
        {"UTF-16BE without a mark, U+0100 and A", test::Utf16(u"[Macro0]\nLabel=\u0100A\n", true),
         0, IniFile::kUtf16WithoutMark},
        {"8-bit text with a NUL", std::string("[Macro0]\nLabel=a\0\0b\n", 20), 0,
         IniFile::kNulBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteText(path, c.file);
        if (c.size != 0) {
            // Grows the short text past the limit with zero bytes, so no text of that size has to
            // be built in memory.
            std::filesystem::resize_file(path, c.size);
        }
        // Taken after the resize, so that the comparison at the end covers the file exactly as
        // IniFile found it.
        const test::Bytes before = test::ReadBytes(path);
        IniFile ini(path);
        // Without a write UpdateFile would leave the file alone and have nothing to refuse.
        ini.WriteString("Macro0", "Label", "x");
        try {
            ini.UpdateFile();
            // Unlike FAIL, this does not leave the test, so the bytes are still compared and the
            // remaining rows still run.
            ADD_FAILURE() << "wrote";
        } catch (const EIniFileException& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
            EXPECT_EQ(NestedReason(error), c.reason);
        }
        EXPECT_EQ(test::ReadBytes(path), before);
    }
}

TEST_F(IniFileTest, AFileThatCannotBeReadSaysWhyAndAnAbsentOneIsNew) {
    EXPECT_FALSE(With("[S]\n").ReadFailure().has_value());
    const auto absent = IniFile(dir.File("absent.ini")).ReadFailure();
    // An ASSERT, because the lines below look into the optional, which is not allowed when it is
    // empty.
    ASSERT_TRUE(absent.has_value());
    EXPECT_TRUE(absent->absent);
    EXPECT_EQ(absent->reason, "File not found");
    std::filesystem::create_directory(dir.File("folder.ini"));
    const auto folder = IniFile(dir.File("folder.ini")).ReadFailure();
    ASSERT_TRUE(folder.has_value());
    // A folder at the path is a failure but not an absent file; the flag lets a caller tell a file
    // it may create from one it cannot read.
    EXPECT_FALSE(folder->absent);
    EXPECT_EQ(folder->reason, "Not a regular file");
}

TEST_F(IniFileTest, GarbageReadsAsDefaultsOrValues) {
    // The fixed seed gives the same garbage in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string garbage(1 << 20, '\0');
    for (char& c : garbage) {
        // Maps the random number to 1 through 255: a remainder of 0 becomes 1 and 254 becomes 255.
        c = static_cast<char>(random() % 255 + 1);  // a NUL would make it no text at all
    }
    // The leading line feed ends the last garbage line, so that [S] begins a line of its own. The
    // second key has a name of 10 << 20 letters, 10485760, and its value ends the file without a
    // line end.
    garbage += "\n[S]\nk=found\n" + std::string(10 << 20, 'L') + "=" + std::string(100, 'v');
    IniFile ini = With(garbage);
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "found");
    EXPECT_EQ(ini.ReadString("S", "missing", "d"), "d");
    // The name is asked for in lower case, so a match has to ignore case over its whole length.
    EXPECT_EQ(ini.ReadString("S", std::string(10 << 20, 'l'), "d"), std::string(100, 'v'));
    // Neither the section nor the key exists, and the integer default comes back unchanged.
    EXPECT_EQ(ini.ReadInteger("nothing", "here", 3), 3);
}

}  // namespace
}  // namespace tarnel
