#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/FileIdentity.h"

// Writing files without ever leaving one half-written: the safe replace of a file, and the copy
// that never overwrites.
namespace tarnel::files {

// Replaces the whole contents of the file at path (symlinks followed) with bytes, or creates it
// when it is absent. The bytes go to a new file in the same folder that then replaces the
// target in one step, so on failure the old file is byte-identical and no temporary remains.
// Where the folder refuses new files but the file itself is writable, the bytes are written
// into the file in place instead (never truncated first, cut to length after, synced).
// Throws EInOutError; a target that is not a regular file or can't be written is refused.
void SafeWriteFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The same, only while path still leads to the file expected describes, under the same kind of
// name: otherwise nothing is written and ThrowFileReplaced's error is thrown. A link that takes
// the name after the last look is replaced, never written through.
void SafeWriteFile(const std::string& path, std::span<const std::uint8_t> bytes,
                   const FileIdentity& expected);

enum class CopyStatus {
    Copied,          // target holds a whole copy of source
    TargetExists,    // something of target's name was there, or appeared meanwhile; it is kept
    SourceChanged,   // source changed during every attempt to copy it
    SourceTooShort,  // source, as copied, is shorter than the copy must be
    Failed,          // source could not be read or the copy could not be written
};

struct CopyResult {
    CopyStatus Status = CopyStatus::Failed;
    std::string Reason;  // why nothing was copied; empty when copied
};

// How often CopyFileNew tries a source that changes under it before giving up, and how long
// it waits between tries. A copy is taken only of a file left alone for kCopyQuietTime before
// the copy starts and after it ends: a file written just now may still be being written (its
// writer held up between two writes), and a change may show only once it is complete.
inline constexpr int kCopyAttempts = 5;
inline constexpr std::chrono::milliseconds kCopyPause{50};
inline constexpr std::chrono::milliseconds kCopyQuietTime{30};

inline constexpr char kTargetExistsReason[] = "A file of that name already exists";
inline constexpr char kSourceChangedReason[] = "The file kept changing while it was copied";
inline constexpr char kSourceTooShortReason[] = "The file is shorter than a copy of it must be";

// Copies source to target, a whole and stable copy of the file as it is on disk. The bytes go
// to a temporary file beside target that is flushed and then put in place without replacing
// anything, so target is never partial and an existing target (also one that appears during
// the copy) is never overwritten. The source is read as ReadStableFile reads it: a moment after
// reading, it must still be the same file with the same size and times, and is read again and
// compared; a source that changed or was written just now is tried again, up to kCopyAttempts
// times kCopyPause apart. The copy is read back and compared too, and made again when it
// differs. A stable copy shorter than leastSize bytes is not put in place: a file that short is
// none the caller may copy. On failure no temporary remains.
CopyResult CopyFileNew(const std::string& source, const std::string& target,
                       std::uintmax_t leastSize = 0);

// Puts bytes in a new file at target as CopyFileNew puts its copy in place: written to a
// temporary file beside target (readable by the user alone, on systems with permission bits)
// and flushed, read back and compared (written again when it differs, up to kCopyAttempts
// times), then put in place without replacing anything, so target is never partial and an
// existing target is never overwritten (TargetExists). On failure no temporary remains.
CopyResult WriteFileNew(const std::string& target, std::span<const std::uint8_t> bytes);

}  // namespace tarnel::files

// Seam for tests of the copy.
namespace tarnel::files::testing {
// Run by CopyFileNew and ReadStableFile after each piece of the source they have read, so that a
// test can change the source in the middle of a read; empty (the default) runs nothing.
// Returns the hook it replaces.
std::function<void()> SetCopyChunkHook(std::function<void()> hook);
}  // namespace tarnel::files::testing

#ifndef _WIN32
#include <sys/types.h>

// Seam for fault tests: the system calls the safe write goes through, replaceable to simulate
// a full disk or a failing device.
namespace tarnel::files::testing {
struct WriteOps {
    ssize_t (*write)(int fd, const void* buffer, std::size_t count);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*mkostemp)(char* pattern, int flags);  // creates the temporary file
};
}  // namespace tarnel::files::testing
#else
// Seam for fault tests: the system calls the safe write goes through, with the Windows API's
// types spelt out (HANDLE is void*, DWORD unsigned long, BOOL int) to keep <windows.h> out.
namespace tarnel::files::testing {
struct WriteOps {
    int (*writeFile)(void* handle, const void* buffer, unsigned long count, unsigned long* written,
                     void* overlapped);
    // Creates the temporary file.
    void* (*createFile)(const wchar_t* name, unsigned long access, unsigned long share,
                        void* security, unsigned long disposition, unsigned long flags,
                        void* templateFile);
};
}  // namespace tarnel::files::testing
#endif

namespace tarnel::files::testing {
// The system's own calls: a test starts from them and replaces the one it fails.
WriteOps SystemOps();
// Returns the calls it replaces.
WriteOps SetOps(WriteOps ops);
}  // namespace tarnel::files::testing
