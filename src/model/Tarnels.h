#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/HotKeyCode.h"

namespace tarnel {

// The editor-side macro. Texts are 8-bit bytes as in the file; whoever fills one cuts longer
// texts to the capacities below.
struct TMacro {
    static constexpr std::size_t kLabelCapacity = 7;
    static constexpr std::size_t kLineCapacity = 59;
    static constexpr int kLineCount = 5;

    std::string Label;
    std::array<std::string, kLineCount> Lines;
    std::uint8_t Color = 0;

    bool operator==(const TMacro&) const = default;
};

class EIndexOutOfRange : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One loaded character option file. Data is the whole image exactly as read and the only copy
// of it; each accessor converts or writes just its own item, so every byte no accessor writes
// goes back to the file unchanged.
class TTarnels {
  public:
    static constexpr std::size_t kRecordSize = 37888;
    static constexpr int kMacroCount = 120;
    static constexpr int kHotKeyCount = 100;
    static constexpr int kSkillCount = 10;
    static constexpr std::size_t kHotKeyOffset = 12;
    static constexpr std::size_t kMacroOffset = 412;
    static constexpr std::size_t kMacroSize = 310;
    static constexpr std::size_t kSkillOffset = 37612;
    static constexpr std::size_t kInspectionOffset = 37632;
    static constexpr std::size_t kInspectionSize = 202;
    static constexpr std::size_t kInspectionCapacity = kInspectionSize - 1;

    // Loads the first kRecordSize bytes of the file at path. Throws EInOutError, "Read beyond
    // end of file" when the file is shorter.
    explicit TTarnels(std::string path);
    TTarnels(const TTarnels&) = delete;
    TTarnels& operator=(const TTarnels&) = delete;

    // Writes Data back to FileName, replacing the file safely: on failure the file on disk is
    // as it was. Throws EInOutError.
    void Save();

    // Whether the file on disk now differs from the bytes last read from it or saved to it:
    // another program (the game, when the character camps) may have written it meanwhile.
    // Compares the first record and whether the file holds more than one. A file that is gone
    // or can't be read counts as changed, so that nothing is written over it unasked.
    bool ChangedOnDisk() const;

    std::uint32_t GetHotKey(int slot) const;
    void SetHotKey(int slot, std::uint32_t code);
    std::uint16_t GetSkill(int slot) const;
    void SetSkill(int slot, std::uint16_t code);
    TMacro GetMacro(int index) const;
    void SetMacro(int index, const TMacro& macro);
    std::string GetInspection() const;
    // Stores at most kInspectionCapacity characters, stopping at a NUL.
    void SetInspection(const std::string& text);

    // The macro exchange file: all 120 macros as INI sections Macro0 to Macro119. Export keeps
    // the file's other sections and keys; it throws EIniFileException "Unable to write to
    // <path>". Import replaces all 120 macros, or throws EIniFileException naming the file and
    // the reason when the file can't be read, leaving every macro as it was.
    void ExportMacros(const std::string& path) const;
    void ImportMacros(const std::string& path);

    std::string FileName;
    std::array<std::uint8_t, kRecordSize> Data{};

  private:
    static void CheckSlot(int slot, int count, const char* operation);
    // Up to one byte more than a record from the start of the file, as ChangedOnDisk compares.
    std::vector<std::uint8_t> ReadOnDisk() const;

    // The file's bytes as last read or saved: the record, and one byte more when it was longer.
    std::vector<std::uint8_t> onDisk_;
};

}  // namespace tarnel
