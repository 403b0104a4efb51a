#include "platform/IniFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <iterator>
#include <limits>
#include <span>
#include <stdexcept>

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileRead.h"
#include "platform/SafeWrite.h"
#include "text/Ascii.h"
#include "text/CodePage1252.h"

namespace tarnel {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLf = "\n";
constexpr std::string_view kCr = "\r";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// Why a file without a byte-order mark is not 8-bit text, or nullptr when it may be. The tell
// is a NUL byte anywhere: neither 8-bit nor UTF-8 text holds one (the profile functions end a
// string at it), while UTF-16 holds one in every unit of a character up to U+00FF, so that a
// single line break, '=' or '[' gives it away however many characters above U+00FF the text
// has. UTF-16 text never holds the unit U+0000, two NULs at an even offset; a file that does
// (an option file, any binary file with a run of zeros) is no text at all.
const char* NotEightBitText(std::string_view bytes) {
    if (bytes.find('\0') == std::string_view::npos) {
        return nullptr;
    }
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0' && bytes[i + 1] == '\0') {
            return IniFile::kNulBytes;
        }
    }
    return IniFile::kUtf16WithoutMark;
}

// ^Z, the old end-of-file mark some editors still write, counts as a blank, as the profile
// functions count it.
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\x1A';
}

constexpr std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// The trimmed name of a section header, or nothing when the line is no header. A '[' without
// its ']' is an ordinary line, so a stray one does not hide the keys after it.
std::optional<std::string_view> HeaderName(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty() || trimmed.front() != '[') {
        return std::nullopt;
    }
    const std::string_view inner = trimmed.substr(1);
    const std::size_t close = inner.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(inner.substr(0, close));
}

// The value of a key line, as stored, before the length limit.
std::string_view ValueOf(std::string_view text) {
    std::string_view value = Trim(text.substr(text.find('=') + 1));
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

// Appends the text to write for a value so that ValueOf gives it back: line breaks made blanks,
// and in quotes where blanks around it or quotes of its own would be taken off.
void AppendValue(std::string& out, std::string_view value) {
    const auto blankOrBreak = [](char c) { return IsBlank(c) || c == '\r' || c == '\n'; };
    const bool blankAround =
        !value.empty() && (blankOrBreak(value.front()) || blankOrBreak(value.back()));
    const bool quotedLook =
        value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
    const bool quoted = blankAround || quotedLook;
    const std::size_t start = out.size();
    out.reserve(start + value.size() + 2);
    if (quoted) {
        out += '"';
    }
    out += value;
    if (quoted) {
        out += '"';
    }
    std::replace_if(
        out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
        [](char c) { return c == '\r' || c == '\n'; }, ' ');
}

}  // namespace

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {
    files::ReadResult read = files::ReadWholeFile(fileName_, kMaxFileSize);
    readFailure_ = std::move(read.failure);
    const std::string_view contents = read.bytes;
    if (contents.starts_with(kUtf8Mark)) {
        form_ = Form::Utf8;
        Parse(contents.substr(kUtf8Mark.size()));
    } else if (contents.starts_with(kUtf16LeMark)) {
        form_ = Form::Utf16Le;
        std::string text;
        // Text that UTF-8 can't give back (a broken surrogate, an odd byte) is read, but the
        // file is then never written.
        writable_ = codepage::Utf16LeToUtf8(contents.substr(kUtf16LeMark.size()), text);
        Parse(text);
    } else if (contents.starts_with(kUtf16BeMark)) {
        readFailure_ = files::ReadFailure{false, kUtf16BigEndian};
    } else if (const char* reason = NotEightBitText(contents)) {
        readFailure_ = files::ReadFailure{false, reason};
    } else {
        Parse(contents);
    }
}

void IniFile::Parse(std::string_view text) {
    // A section's lines gather here and move into it once it ends, so that each section's list
    // is allocated once, at its size.
    std::vector<Line> lines;
    const auto endSection = [this, &lines] {
        std::vector<Line>& target = sections_.empty() ? prelude_ : sections_.back().lines;
        target.assign(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
        lines.clear();
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        Line line{std::string(text.substr(pos, end - pos)), {}};
        pos = end;
        if (end < text.size()) {
            const bool crlf = text.substr(end, 2) == kCrLf;
            line.eol = crlf ? kCrLf : text[end] == '\r' ? kCr : kLf;
            pos += line.eol.size();
        }
        if (const std::optional<std::string_view> name = HeaderName(line.text)) {
            endSection();
            std::string sectionName(*name);
            sections_.push_back(Section{std::move(sectionName), std::move(line), {}, {}});
        } else {
            if (!sections_.empty()) {
                line.equals = line.text.find('=');
            }
            lines.push_back(std::move(line));
        }
    }
    endSection();
}

std::string_view IniFile::Stored(std::string_view text, std::string& buffer) const {
    if (form_ == Form::Ansi) {
        return text;
    }
    buffer = cp1252::ToUtf8(text);
    return buffer;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    name = Trim(name);
    if (lastSection_ < sections_.size() &&
        ascii::SameIgnoringCase(sections_[lastSection_].name, name)) {
        return &sections_[lastSection_];
    }
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        if (ascii::SameIgnoringCase(sections_[s].name, name)) {
            lastSection_ = s;
            return &sections_[s];
        }
    }
    return nullptr;
}

std::size_t IniFile::FindKey(const Section& section, std::string_view name) {
    for (std::size_t i = 0; i < section.lines.size(); ++i) {
        const Line& line = section.lines[i];
        if (line.equals != std::string::npos &&
            ascii::SameIgnoringCase(Trim(std::string_view(line.text).substr(0, line.equals)),
                                    name)) {
            return i;
        }
    }
    return std::string::npos;
}

std::size_t IniFile::FindKeyToRead(const Section& section, std::string_view name) {
    const auto lowered = [](std::string_view text) {
        std::string lower(text);
        std::ranges::transform(lower, lower.begin(), ascii::Lower);
        return lower;
    };
    if (!section.keys) {
        auto& keys = section.keys.emplace();
        keys.reserve(section.lines.size());
        for (std::size_t i = 0; i < section.lines.size(); ++i) {
            const Line& line = section.lines[i];
            if (line.equals != std::string::npos) {
                // A name found again keeps its first line.
                keys.emplace(lowered(Trim(std::string_view(line.text).substr(0, line.equals))), i);
            }
        }
    }
    const auto found = section.keys->find(lowered(name));
    return found == section.keys->end() ? std::string::npos : found->second;
}

const IniFile::Line* IniFile::Find(std::string_view section, std::string_view key) const {
    std::string buffer;
    const Section* found = FindSection(Stored(section, buffer));
    if (found == nullptr) {
        return nullptr;
    }
    const std::size_t at = FindKeyToRead(*found, Trim(Stored(key, buffer)));
    return at == std::string::npos ? nullptr : &found->lines[at];
}

bool IniFile::SectionExists(std::string_view section) const {
    std::string buffer;
    return FindSection(Stored(section, buffer)) != nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    if (const Line* line = Find(section, key)) {
        const std::string_view value = ValueOf(line->text);
        std::string text = form_ == Form::Ansi ? std::string(value) : cp1252::FromUtf8(value);
        text.resize(std::min(text.size(), kMaxValueLength));
        return text;
    }
    while (!def.empty() && def.back() == ' ') {
        def.remove_suffix(1);
    }
    return std::string(def);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    const Line* line = Find(section, key);
    if (line == nullptr) {
        return def;
    }
    std::string_view digits = Trim(ValueOf(line->text));
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);  // from_chars takes '-' but not '+'
        if (!digits.empty() && digits.front() == '-') {
            return def;
        }
    }
    std::int64_t parsed = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max()) {
        return def;
    }
    return static_cast<int>(parsed);
}

IniFile::Section& IniFile::SectionForWrite(std::string_view section) {
    std::string buffer;
    const std::string_view stored = Stored(section, buffer);
    if (const Section* found = FindSection(stored)) {
        return sections_[static_cast<std::size_t>(found - sections_.data())];
    }
    // A last line without its line end gets one, so the new section starts a line.
    Line* last = !sections_.empty()
                     ? (sections_.back().lines.empty() ? &sections_.back().header
                                                       : &sections_.back().lines.back())
                     : (!prelude_.empty() ? &prelude_.back() : nullptr);
    if (last != nullptr && last->eol.empty()) {
        last->eol = kCrLf;
    }
    sections_.push_back(
        Section{std::string(Trim(stored)), Line{"[" + std::string(stored) + "]", kCrLf}, {}, {}});
    lastSection_ = sections_.size() - 1;
    return sections_.back();
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // The profile functions take each of these as a C string, which ends at its first NUL; a NUL
    // written into the file would also make it no text, refused by every later read.
    const auto upToNul = [](std::string_view text) { return text.substr(0, text.find('\0')); };
    section = upToNul(section);
    key = upToNul(key);
    value = upToNul(value);
    Section& target = SectionForWrite(section);
    dirty_ = true;
    std::string buffer;
    const std::string_view storedValue = Stored(value, buffer);

    std::string keyBuffer;
    const std::string_view storedKey = Stored(key, keyBuffer);
    if (const std::size_t at = FindKey(target, Trim(storedKey)); at != std::string::npos) {
        // The line keeps its name as it is written.
        Line& line = target.lines[at];
        line.text.resize(line.equals + 1);
        AppendValue(line.text, storedValue);
        return;
    }

    // After the section's last non-blank line, so blank lines before the next section stay
    // where they are; the lines after that point are blank, so no key moves.
    std::size_t at = target.lines.size();
    while (at > 0 && Trim(target.lines[at - 1].text).empty()) {
        --at;
    }
    Line& previous = at > 0 ? target.lines[at - 1] : target.header;
    if (previous.eol.empty()) {
        previous.eol = kCrLf;
    }
    Line line{std::string(storedKey), at == target.lines.size() ? kCrLf : previous.eol,
              storedKey.size()};
    line.text += '=';
    AppendValue(line.text, storedValue);
    target.lines.insert(target.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    target.keys.reset();  // the lines after the new one have moved
}

std::string IniFile::Serialize() const {
    std::size_t size = 0;
    const auto measure = [&size](const Line& line) { size += line.text.size() + line.eol.size(); };
    std::ranges::for_each(prelude_, measure);
    for (const Section& section : sections_) {
        measure(section.header);
        std::ranges::for_each(section.lines, measure);
    }
    std::string out;
    out.reserve(size);
    const auto append = [&out](const Line& line) {
        out += line.text;
        out += line.eol;
    };
    for (const Line& line : prelude_) {
        append(line);
    }
    for (const Section& section : sections_) {
        append(section.header);
        for (const Line& line : section.lines) {
            append(line);
        }
    }
    return out;
}

void IniFile::UpdateFile() {
    if (!dirty_) {
        return;
    }
    if (readFailure_ && !readFailure_->absent) {
        // Why the file could not be read goes with the refusal, as a failed write's reason does.
        try {
            throw std::runtime_error(readFailure_->reason);
        } catch (const std::runtime_error&) {
            std::throw_with_nested(EIniFileException("Unable to write to " + fileName_));
        }
    }
    if (!writable_) {
        throw EIniFileException("Unable to write to " + fileName_);
    }
    std::string contents;
    switch (form_) {
        case Form::Ansi:
            contents = Serialize();
            break;
        case Form::Utf8:
            contents = std::string(kUtf8Mark) + Serialize();
            break;
        case Form::Utf16Le:
            contents = std::string(kUtf16LeMark) + codepage::Utf8ToUtf16Le(Serialize());
            break;
    }
    try {
        files::SafeWriteFile(
            fileName_,
            std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
    } catch (const EInOutError&) {
        // The system's reason goes with it, for the window to show beside the message.
        std::throw_with_nested(EIniFileException("Unable to write to " + fileName_));
    }
    dirty_ = false;
}

}  // namespace tarnel
