// Any bytes as an INI file, read through IniFile by section and key names taken from the file
// itself (as written, in other letter case, with blanks around) and from arbitrary slices of it.
// Every answer must match the plain second reading in ReferenceIni.h.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ReferenceIni.h"
#include "platform/IniFile.h"

namespace tarnel::fuzz {
namespace {

constexpr std::size_t kMaxSections = 64;
constexpr std::size_t kMaxKeysPerSection = 16;

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - ('a' - 'A'));
        }
    }
    return text;
}

struct Lookup {
    std::string section;
    std::string key;
};

std::vector<Lookup> Lookups(const ReferenceIni& reference, std::string_view text) {
    std::vector<Lookup> lookups;
    const auto& sections = reference.Sections();
    for (std::size_t s = 0; s < std::min(sections.size(), kMaxSections); ++s) {
        const auto& section = sections[s];
        lookups.push_back({section.name, "\x01key"});
        for (std::size_t k = 0; k < std::min(section.keys.size(), kMaxKeysPerSection); ++k) {
            const std::string& key = section.keys[k].name;
            lookups.push_back({section.name, key});
            lookups.push_back({Upper(section.name), Upper(key)});
            lookups.push_back({" \t" + section.name + "\t ", "\t" + key + " "});
        }
    }
    // Names cut from anywhere in the file, so look-ups need not match what is there.
    for (std::size_t at = 0; at + 2 < text.size() && lookups.size() < 400; at += 1 + at / 2) {
        const std::size_t length = static_cast<unsigned char>(text[at]) % 8;
        const std::string slice(text.substr(at + 1, length));
        lookups.push_back({slice, std::string(text.substr(at, 2))});
        if (!sections.empty()) {
            lookups.push_back({sections[at % sections.size()].name, slice});
        }
    }
    return lookups;
}

}  // namespace
}  // namespace tarnel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnel;
    using namespace tarnel::fuzz;
    const std::string_view text = AsText(data, size);
    const std::string path = ScratchFolder() + "read.ini";
    WriteFile(path, text);

    const IniFile ini(path);
    const ReferenceIni reference(text);
    const std::string defaults[] = {"", "def  ", " 7 "};
    int n = 0;
    for (const auto& [section, key] : Lookups(reference, text)) {
        const std::string& def = defaults[n % 3];
        const std::string value = ini.ReadString(section, key, def);
        TARNEL_FUZZ_CHECK(value.size() <= IniFile::kMaxValueLength);
        TARNEL_FUZZ_CHECK(value == reference.ReadString(section, key, def));
        const int integerDefault = n % 2 == 0 ? -1 : 1 << 30;
        TARNEL_FUZZ_CHECK(ini.ReadInteger(section, key, integerDefault) ==
                          reference.ReadInteger(section, key, integerDefault));
        ++n;
    }
    return 0;
}
