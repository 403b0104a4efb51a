#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/FileRead.h"

namespace tarnel {

// An INI file read and written by the rules of the Windows profile functions, so that files
// written here and by other tools read the same everywhere:
// - a line whose text starts with '[' and holds a ']' opens a section named by what lies
//   between them; without the ']' it is an ordinary line;
// - section and key names match ignoring ASCII letter case and blanks around them (a blank is
//   a space, a tab or a ^Z);
// - a line is split at its first '='; the value loses the blanks around it, then one matching
//   outer pair of double or single quotes;
// - the first matching section and its first matching key win;
// - CR LF, LF and a lone CR end a line;
// - a file that starts with a UTF-8 or UTF-16LE byte-order mark holds Unicode text: its values
//   read as Windows-1252 bytes (a character the code page lacks as '?'), and values written go
//   in as Unicode; the file keeps its form and its mark. Other UTF-16 (big-endian, or without
//   the mark) and any other file that holds a NUL byte are refused like an unreadable file.
//   Other files are 8-bit text as they are.
// The file is read when the object is made; writes change the lines in memory and reach the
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

    // Whether the file holds a section of that name, keys or none.
    bool SectionExists(std::string_view section) const;

    // The value as a decimal integer with an optional sign; def when absent or not a number.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;

    // Sets the key's value in place, or appends the key at the end of its section, or the
    // section at the end of the file. A CR or LF in the value becomes a blank, so that a value
    // can never add lines of its own; values that the reader would otherwise alter are quoted.
    // The section, the key and the value each end at a NUL, as the profile functions read them.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // Writes pending changes to the file, replacing it safely. Throws EIniFileException
    // "Unable to write to <path>"; the file is then as it was. A file that exists but could not
    // be read, or whose UTF-16 could not be written back as it was, is never written: that
    // would drop what could not be read.
    void UpdateFile();

    // Why a file of UTF-16 text without the little-endian byte-order mark, or one that is no
    // text, is not read. Its keys would go unseen and 8-bit lines written after its text would
    // corrupt it.
    static constexpr char kUtf16BigEndian[] = "UTF-16 big-endian text is not supported";
    static constexpr char kUtf16WithoutMark[] =
        "UTF-16 text without a byte-order mark is not supported";
    static constexpr char kNulBytes[] = "The file holds NUL bytes: it is not text";

    static constexpr std::size_t kMaxValueLength = 2047;
    // Larger files are not read: far above any file the editor writes or reads.
    static constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

  private:
    struct Line {
        std::string text;
        std::string_view eol;  // "\r\n", "\n", "\r", or empty for a last line without one
        // Where the name of a key line ends: its first '=' as read, or after the whole name a
        // write gave it; npos on any other line.
        std::size_t equals = std::string::npos;
    };
    struct Section {
        std::string name;  // trimmed; matched ignoring ASCII letter case
        Line header;
        std::vector<Line> lines;
        // The index of the first key line of each name, by its trimmed name in ASCII lower case:
        // made by the first read in the section, dropped when a write adds a line. A search line
        // by line cost a server-names file of 2,000 servers most of a crowded start-up.
        mutable std::optional<std::unordered_map<std::string, std::size_t>> keys;
    };
    // How the file's text is stored. The lines in memory are the file's own bytes for Ansi and
    // UTF-8 for the others.
    enum class Form { Ansi, Utf8, Utf16Le };

    void Parse(std::string_view text);
    // A caller's 1252 text in the form of the lines in memory: the text itself for Ansi,
    // otherwise its UTF-8, kept in buffer.
    std::string_view Stored(std::string_view text, std::string& buffer) const;
    // The first section of the stored name; null when there is none.
    const Section* FindSection(std::string_view name) const;
    // The index of the section's first key line of the stored, trimmed name; npos when none.
    static std::size_t FindKey(const Section& section, std::string_view name);
    // The same through the section's index of keys, made first when there is none.
    static std::size_t FindKeyToRead(const Section& section, std::string_view name);
    const Line* Find(std::string_view section, std::string_view key) const;
    // The first section of the caller's name; a new one at the end of the file when none.
    Section& SectionForWrite(std::string_view section);
    std::string Serialize() const;

    std::string fileName_;
    std::vector<Line> prelude_;  // lines before the first section, kept as they are
    std::vector<Section> sections_;
    // The section found last, looked at first: callers read and write a section's keys in a
    // row, and an import's 840 reads would otherwise each search the sections from the top.
    mutable std::size_t lastSection_ = SIZE_MAX;
    Form form_ = Form::Ansi;
    bool writable_ = true;
    bool dirty_ = false;
    std::optional<files::ReadFailure> readFailure_;
};

}  // namespace tarnel
