#pragma once

#include <optional>
#include <string>

namespace tarnel::registry {

// Reads a text value of a key under HKEY_LOCAL_MACHINE, opened for reading only. Returns nullopt
// when the key can't be opened (absent or access denied). A missing or empty value reads as "".
// A REG_SZ or REG_EXPAND_SZ value is returned as stored (not expanded), cut at its first NUL. A
// value of another type throws ERegistryException "Invalid data type for '<valueName>'".
//
// Elsewhere the game runs under Wine, so the registries of the Wine prefixes are read instead,
// in the order wine::Prefixes() gives, the key as written and then under Wow6432Node (where a
// 32-bit installer writes), both from one reading of each prefix's registry file. The first
// prefix whose value names a folder there wins, and the value comes back as that folder's Linux
// path. Registry files that can't be read are passed over; nullopt when no prefix has such a
// value.
std::optional<std::string> ReadLocalMachineString(const std::string& keyPath,
                                                  const std::string& valueName);

// Seam for tests: replaces the reader above, e.g. with one that throws for a value of the
// wrong type; nullptr restores the system's. Returns the reader it replaces.
namespace testing {
using Reader = std::optional<std::string> (*)(const std::string& keyPath,
                                              const std::string& valueName);
Reader SetReader(Reader reader);
}  // namespace testing

}  // namespace tarnel::registry
