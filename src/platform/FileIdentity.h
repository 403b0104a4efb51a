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
    // The folder the name's last part is looked up in, links on the way followed: a link to a
    // folder that is led elsewhere changes it, though the file's own name is no link.
    std::uint64_t folderVolume = 0;
    std::uint64_t folderIndex = 0;

    bool operator==(const FileIdentity&) const = default;
};

// Looks at path without opening the file for reading or writing. A name that can't be looked
// at counts as present and not regular, so that it never equals what a regular file gives.
FileIdentity IdentifyFile(const std::string& path);

// Whether the two looks found the name in the same folder.
inline bool SameFolder(const FileIdentity& a, const FileIdentity& b) {
    return a.folderVolume == b.folderVolume && a.folderIndex == b.folderIndex;
}

inline constexpr char kFileReplacedReason[] =
    "Another program replaced the file, or put a link in its place, after Tarnel looked at it; "
    "nothing was written";

inline constexpr char kFileMovedReason[] =
    "The file moved: its name now leads into another folder than the one it was opened from, "
    "as a link on the way was changed; nothing was written";

// Throw EInOutError "File access denied", with kFileReplacedReason or kFileMovedReason nested
// in it as the reason.
[[noreturn]] void ThrowFileReplaced();
[[noreturn]] void ThrowFileMoved();

}  // namespace tarnel::files
