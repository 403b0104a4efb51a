#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "RecordItems.h"
#include "model/Tarnels.h"

namespace tarnel::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Path() ends in a separator, as the editor's folder paths do.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path() const;
    std::string File(const std::string& name) const { return Path() + name; }
    const std::filesystem::path& Root() const { return root_; }

  private:
    std::filesystem::path root_;
};

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

// The UTF-16 bytes of a text, little-endian unless told otherwise, after the given mark.
std::string Utf16(std::u16string_view text, bool bigEndian = false, std::string_view mark = "");

// A record whose every byte differs from its neighbours' (a position-derived pattern, no
// zeros), so that any byte an operation moves or overwrites shows up in a comparison.
Bytes PatternImage(std::size_t size = record::kRecordSize);

// A whole record of the pattern shifted by seed: records of different seeds differ in every byte.
Bytes SeededImage(std::uint8_t seed);

// A record as the game writes one, different for each seed: every text field holds a text
// of its own and zeros after it, every other byte the seeded pattern.
Bytes GameRecord(std::uint8_t seed);

// Indexes of the bytes where the two images differ.
std::vector<std::size_t> ChangedOffsets(const Bytes& before, const Bytes& after);

template <std::size_t N>
Bytes ToBytes(const std::array<std::uint8_t, N>& data) {
    return Bytes(data.begin(), data.end());
}

// Sets the file's last write time an hour back: a file at rest, which a backup copy takes at
// once instead of waiting for a writer that may still be at work.
void DateBack(const std::string& path);

// Names of the entries of a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

// A small tmpfs mounted for the duration of a test, for faults that permission bits can't
// show to root (a read-only or a full file system). Only root may mount one: check Mounted().
class Tmpfs {
  public:
    Tmpfs(const std::string& where, const std::string& options);
    ~Tmpfs();
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;
    bool Mounted() const { return mounted_; }
    bool MakeReadOnly();

  private:
    std::string where_;
    bool mounted_ = false;
};

}  // namespace tarnel::test
