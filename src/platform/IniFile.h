#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnel {

// An INI file read and written by the rules of the Windows profile functions, so that files
// written here and by other tools read the same everywhere:
// - section and key names match ignoring ASCII letter case and blanks or tabs around them;
// - a line is split at its first '='; the value loses the blanks and tabs around it, then one
//   matching outer pair of double or single quotes;
// - the first matching section and its first matching key win;
// - CR LF, LF and a lone CR end a line.
// The file is read when the object is made; writes change the text in memory and reach the
// file on UpdateFile(). Every line a write does not change keeps its bytes.
class IniFile {
  public:
    explicit IniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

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
    void WriteInteger(std::string_view section, std::string_view key, int value);

    // Writes pending changes to the file, replacing it safely. Throws EIniFileException
    // "Unable to write to <path>"; the file is then as it was.
    void UpdateFile();

    static constexpr std::size_t kMaxValueLength = 2047;

  private:
    struct Line {
        std::string text;
        std::string eol;
        std::string key;  // folded name, when isKey
        bool isKey = false;
    };
    struct Section {
        Line header;
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> keys;  // first line of each key
    };

    void Parse(const std::string& contents);
    const Line* Find(std::string_view section, std::string_view key) const;
    void AddLine(Section& section, Line line);
    std::string Serialize() const;

    std::string fileName_;
    std::vector<Line> prelude_;  // lines before the first section, kept as they are
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;  // first section of each name
    bool dirty_ = false;
};

}  // namespace tarnel
