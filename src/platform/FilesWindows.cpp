// Windows side of the file layer.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/FileRead.h"
#include "platform/FileSearch.h"
#include "platform/FilesPlatform.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"
#include "platform/WinText.h"

namespace tarnel::wintext {

std::wstring Widen(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

std::string Narrow(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}

}  // namespace tarnel::wintext

namespace tarnel::files {

testing::WriteOps testing::SystemOps() {
    return WriteOps{
        [](void* handle, const void* buffer, unsigned long count, unsigned long* written,
           void* overlapped) -> int {
            return WriteFile(handle, buffer, count, written, static_cast<LPOVERLAPPED>(overlapped));
        },
        [](const wchar_t* name, unsigned long access, unsigned long share, void* security,
           unsigned long disposition, unsigned long flags, void* templateFile) -> void* {
            return CreateFileW(name, access, share, static_cast<LPSECURITY_ATTRIBUTES>(security),
                               disposition, flags, templateFile);
        }};
}

namespace {

using wintext::Narrow;
using wintext::Widen;

[[noreturn]] void ThrowLastError() {
    throw EInOutError(static_cast<int>(GetLastError()));
}

class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Closes now and reports whether the close worked.
    bool Close() {
        const bool ok = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

  private:
    HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t cut = path.find_last_of(L"\\/:");
    return cut == std::wstring::npos ? std::wstring(L".\\") : path.substr(0, cut + 1);
}

std::wstring FullPath(const std::string& path) {
    const std::wstring wide = Widen(path);
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) {
        ThrowLastError();
    }
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    full.resize(written);
    return full;
}

// A new, exclusively created temporary file in folder.
HANDLE CreateTemporary(const std::wstring& folder, std::wstring& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + L".tarnel-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                   std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt) + L".tmp";
        // Readable too, so that a copy can be compared with its source.
        const HANDLE handle =
            detail::Ops().createFile(tempPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return handle;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// Writes all bytes. Returns 0 or the error number to report: the system's, or "Disk full" for a
// write that wrote nothing.
int WriteAll(HANDLE handle, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!detail::Ops().writeFile(handle, data, chunk, &written, nullptr)) {
            return static_cast<int>(GetLastError());
        }
        if (written == 0) {
            return kDiskFull;
        }
        data += written;
        size -= written;
    }
    return 0;
}

// Writes the temporary file and flushes it. Returns 0 or the error number; on failure nothing
// is left behind.
int WriteTemporary(const std::wstring& folder, std::span<const std::uint8_t> bytes,
                   std::wstring& tempPath) {
    Handle temp(CreateTemporary(folder, tempPath));
    if (!temp.valid()) {
        return static_cast<int>(GetLastError());
    }
    int error = WriteAll(temp.get(), bytes.data(), bytes.size());
    if (error == 0 && !FlushFileBuffers(temp.get())) {
        error = static_cast<int>(GetLastError());
    }
    if (!temp.Close() && error == 0) {
        error = static_cast<int>(GetLastError());
    }
    if (error != 0) {
        DeleteFileW(tempPath.c_str());
    }
    return error;
}

std::uint64_t FileIndex(const BY_HANDLE_FILE_INFORMATION& info) {
    return (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

// Whether info describes the file expected leads to.
bool SameFile(const BY_HANDLE_FILE_INFORMATION& info, const FileIdentity& expected) {
    return expected.regular && info.dwVolumeSerialNumber == expected.volume &&
           FileIndex(info) == expected.index;
}

// Where the folder refuses new files: the bytes go into the file itself. It is not truncated
// before the write, so no moment leaves it empty; what lies beyond the new end is cut after.
// With expected, the file opened must be the one it describes.
void WriteInPlace(const std::wstring& target, std::span<const std::uint8_t> bytes,
                  const FileIdentity* expected) {
    Handle file(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        ThrowLastError();
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (expected != nullptr &&
        (!GetFileInformationByHandle(file.get(), &info) || !SameFile(info, *expected))) {
        ThrowFileReplaced();
    }
    int error = WriteAll(file.get(), bytes.data(), bytes.size());
    if (error == 0 && (!SetEndOfFile(file.get()) || !FlushFileBuffers(file.get()))) {
        error = static_cast<int>(GetLastError());
    }
    if (!file.Close() && error == 0) {
        error = static_cast<int>(GetLastError());
    }
    if (error != 0) {
        throw EInOutError(error);
    }
}

// Puts the temporary in the place of the existing target. The old file goes to a backup name
// of our own, not one the system picks: when the replacement fails halfway, the old file is
// then known to be there and is put back; and Wine's own pick is an empty "rf*.tmp" that stays
// behind in the folder after every failed attempt.
bool ReplaceExisting(const std::wstring& target, const std::wstring& tempPath) {
    const std::wstring backupPath = tempPath + L".old";
    if (ReplaceFileW(target.c_str(), tempPath.c_str(), backupPath.c_str(),
                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        DeleteFileW(backupPath.c_str());
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        MoveFileExW(backupPath.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    SetLastError(error);
    return false;
}

// Reads until buffer is full or the file ends. Returns false when a read fails.
bool ReadFull(HANDLE file, std::span<std::uint8_t> buffer, std::size_t& got) {
    got = 0;
    while (got < buffer.size()) {
        DWORD count = 0;
        if (!ReadFile(file, buffer.data() + got, static_cast<DWORD>(buffer.size() - got), &count,
                      nullptr)) {
            return false;
        }
        if (count == 0) {
            break;
        }
        got += count;
    }
    return true;
}

bool Rewind(HANDLE file) {
    return SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

// Reads everything readable from in into bytes, up to maxSize bytes, calling afterChunk (when
// given) after each piece. Returns 0 or a system error code, ERROR_FILE_TOO_LARGE when the file
// holds more.
DWORD ReadContents(HANDLE in, std::size_t maxSize, std::string& bytes,
                   void (*afterChunk)() = nullptr) {
    std::vector<char> chunk(1 << 16);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) {
            return GetLastError();
        }
        if (got == 0) {
            return 0;
        }
        if (got > maxSize - bytes.size()) {
            return ERROR_FILE_TOO_LARGE;
        }
        bytes.append(chunk.data(), got);
        if (afterChunk != nullptr) {
            afterChunk();
        }
    }
}

// Whether the file holds bytes, start to end. Sets error when it can't be read.
bool SameContents(HANDLE file, const std::string& bytes, DWORD& error) {
    if (!Rewind(file)) {
        error = GetLastError();
        return false;
    }
    std::vector<std::uint8_t> chunk(1 << 16);
    for (std::size_t at = 0;;) {
        std::size_t got = 0;
        if (!ReadFull(file, chunk, got)) {
            error = GetLastError();
            return false;
        }
        if (got > bytes.size() - at ||
            bytes.compare(at, got, reinterpret_cast<const char*>(chunk.data()), got) != 0) {
            return false;
        }
        if (got == 0) {
            return at == bytes.size();
        }
        at += got;
    }
}

// Same file, same size, same last write time.
bool SameState(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow &&
           a.nFileSizeHigh == b.nFileSizeHigh && a.nFileSizeLow == b.nFileSizeLow &&
           a.ftLastWriteTime.dwHighDateTime == b.ftLastWriteTime.dwHighDateTime &&
           a.ftLastWriteTime.dwLowDateTime == b.ftLastWriteTime.dwLowDateTime;
}

HANDLE OpenForReading(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Whether source, opened afresh by its name, is still the file before describes and holds
// bytes. Sets error when it can't be read.
bool StillTheReadFile(const std::wstring& source, const BY_HANDLE_FILE_INFORMATION& before,
                      const std::string& bytes, DWORD& error) {
    Handle again(OpenForReading(source));
    BY_HANDLE_FILE_INFORMATION now{};
    if (!again.valid() || !GetFileInformationByHandle(again.get(), &now)) {
        error = GetLastError();
        return false;
    }
    if (!SameState(before, now) || !SameContents(again.get(), bytes, error)) {
        return false;
    }
    // Looked at once more after the comparison: a write during it shows in the time.
    if (!GetFileInformationByHandle(again.get(), &now)) {
        error = GetLastError();
        return false;
    }
    return SameState(before, now);
}

// Whether the file was written less than kCopyQuietTime ago. A time in the future, as a clock
// set differently elsewhere gives, tells nothing and counts as quiet.
bool WrittenJustNow(const BY_HANDLE_FILE_INFORMATION& info) {
    using FileTimeTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    const auto ticks = [](const FILETIME& time) {
        return FileTimeTicks((static_cast<std::int64_t>(time.dwHighDateTime) << 32) |
                             time.dwLowDateTime);
    };
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const FileTimeTicks age = ticks(now) - ticks(info.ftLastWriteTime);
    return age >= FileTimeTicks::zero() && age < kCopyQuietTime;
}

std::uint64_t FileSize(const BY_HANDLE_FILE_INFORMATION& info) {
    return (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

struct ReadAttempt {
    DWORD error = 0;          // a system error code when the read failed
    bool changed = false;     // the source changed during the read
    bool notRegular = false;  // with error: a folder, pipe or device
};

// Reads the whole of source into bytes and checks, a moment later, that the name still leads
// to the same file, unchanged and holding the same bytes.
ReadAttempt ReadOnce(const std::wstring& source, std::size_t maxSize, std::string& bytes) {
    bytes.clear();
    Handle in(OpenForReading(source));
    BY_HANDLE_FILE_INFORMATION before{};
    if (!in.valid()) {
        const DWORD error = GetLastError();
        // A folder refuses to be opened as a file: told as what it is, as the open tells it.
        const DWORD attributes = GetFileAttributesW(source.c_str());
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        return {folder ? static_cast<DWORD>(ERROR_ACCESS_DENIED) : error, false, folder};
    }
    // Pipes, consoles and devices such as "NUL" are no files.
    if (GetFileType(in.get()) != FILE_TYPE_DISK) {
        return {ERROR_ACCESS_DENIED, false, true};
    }
    if (!GetFileInformationByHandle(in.get(), &before)) {
        return {GetLastError(), false};
    }
    if (before.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        return {ERROR_ACCESS_DENIED, false, true};
    }
    if (FileSize(before) > maxSize) {
        return {ERROR_FILE_TOO_LARGE, false};
    }
    if (WrittenJustNow(before)) {
        return {0, true};
    }
    DWORD error = ReadContents(in.get(), maxSize, bytes, detail::AfterCopyChunk);
    if (error == ERROR_FILE_TOO_LARGE) {
        return {0, true};  // more than the size seen: it grew meanwhile
    }
    bool changed = false;
    if (error == 0) {
        // A change shows only once it is complete: a file being emptied may have its new size
        // before its new time, for as long as the file system takes.
        Sleep(static_cast<DWORD>(kCopyQuietTime.count()));
        BY_HANDLE_FILE_INFORMATION after{};
        if (!GetFileInformationByHandle(in.get(), &after)) {
            error = GetLastError();
        } else {
            changed = !SameState(before, after) || !StillTheReadFile(source, before, bytes, error);
        }
    }
    return changed && error == 0 ? ReadAttempt{0, true} : ReadAttempt{error, false};
}

CopyResult CopyFailed(DWORD error) {
    return CopyResult{CopyStatus::Failed, IoErrorMessage(static_cast<int>(error))};
}

bool IsSharingError(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

}  // namespace

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::vector<std::string> FindFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(Widen(folder + pattern).c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        // The system also matches 8.3 short names ("*.opt" finds "x.optx"), so the long name
        // is matched again.
        const std::string name = Narrow(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            WildcardMatch(name, pattern)) {
            names.push_back(name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

HeadResult ReadFileHead(const std::string& path, std::span<std::uint8_t> buffer, OpenFor access) {
    const HeadResult notRegular{0, EInOutError(kFileAccessDenied), kNotRegularFile};
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return notRegular;
    }
    const DWORD rights = access == OpenFor::ReadOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    Handle file(CreateFileW(Widen(path).c_str(), rights, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return {0, EInOutError(static_cast<int>(GetLastError())), {}};
    }
    // Pipes, consoles and devices such as "NUL" are no files the game made.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return notRegular;
    }
    std::size_t total = 0;
    if (!ReadFull(file.get(), buffer, total)) {
        return {0, EInOutError(static_cast<int>(GetLastError())), {}};
    }
    return {total, std::nullopt, {}};
}

ReadResult ReadWholeFile(const std::string& path, std::size_t maxSize) {
    const auto failed = [](DWORD error) {
        return ReadResult{{},
                          ReadFailure{error == ERROR_FILE_NOT_FOUND,
                                      EInOutError(static_cast<int>(error)).what()}};
    };
    const auto notRegular = [] { return ReadResult{{}, ReadFailure{false, kNotRegularFile}}; };
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return failed(GetLastError());
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return notRegular();
    }
    Handle file(CreateFileW(Widen(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return failed(GetLastError());
    }
    // Pipes, consoles and devices such as "NUL" are no files to read text from.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return notRegular();
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) {
        return failed(GetLastError());
    }
    if (static_cast<unsigned long long>(size.QuadPart) > maxSize) {
        return ReadResult{{}, ReadFailure{false, kFileTooLarge}};
    }
    ReadResult result;
    result.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    // A file that grows while it is read is held to the same limit.
    const DWORD error = ReadContents(file.get(), maxSize, result.bytes);
    if (error == ERROR_FILE_TOO_LARGE) {
        return ReadResult{{}, ReadFailure{false, kFileTooLarge}};
    }
    if (error != 0) {
        return failed(error);
    }
    return result;
}

FileIdentity IdentifyFile(const std::string& path) {
    FileIdentity identity;
    const std::wstring wide = Widen(path);
    {
        Handle folder(CreateFileW(FolderOf(wide).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (folder.valid() && GetFileInformationByHandle(folder.get(), &info)) {
            identity.folderVolume = info.dwVolumeSerialNumber;
            identity.folderIndex = FileIndex(info);
        }
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        identity.present = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
        return identity;
    }
    identity.present = true;
    identity.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // No access asked: only the file's numbers are read. Folders open only with backup
    // semantics.
    Handle file(CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || !GetFileInformationByHandle(file.get(), &info)) {
        return identity;
    }
    identity.regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                       GetFileType(file.get()) == FILE_TYPE_DISK;
    identity.volume = info.dwVolumeSerialNumber;
    identity.index = FileIndex(info);
    if (identity.link) {
        std::wstring resolved(MAX_PATH, L'\0');
        DWORD length = GetFinalPathNameByHandleW(file.get(), resolved.data(),
                                                 static_cast<DWORD>(resolved.size()), 0);
        if (length >= resolved.size()) {
            resolved.resize(length);
            length = GetFinalPathNameByHandleW(file.get(), resolved.data(),
                                               static_cast<DWORD>(resolved.size()), 0);
        }
        if (length > 0 && length < resolved.size()) {
            resolved.resize(length);
            identity.linkTarget = Narrow(resolved);
        }
    }
    return identity;
}

void detail::WriteReplacing(const std::string& path, std::span<const std::uint8_t> bytes,
                            const FileIdentity* expected) {
    const std::wstring target = FullPath(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            throw EInOutError(ERROR_ACCESS_DENIED);
        }
        // Refuses read-only and locked files before anything is written.
        Handle probe(CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.valid()) {
            ThrowLastError();
        }
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        ThrowLastError();
    }

    std::wstring tempPath;
    if (const int written = WriteTemporary(FolderOf(target), bytes, tempPath); written != 0) {
        // A folder that lets this user change the file but not add one beside it.
        if (exists && written == ERROR_ACCESS_DENIED) {
            WriteInPlace(target, bytes, expected);
            return;
        }
        throw EInOutError(written);
    }
    DWORD error = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const bool done =
            exists ? ReplaceExisting(target, tempPath)
                   : MoveFileExW(tempPath.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        if (done) {
            return;
        }
        error = GetLastError();
        if (!IsSharingError(error)) {
            break;
        }
        Sleep(50);  // a virus scanner or indexer briefly holding the file
    }
    DeleteFileW(tempPath.c_str());
    throw EInOutError(static_cast<int>(error));
}

bool detail::NameTaken(const std::string& path) {
    return GetFileAttributesW(FullPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void detail::SyncFolder(const std::string&) {
    // Windows writes a folder's entries with the moves that made them (MOVEFILE_WRITE_THROUGH).
}

detail::StableRead detail::ReadOnceAtRest(const std::string& source, std::size_t maxSize) {
    StableRead read;
    const ReadAttempt once = ReadOnce(Widen(source), maxSize, read.bytes);
    read.changed = once.changed;
    read.error = static_cast<int>(once.error);
    read.tooLarge = once.error == ERROR_FILE_TOO_LARGE;
    read.notRegular = once.notRegular;
    return read;
}

EInOutError detail::ErrorOf(int error) {
    return EInOutError(error);
}

detail::PlaceResult detail::PlaceCopy(const StableRead& read, const std::string& target) {
    const std::wstring wideTarget = FullPath(target);
    std::wstring tempPath;
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size());
    if (const int error = WriteTemporary(FolderOf(wideTarget), bytes, tempPath); error != 0) {
        return {CopyFailed(static_cast<DWORD>(error))};
    }
    DWORD error = 0;
    bool same = false;
    {
        Handle copy(OpenForReading(tempPath));
        if (!copy.valid()) {
            error = GetLastError();
        } else {
            same = SameContents(copy.get(), read.bytes, error);
        }
    }
    if (!same) {
        DeleteFileW(tempPath.c_str());
        return error != 0 ? PlaceResult{CopyFailed(error)} : PlaceResult{{}, true};
    }
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a target that appeared meanwhile.
    if (MoveFileExW(tempPath.c_str(), wideTarget.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return {CopyResult{CopyStatus::Copied, {}}};
    }
    error = GetLastError();
    DeleteFileW(tempPath.c_str());
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
        return {CopyResult{CopyStatus::TargetExists, kTargetExistsReason}};
    }
    return {CopyFailed(error)};
}

std::string SystemProgramPath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return Narrow(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace tarnel::files
