#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"

// File operations the editor relies on. Paths are UTF-8 text on every platform.
namespace tarnel::files {

// The separator that ends a folder path: '\' on Windows, '/' elsewhere.
char PathDelimiter();

// True when the path names an existing entry that is not a folder.
bool FileExists(const std::string& path);

// Wildcard match of a whole name: '*' any run of characters, '?' one character, ASCII letter
// case ignored on every platform.
bool WildcardMatch(std::string_view name, std::string_view pattern);

// Names (without folder) of the entries of folder whose names match pattern, in the order the
// directory lists them. Hidden and system entries are included; folders never are. A folder
// that can't be searched gives no names.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& pattern);

// How many bytes a read from the start of a file gave, or the error that stopped it.
struct HeadResult {
    std::size_t size = 0;
    std::optional<EInOutError> failure;
};

// Reads at most buffer.size() bytes from the start of an existing file. The file is opened for
// reading and writing, as the editor needs it writable to save.
HeadResult ReadFileHead(const std::string& path, std::span<std::uint8_t> buffer);

// Reasons of a ReadFailure that are not the system's.
inline constexpr char kNotRegularFile[] = "Not a regular file";
inline constexpr char kFileTooLarge[] = "File too large";

// Why a whole file could not be read.
struct ReadFailure {
    bool absent = false;  // no entry of that name: a file that doesn't exist yet
    std::string reason;   // in the player's words: "File not found", "Not a regular file", ...
};

// A whole file's bytes, or why they could not be read.
struct ReadResult {
    std::string bytes;
    std::optional<ReadFailure> failure;
};

// Reads the whole of a regular file of at most maxSize bytes. A folder, named pipe or device is
// refused without being read (and a pipe never blocks), as is a larger file.
ReadResult ReadWholeFile(const std::string& path, std::size_t maxSize);

// Replaces the whole contents of the file at path (symlinks followed) with bytes, or creates it
// when it is absent. The bytes go to a new file in the same folder that then replaces the
// target in one step, so on failure the old file is byte-identical and no temporary remains.
// Where the folder refuses new files but the file itself is writable, the bytes are written
// into the file in place instead (never truncated first, cut to length after, synced).
// Throws EInOutError; a target that is not a regular file or can't be written is refused.
void SafeWriteFile(const std::string& path, std::span<const std::uint8_t> bytes);

enum class CopyStatus {
    Copied,         // target holds a whole copy of source
    TargetExists,   // something of target's name was there, or appeared meanwhile; it is kept
    SourceChanged,  // source changed during every attempt to copy it
    Failed,         // source could not be read or the copy could not be written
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

// Copies source to target, a whole and stable copy of the file as it is on disk. The bytes go
// to a temporary file beside target that is flushed and then put in place without replacing
// anything, so target is never partial and an existing target (also one that appears during
// the copy) is never overwritten. A moment after copying, the source must still be the same
// file with the same size and times, and is read again and compared with the copy; a source
// that changed or was written just now is tried again, up to kCopyAttempts times kCopyPause
// apart. On failure no temporary remains.
CopyResult CopyFileNew(const std::string& source, const std::string& target);

// The path with the extension of its name part (from its last dot) replaced by ext, which
// includes its own dot; a name without a dot gets ext appended.
std::string ChangeFileExt(const std::string& path, const std::string& ext);

// The name part of a path, after its last separator.
std::string ExtractFileName(const std::string& path);

// The folder part of a path, up to and including its last separator ("" when it has none).
std::string ExtractFilePath(const std::string& path);

// Full path of the running executable.
std::string ProgramPath();
std::string SystemProgramPath();  // the same, ignoring the test seam

}  // namespace tarnel::files

// Seam for tests of code that looks beside the program: an empty path restores the real one.
namespace tarnel::files::testing {
void SetProgramPath(std::string path);

// Run by CopyFileNew after each piece of the source it has written to the copy, so that a test
// can change the source in the middle of a copy; empty (the default) runs nothing.
std::function<void()>& CopyChunkHook();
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
WriteOps& Ops();
void ResetOps();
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
WriteOps& Ops();
void ResetOps();
}  // namespace tarnel::files::testing
#endif
