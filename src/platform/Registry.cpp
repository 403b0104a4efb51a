#include "Registry.h"

#include "Errors.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>

#include "WinText.h"
#endif

namespace tarnel::registry {

namespace {
testing::Reader replacement = nullptr;

bool SystemRead(const std::string& keyPath, const std::string& valueName, std::string& value);
}  // namespace

void testing::SetReader(Reader reader) {
    replacement = reader;
}

bool ReadLocalMachineString(const std::string& keyPath, const std::string& valueName,
                            std::string& value) {
    return replacement != nullptr ? replacement(keyPath, valueName, value)
                                  : SystemRead(keyPath, valueName, value);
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

bool SystemRead(const std::string& keyPath, const std::string& valueName, std::string& value) {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, wintext::Widen(keyPath).c_str(), 0, KEY_READ, &raw) !=
        ERROR_SUCCESS) {
        return false;
    }
    const KeyHandle key(raw);
    const std::wstring name = wintext::Widen(valueName);
    value.clear();
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        size == 0) {
        return true;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        throw ERegistryException("Invalid data type for '" + valueName + "'");
    }
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &got) != ERROR_SUCCESS) {
        return true;
    }
    buffer.back() = L'\0';
    value = wintext::Narrow(std::wstring(buffer.data()));  // stops at the first NUL
    return true;
}

#else

bool SystemRead(const std::string&, const std::string&, std::string& value) {
    value.clear();
    return false;
}

#endif

}  // namespace

}  // namespace tarnel::registry
