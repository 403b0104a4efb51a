#pragma once

#include <string>
#include <utility>
#include <vector>

// The program's own version record and the one string of it the About box shows.
namespace tarnel::versioninfo {

// The string table the program reads: U.S. English (0x0409), code page 1252 (0x04E4).
inline constexpr char kStringBlock[] = "040904E4";
inline constexpr char kFileVersionKey[] = "FileVersion";

// Shown when the record has no "FileVersion" in kStringBlock.
inline constexpr char kNoFileVersionText[] = "Unknown";
// Shown when the program carries no version record at all.
inline constexpr char kNoRecordText[] =
    "Unknown - I forgot to add version info to this build. Oops.";

// One string table of a version record, named by language and code page in hex ("040904E4").
struct VersionBlock {
    std::string name;
    std::vector<std::pair<std::string, std::string>> strings;  // key, value; in record order
};

// The string tables of a version record.
struct VersionRecord {
    std::vector<VersionBlock> blocks;
};

// The "FileVersion" string of block kStringBlock; kNoFileVersionText when that block or that
// string is missing (strings in another block don't count); kNoRecordText for no record
// (nullptr). Block and key names match without regard to ASCII letter case, as VerQueryValue's
// do; the first match wins.
std::string FileVersionFrom(const VersionRecord* record);

// The "FileVersion" of the running program's own record, with the same three outcomes. On
// Windows it is read from the executable's version resource; elsewhere from the record that the
// build compiles in (CompiledVersionRecord).
std::string ProgramFileVersion();

#ifdef _WIN32
// The "FileVersion" of the version resource of the executable or library at path, with the same
// three outcomes; a file that can't be read counts as one without a record.
std::string FileVersionOfFile(const std::string& path);
#else
// The record compiled into the program where there are no version resources: block kStringBlock
// with "FileVersion" set to the build's four-number version (e.g. "0.1.0.0").
const VersionRecord& CompiledVersionRecord();
#endif

}  // namespace tarnel::versioninfo
