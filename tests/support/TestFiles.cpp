/*
 * Gives tests their raw material: throwaway folders and mounts, files read and written byte for
 * byte, and record images built in layers. PatternImage lays down position-derived bytes,
 * SeededImage shifts them, and GameRecord writes text fields over the result through PutText.
 * ChangedOffsets then tells which bytes an operation touched. The file helpers throw on failure,
 * while the destructors swallow errors, since a throw there would end the test program.
 */
#include "TestFiles.h"

#ifdef __linux__
#include <sys/mount.h>
#endif

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace tarnel::test {

namespace fs = std::filesystem;
using namespace record;

TempDir::TempDir() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("tarnel-test-" + std::to_string(random()));
        // create_directory returns false when the folder already exists, so another run's folder
        // is not adopted and the next random name is tried.
        if (fs::create_directory(candidate)) {
            root_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave read-only folders behind; give them back so the removal works.
    for (auto it = fs::recursive_directory_iterator(root_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // A folder is opened up before increment steps into it, so that its contents can be
        // reached in turn.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

std::string TempDir::Path() const {
    return root_.string() + static_cast<char>(fs::path::preferred_separator);
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

void DateBack(const std::string& path) {
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
}

std::string ReadText(const std::string& path) {
    const Bytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, Bytes(text.begin(), text.end()));
}

std::string Utf16(std::u16string_view text, bool bigEndian, std::string_view mark) {
    std::string bytes(mark);
    for (const char16_t unit : text) {
        // Only the two bytes within a unit trade places: U+0041 gives 41 00, or 00 41 when
        // bigEndian, and surrogate pairs keep their order.
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

Bytes PatternImage(std::size_t size) {
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The remainder plus 1 stays within 1 to 255. Modulo 255, neighbours lie 7 apart, or 8
        // where i / 251 steps up: offsets 250 and 251 hold 221 and 229.
        image[i] = static_cast<std::uint8_t>(1 + (i * 7 + i / 251) % 255);
    }
    return image;
}

Bytes SeededImage(std::uint8_t seed) {
    Bytes image = PatternImage();
    for (auto& b : image) {
        // The sum wraps at 256, so 255 with seed 1 becomes 0: a shifted pattern can hold zeros.
        b = static_cast<std::uint8_t>(b + seed);
    }
    return image;
}

Bytes GameRecord(std::uint8_t seed) {
    Bytes record = SeededImage(seed);
    const std::string s = std::to_string(seed);
    for (std::size_t i = 0; i < 120; ++i) {
        // At most the 7 characters a label holds.
        PutText(record, Label(i), "M" + std::to_string(i) + "." + std::to_string(seed % 100));
        for (std::size_t k = 0; k < 5; ++k) {
            // Lines carry the whole seed, labels only seed % 100: seeds 5 and 105 share labels but
            // not lines. The longest line takes 22 characters.
            PutText(record, Line(i, k),
                    "/say line " + std::to_string(k) + " of " + std::to_string(i) + "." + s);
        }
    }
    PutText(record, kInspection, "Inspected " + s);
    return record;
}

std::vector<std::size_t> ChangedOffsets(const Bytes& before, const Bytes& after) {
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        // Offsets past the end of the shorter image count as changed; testing the sizes first
        // keeps the indexing in range.
        if (i >= before.size() || i >= after.size() || before[i] != after[i]) {
            changed.push_back(i);
        }
    }
    return changed;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

Tmpfs::Tmpfs(const std::string& where, const std::string& options) : where_(where) {
    fs::create_directories(where_);
#ifdef __linux__
    // A refused mount, as without root, only leaves mounted_ false, so a test must ask Mounted()
    // before relying on it.
    mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
#else
    (void)options;
#endif
}

Tmpfs::~Tmpfs() {
#ifdef __linux__
    if (mounted_) {
        ::umount2(where_.c_str(), MNT_DETACH);
    }
#endif
}

bool Tmpfs::MakeReadOnly() {
#ifdef __linux__
    return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
#else
    return false;
#endif
}

}  // namespace tarnel::test
