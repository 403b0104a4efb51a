/*
 * Looks up one text value under HKEY_LOCAL_MACHINE. A call goes to the replacement reader when one
 * is set, otherwise to SystemRead, which has one body per platform. The Windows body asks the
 * registry API; the other searches the system.reg file of one Wine prefix after another and turns
 * the stored Windows path into a Unix one.
 */
#include "platform/Registry.h"

#include <utility>

#include "platform/Errors.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>

#include "platform/WinText.h"
#else
#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/WineRegistry.h"
#include "text/Ascii.h"
#endif

namespace tarnel::registry {

namespace {
// Read and written without a lock, so swap it only while no other thread is reading.
testing::Reader replacement = nullptr;

std::optional<std::string> SystemRead(const std::string& keyPath, const std::string& valueName);
}  // namespace

testing::Reader testing::SetReader(Reader reader) {
    return std::exchange(replacement, reader);
}

std::optional<std::string> ReadLocalMachineString(const std::string& keyPath,
                                                  const std::string& valueName) {
    return replacement != nullptr ? replacement(keyPath, valueName)
                                  : SystemRead(keyPath, valueName);
}

namespace {

#ifdef _WIN32

class KeyHandle {
  public:
    explicit KeyHandle(HKEY key) : key_(key) {}
    ~KeyHandle() { RegCloseKey(key_); }
    KeyHandle(const KeyHandle&) = delete;
    KeyHandle& operator=(const KeyHandle&) = delete;
    HKEY get() const { return key_; }

  private:
    HKEY key_;
};

std::optional<std::string> SystemRead(const std::string& keyPath, const std::string& valueName) {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, wintext::Widen(keyPath).c_str(), 0, KEY_READ, &raw) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Wrapped only after a successful open; from here each exit closes the key, the throw below
    // included.
    const KeyHandle key(raw);
    const std::wstring name = wintext::Widen(valueName);
    DWORD type = 0;
    DWORD size = 0;
    // With no buffer the call reports only type and size. A size of zero leaves before the type
    // check, so even an empty binary value reads as "".
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        size == 0) {
        return std::string();
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        throw ERegistryException::InvalidDataType(valueName);
    }
    // The size is in bytes and stored text may lack its NUL, hence one spare element: 10 bytes
    // give 6 elements.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &got) != ERROR_SUCCESS) {
        return std::string();
    }
    // The spare element was offered to the API too, so a value that grew meanwhile may have filled
    // it.
    buffer.back() = L'\0';
    return wintext::Narrow(std::wstring(buffer.data()));  // stops at the first NUL
}

#else

// Wine keeps a 32-bit program's view of SOFTWARE under SOFTWARE\Wow6432Node.
std::optional<std::string> Wow6432Key(const std::string& keyPath) {
    const std::string software = "software\\";
    if (!ascii::StartsWithIgnoringCase(keyPath, software)) {
        return std::nullopt;
    }
    // Keeps the caller's spelling: "Software\Game" becomes "Software\Wow6432Node\Game".
    return keyPath.substr(0, software.size()) + "Wow6432Node\\" + keyPath.substr(software.size());
}

std::optional<std::string> SystemRead(const std::string& keyPath, const std::string& valueName) {
    std::vector<std::string> keys = {keyPath};
    if (std::optional<std::string> wowKey = Wow6432Key(keyPath)) {
        keys.push_back(std::move(*wowKey));
    }
    for (const std::filesystem::path& prefix : wine::Prefixes()) {
        // One reading of the file answers for both keys.
        const std::vector<wine::RegistryValue> values =
            wine::ReadRegistryFileValues(prefix / "system.reg", keys, valueName);
        for (const wine::RegistryValue& found : values) {
            // Get throws for a value of another type, which ends the whole search, later prefixes
            // included.
            const std::optional<std::string> value = found.Get(valueName);
            // An empty value names no folder; nor does a path the prefix has no drive for.
            if (!value || value->empty()) {
                continue;
            }
            // Only the drive has to exist: a path to a deleted folder below it still wins.
            if (std::optional<std::string> path = wine::UnixPath(prefix, *value)) {
                return path;
            }
        }
    }
    return std::nullopt;
}

#endif

}  // namespace

}  // namespace tarnel::registry
