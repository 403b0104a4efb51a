#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/Errors.h"

// Reading files. A read returns what it read or why it could not.
namespace tarnel::files {

// How many bytes a read from the start of a file gave, or the error that stopped it.
struct HeadResult {
    std::size_t size = 0;
    std::optional<EInOutError> failure;
    std::string reason;  // with failure, why in words of our own; empty for the system's error
};

// How a read opens its file. A file the editor only takes bytes from need not be writable (a
// read-only backup, or one the game holds open); the file it will save must be, and is opened
// so that a file it could not save over fails when it is read.
enum class OpenFor { ReadOnly, ReadWrite };

// Reads at most buffer.size() bytes from the start of an existing regular file. A folder, pipe
// or device is refused as ReadStableFile refuses it ("File access denied", kNotRegularFile).
HeadResult ReadFileHead(const std::string& path, std::span<std::uint8_t> buffer,
                        OpenFor access = OpenFor::ReadOnly);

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

// A whole file's bytes, read while the file was at rest, or why they could not be read.
struct StableReadResult {
    std::string bytes;
    std::optional<EInOutError> failure;
    std::string reason;  // with failure, why in words of our own; empty for the system's error
};

// Reads the whole of a regular file of at most maxSize bytes as CopyFileNew copies one: only
// once it has been left alone for a moment, and read again to agree, tried again while another
// program writes it (kSourceChangedReason when it never stops). A folder, pipe or device
// (kNotRegularFile) and a larger file (kFileTooLarge) are refused.
StableReadResult ReadStableFile(const std::string& path, std::size_t maxSize);

}  // namespace tarnel::files
