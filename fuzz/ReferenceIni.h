#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"
#include "text/CodePage1252.h"

// A second, deliberately plain reading of an INI text by the rules IniFile documents, written
// apart from it so that the fuzz targets can compare the two on any input:
// - a line ends at CR LF, LF or a lone CR;
// - a line whose text, without blanks around it, starts with '[' and holds a ']' opens a
//   section named by what follows up to the first ']'; a blank is a space, a tab or a ^Z;
// - inside a section, a line with '=' is a key named by what precedes its first '=';
// - names compare without blanks around them and ignoring ASCII letter case;
// - only the first section of a name counts, and in it the first key of a name;
// - a value loses blanks around it, then one matching pair of outer quotes, and is
//   cut to 2047 characters;
// - a text after a UTF-8 or UTF-16LE byte-order mark is Unicode, read in Windows-1252;
// - a text after a UTF-16BE mark, or any other text without a mark that holds a NUL byte (UTF-16
//   without its mark, or no text at all), is not read at all.
namespace tarnel::fuzz {

class ReferenceIni {
  public:
    struct Key {
        std::string name;  // as written, before the '='
        std::string raw;   // everything after the first '='
        std::size_t line;  // index into Lines()
    };
    struct Section {
        std::string name;  // as written, between '[' and the first ']'
        std::vector<Key> keys;
    };

    explicit ReferenceIni(std::string_view file) {
        // A file with a byte-order mark holds Unicode text, looked at here as UTF-8; names and
        // values pass through the code page's conversion on the way in and out.
        if (file.starts_with("\xEF\xBB\xBF")) {
            unicode_ = true;
            text_ = file.substr(3);
        } else if (file.starts_with("\xFF\xFE")) {
            unicode_ = true;
            codepage::Utf16LeToUtf8(file.substr(2), text_);
        } else if (file.starts_with("\xFE\xFF") || file.find('\0') != std::string_view::npos) {
            refused_ = true;
            return;
        } else {
            text_ = file;
        }
        const std::string_view text = text_;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = pos;
            while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
                ++end;
            }
            lines_.emplace_back(text.substr(pos, end - pos));
            if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
                ++end;
            }
            pos = end + 1;
        }
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::string_view line = lines_[i];
            const std::string_view trimmed = Trim(line);
            if (!trimmed.empty() && trimmed[0] == '[' &&
                trimmed.find(']') != std::string_view::npos) {
                const std::string_view inner = trimmed.substr(1);
                sections_.push_back(Section{std::string(inner.substr(0, inner.find(']'))), {}});
            } else if (!sections_.empty() && line.find('=') != std::string_view::npos) {
                const std::size_t equals = line.find('=');
                sections_.back().keys.push_back(Key{std::string(line.substr(0, equals)),
                                                    std::string(line.substr(equals + 1)), i});
            }
        }
    }

    const std::vector<std::string>& Lines() const { return lines_; }
    // Whether the text is of a form that is not read, and so must never be written either.
    bool Refused() const { return refused_; }
    const std::vector<Section>& Sections() const { return sections_; }

    // The key the rules pick for a look-up, or null.
    const Key* Find(std::string_view section, std::string_view key) const {
        const std::string sectionName = unicode_ ? cp1252::ToUtf8(section) : std::string(section);
        const std::string keyName = unicode_ ? cp1252::ToUtf8(key) : std::string(key);
        for (const Section& s : sections_) {
            if (Fold(s.name) == Fold(sectionName)) {
                for (const Key& k : s.keys) {
                    if (Fold(k.name) == Fold(keyName)) {
                        return &k;
                    }
                }
                return nullptr;
            }
        }
        return nullptr;
    }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const {
        if (const Key* found = Find(section, key)) {
            return unicode_ ? cp1252::FromUtf8(Unquoted(found->raw)).substr(0, 2047)
                            : Value(found->raw);
        }
        while (!def.empty() && def.back() == ' ') {
            def.remove_suffix(1);
        }
        return std::string(def);
    }

    int ReadInteger(std::string_view section, std::string_view key, int def) const {
        const Key* found = Find(section, key);
        if (found == nullptr) {
            return def;
        }
        return Integer(Value(found->raw)).value_or(def);
    }

    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\x1A'; }

    static std::string_view Trim(std::string_view s) {
        while (!s.empty() && IsBlank(s.front())) {
            s.remove_prefix(1);
        }
        while (!s.empty() && IsBlank(s.back())) {
            s.remove_suffix(1);
        }
        return s;
    }

    static std::string Fold(std::string_view name) {
        std::string folded(Trim(name));
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c + ('a' - 'A'));
            }
        }
        return folded;
    }

    static std::string_view Unquoted(std::string_view raw) {
        std::string_view value = Trim(raw);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }

    static std::string Value(std::string_view raw) {
        return std::string(Unquoted(raw).substr(0, 2047));
    }

    // Decimal digits with one optional sign, blanks and tabs around allowed, within int.
    static std::optional<int> Integer(std::string_view text) {
        text = Trim(text);
        bool negative = false;
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            negative = text.front() == '-';
            text.remove_prefix(1);
        }
        if (text.empty()) {
            return std::nullopt;
        }
        std::int64_t magnitude = 0;
        for (const char c : text) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > std::int64_t{1} << 32) {
                return std::nullopt;
            }
        }
        const std::int64_t value = negative ? -magnitude : magnitude;
        if (value < INT32_MIN || value > INT32_MAX) {
            return std::nullopt;
        }
        return static_cast<int>(value);
    }

  private:
    bool unicode_ = false;
    bool refused_ = false;
    std::string text_;
    std::vector<std::string> lines_;
    std::vector<Section> sections_;
};

}  // namespace tarnel::fuzz
