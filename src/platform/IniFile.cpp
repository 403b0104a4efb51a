#include "platform/IniFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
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

char FoldChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The form names are compared in: blanks around removed, ASCII letters folded.
void FoldInto(std::string_view name, std::string& folded) {
    folded.assign(Trim(name));
    for (char& c : folded) {
        c = FoldChar(c);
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

// How a value is written so that ValueOf gives it back: in quotes where blanks around it or
// quotes of its own would be taken off, and with its line breaks made blanks.
struct ValueForm {
    bool quoted = false;
    bool hasBreak = false;
    std::size_t Size(std::string_view value) const { return value.size() + (quoted ? 2 : 0); }
};

char Plain(char c) {
    return c == '\r' || c == '\n' ? ' ' : c;
}

ValueForm FormOf(std::string_view value) {
    ValueForm form;
    const bool blankAround =
        !value.empty() && (IsBlank(Plain(value.front())) || IsBlank(Plain(value.back())));
    const bool quotedLook =
        value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
    form.quoted = blankAround || quotedLook;
    // Line breaks are rare in a value: looked for by blocks before any byte is looked at.
    form.hasBreak = !value.empty() && (std::memchr(value.data(), '\r', value.size()) != nullptr ||
                                       std::memchr(value.data(), '\n', value.size()) != nullptr);
    return form;
}

// Puts the value as written at out, which has room for form.Size(value) bytes; returns the
// end of what it put.
char* PutValue(std::string_view value, ValueForm form, char* out) {
    if (form.quoted) {
        *out++ = '"';
    }
    if (!value.empty()) {
        std::memcpy(out, value.data(), value.size());
    }
    if (form.hasBreak) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            out[i] = Plain(out[i]);
        }
    }
    out += value.size();
    if (form.quoted) {
        *out++ = '"';
    }
    return out;
}

// Whether two names match.
bool SameName(std::string_view a, std::string_view b) {
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldChar(a[i]) != FoldChar(b[i])) {
            return false;
        }
    }
    return true;
}

constexpr std::uint32_t kHashStart = 2166136261u;

std::uint32_t HashOn(std::uint32_t hash, char c) {
    return (hash ^ static_cast<unsigned char>(FoldChar(c))) * 16777619u;
}

// A hash of a name as it matches; key lines keep theirs, so that a search passes over the
// lines of other keys without comparing names.
std::uint32_t HashName(std::string_view name) {
    std::uint32_t hash = kHashStart;
    for (const char c : Trim(name)) {
        hash = HashOn(hash, c);
    }
    return hash;
}

// HashName's hash of a name that reads back as the same name in the line name=value or the
// header [name], or nothing for one that would not: one that starts with '[' or holds a line
// break or the byte that ends it (the '=' or the ']').
std::optional<std::uint32_t> PlainNameHash(std::string_view name, char ending) {
    const std::string_view trimmed = Trim(name);
    if (!trimmed.empty() && trimmed.front() == '[') {
        return std::nullopt;
    }
    std::uint32_t hash = kHashStart;
    for (const char c : trimmed) {
        if (c == ending || c == '\r' || c == '\n') {
            return std::nullopt;
        }
        hash = HashOn(hash, c);
    }
    return hash;
}

// Where the next line end at or after pos is; found by blocks, as the text can be megabytes.
class LineEnds {
  public:
    explicit LineEnds(std::string_view text)
        : text_(text), cr_(Next('\r', 0)), lf_(Next('\n', 0)) {}
    std::size_t From(std::size_t pos) {
        if (cr_ < pos) {
            cr_ = Next('\r', pos);
        }
        if (lf_ < pos) {
            lf_ = Next('\n', pos);
        }
        return std::min(cr_, lf_);
    }

  private:
    std::size_t Next(char c, std::size_t pos) const {
        const void* found = std::memchr(text_.data() + pos, c, text_.size() - pos);
        return found == nullptr
                   ? text_.size()
                   : static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
    }
    std::string_view text_;
    std::size_t cr_;
    std::size_t lf_;
};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

}  // namespace

std::size_t IniFile::NameHash::operator()(std::string_view name) const {
    return HashName(name);
}

bool IniFile::NameEqual::operator()(std::string_view a, std::string_view b) const {
    return SameName(a, b);
}

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {
    files::ReadResult read = files::ReadWholeFile(fileName_, kMaxFileSize);
    readFailure_ = std::move(read.failure);
    const std::string_view contents = read.bytes;
    if (contents.starts_with(kUtf8Mark)) {
        form_ = Form::Utf8;
        read.bytes.erase(0, kUtf8Mark.size());
        text_ = std::move(read.bytes);
    } else if (contents.starts_with(kUtf16LeMark)) {
        form_ = Form::Utf16Le;
        // Text that UTF-8 can't give back (a broken surrogate, an odd byte) is read, but the
        // file is then never written.
        writable_ = codepage::Utf16LeToUtf8(contents.substr(kUtf16LeMark.size()), text_);
    } else {
        text_ = std::move(read.bytes);
    }
    if (text_.empty()) {
        unbuilt_ = true;
        return;
    }
    Parse();
}

std::string IniFile::ToStored(std::string_view text) const {
    return form_ == Form::Ansi ? std::string(text) : codepage::ToUtf8(text);
}

std::string IniFile::FromStored(std::string_view text) const {
    return form_ == Form::Ansi ? std::string(text) : codepage::FromUtf8(text);
}

void IniFile::Parse() const {
    // The lines are split first and then given to their sections, so that each section's
    // lines are allocated once.
    const std::string_view text = text_;
    LineEnds ends(text);
    std::vector<Line> lines;
    std::vector<std::size_t> headers;  // where in lines each section starts
    std::string name;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = ends.From(pos);
        Line line;
        line.at = pos;
        line.size = end - pos;
        pos = end;
        if (end < text.size()) {
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            line.eol = crlf ? Eol::CrLf : text[end] == '\r' ? Eol::Cr : Eol::Lf;
            pos = end + (crlf ? 2 : 1);
        }
        if (HeaderName(TextOf(line), name)) {
            headers.push_back(lines.size());
            sectionIndex_.try_emplace(name, sections_.size());
            sections_.push_back(Section{line, {}, 0, {}});
        }
        lines.push_back(line);
    }
    headers.push_back(lines.size());
    prelude_.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(headers.front()));
    for (std::size_t k = 0; k < sections_.size(); ++k) {
        Section& section = sections_[k];
        section.lines.reserve(headers[k + 1] - headers[k] - 1);
        for (std::size_t at = headers[k] + 1; at < headers[k + 1]; ++at) {
            AddLine(section, lines[at]);
        }
    }
}

void IniFile::AddLine(Section& section, Line line) const {
    const std::string_view text = TextOf(line);
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos) {
        line.equals = static_cast<std::uint32_t>(equals);
        line.nameHash = HashName(text.substr(0, equals));
    }
    section.lines.push_back(line);
    if (line.IsKey()) {
        IndexKey(section, section.lines.size() - 1);
    }
}

void IniFile::IndexKey(Section& section, std::size_t at) const {
    ++section.keyCount;
    if (section.keyCount <= kScannedKeys) {
        return;
    }
    const auto index = [&](std::size_t line) {
        section.keys.try_emplace(Fold(NameOf(section.lines[line])), line);
    };
    if (section.keys.empty()) {
        // In line order, so that each key's first line is the one kept.
        for (std::size_t line = 0; line < section.lines.size(); ++line) {
            if (section.lines[line].IsKey()) {
                index(line);
            }
        }
    } else {
        index(at);
    }
}

std::size_t IniFile::FindKey(const Section& section, std::string_view name,
                             std::uint32_t hash) const {
    if (section.keys.empty()) {
        for (std::size_t at = 0; at < section.lines.size(); ++at) {
            const Line& line = section.lines[at];
            if (line.nameHash == hash && line.IsKey() && SameName(NameOf(line), name)) {
                return at;
            }
        }
        return section.lines.size();
    }
    const auto k = section.keys.find(name);
    return k == section.keys.end() ? section.lines.size() : k->second;
}

void IniFile::Build() const {
    if (unbuilt_) {
        unbuilt_ = false;
        Parse();
    }
}

bool IniFile::AppendSection(std::string_view section, std::span<const KeyValue> entries) {
    // Names the lines' reading would split or take otherwise, and the rare many keys at once,
    // go the way of any other write.
    constexpr std::size_t kMaxKeys = 16;
    if (!unbuilt_ || form_ != Form::Ansi || entries.size() > kMaxKeys) {
        return false;
    }
    const std::optional<std::uint32_t> sectionHash = PlainNameHash(section, ']');
    if (!sectionHash) {
        return false;
    }
    // The sections' hashes are looked through only where the filter has seen this one's bit.
    const std::size_t bit = *sectionHash % appendedFilter_.size();
    if (appendedFilter_.test(bit) && std::find(appendedSections_.begin(), appendedSections_.end(),
                                               *sectionHash) != appendedSections_.end()) {
        return false;
    }
    std::array<std::uint32_t, kMaxKeys> keyHashes{};
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::optional<std::uint32_t> hash = PlainNameHash(entries[k].first, '=');
        const auto before = keyHashes.begin() + static_cast<std::ptrdiff_t>(k);
        if (!hash || std::find(keyHashes.begin(), before, *hash) != before) {
            return false;
        }
        keyHashes[k] = *hash;
    }
    appendedSections_.push_back(*sectionHash);
    appendedFilter_.set(bit);
    // The section's text is put in place at once: an export writes a hundred of them.
    constexpr std::string_view kEnd = "\r\n";
    std::array<ValueForm, kMaxKeys> forms{};
    std::size_t size = 1 + section.size() + 1 + kEnd.size();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        forms[k] = FormOf(entries[k].second);
        size += entries[k].first.size() + 1 + forms[k].Size(entries[k].second) + kEnd.size();
    }
    const std::size_t at = text_.size();
    text_.resize(at + size);
    char* out = text_.data() + at;
    const auto put = [&out](std::string_view text) {
        if (!text.empty()) {
            std::memcpy(out, text.data(), text.size());
            out += text.size();
        }
    };
    *out++ = '[';
    put(section);
    *out++ = ']';
    put(kEnd);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        put(entries[k].first);
        *out++ = '=';
        out = PutValue(entries[k].second, forms[k], out);
        put(kEnd);
    }
    return true;
}

std::size_t IniFile::SectionOf(std::string_view name) const {
    if (lastSection_ != kNoSection && lastName_ == name) {
        return lastSection_;
    }
    const auto s = sectionIndex_.find(name);
    if (s == sectionIndex_.end()) {
        return kNoSection;
    }
    lastSection_ = s->second;
    lastName_.assign(name);
    return lastSection_;
}

const IniFile::Line* IniFile::Find(std::string_view section, std::string_view key) const {
    std::string sectionText;
    std::string keyText;
    if (form_ != Form::Ansi) {
        section = sectionText = ToStored(section);
        key = keyText = ToStored(key);
    }
    Build();
    const std::size_t s = SectionOf(section);
    if (s == kNoSection) {
        return nullptr;
    }
    const Section& found = sections_[s];
    const std::size_t at = FindKey(found, key, HashName(key));
    return at == found.lines.size() ? nullptr : &found.lines[at];
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    if (const Line* line = Find(section, key)) {
        const std::string_view value = ValueOf(TextOf(*line));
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
    std::string_view digits = Trim(ValueOf(TextOf(*line)));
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

std::string_view IniFile::EndOf(const Line& line) {
    static constexpr std::string_view kEnds[] = {"", "\r\n", "\n", "\r"};
    return kEnds[static_cast<std::size_t>(line.eol)];
}

void IniFile::PutLine(Line& line, std::string_view name, std::size_t nameAt,
                      std::string_view value) {
    // The whole line is put in place at once: lines are written by the hundred.
    const ValueForm form = FormOf(value);
    const std::string_view end = EndOf(line);
    const std::size_t at = text_.size();
    const std::size_t size = name.size() + 1 + form.Size(value);
    text_.resize(at + size + end.size());
    char* out = text_.data() + at;
    // The name may be a place in text_ itself, which is valid again after the resize.
    if (nameAt != std::string_view::npos) {
        std::memmove(out, text_.data() + nameAt, name.size());
    } else if (!name.empty()) {
        std::memcpy(out, name.data(), name.size());
    }
    out += name.size();
    *out++ = '=';
    out = PutValue(value, form, out);
    // The line's end follows it here as in the text read, so that lines written one after
    // another are written out as one block.
    std::memcpy(out, end.data(), end.size());
    line.at = at;
    line.size = size;
    line.equals = static_cast<std::uint32_t>(name.size());
}

void IniFile::SetText(Line& line, std::string_view name, std::string_view value) {
    PutLine(line, name, std::string_view::npos, value);
}

void IniFile::SetValue(Line& line, std::string_view value) {
    // The line keeps its name as it stands, taken by place from the text that grows here.
    PutLine(line, NameOf(line), line.at, value);
}

std::size_t IniFile::AddSection(std::string_view section) {
    // A last line without its line end gets one, so the new section starts a line.
    Line* last = !sections_.empty()
                     ? (sections_.back().lines.empty() ? &sections_.back().header
                                                       : &sections_.back().lines.back())
                     : (!prelude_.empty() ? &prelude_.back() : nullptr);
    if (last != nullptr && last->eol == Eol::None) {
        last->eol = Eol::CrLf;
    }
    Line header;
    header.at = text_.size();
    text_ += '[';
    text_ += section;
    text_ += ']';
    header.size = text_.size() - header.at;
    header.eol = Eol::CrLf;
    text_ += EndOf(header);
    const std::size_t s = sections_.size();
    sectionIndex_.emplace(Fold(section), s);
    sections_.push_back(Section{header, {}, 0, {}});
    // Room for the few keys a section written here usually gets, allocated once.
    sections_.back().lines.reserve(8);
    return s;
}

void IniFile::WriteKey(Section& target, std::string_view key, std::string_view value) {
    const std::uint32_t hash = HashName(key);
    const std::size_t existing = FindKey(target, key, hash);
    if (existing != target.lines.size()) {
        SetValue(target.lines[existing], value);
        return;
    }

    // After the section's last non-blank line, so blank lines before the next section stay
    // where they are; the lines after that point are blank, so no key moves.
    std::size_t at = target.lines.size();
    while (at > 0 && !target.lines[at - 1].IsKey() && Trim(TextOf(target.lines[at - 1])).empty()) {
        --at;
    }
    Line& previous = at > 0 ? target.lines[at - 1] : target.header;
    if (previous.eol == Eol::None) {
        previous.eol = Eol::CrLf;
    }
    Line line;
    line.eol = at == target.lines.size() ? Eol::CrLf : previous.eol;
    SetText(line, key, value);
    line.nameHash = hash;
    target.lines.insert(target.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    IndexKey(target, at);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const KeyValue entry{key, value};
    WriteSection(section, std::span(&entry, 1));
}

void IniFile::WriteSection(std::string_view ansiSection, std::span<const KeyValue> entries) {
    if (AppendSection(ansiSection, entries)) {
        dirty_ = true;
        return;
    }
    Build();
    // Stored text is the callers' bytes as they are in an 8-bit file: no copies then.
    std::string sectionText;
    std::string_view section = ansiSection;
    if (form_ != Form::Ansi) {
        section = sectionText = ToStored(ansiSection);
    }
    std::size_t s = SectionOf(section);
    if (s == kNoSection) {
        s = AddSection(section);
    }
    Section& target = sections_[s];
    dirty_ = true;
    for (const auto& [key, value] : entries) {
        if (form_ == Form::Ansi) {
            WriteKey(target, key, value);
        } else {
            WriteKey(target, ToStored(key), ToStored(value));
        }
    }
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

std::string IniFile::Serialize() const {
    if (unbuilt_) {
        return text_;
    }
    const auto size = [](const Line& line) { return line.size + EndOf(line).size(); };
    std::size_t total = 0;
    for (const Line& line : prelude_) {
        total += size(line);
    }
    for (const Section& section : sections_) {
        total += size(section.header);
        for (const Line& line : section.lines) {
            total += size(line);
        }
    }
    std::string out;
    out.reserve(total);
    // Lines that follow one another in text_ with their ends, as lines read and lines
    // written in a row do, are copied as one block.
    const std::string_view text = text_;
    std::size_t runAt = 0;
    std::size_t runEnd = 0;
    const auto append = [&](const Line& line) {
        const std::string_view end = EndOf(line);
        const std::size_t lineEnd = line.at + line.size;
        if (text.substr(lineEnd, end.size()) != end) {
            out += text.substr(runAt, runEnd - runAt);
            out += text.substr(line.at, line.size);
            out += end;
            runAt = runEnd = std::string_view::npos;
            return;
        }
        if (line.at != runEnd) {
            if (runEnd != std::string_view::npos) {
                out += text.substr(runAt, runEnd - runAt);
            }
            runAt = line.at;
        }
        runEnd = lineEnd + end.size();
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
    if (runEnd != std::string_view::npos) {
        out += text.substr(runAt, runEnd - runAt);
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
            // A file written from empty is its text as it stands.
            if (!unbuilt_) {
                contents = Serialize();
            }
            break;
        case Form::Utf8:
            contents = std::string(kUtf8Mark) + Serialize();
            break;
        case Form::Utf16Le:
            contents = std::string(kUtf16LeMark) + codepage::Utf8ToUtf16Le(Serialize());
            break;
    }
    try {
        const std::string& bytes = form_ == Form::Ansi && unbuilt_ ? text_ : contents;
        files::SafeWriteFile(
            fileName_,
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const EInOutError&) {
        throw EIniFileException("Unable to write to " + fileName_);
    }
    dirty_ = false;
}

}  // namespace tarnel
