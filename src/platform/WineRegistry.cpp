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
// A prefix's system.reg runs to a few megabytes; anything far larger is not one to search.
constexpr std::size_t kMaxConfigFileSize = 256u << 20;

// The whole of a registry, library or game file; false when it can't be read, which the search
// treats as a file that isn't there.
bool ReadText(const fs::path& file, std::string& text) {
    files::ReadResult result = files::ReadWholeFile(file.string(), kMaxConfigFileSize);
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

// The file's lines, with the line ends removed and a line that ends in a backslash joined to
// the next (Wine breaks long binary values so).
std::vector<std::string> LogicalLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    bool continued = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (continued) {
            line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        }
        current += line;
        continued = !line.empty() && line.back() == '\\';
        if (continued) {
            current.pop_back();
            continue;
        }
        lines.push_back(std::move(current));
        current.clear();
    }
    if (continued) {
        lines.push_back(std::move(current));
    }
    return lines;
}

[[noreturn]] void ThrowWrongType(const std::string& valueName) {
    throw ERegistryException("Invalid data type for '" + valueName + "'");
}

}  // namespace

std::optional<std::string> ReadRegistryString(std::string_view registryText,
                                              const std::string& keyPath,
                                              const std::string& valueName) {
    const std::vector<std::string> lines = LogicalLines(registryText);
    if (lines.empty() || lines.front().rfind(kRegistryHeader, 0) != 0) {
        return std::nullopt;
    }
    bool inKey = false;
    bool keyFound = false;
    for (const std::string& line : lines) {
        if (!line.empty() && line.front() == '[') {
            std::size_t pos = 1;
            const std::optional<std::string> name = DecodeQuoted(line, pos, ']');
            if (keyFound) {
                break;  // the key's values end where the next key begins
            }
            inKey = name && SameIgnoringCase(*name, keyPath);
            keyFound = inKey;
            continue;
        }
        if (!inKey || line.empty() || (line.front() != '"' && line.front() != '@')) {
            continue;
        }
        std::size_t pos = 1;
        std::string name;  // '@' is the key's default value, whose name is empty
        if (line.front() == '"') {
            const std::optional<std::string> quoted = DecodeQuoted(line, pos, '"');
            if (!quoted) {
                return std::nullopt;
            }
            name = *quoted;
        }
        if (!SameIgnoringCase(name, valueName)) {
            continue;
        }
        if (pos >= line.size() || line[pos] != '=') {
            return std::nullopt;
        }
        std::string_view data = std::string_view(line).substr(pos + 1);
        if (data.rfind("str(1):", 0) == 0 || data.rfind("str(2):", 0) == 0) {
            data.remove_prefix(7);  // str(2) is an expandable text, kept unexpanded
        } else if (data.rfind("str(", 0) == 0 || data.rfind("hex", 0) == 0 ||
                   data.rfind("dword:", 0) == 0) {
            ThrowWrongType(valueName);
        }
        if (data.empty() || data.front() != '"') {
            return std::nullopt;
        }
        std::size_t textPos = 1;
        std::optional<std::string> text = DecodeQuoted(data, textPos, '"');
        if (!text) {
            return std::nullopt;
        }
        text->resize(std::min(text->size(), text->find('\0')));
        return text;
    }
    if (keyFound) {
        return std::string();
    }
    return std::nullopt;
}

std::optional<std::string> ReadRegistryFileString(const fs::path& file, const std::string& keyPath,
                                                  const std::string& valueName) {
    std::string text;
    if (!ReadText(file, text)) {
        return std::nullopt;
    }
    return ReadRegistryString(text, keyPath, valueName);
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
    fs::path result = drive;
    std::size_t start = 2;
    while (start < windowsPath.size()) {
        std::size_t end = windowsPath.find_first_of("\\/", start);
        if (end == std::string::npos) {
            end = windowsPath.size();
        }
        const std::string part = windowsPath.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            result = result.has_relative_path() ? result.parent_path() : result;
            continue;
        }
        fs::path next = result / part;
        if (!fs::exists(fs::symlink_status(next, error))) {
            std::set<std::string> matches;  // sorted, so that the choice does not vary
            for (fs::directory_iterator it(result, error), last; !error && it != last;
                 it.increment(error)) {
                const std::string name = it->path().filename().string();
                if (SameIgnoringCase(name, part)) {
                    matches.insert(name);
                }
            }
            if (!matches.empty()) {
                next = result / *matches.begin();
            }
        }
        result = next;
    }
    std::string text = result.string();
    while (!text.empty() && text.back() == '/') {
        text.pop_back();
    }
    return text;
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
    void Add(const fs::path& folder) {
        std::error_code error;
        if (folder.empty() || !fs::is_directory(folder, error) ||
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
    for (const std::string& line : LogicalLines(text)) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || indent == 0 || line.compare(indent, 7, "prefix:") != 0) {
            continue;
        }
        std::string value = line.substr(indent + 7);
        value.erase(0, std::min(value.find_first_not_of(" \t"), value.size()));
        value.erase(value.find_last_not_of(" \t") + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        if (!value.empty()) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> LibraryFolderPaths(std::string_view vdfText) {
    // Tokens: quoted texts (with \\ and \" escapes), bare words, and braces.
    struct Token {
        enum Kind { Text, Open, Close } kind;
        std::string text;
    };
    std::vector<Token> tokens;
    std::size_t pos = 0;
    while (pos < vdfText.size()) {
        const char c = vdfText[pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++pos;
        } else if (vdfText.substr(pos, 2) == "//") {
            pos = std::min(vdfText.find('\n', pos), vdfText.size());
        } else if (c == '{' || c == '}') {
            tokens.push_back({c == '{' ? Token::Open : Token::Close, {}});
            ++pos;
        } else if (c == '"') {
            std::string text;
            for (++pos; pos < vdfText.size() && vdfText[pos] != '"'; ++pos) {
                if (vdfText[pos] == '\\' && pos + 1 < vdfText.size()) {
                    ++pos;
                }
                text += vdfText[pos];
            }
            ++pos;
            tokens.push_back({Token::Text, std::move(text)});
        } else {
            const std::size_t end =
                std::min(vdfText.find_first_of(" \t\r\n{}\"", pos), vdfText.size());
            tokens.push_back({Token::Text, std::string(vdfText.substr(pos, end - pos))});
            pos = end;
        }
    }
    // Today's form: "libraryfolders" { "0" { "path" "..." } }; the older one numbers the
    // paths themselves: "libraryfolders" { "1" "..." }.
    std::vector<std::string> paths;
    int depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Open) {
            ++depth;
        } else if (tokens[i].kind == Token::Close) {
            --depth;
        } else if (i + 1 < tokens.size() && tokens[i + 1].kind == Token::Text) {
            const std::string& key = tokens[i].text;
            const bool numbered = depth == 1 && !key.empty() &&
                                  key.find_first_not_of("0123456789") == std::string::npos;
            if ((depth == 2 && SameIgnoringCase(key, "path")) || numbered) {
                paths.push_back(tokens[i + 1].text);
            }
            ++i;
        }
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
        if (ReadText(root / "steamapps/libraryfolders.vdf", vdf)) {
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
        if (ReadText(game, text)) {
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
