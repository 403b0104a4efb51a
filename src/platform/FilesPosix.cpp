// POSIX side of the file layer.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/FileRead.h"
#include "platform/FileSearch.h"
#include "platform/FilesPlatform.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"

namespace tarnel::files {

testing::WriteOps testing::SystemOps() {
    return WriteOps{::write, ::fsync, ::rename, ::mkostemp};
}

namespace {

[[noreturn]] void ThrowErrno(int err) {
    throw EInOutError::FromErrno(err);
}

// What call returns once a signal no longer interrupts it: a failure is -1 with errno set.
template <typename Call>
auto Retrying(const Call& call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    return Retrying([&] { return ::open(path, flags | O_CLOEXEC, mode); });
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
        const ssize_t written = Retrying([&] { return detail::Ops().write(fd, data, size); });
        if (written < 0) {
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
    return Retrying([fd] { return detail::Ops().fsync(fd); }) == 0 ? 0 : errno;
}

std::string FolderOf(const std::string& path) {
    const std::string folder = ExtractFilePath(path);
    return folder.empty() ? std::string("./") : folder;
}

// A new empty file with a unique name in folder, created exclusively with mode 0600.
int CreateTemporary(const std::string& folder, std::string& tempPath) {
    std::string pattern = folder + ".tarnel-XXXXXX";
    const int fd = detail::Ops().mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) {
        tempPath = pattern;
    }
    return fd;
}

using detail::SyncFolder;

mode_t DefaultCreationMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Syncs fd unless err is already set, and closes it; returns the first errno of err, the sync
// and the close, or 0.
int SyncAndClose(int fd, int err) {
    if (err == 0) {
        err = FsyncRetrying(fd);
    }
    const int closeErr = CloseChecked(fd);
    return err != 0 ? err : closeErr;
}

// Gives a filled temporary file its mode, syncs and closes it. On failure (err already set or
// a step failing) removes it and returns the errno.
int FinishTemporary(int fd, const std::string& tempPath, mode_t mode, int err) {
    if (err == 0 && ::fchmod(fd, mode) != 0) {
        err = errno;
    }
    err = SyncAndClose(fd, err);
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

// Whether st describes the file expected leads to.
bool SameFile(const struct stat& st, const FileIdentity& expected) {
    return expected.regular && static_cast<std::uint64_t>(st.st_dev) == expected.volume &&
           static_cast<std::uint64_t>(st.st_ino) == expected.index;
}

// Where the folder refuses new files: the bytes go into the file itself. It is not truncated
// before the write, so no moment leaves it empty; what lies beyond the new end is cut after.
// With expected, the file opened must be the one it describes: a link put in its place since
// is opened, but nothing is written through it.
void WriteInPlace(const std::string& target, std::span<const std::uint8_t> bytes,
                  const FileIdentity* expected) {
    const int fd = OpenRetrying(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        ThrowErrno(errno);
    }
    struct stat st {};
    int err = ::fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : EACCES);
    if (err == 0 && expected != nullptr && !SameFile(st, *expected)) {
        ::close(fd);
        ThrowFileReplaced();
    }
    if (err == 0) {
        err = WriteAll(fd, bytes.data(), bytes.size());
    }
    if (err == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        err = errno;
    }
    err = SyncAndClose(fd, err);
    if (err != 0) {
        ThrowErrno(err);
    }
}

// Reads everything readable from in into bytes, up to maxSize bytes. Returns 0 or an errno,
// EFBIG when the file holds more.
int ReadContents(int in, std::size_t maxSize, std::string& bytes) {
    std::vector<char> chunk(1 << 16);
    for (;;) {
        const ssize_t got = Retrying([&] { return ::read(in, chunk.data(), chunk.size()); });
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            return 0;
        }
        if (static_cast<std::size_t>(got) > maxSize - bytes.size()) {
            return EFBIG;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
        detail::AfterCopyChunk();
    }
}

// Reads from offset at until buffer is full or the file ends. Returns the count, or -1 with
// errno set.
ssize_t ReadAt(int fd, std::vector<char>& buffer, off_t at) {
    std::size_t total = 0;
    while (total < buffer.size()) {
        const ssize_t got = Retrying([&] {
            return ::pread(fd, buffer.data() + total, buffer.size() - total,
                           at + static_cast<off_t>(total));
        });
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(total);
}

// Whether the file holds bytes, start to end. Sets err when it can't be read.
bool SameContents(int fd, const std::string& bytes, int& err) {
    std::vector<char> chunk(1 << 16);
    for (std::size_t at = 0;;) {
        const ssize_t got = ReadAt(fd, chunk, static_cast<off_t>(at));
        if (got < 0) {
            err = errno;
            return false;
        }
        const auto count = static_cast<std::size_t>(got);
        if (count > bytes.size() - at || bytes.compare(at, count, chunk.data(), count) != 0) {
            return false;
        }
        if (count == 0) {
            return at == bytes.size();
        }
        at += count;
    }
}

// Same file, same size, same modification and change times.
bool SameState(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Whether source, opened afresh by its name, is still the file before describes and holds
// bytes. Sets err when it can't be read.
bool StillTheReadFile(const std::string& source, const struct stat& before,
                      const std::string& bytes, int& err) {
    const int again = OpenRetrying(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (again < 0) {
        err = errno;
        return false;
    }
    struct stat now {};
    bool same = false;
    if (::fstat(again, &now) != 0) {
        err = errno;
    } else if (SameState(before, now) && SameContents(again, bytes, err)) {
        // Read once more after the comparison: a write during it shows in the times.
        if (::fstat(again, &now) != 0) {
            err = errno;
        } else {
            same = SameState(before, now);
        }
    }
    ::close(again);
    return same;
}

// Whether the file at path holds bytes. Sets err when it can't be read.
bool FileHolds(const std::string& path, const std::string& bytes, int& err) {
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_NOCTTY);
    if (fd < 0) {
        err = errno;
        return false;
    }
    const bool same = SameContents(fd, bytes, err);
    ::close(fd);
    return same;
}

// Whether the file was written less than kCopyQuietTime ago. A time in the future, as a clock
// set differently elsewhere gives, tells nothing and counts as quiet.
bool WrittenJustNow(const struct stat& st) {
    using namespace std::chrono;
    const auto written = seconds(st.st_mtim.tv_sec) + nanoseconds(st.st_mtim.tv_nsec);
    const auto age = system_clock::now().time_since_epoch() - written;
    return age >= nanoseconds::zero() && age < kCopyQuietTime;
}

struct ReadAttempt {
    int err = 0;           // an errno when the read failed; EFBIG: more than the most asked for
    bool changed = false;  // the source changed during the read
};

// Reads the whole of source into bytes and checks, a moment later, that the name still leads
// to the same file, unchanged and holding the same bytes. before receives the file's state.
ReadAttempt ReadOnce(const std::string& source, std::size_t maxSize, std::string& bytes,
                     struct stat& before) {
    bytes.clear();
    const int in = OpenRetrying(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (in < 0) {
        return {errno, false};
    }
    int err = 0;
    if (::fstat(in, &before) != 0) {
        err = errno;
    } else if (!S_ISREG(before.st_mode)) {
        err = S_ISDIR(before.st_mode) ? EISDIR : EACCES;
    } else if (static_cast<std::uintmax_t>(before.st_size) > maxSize) {
        err = EFBIG;
    } else if (WrittenJustNow(before)) {
        ::close(in);
        return {0, true};
    } else {
        err = ReadContents(in, maxSize, bytes);
    }
    // More than the size seen: it grew meanwhile.
    bool changed = err == EFBIG && static_cast<std::uintmax_t>(before.st_size) <= maxSize;
    if (err == 0) {
        // A change shows only once it is complete: a file being emptied has its new size
        // before its new time, for as long as the file system takes.
        std::this_thread::sleep_for(kCopyQuietTime);
        struct stat after {};
        if (::fstat(in, &after) != 0) {
            err = errno;
        } else {
            changed = !SameState(before, after) || !StillTheReadFile(source, before, bytes, err);
        }
    }
    ::close(in);
    return changed ? ReadAttempt{0, true} : ReadAttempt{err, false};
}

// Links tempPath to target unless something of target's name exists. Returns 0 or an errno,
// EEXIST when target exists.
int PlaceWithoutReplacing(const std::string& tempPath, const std::string& target) {
    // link() fails with EEXIST when the target appeared meanwhile, so an existing file is
    // never replaced.
    if (::link(tempPath.c_str(), target.c_str()) == 0) {
        return 0;
    }
#ifdef __linux__
    // For file systems without hard links.
    if (errno != EEXIST &&
        ::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
#endif
    return errno;
}

CopyResult CopyFailed(int err) {
    return CopyResult{CopyStatus::Failed, EInOutError::FromErrno(err).what()};
}

}  // namespace

void detail::SyncFolder(const std::string& folder) {
    // The rename is already done; a folder that can't be synced (some file systems refuse)
    // doesn't undo it, so this is best effort.
    const int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        FsyncRetrying(fd);
        ::close(fd);
    }
}

detail::StableRead detail::ReadOnceAtRest(const std::string& source, std::size_t maxSize) {
    StableRead read;
    struct stat st {};
    const ReadAttempt once = ReadOnce(source, maxSize, read.bytes, st);
    read.changed = once.changed;
    read.mode = st.st_mode & 07777;
    read.error = once.err;
    read.tooLarge = once.err == EFBIG;
    read.notRegular = once.err != 0 && st.st_mode != 0 && !S_ISREG(st.st_mode);
    return read;
}

EInOutError detail::ErrorOf(int error) {
    return EInOutError::FromErrno(error);
}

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

HeadResult ReadFileHead(const std::string& path, std::span<std::uint8_t> buffer, OpenFor access) {
    // Non-blocking so that a named pipe can't hang the open or the read.
    const int mode = access == OpenFor::ReadOnly ? O_RDONLY : O_RDWR;
    const int fd = OpenRetrying(path.c_str(), mode | O_NONBLOCK | O_NOCTTY);
    const HeadResult notRegular{0, EInOutError(kFileAccessDenied), kNotRegularFile};
    if (fd < 0) {
        // A folder refuses to be opened for writing.
        return errno == EISDIR ? notRegular : HeadResult{0, EInOutError::FromErrno(errno), {}};
    }
    // A device reads as a file of any length (zeros, say): no file the game made.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return {0, EInOutError::FromErrno(err), {}};
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular;
    }
    std::size_t total = 0;
    int err = 0;
    while (total < buffer.size()) {
        const ssize_t got =
            Retrying([&] { return ::read(fd, buffer.data() + total, buffer.size() - total); });
        if (got < 0) {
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
        return {0, EInOutError::FromErrno(err), {}};
    }
    return {total, std::nullopt, {}};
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
    // Read straight into the result, with a byte of room past the size seen so that a file
    // that grows meanwhile shows it.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t size = 0;
    std::optional<ReadResult> failure;
    for (;;) {
        if (size == bytes.size()) {
            bytes.resize(2 * bytes.size());
        }
        const ssize_t got =
            Retrying([&] { return ::read(fd, bytes.data() + size, bytes.size() - size); });
        if (got < 0) {
            failure = failed(errno);
            break;
        }
        if (got == 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
        // A file that grows while it is read is held to the same limit.
        if (size > maxSize) {
            failure = tooLarge();
            break;
        }
    }
    ::close(fd);
    if (failure) {
        return std::move(*failure);
    }
    bytes.resize(size);
    return ReadResult{std::move(bytes), std::nullopt};
}

FileIdentity IdentifyFile(const std::string& path) {
    FileIdentity identity;
    struct stat st {};
    if (::stat(FolderOf(path).c_str(), &st) == 0) {
        identity.folderVolume = static_cast<std::uint64_t>(st.st_dev);
        identity.folderIndex = static_cast<std::uint64_t>(st.st_ino);
    }
    if (::lstat(path.c_str(), &st) != 0) {
        identity.present = errno != ENOENT;
        return identity;
    }
    identity.present = true;
    identity.link = S_ISLNK(st.st_mode);
    if (identity.link) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) {
            identity.linkTarget = resolved;
        }
        if (::stat(path.c_str(), &st) != 0) {
            return identity;  // a link to nowhere
        }
    }
    identity.regular = S_ISREG(st.st_mode);
    identity.volume = static_cast<std::uint64_t>(st.st_dev);
    identity.index = static_cast<std::uint64_t>(st.st_ino);
    return identity;
}

void detail::WriteReplacing(const std::string& path, std::span<const std::uint8_t> bytes,
                            const FileIdentity* expected) {
    std::string target = path;
    mode_t mode = DefaultCreationMode();
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    // What the name led to when SafeWriteFile looked at it must still be there when the links are
    // resolved: a swap in between would send the bytes elsewhere.
    if (expected != nullptr && exists != expected->present) {
        ThrowFileReplaced();
    }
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
        if (expected != nullptr && !SameFile(st, *expected)) {
            ThrowFileReplaced();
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
            WriteInPlace(target, bytes, expected);
            return;
        }
        ThrowErrno(err);
    }
    if (::lstat(target.c_str(), &st) == 0) {
        // Best effort: only root may give the file back to another owner.
        [[maybe_unused]] const int ignored = ::chown(tempPath.c_str(), st.st_uid, st.st_gid);
    }
    if (detail::Ops().rename(tempPath.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        ThrowErrno(err);
    }
    SyncFolder(folder);
}

bool detail::NameTaken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

detail::PlaceResult detail::PlaceCopy(const StableRead& read, const std::string& target) {
    const std::string folder = FolderOf(target);
    std::string tempPath;
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size());
    if (const int err = WriteTemporary(folder, bytes, static_cast<mode_t>(read.mode), tempPath);
        err != 0) {
        return {CopyFailed(err)};
    }
    int err = 0;
    if (!FileHolds(tempPath, read.bytes, err)) {
        ::unlink(tempPath.c_str());
        return err != 0 ? PlaceResult{CopyFailed(err)} : PlaceResult{{}, true};
    }
    err = PlaceWithoutReplacing(tempPath, target);
    ::unlink(tempPath.c_str());
    if (err == EEXIST) {
        return {CopyResult{CopyStatus::TargetExists, kTargetExistsReason}};
    }
    if (err != 0) {
        return {CopyFailed(err)};
    }
    SyncFolder(folder);
    return {CopyResult{CopyStatus::Copied, {}}};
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
