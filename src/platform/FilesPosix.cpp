// POSIX side of the file layer.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "Errors.h"
#include "Files.h"

namespace tarnel::files {

namespace testing {

namespace {
WriteOps DefaultOps() {
    return WriteOps{::write, ::fsync, ::rename, ::mkostemp};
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

[[noreturn]] void ThrowErrno(int err) {
    throw EInOutError::FromErrno(err);
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Closes fd and reports the close's own error (a deferred write error shows up here on some
// file systems); EINTR leaves the descriptor closed on Linux and is not an error.
int CloseChecked(int fd) {
    if (::close(fd) != 0 && errno != EINTR) {
        return errno;
    }
    return 0;
}

// Writes all bytes, resuming after short writes and interrupts. Returns 0 or an errno.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = testing::Ops().write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return ENOSPC;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int FsyncRetrying(int fd) {
    int rc;
    do {
        rc = testing::Ops().fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

std::string FolderOf(const std::string& path) {
    const std::string folder = ExtractFilePath(path);
    return folder.empty() ? std::string("./") : folder;
}

// A new empty file with a unique name in folder, created exclusively with mode 0600.
int CreateTemporary(const std::string& folder, std::string& tempPath) {
    std::string pattern = folder + ".tarnel-XXXXXX";
    const int fd = testing::Ops().mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) {
        tempPath = pattern;
    }
    return fd;
}

void SyncFolder(const std::string& folder) {
    // The rename is already done; a folder that can't be synced (some file systems refuse)
    // doesn't undo it, so this is best effort.
    const int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        FsyncRetrying(fd);
        ::close(fd);
    }
}

mode_t DefaultCreationMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Gives a filled temporary file its mode, syncs and closes it. On failure (err already set or
// a step failing) removes it and returns the errno.
int FinishTemporary(int fd, const std::string& tempPath, mode_t mode, int err) {
    if (err == 0 && ::fchmod(fd, mode) != 0) {
        err = errno;
    }
    if (err == 0) {
        err = FsyncRetrying(fd);
    }
    const int closeErr = CloseChecked(fd);
    if (err == 0) {
        err = closeErr;
    }
    if (err != 0) {
        ::unlink(tempPath.c_str());
    }
    return err;
}

// Writes bytes to a new temporary file in folder, with mode, synced and closed, and sets
// tempPath to it. Returns 0 or an errno; on failure nothing is left behind.
int WriteTemporary(const std::string& folder, std::span<const std::uint8_t> bytes, mode_t mode,
                   std::string& tempPath) {
    const int fd = CreateTemporary(folder, tempPath);
    if (fd < 0) {
        return errno;
    }
    return FinishTemporary(fd, tempPath, mode, WriteAll(fd, bytes.data(), bytes.size()));
}

// Where the folder refuses new files: the bytes go into the file itself. It is not truncated
// before the write, so no moment leaves it empty; what lies beyond the new end is cut after.
void WriteInPlace(const std::string& target, std::span<const std::uint8_t> bytes) {
    const int fd = OpenRetrying(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        ThrowErrno(errno);
    }
    struct stat st {};
    int err = ::fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : EACCES);
    if (err == 0) {
        err = WriteAll(fd, bytes.data(), bytes.size());
    }
    if (err == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        err = errno;
    }
    if (err == 0) {
        err = FsyncRetrying(fd);
    }
    const int closeErr = CloseChecked(fd);
    if (err == 0) {
        err = closeErr;
    }
    if (err != 0) {
        ThrowErrno(err);
    }
}

// Copies everything readable from in to out. Returns 0 or an errno.
int CopyContents(int in, int out) {
    std::vector<std::uint8_t> chunk(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            return 0;
        }
        if (const int err = WriteAll(out, chunk.data(), static_cast<std::size_t>(got))) {
            return err;
        }
    }
}

// Links tempPath to target unless target exists. Returns whether target now holds the copy.
bool PlaceWithoutReplacing(const std::string& tempPath, const std::string& target) {
    // link() fails with EEXIST when the target appeared meanwhile, so an existing file is
    // never replaced.
    if (::link(tempPath.c_str(), target.c_str()) == 0) {
        return true;
    }
#ifdef __linux__
    // For file systems without hard links.
    if (errno != EEXIST) {
        return ::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, target.c_str(),
                           RENAME_NOREPLACE) == 0;
    }
#endif
    return false;
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::vector<std::string> FindFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    const std::string searchFolder = folder.empty() ? std::string("./") : folder;
    DIR* dir = ::opendir(searchFolder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !WildcardMatch(name, pattern)) {
            continue;
        }
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st {};
            const std::string full = searchFolder + (searchFolder.back() == '/' ? "" : "/") + name;
            if (::stat(full.c_str(), &st) != 0) {
                continue;  // a dangling link can't be opened
            }
            isFolder = S_ISDIR(st.st_mode);
        }
        if (!isFolder) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

std::size_t ReadFileHead(const std::string& path, std::span<std::uint8_t> buffer) {
    // Non-blocking so that a named pipe can't hang the open or the read.
    const int fd = OpenRetrying(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        ThrowErrno(errno);
    }
    std::size_t total = 0;
    int err = 0;
    while (total < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + total, buffer.size() - total);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            err = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (err != 0 && err != EAGAIN) {
        ThrowErrno(err);
    }
    return total;
}

ReadResult ReadWholeFile(const std::string& path, std::size_t maxSize) {
    const auto failed = [](int err) {
        return ReadResult{{}, ReadFailure{err == ENOENT, EInOutError::FromErrno(err).what()}};
    };
    const auto notRegular = [] { return ReadResult{{}, ReadFailure{false, kNotRegularFile}}; };
    const auto tooLarge = [] { return ReadResult{{}, ReadFailure{false, kFileTooLarge}}; };
    // Looked at before it is opened: opening a device may act on it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return failed(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return notRegular();
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxSize) {
        return tooLarge();
    }
    // Non-blocking, should a named pipe have taken the name meanwhile.
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return failed(errno);
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular();
    }
    ReadResult result;
    result.bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::vector<char> chunk(1 << 16);
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result = failed(errno);
            break;
        }
        if (got == 0) {
            break;
        }
        // A file that grows while it is read is held to the same limit.
        if (result.bytes.size() + static_cast<std::size_t>(got) > maxSize) {
            result = tooLarge();
            break;
        }
        result.bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return result;
}

void SafeWriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string target = path;
    mode_t mode = DefaultCreationMode();
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) {
            ThrowErrno(errno);
        }
        target = resolved;
        if (::stat(target.c_str(), &st) != 0) {
            ThrowErrno(errno);
        }
        if (!S_ISREG(st.st_mode)) {
            ThrowErrno(S_ISDIR(st.st_mode) ? EISDIR : EACCES);
        }
        // The replacing rename needs only the folder to be writable; a file the user may not
        // write must stay as it is all the same.
        const int probe = OpenRetrying(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
        if (probe < 0) {
            ThrowErrno(errno);
        }
        ::close(probe);
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        ThrowErrno(errno);
    }

    const std::string folder = FolderOf(target);
    std::string tempPath;
    if (const int err = WriteTemporary(folder, bytes, mode, tempPath); err != 0) {
        // A folder without write permission for this user; a read-only file system (EROFS)
        // has refused the file itself above.
        if (exists && (err == EACCES || err == EPERM)) {
            WriteInPlace(target, bytes);
            return;
        }
        ThrowErrno(err);
    }
    if (::lstat(target.c_str(), &st) == 0) {
        // Best effort: only root may give the file back to another owner.
        [[maybe_unused]] const int ignored = ::chown(tempPath.c_str(), st.st_uid, st.st_gid);
    }
    if (testing::Ops().rename(tempPath.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        ThrowErrno(err);
    }
    SyncFolder(folder);
}

bool CopyFileNew(const std::string& source, const std::string& target) {
    if (FileExists(target)) {
        return false;
    }
    const int in = OpenRetrying(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (in < 0) {
        return false;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    const std::string folder = FolderOf(target);
    std::string tempPath;
    const int out = CreateTemporary(folder, tempPath);
    if (out < 0) {
        ::close(in);
        return false;
    }
    const int err = FinishTemporary(out, tempPath, st.st_mode & 07777, CopyContents(in, out));
    ::close(in);
    if (err != 0) {
        return false;
    }
    const bool placed = PlaceWithoutReplacing(tempPath, target);
    ::unlink(tempPath.c_str());
    if (placed) {
        SyncFolder(folder);
    }
    return placed;
}

std::string SystemProgramPath() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return {};
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace tarnel::files
