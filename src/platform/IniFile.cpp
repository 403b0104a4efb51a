#include "platform/IniFile.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <span>

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace tarnel {

namespace {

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
void FoldInto(std::string_view name, std::string& folded) {
    folded.assign(Trim(name));
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
}

std::string Fold(std::string_view name) {
    std::string folded;
    FoldInto(name, folded);
    return folded;
}

// Sections with up to this many keys are searched line by line: quicker than hashing.
constexpr std::size_t kScannedKeys = 16;

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// A section header's name, or false when the line is no header.
bool HeaderName(std::string_view text, std::string& name) {
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty() || trimmed.front() != '[') {
        return false;
    }
    const std::string_view inner = trimmed.substr(1);
    FoldInto(inner.substr(0, inner.find(']')), name);
    return true;
}

// The value of a key line, as stored, before the length limit.
std::string_view ValueOf(std::string_view text) {
    std::string_view value = Trim(text.substr(text.find('=') + 1));
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

// The text to write for a value so that ValueOf gives it back.
std::string EncodeValue(std::string_view value) {
    std::string encoded(value);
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

const char kNewLine[] = "\r\n";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

}  // namespace

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {
    files::ReadResult read = files::ReadWholeFile(fileName_, kMaxFileSize);
    readFailure_ = std::move(read.failure);
    std::string_view contents = read.bytes;
    if (contents.starts_with(kUtf8Mark)) {
        form_ = Form::Utf8;
        Parse(std::string(contents.substr(kUtf8Mark.size())));
    } else if (contents.starts_with(kUtf16LeMark)) {
        form_ = Form::Utf16Le;
        std::string text;
        // Text that UTF-8 can't give back (a broken surrogate, an odd byte) is read, but the
        // file is then never written.
        writable_ = codepage::Utf16LeToUtf8(contents.substr(kUtf16LeMark.size()), text);
        Parse(text);
    } else {
        Parse(read.bytes);
    }
}

std::string IniFile::ToStored(std::string_view text) const {
    return form_ == Form::Ansi ? std::string(text) : codepage::ToUtf8(text);
}

std::string IniFile::FromStored(std::string_view text) const {
    return form_ == Form::Ansi ? std::string(text) : codepage::FromUtf8(text);
}

void IniFile::Parse(const std::string& contents) {
    const std::string_view text = contents;
    std::string name;  // reused, so that a header costs no allocation of its own
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        Line line;
        line.text.assign(text.substr(pos, end - pos));
        pos = end;
        if (end < text.size()) {
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            line.eol.assign(text.substr(end, crlf ? 2 : 1));
            pos = end + line.eol.size();
        }

        if (HeaderName(line.text, name)) {
            sectionIndex_.try_emplace(name, sections_.size());
            sections_.push_back(Section{std::move(line), {}, 0, {}});
        } else if (sections_.empty()) {
            prelude_.push_back(std::move(line));
        } else {
            AddLine(sections_.back(), std::move(line));
        }
    }
}

void IniFile::AddLine(Section& section, Line line) {
    const std::size_t equals = line.text.find('=');
    if (equals != std::string::npos) {
        line.isKey = true;
        FoldInto(std::string_view(line.text).substr(0, equals), line.key);
    }
    section.lines.push_back(std::move(line));
    if (section.lines.back().isKey) {
        IndexKey(section, section.lines.size() - 1);
    }
}

void IniFile::IndexKey(Section& section, std::size_t at) {
    ++section.keyCount;
    if (section.keyCount <= kScannedKeys) {
        return;
    }
    if (section.keys.empty()) {
        // In line order, so that each key's first line is the one kept.
        for (std::size_t line = 0; line < section.lines.size(); ++line) {
            if (section.lines[line].isKey) {
                section.keys.try_emplace(section.lines[line].key, line);
            }
        }
    } else {
        section.keys.try_emplace(section.lines[at].key, at);
    }
}

std::size_t IniFile::FindKey(const Section& section, std::string_view folded) {
    if (section.keys.empty()) {
        for (std::size_t at = 0; at < section.lines.size(); ++at) {
            const Line& line = section.lines[at];
            if (line.isKey && line.key == folded) {
                return at;
            }
        }
        return section.lines.size();
    }
    const auto k = section.keys.find(folded);
    return k == section.keys.end() ? section.lines.size() : k->second;
}

std::string IniFile::FoldName(std::string_view name) const {
    return form_ == Form::Ansi ? Fold(name) : Fold(ToStored(name));
}

const IniFile::Line* IniFile::Find(std::string_view section, std::string_view key) const {
    const auto s = sectionIndex_.find(std::string_view(FoldName(section)));
    if (s == sectionIndex_.end()) {
        return nullptr;
    }
    const Section& found = sections_[s->second];
    const std::size_t at = FindKey(found, FoldName(key));
    return at == found.lines.size() ? nullptr : &found.lines[at];
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    if (const Line* line = Find(section, key)) {
        const std::string_view value = ValueOf(line->text);
        // Cut before a copy where the text is stored as it reads.
        return form_ == Form::Ansi ? std::string(value.substr(0, kMaxValueLength))
                                   : FromStored(value).substr(0, kMaxValueLength);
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

void IniFile::WriteString(std::string_view ansiSection, std::string_view ansiKey,
                          std::string_view value) {
    const std::string section = ToStored(ansiSection);
    const std::string key = ToStored(ansiKey);
    const std::string encoded = EncodeValue(ToStored(value));
    const std::string folded = Fold(section);
    auto s = sectionIndex_.find(folded);
    if (s == sectionIndex_.end()) {
        // A last line without its line end gets one, so the new section starts a line.
        Line* last = !sections_.empty()
                         ? (sections_.back().lines.empty() ? &sections_.back().header
                                                           : &sections_.back().lines.back())
                         : (!prelude_.empty() ? &prelude_.back() : nullptr);
        if (last != nullptr && last->eol.empty()) {
            last->eol = kNewLine;
        }
        Line header;
        header.text = "[" + section + "]";
        header.eol = kNewLine;
        s = sectionIndex_.emplace(folded, sections_.size()).first;
        sections_.push_back(Section{std::move(header), {}, 0, {}});
    }
    Section& target = sections_[s->second];
    dirty_ = true;

    const std::size_t existing = FindKey(target, Fold(key));
    if (existing != target.lines.size()) {
        Line& line = target.lines[existing];
        line.text = line.text.substr(0, line.text.find('=') + 1) + encoded;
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
        previous.eol = kNewLine;
    }
    Line line;
    line.text = key + "=" + encoded;
    line.eol = at == target.lines.size() ? std::string(kNewLine) : previous.eol;
    line.isKey = true;
    line.key = Fold(key);
    target.lines.insert(target.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    IndexKey(target, at);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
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
    if ((readFailure_ && !readFailure_->absent) || !writable_) {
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
        throw EIniFileException("Unable to write to " + fileName_);
    }
    dirty_ = false;
}

}  // namespace tarnel
