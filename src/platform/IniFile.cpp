#include "platform/IniFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>
#include <span>
#include <stdexcept>

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileRead.h"
#include "platform/SafeWrite.h"
#include "text/Ascii.h"

namespace tarnel {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLf = "\n";
constexpr std::string_view kCr = "\r";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The form names are compared in: blanks around removed, ASCII letters folded.
std::string Fold(std::string_view name) {
    return ascii::Lowered(Trim(name));
}

// Whether a name as written in the file is the folded name.
bool Matches(std::string_view name, std::string_view folded) {
    return ascii::SameIgnoringCase(Trim(name), folded);
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// The folded name of a section header, or nothing when the line is no header.
std::optional<std::string> HeaderName(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty() || trimmed.front() != '[') {
        return std::nullopt;
    }
    const std::string_view inner = trimmed.substr(1);
    return Fold(inner.substr(0, inner.find(']')));
}

// The value of a key line, as stored, before the length limit.
std::string_view ValueOf(std::string_view text) {
    std::string_view value = Trim(text.substr(text.find('=') + 1));
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

// The text to write for a value so that ValueOf gives it back: line breaks made blanks, and in
// quotes where blanks around it or quotes of its own would be taken off.
std::string EncodeValue(std::string encoded) {
    for (char& c : encoded) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    const bool blankAround =
        !encoded.empty() && (IsBlank(encoded.front()) || IsBlank(encoded.back()));
    const bool quotedLook =
        encoded.size() >= 2 && IsQuote(encoded.front()) && encoded.back() == encoded.front();
    if (blankAround || quotedLook) {
        encoded = '"' + encoded + '"';
    }
    return encoded;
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
    } else {
        Parse(contents);
    }
}

void IniFile::Parse(std::string_view text) {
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
        if (std::optional<std::string> name = HeaderName(line.text)) {
            sections_.push_back(Section{std::move(*name), std::move(line), {}});
        } else if (sections_.empty()) {
            prelude_.push_back(std::move(line));
        } else {
            line.equals = line.text.find('=');
            sections_.back().lines.push_back(std::move(line));
        }
    }
}

std::string IniFile::ToStored(std::string_view text) const {
    return form_ == Form::Ansi ? std::string(text) : codepage::ToUtf8(text);
}

std::string IniFile::MatchName(std::string_view name) const {
    return form_ == Form::Ansi ? Fold(name) : Fold(codepage::ToUtf8(name));
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    if (lastSection_ < sections_.size() && sections_[lastSection_].name == name) {
        return &sections_[lastSection_];
    }
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        if (sections_[s].name == name) {
            lastSection_ = s;
            return &sections_[s];
        }
    }
    return nullptr;
}

const IniFile::Line* IniFile::Find(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(MatchName(section));
    if (found == nullptr) {
        return nullptr;
    }
    const std::string name = MatchName(key);
    for (const Line& line : found->lines) {
        if (line.equals != std::string::npos &&
            Matches(std::string_view(line.text).substr(0, line.equals), name)) {
            return &line;
        }
    }
    return nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    if (const Line* line = Find(section, key)) {
        const std::string_view value = ValueOf(line->text);
        std::string text = form_ == Form::Ansi ? std::string(value) : codepage::FromUtf8(value);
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
    std::string name = MatchName(section);
    if (const Section* found = FindSection(name)) {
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
    sections_.push_back(Section{std::move(name), Line{"[" + ToStored(section) + "]", kCrLf}, {}});
    return sections_.back();
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    Section& target = SectionForWrite(section);
    const std::string encoded = EncodeValue(ToStored(value));
    dirty_ = true;

    const std::string name = MatchName(key);
    for (Line& line : target.lines) {
        if (line.equals != std::string::npos &&
            Matches(std::string_view(line.text).substr(0, line.equals), name)) {
            // The line keeps its name as it is written.
            line.text.replace(line.equals + 1, std::string::npos, encoded);
            return;
        }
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
    const std::string storedKey = ToStored(key);
    Line line{storedKey + "=" + encoded, at == target.lines.size() ? kCrLf : previous.eol,
              storedKey.size()};
    target.lines.insert(target.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

std::string IniFile::Serialize() const {
    std::string out;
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
