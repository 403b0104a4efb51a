#include "model/FileOnDisk.h"

#include <algorithm>
#include <optional>
#include <span>

#include "model/Tarnels.h"
#include "platform/Errors.h"
#include "platform/FileRead.h"
#include "platform/SafeWrite.h"

namespace tarnel {

namespace {

using layout::kRecordSize;

// The file is read as the one a save writes: one that can't be written fails to open.
constexpr files::OpenFor kForSaving = files::OpenFor::ReadWrite;

// Copies each item the player changed (layout::ItemDiffers between read and edited) over the
// same item of record: Keep Macro or the memo zeroing what follows a text is no change.
void LayEditsOver(const FileOnDisk::Record& read, const FileOnDisk::Record& edited,
                  std::uint8_t* record) {
    layout::ForEachItem([&](std::size_t offset, const TRecordItem& item) {
        const std::span<const std::uint8_t> mine(&edited[offset], item.Size);
        const std::span<const std::uint8_t> before(&read[offset], item.Size);
        if (layout::ItemDiffers(before, mine, item)) {
            std::copy(mine.begin(), mine.end(), record + offset);
        }
    });
}

}  // namespace

FileOnDisk::FileOnDisk(std::string path)
    : path_(std::move(path)),
      opened_(files::IdentifyFile(path_)),
      compared_(opened_),
      known_(opened_) {
    onDisk_ = ReadHead();
    if (onDisk_.size() < kRecordSize) {
        throw EInOutError(kReadBeyondEndOfFile);
    }
    std::copy_n(onDisk_.begin(), kRecordSize, read_.begin());
}

std::vector<std::uint8_t> FileOnDisk::ReadHead() const {
    std::vector<std::uint8_t> bytes(kRecordSize + 1);
    const files::HeadResult head = files::ReadFileHead(path_, bytes, kForSaving);
    if (head.failure) {
        if (!head.reason.empty()) {
            ThrowInOutError(head.failure->ErrorCode, head.reason);
        }
        throw *head.failure;
    }
    bytes.resize(head.size);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> FileOnDisk::SaveBase() const {
    // One record and a byte first: a file is one record long but for a rare few. Only a longer
    // one is read again, up to one byte more than the most kept, to tell a file that is larger
    // still; a mebibyte cleared for every save cost a third of the save.
    std::vector<std::uint8_t> now(kRecordSize + 1);
    files::HeadResult head = files::ReadFileHead(path_, now, kForSaving);
    if (!head.failure && head.size == now.size()) {
        now.resize(TTarnels::kMostKeptFileSize + 1);
        head = files::ReadFileHead(path_, now, kForSaving);
    }
    if (head.failure) {
        if (head.failure->ErrorCode == kFileNotFound) {
            return std::nullopt;
        }
        if (!head.reason.empty()) {
            ThrowInOutError(head.failure->ErrorCode, head.reason);
        }
        throw *head.failure;
    }
    now.resize(head.size);
    if (now.size() < kRecordSize) {
        ThrowInOutError(kReadBeyondEndOfFile,
                        "The file is shorter than a record now; another program may be writing "
                        "it. Nothing was written");
    }
    // A longer file as it was is cut to one record, as every save of it has; one that changed
    // keeps what the other program put beyond the record.
    const auto compared = static_cast<std::ptrdiff_t>(std::min(now.size(), kRecordSize + 1));
    if (std::equal(now.begin(), now.begin() + compared, onDisk_.begin(), onDisk_.end())) {
        // No other program wrote it: the record read is the one to move and lay the edits
        // over, also where a failed save left some of its own bytes (already moved) on disk.
        now.assign(read_.begin(), read_.end());
    } else if (now.size() > TTarnels::kMostKeptFileSize) {
        ThrowInOutError(kFileAccessDenied, files::kFileTooLarge);
    }
    return now;
}

std::vector<std::uint8_t> FileOnDisk::MergedWith(const Record& edited) const {
    std::optional<std::vector<std::uint8_t>> base = SaveBase();
    if (!base) {
        // Nothing of the game's is left to keep; the record as read, with the edits, is the
        // last one known.
        return std::vector<std::uint8_t>(edited.begin(), edited.end());
    }
    std::vector<std::uint8_t>& now = *base;
    Record read = read_;
    moved_.ForEachSwap([&](int a, int b) {
        TTarnels::SwapMacrosIn(read, a, b);
        TTarnels::SwapMacrosIn(now, a, b);
    });
    LayEditsOver(read, edited, now.data());
    return now;
}

void FileOnDisk::Save(const Record& edited) {
    // The model's own word to every caller, whatever it checked before: the folder and link
    // rules hold against the file as opened, which the write's own check, against the last
    // look (compared_), cannot see.
    CheckSameFile();
    const std::vector<std::uint8_t> bytes = MergedWith(edited);
    try {
        files::SafeWriteFile(path_, bytes, compared_);
    } catch (const EInOutError&) {
        // Written in place, the file may hold some or all of the new bytes although the write
        // failed (its sync, say): that is this program's doing, not another's, and the next
        // save's compare starts from it. The edits stay told apart from the record last read.
        try {
            onDisk_ = ReadHead();
        } catch (const EInOutError&) {
        }
        compared_ = files::IdentifyFile(path_);
        known_ = compared_;
        throw;
    }
    std::copy_n(bytes.begin(), kRecordSize, read_.begin());
    moved_ = {};
    onDisk_.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(
                                                      std::min(bytes.size(), kRecordSize + 1)));
    compared_ = files::IdentifyFile(path_);
    known_ = compared_;
}

bool FileOnDisk::Changed() {
    compared_ = files::IdentifyFile(path_);
    try {
        return ReadHead() != onDisk_;
    } catch (const EInOutError&) {
        return true;
    }
}

bool FileOnDisk::AnotherFile() const {
    return compared_.regular && known_.regular &&
           (compared_.volume != known_.volume || compared_.index != known_.index);
}

void FileOnDisk::CheckSameFile() const {
    const files::FileIdentity now = files::IdentifyFile(path_);
    // A link to a folder on the way, led elsewhere since the file was opened, takes the name to
    // some other file, another character's maybe, which the compare alone would take for this
    // one rewritten.
    if (!files::SameFolder(now, opened_)) {
        files::ThrowFileMoved();
    }
    const bool linkAsOpened = !now.link || (opened_.link && now.linkTarget == opened_.linkTarget);
    if (now != compared_ || !linkAsOpened) {
        files::ThrowFileReplaced();
    }
}

bool FileOnDisk::IsAsLastSeen(std::span<const std::uint8_t> file) const {
    // onDisk_ holds one byte past the record of a longer file, which is then not known whole.
    return onDisk_.size() == kRecordSize && std::ranges::equal(file, onDisk_);
}

void FileOnDisk::CheckSavable() const {
    CheckSameFile();
    SaveBase();  // refuses a file that holds no record to lay the edits over
}

}  // namespace tarnel
