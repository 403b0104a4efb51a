#include "platform/WineRegistry.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <system_error>

#include "platform/Environment.h"
#include "platform/Errors.h"
#include "platform/FileRead.h"
#include "text/Ascii.h"
#include "text/Utf8.h"

namespace tarnel::wine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRegistryHeader = "WINE REGISTRY Version 2";
// A fresh prefix's system.reg is about 1.7 MB, a Proton prefix's with a game's runtimes some
// 4.5 MB; no real one comes near 32 MiB, so a larger file is passed over unread.
constexpr std::size_t kMaxRegistryFileSize = 32u << 20;
// A libraryfolders.vdf lists a few libraries and their games, some kilobytes even for thousands
// of games; a Lutris game file is smaller still. 1 MiB is far beyond either.
constexpr std::size_t kMaxListFileSize = 1u << 20;

// The whole of a registry, library or game file; false when it can't be read or is larger than
// maxSize, which the search treats as a file that isn't there.
bool ReadText(const fs::path& file, std::size_t maxSize, std::string& text) {
    files::ReadResult result = files::ReadWholeFile(file.string(), maxSize);
    if (result.failure) {
        return false;
    }
    text = std::move(result.bytes);
    return true;
}

using ascii::Lower;
using ascii::SameIgnoringCase;

// Collects UTF-16 code units from escapes and raw bytes, pairing surrogates, as UTF-8.
class Utf8Builder {
  public:
    void Unit(std::uint32_t unit) {
        if (unit >= 0xDC00 && unit <= 0xDFFF && high_ != 0) {
            utf8::Append(text_, 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00));
            high_ = 0;
            return;
        }
        Flush();
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            high_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            utf8::Append(text_, 0xFFFD);
        } else {
            utf8::Append(text_, unit);
        }
    }
    // Bytes the file holds as they are (ASCII, or UTF-8 that an editor left there).
    void Byte(char byte) {
        Flush();
        text_ += byte;
    }
    std::string Take() {
        Flush();
        return std::move(text_);
    }

  private:
    void Flush() {
        if (high_ != 0) {
            utf8::Append(text_, 0xFFFD);
            high_ = 0;
        }
    }
    std::string text_;
    std::uint32_t high_ = 0;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Decodes a quoted text that starts at pos (just after its opening character) and ends at the
// first unescaped terminator. Wine writes '\\', an escaped terminator, C escapes (\n, \t, ...,
// \e), octal escapes of up to three digits and \x with up to four hex digits for UTF-16 code
// units. Moves pos past the terminator; nullopt when the text is not closed on its line.
std::optional<std::string> DecodeQuoted(std::string_view line, std::size_t& pos, char terminator) {
    Utf8Builder out;
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == terminator) {
            return out.Take();
        }
        if (c != '\\') {
            out.Byte(c);
            continue;
        }
        if (pos >= line.size()) {
            return std::nullopt;
        }
        const char e = line[pos++];
        switch (e) {
            case 'a':
                out.Unit('\a');
                break;
            case 'b':
                out.Unit('\b');
                break;
            case 'e':
                out.Unit(0x1B);
                break;
            case 'f':
                out.Unit('\f');
                break;
            case 'n':
                out.Unit('\n');
                break;
            case 'r':
                out.Unit('\r');
                break;
            case 't':
                out.Unit('\t');
                break;
            case 'v':
                out.Unit('\v');
                break;
            case 'x': {
                std::uint32_t unit = 0;
                int digits = 0;
                while (digits < 4 && pos < line.size() && HexDigit(line[pos]) >= 0) {
                    unit = unit * 16 + static_cast<std::uint32_t>(HexDigit(line[pos++]));
                    ++digits;
                }
                if (digits == 0) {
                    out.Unit('x');
                } else {
                    out.Unit(unit);
                }
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    std::uint32_t unit = static_cast<std::uint32_t>(e - '0');
                    for (int digits = 1;
                         digits < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7';
                         ++digits) {
                        unit = unit * 8 + static_cast<std::uint32_t>(line[pos++] - '0');
                    }
                    out.Unit(unit);
                } else {
                    out.Byte(e);
                }
        }
    }
    return std::nullopt;
}

// Calls line(text) for each of the file's lines, with the line ends removed and a line that
// ends in a backslash joined to the next (Wine breaks long binary values so), until line
// returns false. One pass; only a joined line is copied.
template <typename Line>
void ForEachLogicalLine(std::string_view text, Line line) {
    std::string joined;
    bool continued = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view part = text.substr(start, end - start);
        start = end + 1;
        if (!part.empty() && part.back() == '\r') {
            part.remove_suffix(1);
        }
        if (continued) {
            part.remove_prefix(std::min(part.find_first_not_of(" \t"), part.size()));
        }
        const bool continues = !part.empty() && part.back() == '\\';
        if (!continued && !continues) {
            if (!line(part)) {
                return;
            }
            continue;
        }
        joined += continues ? part.substr(0, part.size() - 1) : part;
        continued = continues;
        if (!continued) {
            if (!line(std::string_view(joined))) {
                return;
            }
            joined.clear();
        }
    }
    if (continued) {
        line(std::string_view(joined));
    }
}

[[noreturn]] void ThrowWrongType(const std::string& valueName) {
    throw ERegistryException::InvalidDataType(valueName);
}

}  // namespace

std::optional<std::string> RegistryValue::Get(const std::string& valueName) const {
    if (otherType) {
        ThrowWrongType(valueName);
    }
    return text;
}

std::vector<RegistryValue> ReadRegistryValues(std::string_view registryText,
                                              const std::vector<std::string>& keyPaths,
                                              const std::string& valueName) {
    std::vector<RegistryValue> values(keyPaths.size());
    // Per key: its values are being read, and whether it is settled (its value found, or its
    // values ended).
    std::vector<bool> inKey(keyPaths.size(), false);
    std::vector<bool> settled(keyPaths.size(), false);
    std::size_t open = keyPaths.size();
    const auto settle = [&](std::size_t i) {
        inKey[i] = false;
        if (!settled[i]) {
            settled[i] = true;
            --open;
        }
    };
    bool first = true;
    ForEachLogicalLine(registryText, [&](std::string_view line) {
        if (first) {
            first = false;
            // Anything else is not a registry file: nothing after its first line is looked at.
            return line.substr(0, kRegistryHeader.size()) == kRegistryHeader && open > 0;
        }
        if (!line.empty() && line.front() == '[') {
            std::size_t pos = 1;
            const std::optional<std::string> name = DecodeQuoted(line, pos, ']');
            for (std::size_t i = 0; i < keyPaths.size(); ++i) {
                if (inKey[i]) {
                    settle(i);  // the key's values end where the next key begins
                } else if (!settled[i] && name && SameIgnoringCase(*name, keyPaths[i])) {
                    inKey[i] = true;
                    values[i].text = std::string();  // the key without the value, so far
                }
            }
            return open > 0;
        }
        if (line.empty() || (line.front() != '"' && line.front() != '@')) {
            return true;
        }
        if (std::find(inKey.begin(), inKey.end(), true) == inKey.end()) {
            return true;
        }
        std::size_t pos = 1;
        std::string name;  // '@' is the key's default value, whose name is empty
        std::optional<RegistryValue> value;
        if (line.front() == '"') {
            const std::optional<std::string> quoted = DecodeQuoted(line, pos, '"');
            if (!quoted) {
                value = RegistryValue{};  // a broken line reads as no key
            } else {
                name = *quoted;
            }
        }
        if (!value) {
            if (!SameIgnoringCase(name, valueName)) {
                return true;
            }
            value = RegistryValue{};
            std::string_view data =
                pos < line.size() && line[pos] == '=' ? line.substr(pos + 1) : std::string_view();
            if (data.rfind("str(1):", 0) == 0 || data.rfind("str(2):", 0) == 0) {
                data.remove_prefix(7);  // str(2) is an expandable text, kept unexpanded
            } else if (data.rfind("str(", 0) == 0 || data.rfind("hex", 0) == 0 ||
                       data.rfind("dword:", 0) == 0) {
                value->otherType = true;
            }
            if (!value->otherType && !data.empty() && data.front() == '"') {
                std::size_t textPos = 1;
                value->text = DecodeQuoted(data, textPos, '"');
                if (value->text) {
                    value->text->resize(std::min(value->text->size(), value->text->find('\0')));
                }
            }
        }
        for (std::size_t i = 0; i < keyPaths.size(); ++i) {
            if (inKey[i]) {
                values[i] = *value;
                settle(i);
            }
        }
        return open > 0;
    });
    return values;
}

std::optional<std::string> ReadRegistryString(std::string_view registryText,
                                              const std::string& keyPath,
                                              const std::string& valueName) {
    return ReadRegistryValues(registryText, {keyPath}, valueName).front().Get(valueName);
}

std::vector<RegistryValue> ReadRegistryFileValues(const fs::path& file,
                                                  const std::vector<std::string>& keyPaths,
                                                  const std::string& valueName) {
    std::string text;
    if (!ReadText(file, kMaxRegistryFileSize, text)) {
        return std::vector<RegistryValue>(keyPaths.size());
    }
    return ReadRegistryValues(text, keyPaths, valueName);
}

std::optional<std::string> ReadRegistryFileString(const fs::path& file, const std::string& keyPath,
                                                  const std::string& valueName) {
    return ReadRegistryFileValues(file, {keyPath}, valueName).front().Get(valueName);
}

std::optional<std::string> UnixPath(const fs::path& prefix, const std::string& windowsPath) {
    if (windowsPath.size() < 2 || windowsPath[1] != ':' || Lower(windowsPath[0]) < 'a' ||
        Lower(windowsPath[0]) > 'z' ||
        (windowsPath.size() > 2 && windowsPath[2] != '\\' && windowsPath[2] != '/')) {
        return std::nullopt;
    }
    const fs::path devices = prefix / "dosdevices";
    std::error_code error;
    fs::path drive;
    for (const char letter : {Lower(windowsPath[0]), static_cast<char>(windowsPath[0] & ~0x20)}) {
        const fs::path candidate = devices / (std::string(1, letter) + ":");
        if (fs::is_directory(candidate, error)) {
            drive = candidate;
            break;
        }
    }
    if (drive.empty()) {
        return std::nullopt;
    }
    // The link's own target, so that the folder reads as Wine's drive folder.
    if (fs::is_symlink(drive, error)) {
        const fs::path target = fs::read_symlink(drive, error);
        if (!error) {
            drive = (target.is_absolute() ? target : devices / target).lexically_normal();
        }
    }
    // The folders below the drive, with "." and ".." resolved first, as Windows resolves them
    // by the text alone: ".." at the drive's root stays there.
    std::vector<std::string_view> parts;
    const std::string_view rest = std::string_view(windowsPath).substr(2);
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t end = std::min(rest.find_first_of("\\/", start), rest.size());
        const std::string_view part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(part);
    }
    // Each folder as it is spelt on disk, found among its folder's entries when the exact name
    // is absent. Below a folder that does not exist nothing else can: the rest is taken as it
    // is, so the file system is asked once per folder that is there.
    std::string result = drive.string();
    bool present = true;
    for (const std::string_view part : parts) {
        if (result.empty() || result.back() != '/') {
            result += '/';
        }
        const std::size_t folderEnd = result.size();
        result += part;
        if (!present) {
            continue;
        }
        if (fs::exists(fs::symlink_status(result, error))) {
            continue;
        }
        std::set<std::string> matches;  // sorted, so that the choice does not vary
        const fs::path folder = result.substr(0, folderEnd);
        for (fs::directory_iterator it(folder, error), last; !error && it != last;
             it.increment(error)) {
            std::string name = it->path().filename().string();
            if (SameIgnoringCase(name, part)) {
                matches.insert(std::move(name));
            }
        }
        if (matches.empty()) {
            present = false;
        } else {
            result.replace(folderEnd, std::string::npos, *matches.begin());
        }
    }
    while (!result.empty() && result.back() == '/') {
        result.pop_back();
    }
    return result;
}

namespace {

// Folders under a folder, sorted by name; none when it can't be listed.
std::vector<fs::path> SubFolders(const fs::path& folder) {
    std::vector<fs::path> result;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), last; !error && it != last;
         it.increment(error)) {
        if (it->is_directory(error)) {
            result.push_back(it->path());
        }
    }
    std::sort(result.begin(), result.end());
    return result;
}

// Adds each folder once, as the same folder may be reached through links.
class FolderList {
  public:
    explicit FolderList(bool needsRegistry) : needsRegistry_(needsRegistry) {}
    // A relative path would name a folder under wherever the program was started: no place
    // Wine, Steam or Lutris keeps anything (Wine itself refuses a relative WINEPREFIX).
    void Add(const fs::path& folder) {
        std::error_code error;
        if (!folder.is_absolute() || !fs::is_directory(folder, error) ||
            (needsRegistry_ && !fs::is_regular_file(folder / "system.reg", error))) {
            return;
        }
        fs::path identity = fs::weakly_canonical(folder, error);
        if (error) {
            identity = folder.lexically_normal();
        }
        if (seen_.insert(identity.string()).second) {
            folders_.push_back(folder);
        }
    }
    std::vector<fs::path> Take() { return std::move(folders_); }

  private:
    bool needsRegistry_;
    std::set<std::string> seen_;
    std::vector<fs::path> folders_;
};

// "~" and "~/..." in a file's text name the home folder.
fs::path ExpandHome(std::string text, const fs::path& home) {
    if (text == "~") {
        return home;
    }
    if (text.rfind("~/", 0) == 0) {
        return home / text.substr(2);
    }
    return text;
}

// The "prefix:" of a Lutris game file, when it is a plain or quoted path on its line.
std::optional<std::string> LutrisPrefix(const std::string& text) {
    std::optional<std::string> prefix;
    ForEachLogicalLine(text, [&prefix](std::string_view line) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string_view::npos || indent == 0 ||
            line.substr(indent, 7) != "prefix:") {
            return true;
        }
        std::string value(line.substr(indent + 7));
        value.erase(0, std::min(value.find_first_not_of(" \t"), value.size()));
        value.erase(value.find_last_not_of(" \t") + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        if (value.empty()) {
            return true;
        }
        prefix = std::move(value);
        return false;
    });
    return prefix;
}

}  // namespace

std::vector<std::string> LibraryFolderPaths(std::string_view vdfText) {
    // Tokens, taken one at a time: quoted texts (with \\ and \" escapes), bare words, and
    // braces. Today's form: "libraryfolders" { "0" { "path" "..." } }; the older one numbers
    // the paths themselves: "libraryfolders" { "1" "..." }.
    std::vector<std::string> paths;
    int depth = 0;
    std::optional<std::string> key;  // a text whose value may follow
    std::size_t pos = 0;
    while (pos < vdfText.size()) {
        const char c = vdfText[pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++pos;
            continue;
        }
        if (vdfText.substr(pos, 2) == "//") {
            pos = std::min(vdfText.find('\n', pos), vdfText.size());
            continue;
        }
        if (c == '{' || c == '}') {
            depth += c == '{' ? 1 : -1;
            key.reset();
            ++pos;
            continue;
        }
        std::string text;
        if (c == '"') {
            for (++pos; pos < vdfText.size() && vdfText[pos] != '"'; ++pos) {
                if (vdfText[pos] == '\\' && pos + 1 < vdfText.size()) {
                    ++pos;
                }
                text += vdfText[pos];
            }
            ++pos;
        } else {
            const std::size_t end =
                std::min(vdfText.find_first_of(" \t\r\n{}\"", pos), vdfText.size());
            text = vdfText.substr(pos, end - pos);
            pos = end;
        }
        if (!key) {
            key = std::move(text);
            continue;
        }
        const bool numbered = depth == 1 && !key->empty() &&
                              key->find_first_not_of("0123456789") == std::string::npos;
        if ((depth == 2 && SameIgnoringCase(*key, "path")) || numbered) {
            paths.push_back(std::move(text));
        }
        key.reset();
    }
    return paths;
}

std::vector<fs::path> SteamLibraries() {
    FolderList libraries(false);
    const std::optional<std::string> home = environment::Home();
    if (!home) {
        return {};
    }
    const fs::path homePath(*home);
    for (const fs::path& root :
         {homePath / ".steam/steam", homePath / ".local/share/Steam",
          homePath / ".var/app/com.valvesoftware.Steam/.local/share/Steam"}) {
        std::error_code error;
        if (!fs::is_directory(root, error)) {
            continue;
        }
        libraries.Add(root);
        std::string vdf;
        if (ReadText(root / "steamapps/libraryfolders.vdf", kMaxListFileSize, vdf)) {
            for (const std::string& path : LibraryFolderPaths(vdf)) {
                libraries.Add(path);
            }
        }
    }
    return libraries.Take();
}

std::vector<fs::path> Prefixes() {
    FolderList prefixes(true);
    if (const std::optional<std::string> chosen = environment::Get("WINEPREFIX")) {
        prefixes.Add(*chosen);
    }
    const std::optional<std::string> home = environment::Home();
    if (!home) {
        return prefixes.Take();
    }
    const fs::path homePath(*home);
    prefixes.Add(homePath / ".wine");
    for (const fs::path& library : SteamLibraries()) {
        for (const fs::path& game : SubFolders(library / "steamapps/compatdata")) {
            prefixes.Add(game / "pfx");
        }
    }
    for (const fs::path& game : SubFolders(homePath / "Games")) {
        prefixes.Add(game);
    }
    std::vector<fs::path> lutrisGames;
    std::error_code error;
    for (fs::directory_iterator it(homePath / ".config/lutris/games", error), last;
         !error && it != last; it.increment(error)) {
        if (it->path().extension() == ".yml") {
            lutrisGames.push_back(it->path());
        }
    }
    std::sort(lutrisGames.begin(), lutrisGames.end());
    for (const fs::path& game : lutrisGames) {
        std::string text;
        if (ReadText(game, kMaxListFileSize, text)) {
            if (const std::optional<std::string> prefix = LutrisPrefix(text)) {
                prefixes.Add(ExpandHome(*prefix, homePath));
            }
        }
    }
    for (const fs::path& bottles :
         {homePath / ".local/share/bottles/bottles",
          homePath / ".var/app/com.usebottles.bottles/data/bottles/bottles"}) {
        for (const fs::path& bottle : SubFolders(bottles)) {
            prefixes.Add(bottle);
        }
    }
    return prefixes.Take();
}

}  // namespace tarnel::wine
