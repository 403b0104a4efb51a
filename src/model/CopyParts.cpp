#include "model/CopyParts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/Errors.h"
#include "platform/FileRead.h"

namespace tarnel {

// An item added to layout::kRecordItems fails the build here until it has its part.
std::vector<TRecordItem> ChosenItems(const TCopyParts& parts) {
    const bool chosen[] = {parts.HotKeys, parts.Macros, parts.Skills, parts.Inspection};
    static_assert(std::extent_v<decltype(chosen)> == layout::kRecordItems.size());
    std::vector<TRecordItem> items;
    for (std::size_t i = 0; i < layout::kRecordItems.size(); ++i) {
        if (chosen[i]) {
            items.push_back(layout::kRecordItems[i]);
        }
    }
    return items;
}

void CopyParts(TTarnels& target, const TTarnels::Record& source, const TCopyParts& parts) {
    target.TakeItems(source, ChosenItems(parts));
}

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
    target.TakeItems(std::span(source, read.bytes.size()), ChosenItems(parts));
}

}  // namespace tarnel
