#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/SafeWrite.h"

// What the fuzz targets share: a scratch folder, plain file writes, and checks that turn a wrong
// result into a crash libFuzzer keeps the input of.
namespace tarnel::fuzz {

#define TARNEL_FUZZ_CHECK(condition)                                                           \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline std::string* scratchFolder = nullptr;  // kept to the end: the exit handler removes it

// A folder of this process's own under the temporary folder, ending in '/', removed at exit.
inline const std::string& ScratchFolder() {
    if (scratchFolder == nullptr) {
        // A file system in memory where there is one: every run writes, renames and removes
        // files, which a disk would make wait.
        std::error_code noShm;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", noShm)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "tarnel-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            Fail("no scratch folder");
        }
        scratchFolder = new std::string(pattern + "/");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*scratchFolder, ignored);
        });
        // Durability is not what the targets test; a sync per run would only slow them down.
        files::testing::WriteOps ops = files::testing::SystemOps();
        ops.fsync = [](int) { return 0; };
        files::testing::SetOps(ops);
    }
    return *scratchFolder;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Fail("cannot create a scratch file");
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            Fail("cannot write a scratch file");
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace tarnel::fuzz
