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
    // The whole source record is read before target changes, so a failure leaves it whole.
    std::vector<std::uint8_t> source(TTarnels::kRecordSize);
    const files::HeadResult head =
        files::ReadFileHead(sourcePath, source, files::OpenFor::ReadOnly);
    if (head.failure) {
        throw *head.failure;
    }
    if (head.size < TTarnels::kRecordSize) {
        throw EInOutError(kReadBeyondEndOfFile);
    }
    for (const TByteRange& range : CopyRanges(parts)) {
        std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(range.Offset), range.Length,
                    target.Data.begin() + static_cast<std::ptrdiff_t>(range.Offset));
    }
}

}  // namespace tarnel
