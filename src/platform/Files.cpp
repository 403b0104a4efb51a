// Parts of the file layer that are the same on every platform.

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/FileRead.h"
#include "platform/FileSearch.h"
#include "platform/FilesPlatform.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"
#include "text/Ascii.h"

namespace tarnel::files {

namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/' || c == ':';
#else
    return c == '/';
#endif
}

std::size_t NamePartStart(const std::string& path) {
    std::size_t i = path.size();
    while (i > 0 && !IsSeparator(path[i - 1])) {
        --i;
    }
    return i;
}

std::string& ProgramPathOverride() {
    static std::string path;
    return path;
}

}  // namespace

std::string testing::SetProgramPath(std::string path) {
    return std::exchange(ProgramPathOverride(), std::move(path));
}

namespace {
testing::WriteOps& CurrentOps() {
    static testing::WriteOps ops = testing::SystemOps();
    return ops;
}
}  // namespace

const testing::WriteOps& detail::Ops() {
    return CurrentOps();
}

testing::WriteOps testing::SetOps(WriteOps ops) {
    return std::exchange(CurrentOps(), ops);
}

namespace {
std::function<void()>& CopyChunkHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

std::function<void()> testing::SetCopyChunkHook(std::function<void()> hook) {
    return std::exchange(CopyChunkHook(), std::move(hook));
}

void detail::AfterCopyChunk() {
    if (const auto& hook = CopyChunkHook()) {
        hook();
    }
}

namespace {

// Reads source whole while it is left alone: tried again, up to kCopyAttempts times
// kCopyPause apart, while another program writes it.
detail::StableRead ReadStably(const std::string& source, std::size_t maxSize) {
    for (int attempt = 1;; ++attempt) {
        detail::StableRead read = detail::ReadOnceAtRest(source, maxSize);
        if (!read.changed) {
            return read;
        }
        if (attempt == kCopyAttempts) {
            detail::StableRead changed;
            changed.changed = true;
            return changed;
        }
        // Another program writing the file is usually done within moments.
        std::this_thread::sleep_for(kCopyPause);
    }
}

CopyResult NotCopied(CopyStatus status, std::string reason) {
    return CopyResult{status, std::move(reason)};
}

}  // namespace

void SafeWriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    detail::WriteReplacing(path, bytes, nullptr);
}

void SafeWriteFile(const std::string& path, std::span<const std::uint8_t> bytes,
                   const FileIdentity& expected) {
    // The whole identity, the name's own link and its folder included, before the links are
    // resolved; the write checks the file it resolved to once more, as it opens it.
    if (IdentifyFile(path) != expected) {
        ThrowFileReplaced();
    }
    detail::WriteReplacing(path, bytes, &expected);
}

CopyResult CopyFileNew(const std::string& source, const std::string& target,
                       std::uintmax_t leastSize) {
    if (detail::NameTaken(target)) {
        return NotCopied(CopyStatus::TargetExists, kTargetExistsReason);
    }
    for (int attempt = 1;; ++attempt) {
        const detail::StableRead read = ReadStably(source, SIZE_MAX);
        if (read.changed) {
            return NotCopied(CopyStatus::SourceChanged, kSourceChangedReason);
        }
        if (read.error != 0) {
            return NotCopied(CopyStatus::Failed, detail::ErrorOf(read.error).what());
        }
        if (read.bytes.size() < leastSize) {
            return NotCopied(CopyStatus::SourceTooShort, kSourceTooShortReason);
        }
        // The copy is read back: one that came out other than what was read is made again.
        const detail::PlaceResult placed = detail::PlaceCopy(read, target);
        if (!placed.differed) {
            return placed.result;
        }
        if (attempt == kCopyAttempts) {
            return NotCopied(CopyStatus::SourceChanged, kSourceChangedReason);
        }
    }
}

CopyResult WriteFileNew(const std::string& target, std::span<const std::uint8_t> bytes) {
    if (detail::NameTaken(target)) {
        return NotCopied(CopyStatus::TargetExists, kTargetExistsReason);
    }
    detail::StableRead read;
    read.bytes.assign(bytes.begin(), bytes.end());
    read.mode = 0600;
    for (int attempt = 1;; ++attempt) {
        const detail::PlaceResult placed = detail::PlaceCopy(read, target);
        if (!placed.differed) {
            return placed.result;
        }
        if (attempt == kCopyAttempts) {
            return NotCopied(CopyStatus::Failed, "The copy never read back as it was written");
        }
    }
}

StableReadResult ReadStableFile(const std::string& path, std::size_t maxSize) {
    detail::StableRead read = ReadStably(path, maxSize);
    if (read.changed) {
        return {{}, EInOutError(kFileAccessDenied), kSourceChangedReason};
    }
    if (read.notRegular || read.tooLarge) {
        return {
            {}, EInOutError(kFileAccessDenied), read.notRegular ? kNotRegularFile : kFileTooLarge};
    }
    if (read.error != 0) {
        return {{}, detail::ErrorOf(read.error), {}};
    }
    return {std::move(read.bytes), std::nullopt, {}};
}

void ThrowFileReplaced() {
    ThrowInOutError(kFileAccessDenied, kFileReplacedReason);
}

void ThrowFileMoved() {
    ThrowInOutError(kFileAccessDenied, kFileMovedReason);
}

std::string ProgramPath() {
    return ProgramPathOverride().empty() ? SystemProgramPath() : ProgramPathOverride();
}

namespace {

// The core's paths are UTF-8 on every platform; a path of char8_t is taken as UTF-8 on each
// (on Windows a plain string would be taken in the ANSI code page).
std::filesystem::path SystemPath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string Utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::optional<std::string> MakeFolders(const std::string& folder) {
    std::error_code error;
    std::filesystem::path at = SystemPath(folder);
    if (!at.has_filename()) {
        at = at.parent_path();  // the folder named with its closing separator
    }
    if (std::filesystem::is_directory(at, error)) {
        return std::nullopt;
    }
    // The missing folders, innermost first: each made is synced into its parent below.
    std::vector<std::filesystem::path> missing;
    while (!at.empty() && !std::filesystem::exists(std::filesystem::symlink_status(at, error))) {
        missing.push_back(at);
        const std::filesystem::path parent = at.parent_path();
        if (parent == at) {
            break;
        }
        at = parent;
    }
    std::filesystem::create_directories(SystemPath(folder), error);
    if (error) {
        return error.message();
    }
    for (const std::filesystem::path& made : missing) {
        detail::SyncFolder(Utf8Path(made.parent_path()));
    }
    return std::nullopt;
}

bool RemoveFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::remove(SystemPath(path), error) && !error;
}

std::string FullPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(SystemPath(path), error);
    if (error) {
        return path;
    }
    const std::filesystem::path full = std::filesystem::weakly_canonical(absolute, error);
    return Utf8Path(error ? absolute.lexically_normal() : full);
}

char PathDelimiter() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

bool WildcardMatch(std::string_view name, std::string_view pattern) {
    // Greedy match with one backtrack point: linear for the patterns the editor uses and never
    // worse than quadratic.
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || ascii::Lower(pattern[p]) == ascii::Lower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    const std::size_t start = NamePartStart(path);
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < start) {
        return path + ext;
    }
    return path.substr(0, dot) + ext;
}

std::string ExtractFileName(const std::string& path) {
    return path.substr(NamePartStart(path));
}

std::string ExtractFilePath(const std::string& path) {
    return path.substr(0, NamePartStart(path));
}

}  // namespace tarnel::files
