#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/MacroOrder.h"
#include "model/RecordLayout.h"
#include "platform/FileIdentity.h"

namespace tarnel {

// The option file as this program last saw it on disk: the record last read from it or saved
// to it, the bytes on disk then, and which file its name led to. It tells whether another
// program wrote or replaced the file since, and saves only into the file it compared. Only the
// model includes this header: it holds the platform's file identities.
class FileOnDisk {
  public:
    using Record = layout::Record;

    // Reads the first record of the file at path. Throws EInOutError, "Read beyond end of
    // file" when the file is shorter.
    explicit FileOnDisk(std::string path);

    // The record as last read or saved: an item of an edited record whose bytes differ from
    // these is one the player changed.
    const Record& LastRead() const { return read_; }

    // Macros a and b of the edited record were exchanged (TTarnels::SwapMacros). A move is the
    // player's change of where macros stand, not of what they hold: a save makes the same
    // moves in the file as it is then, and in the record read, before it compares and lays the
    // player's edits item by item. So what another program wrote into a moved macro, or into a
    // hotkey slot that starts one, moves with it.
    void Swapped(int a, int b) { moved_.Swap(a, b); }
    // The moves since the record was last read or saved, as Swapped gave them.
    const TMacroOrder& Moves() const { return moved_; }

    // TTarnels::Save for the edited record; afterwards LastRead holds the record written.
    void Save(const Record& edited);
    // TTarnels::ChangedOnDisk, AnotherFileOnDisk, CheckSameFile and CheckSavable.
    bool Changed();
    bool AnotherFile() const;
    void CheckSameFile() const;
    void CheckSavable() const;

    const std::string& Path() const { return path_; }
    // TTarnels::IsFileAsLastSeen.
    bool IsAsLastSeen(std::span<const std::uint8_t> file) const;

  private:
    // Up to one byte more than a record from the start of the file, as Changed compares.
    std::vector<std::uint8_t> ReadHead() const;
    // What a save starts from: the record read when no other program wrote the file since,
    // else the file as it is now (with what lies beyond the record, up to the most kept);
    // nothing when the file is gone. Throws where a save refuses the file.
    std::optional<std::vector<std::uint8_t>> SaveBase() const;
    // The bytes a save writes: SaveBase with the moves made and the edits laid over it.
    std::vector<std::uint8_t> MergedWith(const Record& edited) const;

    std::string path_;
    Record read_{};
    TMacroOrder moved_;  // the macros' moves since the record was last read or saved
    // The file's bytes as Changed compares them: the record, and one byte more when the file
    // was longer, as last read or saved (or left by a failed save).
    std::vector<std::uint8_t> onDisk_;
    files::FileIdentity opened_;    // what the name led to when the file was opened
    files::FileIdentity compared_;  // ... when Changed last looked
    files::FileIdentity known_;     // the file last read or written
};

}  // namespace tarnel
