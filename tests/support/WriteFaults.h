#pragma once

// Faults of the disk and the system, put into the safe write and the copy through the seam of
// system calls they go through: a test sets the calls Faulty returns with a SeamGuard over
// files::testing::SetOps, which puts the system's back. Each installer has the form a table of
// cases holds: void(WriteOps&).
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SeamGuard.h"
#include "platform/Errors.h"
#include "platform/SafeWrite.h"

namespace tarnel::test {

// The message SafeWriteFile fails with, or "no error".
inline std::string SafeWriteMessage(const std::string& path,
                                    const std::vector<std::uint8_t>& bytes) {
    try {
        files::SafeWriteFile(path, bytes);
    } catch (const EInOutError& error) {
        return error.what();
    }
    return "no error";
}

namespace faults {

// The system's calls with the fault install puts in.
inline files::testing::WriteOps Faulty(void (*install)(files::testing::WriteOps&)) {
    files::testing::WriteOps ops = files::testing::SystemOps();
    install(ops);
    return ops;
}

namespace detail {
// The seams are plain functions: what the write that flips bytes is to do is kept here.
inline int& ToFlip() {
    static int left = 0;
    return left;
}
inline int& Flipped() {
    static int flipped = 0;
    return flipped;
}
inline std::vector<std::uint8_t> OneBitOff(const void* buffer, std::size_t count) {
    std::vector<std::uint8_t> wrong(static_cast<const std::uint8_t*>(buffer),
                                    static_cast<const std::uint8_t*>(buffer) + count);
    wrong[count / 2] ^= 0x01;
    return wrong;
}
}  // namespace detail

// The first count writes of anything but nothing write one bit other than asked: a copy that
// comes out other than its source, the source itself unchanged. Returns the calls to set.
inline files::testing::WriteOps FlipBitOfFirstWrites(int count) {
    detail::ToFlip() = count;
    detail::Flipped() = 0;
    files::testing::WriteOps ops = files::testing::SystemOps();
#ifdef _WIN32
    ops.writeFile = [](void* handle, const void* buffer, unsigned long size, unsigned long* written,
                       void*) -> int {
        if (size == 0 || detail::Flipped() == detail::ToFlip()) {
            return WriteFile(handle, buffer, size, written, nullptr);
        }
        ++detail::Flipped();
        const std::vector<std::uint8_t> wrong = detail::OneBitOff(buffer, size);
        return WriteFile(handle, wrong.data(), size, written, nullptr);
    };
#else
    ops.write = [](int fd, const void* buffer, std::size_t size) -> ssize_t {
        if (size == 0 || detail::Flipped() == detail::ToFlip()) {
            return ::write(fd, buffer, size);
        }
        ++detail::Flipped();
        const std::vector<std::uint8_t> wrong = detail::OneBitOff(buffer, size);
        return ::write(fd, wrong.data(), size);
    };
#endif
    return ops;
}

// How many writes FlipBitOfFirstWrites has flipped.
inline int FlippedWrites() {
    return detail::Flipped();
}

#ifndef _WIN32
// A fault as a table of cases names it, and the message a save or copy then fails with.
struct Case {
    const char* what;
    void (*install)(files::testing::WriteOps&);
    std::string message;
};

// Every write fails: the disk is full.
inline void DiskFull(files::testing::WriteOps& ops) {
    ops.write = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
}

// The disk fills half-way: every other write fails, the others write half of what they take.
inline void DiskFullHalfWay(files::testing::WriteOps& ops) {
    ops.write = [](int fd, const void* buffer, std::size_t count) -> ssize_t {
        static int calls = 0;
        if (++calls % 2 == 0) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, buffer, count / 2);
    };
}

// Every write writes nothing and reports no error.
inline void WritesNothing(files::testing::WriteOps& ops) {
    ops.write = [](int, const void*, std::size_t) -> ssize_t { return 0; };
}

// Every write fails as a failing device does (EIO).
inline void WriteDeviceError(files::testing::WriteOps& ops) {
    ops.write = [](int, const void*, std::size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
}

// Every sync fails (EIO).
inline void SyncFails(files::testing::WriteOps& ops) {
    ops.fsync = [](int) {
        errno = EIO;
        return -1;
    };
}

// Every rename fails (EXDEV).
inline void RenameFails(files::testing::WriteOps& ops) {
    ops.rename = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
}

// The folder refuses a temporary file (EACCES), so the safe write writes the file in place,
// and then the sync fails: the file holds the new bytes although the write failed.
inline void InPlaceThenSyncFails(files::testing::WriteOps& ops) {
    ops.mkostemp = [](char*, int) {
        errno = EACCES;
        return -1;
    };
    SyncFails(ops);
}
#endif

}  // namespace faults

}  // namespace tarnel::test
