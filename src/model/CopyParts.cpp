#include "model/CopyParts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Errors.h"
#include "platform/FileRead.h"

namespace tarnel {

namespace {

struct TByteRange {
    std::size_t Offset = 0;
    std::size_t Length = 0;
};

// Where the chosen parts lie in the record.
std::vector<TByteRange> CopyRanges(const TCopyParts& parts) {
    std::vector<TByteRange> ranges;
    if (parts.HotKeys) {
        ranges.push_back({TTarnels::kHotKeyOffset, 4 * std::size_t{TTarnels::kHotKeyCount}});
    }
    if (parts.Macros) {
        ranges.push_back({TTarnels::kMacroOffset, TTarnels::kMacroSize * TTarnels::kMacroCount});
    }
    if (parts.Skills) {
        ranges.push_back({TTarnels::kSkillOffset, 2 * std::size_t{TTarnels::kSkillCount}});
    }
    if (parts.Inspection) {
        ranges.push_back({TTarnels::kInspectionOffset, TTarnels::kInspectionSize});
    }
    return ranges;
}

}  // namespace

void CopyParts(TTarnels& target, const std::string& sourcePath, const TCopyParts& parts) {
    // Read as the backup copies a file: a source another program is rewriting gives one whole
    // version of it, or none. The game writes every option file one record long; a longer one
    // up to the size a save keeps counts by its first record, as it does when opened. A larger
    // one, or what is no regular file (a device, a pipe), is none the game made. The whole
    // source is read before target changes, so a failure leaves it whole.
    const files::StableReadResult read =
        files::ReadStableFile(sourcePath, TTarnels::kMostKeptFileSize);
    if (read.failure) {
        if (read.reason.empty()) {
            throw *read.failure;
        }
        ThrowInOutError(read.failure->ErrorCode, read.reason);
    }
    if (read.bytes.size() < TTarnels::kRecordSize) {
        throw EInOutError(kReadBeyondEndOfFile);
    }
    const auto* source = reinterpret_cast<const std::uint8_t*>(read.bytes.data());
    for (const TByteRange& range : CopyRanges(parts)) {
        std::copy_n(source + range.Offset, range.Length,
                    target.Data.begin() + static_cast<std::ptrdiff_t>(range.Offset));
    }
}

}  // namespace tarnel
