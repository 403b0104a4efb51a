#pragma once

#include <cstdint>
#include <string>

// Telling whether a name still leads to the file it led to before: another program may replace
// the file, or put a link to some other file in its place, between two looks at it.
namespace tarnel::files {

// What a name leads to at one moment. Two looks that give equal identities found the same file
// under the same kind of name.
struct FileIdentity {
    bool present = false;      // something of that name exists (a link to nowhere included)
    bool regular = false;      // it leads to a regular file
    bool link = false;         // the name itself is a symbolic link (on Windows, a reparse point)
    std::uint64_t volume = 0;  // the file it leads to, in the system's numbering
    std::uint64_t index = 0;
    std::string linkTarget;  // the full path a link leads to; empty when the name is no link

    bool operator==(const FileIdentity&) const = default;
};

// Looks at path without opening the file for reading or writing. A name that can't be looked
// at counts as present and not regular, so that it never equals what a regular file gives.
FileIdentity IdentifyFile(const std::string& path);

inline constexpr char kFileReplacedReason[] =
    "Another program replaced the file, or put a link in its place, after Tarnel looked at it; "
    "nothing was written";

// Throws EInOutError "File access denied", with kFileReplacedReason nested in it as the reason.
[[noreturn]] void ThrowFileReplaced();

}  // namespace tarnel::files
