#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Files.h"

namespace tarnel {

// An INI file read and written by the rules of the Windows profile functions, so that files
// written here and by other tools read the same everywhere:
// - section and key names match ignoring ASCII letter case and blanks or tabs around them;
// - a line is split at its first '='; the value loses the blanks and tabs around it, then one
//   matching outer pair of double or single quotes;
// - the first matching section and its first matching key win;
// - CR LF, LF and a lone CR end a line;
// - a file that starts with a UTF-8 or UTF-16LE byte-order mark holds Unicode text: its values
//   read as Windows-1252 bytes (a character the code page lacks as '?'), and values written go
//   in as Unicode; the file keeps its form and its mark. Other files are 8-bit text as they are.
// The file is read when the object is made; writes change the text in memory and reach the
// file on UpdateFile(). Every line a write does not change keeps its bytes.
class IniFile {
  public:
    explicit IniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    // Why the file's text could not be read, when it couldn't; it then reads as empty. An
    // absent file is a new one, so only its reason is marked absent.
    const std::optional<files::ReadFailure>& ReadFailure() const { return readFailure_; }

    // The value of the key, or def (without its trailing spaces) when the section or key is
    // absent. Values longer than kMaxValueLength characters are cut.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;

    // The value as a decimal integer with an optional sign; def when absent or not a number.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;

    // Sets the key's value in place, or appends the key at the end of its section, or the
    // section at the end of the file. A CR or LF in the value becomes a blank, so that a value
    // can never add lines of its own; values that the reader would otherwise alter are quoted.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Writes each key of a section as WriteString does, in order, finding the section once.
    using KeyValue = std::pair<std::string_view, std::string_view>;
    void WriteSection(std::string_view section, std::span<const KeyValue> entries);
    void WriteInteger(std::string_view section, std::string_view key, int value);

    // Writes pending changes to the file, replacing it safely. Throws EIniFileException
    // "Unable to write to <path>"; the file is then as it was. A file that exists but could not
    // be read, or whose UTF-16 could not be written back as it was, is never written: that
    // would drop what could not be read.
    void UpdateFile();

    static constexpr std::size_t kMaxValueLength = 2047;
    // Larger files are not read: far above any file the editor writes or reads.
    static constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

  private:
    // How a line ends in the file; a last line may have no end.
    enum class Eol : std::uint8_t { None, CrLf, Lf, Cr };
    static constexpr std::uint32_t kNoKey = UINT32_MAX;
    // A line is a place in text_: in the text read, or after it where a write has put the
    // line's new text. Lines cost no allocation of their own.
    struct Line {
        std::size_t at = 0;
        std::size_t size = 0;
        std::uint32_t equals = kNoKey;  // where the name of a key line ends
        std::uint32_t nameHash = 0;     // of a key line's folded name, to pass over others fast
        Eol eol = Eol::None;
        bool IsKey() const { return equals != kNoKey; }
    };
    // Names as they match: ignoring ASCII letter case and the blanks around them, so that a
    // name is found as the caller gives it, with no folded copy of it made.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, NameEqual>;
    struct Section {
        Line header;
        std::vector<Line> lines;
        std::size_t keyCount = 0;
        // The first line of each key, once the section holds more keys than a scan of its
        // lines finds quickly; empty before then.
        NameIndex keys;
    };
    // How the file's text is stored. The lines in memory are the file's own bytes for Ansi and
    // UTF-8 for the others.
    enum class Form { Ansi, Utf8, Utf16Le };
    // Splits text_ into lines and sections.
    void Parse() const;
    // The lines and sections of a file written from empty so far are found from its text on
    // first need.
    void Build() const;
    // Appends the section and its keys to a file written from empty so far, without building
    // its lines; false, with nothing written, where the file's lines must be built first: a
    // name seen before, or one whose text would read back as another.
    bool AppendSection(std::string_view section, std::span<const KeyValue> entries);
    // Between the callers' 1252 bytes and the text of the lines in memory.
    std::string ToStored(std::string_view text) const;
    std::string FromStored(std::string_view text) const;
    std::string_view TextOf(const Line& line) const {
        return std::string_view(text_).substr(line.at, line.size);
    }
    std::string_view NameOf(const Line& key) const { return TextOf(key).substr(0, key.equals); }
    const Line* Find(std::string_view section, std::string_view key) const;
    // The index of the key's first line in the section, or lines.size(); name as stored, and
    // its hash.
    std::size_t FindKey(const Section& section, std::string_view name, std::uint32_t hash) const;
    void AddLine(Section& section, Line line) const;
    // Counts the key on line at of the section, and indexes it once the section is large.
    void IndexKey(Section& section, std::size_t at) const;
    static std::string_view EndOf(const Line& line);
    // Gives the key line the text name=value, the value as written, put at the end of text_.
    void SetText(Line& line, std::string_view name, std::string_view value);
    // Gives the key line a new value the same way; its name stays as it is.
    void SetValue(Line& line, std::string_view value);
    // Puts name=value and the line's end at the end of text_ for the line; nameAt is where the
    // name is in text_, or npos when it is the caller's.
    void PutLine(Line& line, std::string_view name, std::size_t nameAt, std::string_view value);
    // Adds an empty section at the end of the file; returns its index.
    std::size_t AddSection(std::string_view section);
    // Sets the key's value in the section, or appends the key after its last non-blank line.
    void WriteKey(Section& target, std::string_view key, std::string_view value);
    static constexpr std::size_t kNoSection = SIZE_MAX;
    // The index of the first section of the name as stored, or kNoSection.
    std::size_t SectionOf(std::string_view name) const;
    std::string Serialize() const;

    std::string fileName_;
    // The text read, then the texts of lines written, one after another.
    std::string text_;
    // A file read empty is written section after section, as an export writes one: its text
    // alone is kept until a read or a write needs its lines.
    mutable bool unbuilt_ = false;
    std::vector<std::uint32_t> appendedSections_;  // hashes of the sections' names, then
    std::bitset<4096> appendedFilter_;             // and a bit for each of them
    // Built from text_: when the file is read, or on first need.
    mutable std::vector<Line> prelude_;  // lines before the first section, kept as they are
    mutable std::vector<Section> sections_;
    mutable NameIndex sectionIndex_;  // first section of each name
    // The section found last: reads and writes go through a section's keys one after another.
    mutable std::size_t lastSection_ = kNoSection;
    mutable std::string lastName_;  // as it was asked for
    bool dirty_ = false;
    Form form_ = Form::Ansi;
    bool writable_ = true;
    std::optional<files::ReadFailure> readFailure_;
};

}  // namespace tarnel
