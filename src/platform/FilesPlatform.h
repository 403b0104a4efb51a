#pragma once

// What FilesPosix.cpp and FilesWindows.cpp each give the parts of the file layer that are the
// same on every platform (Files.cpp). Internal to the platform layer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/SafeWrite.h"

namespace tarnel::files::detail {

// A whole read of a file at rest, or why there is none.
struct StableRead {
    std::string bytes;
    unsigned mode = 0;        // the file's permission bits, where the system has them
    int error = 0;            // the system's error code when the file could not be read
    bool tooLarge = false;    // with error: larger than the most asked for
    bool notRegular = false;  // with error: a folder, pipe or device
    bool changed = false;     // it changed under the read (every read, from ReadStably)
};

// Reads the whole of source and checks, a moment later, that the name still leads to the same
// file, unchanged and holding the same bytes; a file written just now counts as changed.
StableRead ReadOnceAtRest(const std::string& source, std::size_t maxSize);

// Writes read's bytes to a new file beside target, reads it back and, when it holds them, puts
// it in place without replacing anything. differed: the copy came out other than what was read
// (the source changed between the two), and nothing was put in place.
struct PlaceResult {
    CopyResult result;
    bool differed = false;
};
PlaceResult PlaceCopy(const StableRead& read, const std::string& target);

// SafeWriteFile, once the name was found to lead where expected says (nullptr: anywhere);
// the file it leads to is checked against expected again where the system lets it be.
void WriteReplacing(const std::string& path, std::span<const std::uint8_t> bytes,
                    const FileIdentity* expected);

// Syncs the folder's own entries to disk, best effort (a no-op where the system has no such sync).
void SyncFolder(const std::string& folder);

// Whether something of that name exists, a link to nowhere included.
bool NameTaken(const std::string& path);

// The error the player is shown for one of the system's error codes.
EInOutError ErrorOf(int error);

// The system calls the safe write goes through: testing::SystemOps unless a test set others.
const testing::WriteOps& Ops();

// Runs the test hook set by testing::SetCopyChunkHook, if any, after a piece of a copy.
void AfterCopyChunk();

}  // namespace tarnel::files::detail
