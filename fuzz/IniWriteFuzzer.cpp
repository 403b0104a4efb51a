// Writes through IniFile, then reads back. The input is NUL-separated fields, where 0x01 takes
// the next byte as it is (so fields can hold NUL): first the file's starting contents (an empty
// field: no file), then section, key and value, again and again.
// After UpdateFile every key written reads back as its last value with CR and LF made blanks
// (cut to the longest value a read gives), every key not written reads as before, and every line
// of the old file that no write replaced is still there, in order.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "ReferenceIni.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"

namespace tarnel::fuzz {
namespace {

constexpr std::size_t kMaxWrites = 64;

std::vector<std::string> Fields(std::string_view input) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '\x01' && i + 1 < input.size()) {
            fields.back() += input[++i];
        } else if (input[i] == '\0') {
            fields.emplace_back();
        } else {
            fields.back() += input[i];
        }
    }
    return fields;
}

// Names the format can hold: a section name can't hold ']' or a line break, and a key name
// can't hold '=', a line break, or a '[' that would make its line a section header.
std::string Without(std::string name, std::string_view banned) {
    std::erase_if(name, [banned](char c) { return banned.find(c) != std::string_view::npos; });
    return name;
}

// A name or a value ends at its first NUL, as the profile functions take it.
std::string UpToNul(std::string text) {
    return text.substr(0, text.find('\0'));
}

std::string AsRead(std::string value) {
    value = UpToNul(std::move(value));
    std::replace(value.begin(), value.end(), '\r', ' ');
    std::replace(value.begin(), value.end(), '\n', ' ');
    value.resize(std::min(value.size(), IniFile::kMaxValueLength));
    return value;
}

std::string ReadAll(const std::string& path) {
    return files::ReadWholeFile(path, IniFile::kMaxFileSize).bytes;
}

// UTF-16 that UTF-8 could not give back as it was: such a file is never written.
bool BrokenUtf16(std::string_view file) {
    std::string ignored;
    return file.starts_with("\xFF\xFE") && !codepage::Utf16LeToUtf8(file.substr(2), ignored);
}

// Whether the lines of before, less those at the indexes in replaced, appear in after in order.
bool KeptInOrder(const std::vector<std::string>& before, const std::set<std::size_t>& replaced,
                 const std::vector<std::string>& after) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (replaced.count(i) != 0) {
            continue;
        }
        while (at < after.size() && after[at] != before[i]) {
            ++at;
        }
        if (at == after.size()) {
            return false;
        }
        ++at;
    }
    return true;
}

}  // namespace
}  // namespace tarnel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnel;
    using namespace tarnel::fuzz;
    const std::vector<std::string> fields = Fields(AsText(data, size));
    const std::string path = ScratchFolder() + "write.ini";
    std::filesystem::remove(path);
    const std::string& start = fields[0];
    if (!start.empty()) {
        WriteFile(path, start);
    }
    const ReferenceIni old(start);
    const IniFile before(path);
    const char missing[] = "\x01missing\x02";

    struct Write {
        std::string section;
        std::string key;
        std::string value;
    };
    std::vector<Write> writes;
    for (std::size_t f = 1; f < fields.size() && writes.size() < kMaxWrites; f += 3) {
        writes.push_back({UpToNul(Without(fields[f], "\r\n]")),
                          f + 1 < fields.size() ? UpToNul(Without(fields[f + 1], "\r\n=[")) : "",
                          f + 2 < fields.size() ? fields[f + 2] : ""});
    }

    IniFile ini(path);
    std::map<std::pair<std::string, std::string>, Write> last;  // by the names as compared
    std::set<std::size_t> replaced;
    // A new file is also written through without a read between the writes.
    const bool readEachWrite = !start.empty() || writes.size() % 2 == 1;
    for (const Write& write : writes) {
        ini.WriteString(write.section, write.key, write.value);
        if (readEachWrite) {
            TARNEL_FUZZ_CHECK(ini.ReadString(write.section, write.key, missing) ==
                              AsRead(write.value));
        }
        last[{ReferenceIni::Fold(write.section), ReferenceIni::Fold(write.key)}] = write;
        if (const auto* line = old.Find(write.section, write.key)) {
            replaced.insert(line->line);
        }
    }
    for (const auto& [names, write] : last) {
        TARNEL_FUZZ_CHECK(ini.ReadString(write.section, write.key, missing) == AsRead(write.value));
    }
    try {
        ini.UpdateFile();
    } catch (const EIniFileException&) {
        TARNEL_FUZZ_CHECK((BrokenUtf16(start) || old.Refused()) && ReadAll(path) == start);
        return 0;
    }
    TARNEL_FUZZ_CHECK(writes.empty() || (!BrokenUtf16(start) && !old.Refused()));

    const std::string contents = ReadAll(path);
    if (writes.empty()) {
        TARNEL_FUZZ_CHECK(contents == start);
        return 0;
    }
    const IniFile after(path);
    for (const auto& [names, write] : last) {
        TARNEL_FUZZ_CHECK(after.ReadString(write.section, write.key, missing) ==
                          AsRead(write.value));
    }
    for (const auto& section : old.Sections()) {
        for (const auto& key : section.keys) {
            if (last.count({ReferenceIni::Fold(section.name), ReferenceIni::Fold(key.name)}) == 0) {
                TARNEL_FUZZ_CHECK(after.ReadString(section.name, key.name, missing) ==
                                  before.ReadString(section.name, key.name, missing));
            }
        }
    }
    TARNEL_FUZZ_CHECK(KeptInOrder(old.Lines(), replaced, ReferenceIni(contents).Lines()));
    return 0;
}
