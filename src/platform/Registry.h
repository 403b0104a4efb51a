#pragma once

#include <string>

namespace tarnel::registry {

// Reads a text value of a key under HKEY_LOCAL_MACHINE, opened for reading only. Returns false
// when the key can't be opened (absent or access denied; always so where there is no Windows
// registry). A missing or empty value reads as "". A REG_SZ or REG_EXPAND_SZ value is returned
// as stored (not expanded), cut at its first NUL. A value of another type throws
// ERegistryException "Invalid data type for '<valueName>'".
bool ReadLocalMachineString(const std::string& keyPath, const std::string& valueName,
                            std::string& value);

// Seam for tests: replaces the reader above, e.g. with one that throws for a value of the
// wrong type; nullptr restores the system's.
namespace testing {
using Reader = bool (*)(const std::string& keyPath, const std::string& valueName,
                        std::string& value);
void SetReader(Reader reader);
}  // namespace testing

}  // namespace tarnel::registry
