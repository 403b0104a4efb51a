/*
 * Finds the program's "FileVersion" text. FileVersionFrom holds the lookup rules for both
 * platforms and works on a plain VersionRecord. On Windows that record is built for each call from
 * a file's version resource; elsewhere it is a constant filled from TARNEL_FILE_VERSION.
 */
#include "platform/VersionInfo.h"

#include <algorithm>
#include <string_view>

#include "text/Ascii.h"

#ifdef _WIN32
#include <windows.h>

#include <cwchar>
#include <optional>

#include "platform/Paths.h"
#include "platform/WinText.h"
#else
#ifndef TARNEL_FILE_VERSION
#error "TARNEL_FILE_VERSION must name the build's four-number version, e.g. \"0.1.0.0\""
#endif
#endif

namespace tarnel::versioninfo {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return ascii::SameIgnoringCase(a, b);
}

}  // namespace

std::string FileVersionFrom(const VersionRecord* record) {
    if (record == nullptr) {
        return kNoRecordText;
    }
    // The first block of that name decides: a second one is not searched even if the first lacks
    // the key.
    const auto block = std::ranges::find_if(
        record->blocks, [](const VersionBlock& b) { return SameName(b.name, kStringBlock); });
    if (block == record->blocks.end()) {
        return kNoFileVersionText;
    }
    const auto entry = std::ranges::find_if(
        block->strings, [](const auto& s) { return SameName(s.first, kFileVersionKey); });
    return entry != block->strings.end() ? entry->second : kNoFileVersionText;
}

#ifdef _WIN32

namespace {

// The file's version resource, reduced to what the lookup reads: the one string, when the
// resource has it. No value when there is no resource.
std::optional<VersionRecord> ReadRecord(const std::string& file) {
    const std::wstring path = wintext::Widen(file);
    DWORD unused = 0;
    // Taken as signed, as the size has always been checked here.
    const auto size = static_cast<LONG>(GetFileVersionInfoSizeW(path.c_str(), &unused));
    // Zero means no resource or an unreadable file. A size of 0x80000000 or more turns negative as
    // a LONG and counts as no record too.
    if (size <= 0) {
        return std::nullopt;
    }
    VersionRecord record;
    std::vector<BYTE> buffer(static_cast<std::size_t>(size), 0);
    if (!GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(size), buffer.data())) {
        return record;  // a resource that can't be read has no string to show
    }
    const std::wstring subBlock = L"\\StringFileInfo\\" + wintext::Widen(kStringBlock) + L"\\" +
                                  wintext::Widen(kFileVersionKey);
    void* value = nullptr;
    UINT length = 0;
    // On success value points into buffer, so the text is copied out before buffer goes. On
    // failure the record stays without blocks, which FileVersionFrom reports as
    // kNoFileVersionText.
    if (VerQueryValueW(buffer.data(), subBlock.c_str(), &value, &length) && value != nullptr) {
        const auto* text = static_cast<const wchar_t*>(value);
        const std::wstring found(text, std::wcslen(text));
        record.blocks.push_back({kStringBlock, {{kFileVersionKey, wintext::Narrow(found)}}});
    }
    return record;
}

}  // namespace

std::string FileVersionOfFile(const std::string& path) {
    const std::optional<VersionRecord> record = ReadRecord(path);
    // The pointer refers to the local record, which outlives the call; the result is a string of
    // its own.
    return FileVersionFrom(record ? &*record : nullptr);
}

std::string ProgramFileVersion() {
    return FileVersionOfFile(files::ProgramPath());
}

#else

const VersionRecord& CompiledVersionRecord() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The nested braces are the block list, one block, its string list and one pair.
    static const VersionRecord record{{{kStringBlock, {{kFileVersionKey, TARNEL_FILE_VERSION}}}}};
    return record;
}

std::string ProgramFileVersion() {
    return FileVersionFrom(&CompiledVersionRecord());
}

#endif

}  // namespace tarnel::versioninfo
