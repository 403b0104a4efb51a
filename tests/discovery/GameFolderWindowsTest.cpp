// The game folder read from the real registry: the test writes the game's install key itself.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "discovery/Discovery.h"
#include "platform/Errors.h"

namespace tarnel::discovery {
namespace {

constexpr wchar_t kGameKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Everquest.exe";

// Creates the game's key for the test and deletes it afterwards. Where the game is installed
// its key is left alone and the test skipped; so it is where the key can't be written.
class GameFolderWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DWORD disposition = 0;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kGameKey, 0, nullptr, 0, KEY_ALL_ACCESS | view_,
                            nullptr, &key_, &disposition) != ERROR_SUCCESS) {
            key_ = nullptr;
            GTEST_SKIP() << "cannot create the game's key (administrator rights needed)";
        }
        if (disposition == REG_OPENED_EXISTING_KEY) {
            RegCloseKey(key_);
            key_ = nullptr;
            GTEST_SKIP() << "the game is installed here; its key stays untouched";
        }
    }

    void TearDown() override {
        if (key_ != nullptr) {
            DeleteKey();
        }
    }

    void SetPath(DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(RegSetValueExW(key_, L"Path", 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
    }

    // size counts bytes, so that a text can be stored with or without its terminating NUL.
    void SetText(DWORD type, const std::wstring& text, DWORD size) {
        SetPath(type, text.c_str(), size);
    }

    void DeletePath() { RegDeleteValueW(key_, L"Path"); }

    void DeleteKey() {
        RegCloseKey(key_);
        key_ = nullptr;
        ASSERT_EQ(RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kGameKey, view_, 0), ERROR_SUCCESS);
    }

    HKEY key_ = nullptr;
    REGSAM view_ = 0;  // the registry view the key is written in; 0: this program's own
};

// The game's installer is a 32-bit program, and Tarnel a 64-bit one. App Paths is one of the
// keys that 64-bit Windows shares between the two views, so the installer's key is found.
class GameFolderWindows32BitViewTest : public GameFolderWindowsTest {
  protected:
    GameFolderWindows32BitViewTest() { view_ = KEY_WOW64_32KEY; }
};

DWORD ByteCount(const std::wstring& text, bool withNul = true) {
    return static_cast<DWORD>((text.size() + (withNul ? 1 : 0)) * sizeof(wchar_t));
}

// One key, its value rewritten case by case: every call reads the registry afresh.
TEST_F(GameFolderWindowsTest, TextValuesAreReadAsStoredAndEndInABackslash) {
    const std::wstring withNul(L"C:\\EQ\0D:\\Other", 14);
    const struct {
        const char* what;
        DWORD type;
        std::wstring text;
        DWORD size;
        std::string folder;
    } cases[] = {
        {"plain text", REG_SZ, L"C:\\Games\\EverQuest", ByteCount(L"C:\\Games\\EverQuest"),
         "C:\\Games\\EverQuest\\"},
        {"a trailing backslash is doubled", REG_SZ, L"C:\\EQ\\", ByteCount(L"C:\\EQ\\"),
         "C:\\EQ\\\\"},
        {"expandable text is not expanded", REG_EXPAND_SZ, L"%ProgramFiles%\\EQ",
         ByteCount(L"%ProgramFiles%\\EQ"), "%ProgramFiles%\\EQ\\"},
        {"text ends at its first NUL", REG_SZ, withNul, ByteCount(withNul), "C:\\EQ\\"},
        {"text stored without its NUL", REG_SZ, L"C:\\EQ", ByteCount(L"C:\\EQ", false), "C:\\EQ\\"},
        {"empty text", REG_SZ, L"", ByteCount(L""), "\\"},
        {"no bytes at all", REG_SZ, L"", 0, "\\"},
        {"letters beyond ASCII arrive as UTF-8", REG_SZ, L"C:\\Spiele\\\u00C9ver",
         ByteCount(L"C:\\Spiele\\\u00C9ver"), "C:\\Spiele\\\xC3\x89ver\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetText(c.type, c.text, c.size);
        EXPECT_EQ(GameFolder(), c.folder);
    }
}

TEST_F(GameFolderWindowsTest, AValueOfAnotherTypeRaisesAnError) {
    const DWORD number = 42;
    const unsigned char binary[] = {'C', 0, ':', 0, 0, 0};
    const std::wstring lines(L"C:\\EQ\0\0", 7);
    const struct {
        const char* what;
        DWORD type;
        const void* data;
        DWORD size;
    } cases[] = {
        {"REG_DWORD", REG_DWORD, &number, sizeof number},
        {"REG_BINARY holding text", REG_BINARY, binary, sizeof binary},
        {"REG_MULTI_SZ", REG_MULTI_SZ, lines.c_str(), ByteCount(lines)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetPath(c.type, c.data, c.size);
        try {
            GameFolder();
            ADD_FAILURE() << "no error";
        } catch (const ERegistryException& error) {
            EXPECT_STREQ(error.what(), "Invalid data type for 'Path'");
        }
    }
}

TEST_F(GameFolderWindowsTest, WithoutTheValueTheFolderIsTheDriveRootAndWithoutTheKeyTheCurrentOne) {
    SetText(REG_SZ, L"C:\\EQ", ByteCount(L"C:\\EQ"));
    DeletePath();
    EXPECT_EQ(GameFolder(), "\\");
    DeleteKey();
    EXPECT_EQ(GameFolder(), ".\\");
}

TEST_F(GameFolderWindows32BitViewTest, AKeyInThe32BitViewNamesTheFolder) {
    SetText(REG_SZ, L"C:\\Games\\EverQuest", ByteCount(L"C:\\Games\\EverQuest"));
    EXPECT_EQ(GameFolder(), "C:\\Games\\EverQuest\\");
    DeleteKey();
    EXPECT_EQ(GameFolder(), ".\\");
}

}  // namespace
}  // namespace tarnel::discovery
