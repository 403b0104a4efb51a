// Windows side of the file layer.
#include <windows.h>

#include <string>
#include <vector>

#include "Errors.h"
#include "Files.h"
#include "WinText.h"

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

namespace testing {

namespace {
WriteOps DefaultOps() {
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
}  // namespace

WriteOps& Ops() {
    static WriteOps ops = DefaultOps();
    return ops;
}

void ResetOps() {
    Ops() = DefaultOps();
}

}  // namespace testing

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
        const HANDLE handle = testing::Ops().createFile(tempPath.c_str(), GENERIC_WRITE, 0, nullptr,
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
        if (!testing::Ops().writeFile(handle, data, chunk, &written, nullptr)) {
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

// Where the folder refuses new files: the bytes go into the file itself. It is not truncated
// before the write, so no moment leaves it empty; what lies beyond the new end is cut after.
void WriteInPlace(const std::wstring& target, std::span<const std::uint8_t> bytes) {
    Handle file(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        ThrowLastError();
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

std::size_t ReadFileHead(const std::string& path, std::span<std::uint8_t> buffer) {
    Handle file(CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        ThrowLastError();
    }
    std::size_t total = 0;
    while (total < buffer.size()) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer.data() + total, static_cast<DWORD>(buffer.size() - total),
                      &got, nullptr)) {
            ThrowLastError();
        }
        if (got == 0) {
            break;
        }
        total += got;
    }
    return total;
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
    std::vector<char> chunk(1 << 16);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) {
            return failed(GetLastError());
        }
        if (got == 0) {
            return result;
        }
        // A file that grows while it is read is held to the same limit.
        if (result.bytes.size() + got > maxSize) {
            return ReadResult{{}, ReadFailure{false, kFileTooLarge}};
        }
        result.bytes.append(chunk.data(), got);
    }
}

void SafeWriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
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
            WriteInPlace(target, bytes);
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

bool CopyFileNew(const std::string& source, const std::string& target) {
    const std::wstring wideTarget = FullPath(target);
    if (GetFileAttributesW(wideTarget.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    std::wstring tempPath;
    {
        Handle temp(CreateTemporary(FolderOf(wideTarget), tempPath));
        if (!temp.valid()) {
            return false;
        }
    }
    // Copy over our own empty temporary, flush it, then move it into place without replacing.
    bool ok = CopyFileW(Widen(source).c_str(), tempPath.c_str(), FALSE) != 0;
    if (ok) {
        // A read-only source makes a read-only copy, which could be neither flushed nor removed.
        SetFileAttributesW(tempPath.c_str(), FILE_ATTRIBUTE_NORMAL);
        Handle copied(CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        ok = copied.valid() && FlushFileBuffers(copied.get()) && copied.Close();
    }
    ok = ok && MoveFileExW(tempPath.c_str(), wideTarget.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        SetFileAttributesW(tempPath.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(tempPath.c_str());
    }
    return ok;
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
