#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/HotKeyCode.h"
#include "model/RecordLayout.h"

namespace tarnel {

// The editor-side macro. Texts are 8-bit bytes as in the file; whoever fills one cuts longer
// texts to the capacities below.
struct TMacro {
    static constexpr std::size_t kLabelCapacity = layout::kLabel.Capacity;
    static constexpr std::size_t kLineCapacity = layout::kLines.Capacity;
    static constexpr int kLineCount = layout::kLines.Count;

    std::string Label;
    std::array<std::string, kLineCount> Lines;
    std::uint8_t Color = 0;

    bool operator==(const TMacro&) const = default;
};

class FileOnDisk;
class TMacroOrder;

class EIndexOutOfRange : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws EIndexOutOfRange, naming operation, unless index is 0 to count - 1.
void CheckIndex(int index, int count, const char* operation);

// One loaded character option file. Data is the whole image exactly as read and the only copy
// of it; each accessor converts or writes just its own item, so every byte no accessor writes
// goes back to the file unchanged.
class TTarnels {
  public:
    // The record's sizes (model/RecordLayout.h) under the names the window and the model use.
    // Where items lie is layout's alone: the tests keep their own copy of it.
    static constexpr std::size_t kRecordSize = layout::kRecordSize;
    static constexpr int kMacroCount = layout::kMacros.Count;
    static constexpr int kHotKeyCount = layout::kHotKeys.Count;
    static constexpr int kSkillCount = layout::kSkills.Count;
    // The most a file that another program made longer than a record may hold for a save to
    // keep what lies beyond the record. The game writes one record; a file over a megabyte (27
    // records) is none it wrote, and a save refuses it rather than cut it or hold it all.
    static constexpr std::size_t kMostKeptFileSize = 1 << 20;

    using Record = layout::Record;

    // Loads the first kRecordSize bytes of the file at path. Throws EInOutError, "Read beyond
    // end of file" when the file is shorter.
    explicit TTarnels(std::string path);
    ~TTarnels();
    TTarnels(const TTarnels&) = delete;
    TTarnels& operator=(const TTarnels&) = delete;

    // Writes the record back to FileName(), replacing the file safely: on failure the file on disk
    // is as it was (or, written in place, holds what was being written) and Data is unchanged.
    // The game may have rewritten the file since it was read; the record written is the file
    // as it is now with the player's edits laid over it, item by item (a macro's label, each of
    // its lines, its colour, a hotkey slot, a skill slot, the inspection text): an item the
    // player changed comes from Data, every other byte from the file. A text is changed where
    // what the editor shows of it (up to its first zero byte) differs from the text read, any
    // other item where its bytes differ.
    // - The file is written one record long, as ever, unless it changed and is longer: then
    //   what lies beyond the record stays as it is now (up to kMostKeptFileSize in all; a
    //   larger file is refused).
    // - A file shorter than a record now is refused: another program may be writing it, and
    //   there is no record to lay the edits over.
    // - A file that is gone is written anew with Data.
    // Afterwards Data holds the record written. Throws EInOutError; see also CheckSameFile.
    void Save();

    // Whether the file on disk now differs from the bytes last read from it or saved to it:
    // another program (the game, when the character camps) may have written it meanwhile.
    // Compares the first record and whether the file holds more than one. A file that is gone
    // or can't be read counts as changed, so that nothing is written over it unasked. After a
    // save that failed, what the failed write left on disk counts as saved: it is this
    // program's own doing. Remembers which file the name led to: Save writes only into it.
    bool ChangedOnDisk();
    // Whether the last ChangedOnDisk found the name leading to another file than the one last
    // read or saved: another program put a new file in its place.
    bool AnotherFileOnDisk() const;

    // Throws EInOutError "File access denied", with the reason nested, unless FileName() still
    // leads to the file the last ChangedOnDisk compared (or the one last read or saved), is
    // looked up in the folder it was opened in (kFileMovedReason otherwise: a link to a folder
    // on the way was led elsewhere), and is no symbolic link that was not there when the file
    // was opened or leads elsewhere now. Save checks it; whoever copies the file on the
    // record's behalf checks it first.
    void CheckSameFile() const;

    // Throws as Save would, writing nothing, when the file as it is now can't be saved over:
    // CheckSameFile's error, or the file is shorter than a record or larger than a save keeps.
    void CheckSavable() const;

    // Whether file, the whole of a file's bytes, is the file as this program last read or saved
    // it (or as a failed save left it), one record long: bytes equal to one whole state of the
    // file, however they were read, are no torn read of a write under way.
    bool IsFileAsLastSeen(std::span<const std::uint8_t> file) const;

    std::uint32_t GetHotKey(int slot) const;
    void SetHotKey(int slot, std::uint32_t code);
    std::uint16_t GetSkill(int slot) const;
    void SetSkill(int slot, std::uint16_t code);
    // The slot as GetHotKey and GetSkill read it from another copy of the record.
    static std::uint32_t HotKeyIn(const Record& record, int slot);
    static std::uint16_t SkillIn(const Record& record, int slot);
    TMacro GetMacro(int index) const;
    // The macro as GetMacro reads it from another copy of the record.
    static TMacro MacroIn(const Record& record, int index);
    void SetMacro(int index, const TMacro& macro);
    // Exchanges macros a and b (0 to 119): their stored bytes change places, every byte of
    // each, and every hotkey slot that starts one of them is set to start the other, so that
    // each hotkey still starts the same commands. Nothing else changes; a macro swapped with
    // itself changes nothing, and a move onto an empty macro is such a swap. The next save
    // makes the same moves in the file as it is then, the other program's changes to the moved
    // macros and its hotkeys that start them included, before it lays the player's edits over
    // it. Throws EIndexOutOfRange, changing nothing.
    void SwapMacros(int a, int b);
    // SwapMacros' exchange in record, which holds at least one record, for indexes in range.
    static void SwapMacrosIn(std::span<std::uint8_t> record, int a, int b);
    // The hotkey slots of record that start macro index (0 to 119): their code is exactly the
    // macro's. A code of the macro category with any other bit set is no macro's, whatever its
    // item byte says.
    static std::vector<int> SlotsStarting(std::span<const std::uint8_t> record, int index);
    std::string GetInspection() const;
    // Stores at most layout::kInspection.Capacity characters, stopping at a NUL.
    void SetInspection(const std::string& text);

    // The macro exchange file: all 120 macros as INI sections Macro0 to Macro119. Export keeps
    // the file's other sections and keys; it throws EIniFileException "Unable to write to
    // <path>". Import replaces all 120 macros, a section the file lacks with an empty macro, and
    // returns how many of the 120 sections the file held; it throws EIniFileException naming
    // the file and the reason when the file can't be read, leaving every macro as it was.
    void ExportMacros(const std::string& path) const;
    int ImportMacros(const std::string& path);
    // The export of only the macros of indexes, in that order, each in its own numbered section
    // (Macro12 for index 12), as the whole export writes it. Throws EIndexOutOfRange, writing
    // nothing, unless every index is 0 to 119.
    void ExportMacros(const std::string& path, std::span<const int> indexes) const;
    // The import of only the macros whose sections the file holds, read as ImportMacros reads
    // them; every other macro stays as it was. Returns their indexes, in ascending order. Throws
    // as ImportMacros does, leaving every macro as it was.
    std::vector<int> ImportHeldMacros(const std::string& path);

    // Copies each of items, whole, from source (a record's bytes, at least kRecordSize) into
    // the record: the model's way for another character's items to come in.
    void TakeItems(std::span<const std::uint8_t> source, std::span<const TRecordItem> items);

    // Called after each operation that changes Data, once for the outermost ChangeBatch: the
    // one word the window refreshes from, so that no command has to remember to refresh it.
    // The listener must not throw: a batch calls it as it ends. Returns the one it replaces.
    std::function<void()> SetChangeListener(std::function<void()> listener);

    // Holds the change listener back until it is gone, then calls it once if anything changed
    // meanwhile: a step made of many operations (120 macros, a page of swaps) is one change.
    class ChangeBatch {
      public:
        explicit ChangeBatch(TTarnels& opts);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

      private:
        TTarnels& opts_;
    };

    // The path the object was created from; Save writes to it.
    const std::string& FileName() const;
    // The whole record, as edited; only the operations above write it.
    const Record& Data() const { return data_; }
    // The record as last read or saved, and the macros' moves since: the next save makes the
    // moves in it, and the items in which Data then differs from it are the player's changes.
    const Record& LastRead() const;
    const TMacroOrder& MovesSinceRead() const;

  private:
    // Tells the listener that Data changed, or notes it for the batch that holds it back.
    void Changed();

    Record data_{};
    std::function<void()> listener_;
    int batches_ = 0;        // ChangeBatch objects alive
    bool heldBack_ = false;  // a change happened while one was

    // What was read, what is on disk and which file the name led to: the save's side.
    std::unique_ptr<FileOnDisk> disk_;
};

}  // namespace tarnel
