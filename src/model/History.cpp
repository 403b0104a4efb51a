#include "model/History.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>

#include "model/Backup.h"
#include "platform/Errors.h"
#include "platform/FileRead.h"
#include "platform/FileSearch.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"

namespace tarnel {

namespace {

using std::chrono::sys_seconds;

// The most versions one second can hold: three digits of the name.
constexpr int kVersionsPerSecond = 1000;

// "YYYY-MM-DD_HH-MM-SS_NNN_CCCCCCCC.opt"
constexpr std::size_t kStampLength = 19;
constexpr std::size_t kNameLength = kStampLength + 1 + 3 + 1 + 8 + 4;
constexpr char kVersionExtension[] = ".opt";

// CRC-32 (the one of zip and PNG): a flipped bit or a cut file changes it.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}();

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc = kCrcTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::uint64_t Fnv1a64(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

std::string WithDelimiter(std::string folder) {
    if (!folder.empty() && folder.back() != files::PathDelimiter()) {
        folder += files::PathDelimiter();
    }
    return folder;
}

// "2026-12-18_14-03-05", UTC.
std::string Stamp(sys_seconds time) {
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss clock(time - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u_%02d-%02d-%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::string VersionName(const std::string& stamp, int number, std::uint32_t checksum) {
    char text[32];
    std::snprintf(text, sizeof text, "_%03d_%08x", number, static_cast<unsigned>(checksum));
    return stamp + text + kVersionExtension;
}

// What a version's name says of it.
struct NameParts {
    sys_seconds Time;
    std::string Stamp;
    int Number = 0;
    std::uint32_t Checksum = 0;
};

bool Digits(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view digits) {
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<NameParts> ParseName(const std::string& name) {
    if (name.size() != kNameLength || !name.ends_with(kVersionExtension)) {
        return std::nullopt;
    }
    const std::string_view text(name);
    for (const std::size_t at : {4u, 7u, 13u, 16u}) {
        if (text[at] != '-') {
            return std::nullopt;
        }
    }
    if (text[10] != '_' || text[19] != '_' || text[23] != '_') {
        return std::nullopt;
    }
    const std::string_view year = text.substr(0, 4), month = text.substr(5, 2),
                           day = text.substr(8, 2), hour = text.substr(11, 2),
                           minute = text.substr(14, 2), second = text.substr(17, 2),
                           number = text.substr(20, 3), checksum = text.substr(24, 8);
    for (const std::string_view part : {year, month, day, hour, minute, second, number}) {
        if (!Digits(part)) {
            return std::nullopt;
        }
    }
    std::uint32_t sum = 0;
    for (const char c : checksum) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        sum = sum << 4 | static_cast<std::uint32_t>(digit);
    }
    const std::chrono::year_month_day date{std::chrono::year(Number(year)),
                                           std::chrono::month(static_cast<unsigned>(Number(month))),
                                           std::chrono::day(static_cast<unsigned>(Number(day)))};
    if (!date.ok() || Number(hour) > 23 || Number(minute) > 59 || Number(second) > 59) {
        return std::nullopt;
    }
    const sys_seconds time = std::chrono::sys_days(date) + std::chrono::hours(Number(hour)) +
                             std::chrono::minutes(Number(minute)) +
                             std::chrono::seconds(Number(second));
    return NameParts{time, std::string(text.substr(0, kStampLength)), Number(number), sum};
}

// The versions' names in folder, newest first: the names sort as their times and numbers do.
std::vector<std::string> VersionNames(const std::string& folder) {
    std::vector<std::string> names;
    for (std::string& name : files::FindFiles(folder, "*.opt")) {
        if (ParseName(name)) {
            names.push_back(std::move(name));
        }
    }
    std::ranges::sort(names, std::greater<>());
    return names;
}

KeepResult NotKept(std::string reason) {
    return {KeepStatus::Failed, {}, std::move(reason)};
}

// The reason of a read that failed, in the player's words.
std::string ReasonOf(const EInOutError& failure, const std::string& reason) {
    return reason.empty() ? failure.what() : reason;
}

// The file as it is on disk now, whole, or why there is none. A file this program last read or
// saved, unchanged, is taken as read once; any other is read as the backup copies a file, once
// it is at rest and read again to agree, so that a version is never a torn read of a write
// under way.
struct FileNow {
    std::vector<std::uint8_t> bytes;
    std::optional<KeepResult> notKept;
};

FileNow ReadFileNow(const TTarnels& opened) {
    FileNow now;
    now.bytes.resize(TTarnels::kRecordSize + 1);
    const files::HeadResult head = files::ReadFileHead(opened.FileName(), now.bytes);
    if (head.failure && head.failure->ErrorCode == kFileNotFound) {
        now.notKept = KeepResult{KeepStatus::FileGone, {}, {}};
        return now;
    }
    now.bytes.resize(head.size);
    if (!head.failure && opened.IsFileAsLastSeen(now.bytes)) {
        return now;
    }
    const files::StableReadResult read =
        files::ReadStableFile(opened.FileName(), TTarnels::kMostKeptFileSize);
    if (read.failure) {
        now.notKept = read.failure->ErrorCode == kFileNotFound
                          ? KeepResult{KeepStatus::FileGone, {}, {}}
                          : NotKept(ReasonOf(*read.failure, read.reason));
        return now;
    }
    if (read.bytes.size() < TTarnels::kRecordSize) {
        now.notKept = NotKept(kNoWholeRecordReason);
        return now;
    }
    now.bytes.assign(read.bytes.begin(), read.bytes.end());
    return now;
}

}  // namespace

std::string VersionFolder(const std::string& historyFolder, const std::string& optionFile) {
    std::string name = files::ChangeFileExt(files::ExtractFileName(optionFile), "");
    if (name.empty()) {
        name = files::ExtractFileName(optionFile);
    }
    std::string full = files::FullPath(optionFile);
#ifdef _WIN32
    // One file under names that differ in letter case only, as Windows finds it.
    std::ranges::transform(full, full.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
#endif
    char hash[20];
    std::snprintf(hash, sizeof hash, "-%016llx", static_cast<unsigned long long>(Fnv1a64(full)));
    return WithDelimiter(historyFolder) + name + hash + files::PathDelimiter();
}

KeepResult KeepVersion(const std::string& historyFolder, const TTarnels& opened, int bound,
                       std::chrono::system_clock::time_point now) {
    // As the backup: a version of a file the save then refuses would keep some other file.
    opened.CheckSavable();
    if (historyFolder.empty()) {
        return NotKept(kNoHistoryFolderReason);
    }
    FileNow file = ReadFileNow(opened);
    if (file.notKept) {
        return *file.notKept;
    }
    const std::string folder = VersionFolder(historyFolder, opened.FileName());
    if (const std::optional<std::string> error = files::MakeFolders(folder)) {
        return NotKept("The folder \"" + folder + "\" could not be made: " + *error);
    }
    const std::string stamp = Stamp(std::chrono::floor<std::chrono::seconds>(now));
    // After the newest of the same second, so that the names keep the order of the saves.
    int number = 0;
    for (const std::string& name : VersionNames(folder)) {
        const std::optional<NameParts> parts = ParseName(name);
        if (parts->Stamp == stamp) {
            number = std::max(number, parts->Number + 1);
        }
    }
    const std::uint32_t checksum = Crc32(file.bytes);
    KeepResult result;
    for (;; ++number) {
        if (number >= kVersionsPerSecond) {
            return NotKept("More versions than " + std::to_string(kVersionsPerSecond) +
                           " were kept within one second");
        }
        result.VersionPath = folder + VersionName(stamp, number, checksum);
        // Another Tarnel saving the same file may take a name first: the next one is free.
        const files::CopyResult written = files::WriteFileNew(result.VersionPath, file.bytes);
        if (written.Status == files::CopyStatus::Copied) {
            break;
        }
        if (written.Status != files::CopyStatus::TargetExists) {
            return NotKept(written.Reason);
        }
    }
    result.Status = KeepStatus::Kept;
    // A version that can't be removed now is tried again after the next keep.
    const std::vector<std::string> names = VersionNames(folder);
    for (std::size_t i = static_cast<std::size_t>(std::max(bound, 1)); i < names.size(); ++i) {
        files::RemoveFile(folder + names[i]);
    }
    return result;
}

bool IsKeptVersion(const std::string& historyFolder, const std::string& path) {
    if (historyFolder.empty() || !ParseName(files::ExtractFileName(path))) {
        return false;
    }
    const std::string folder = files::FullPath(path);
    const std::string versions = files::ExtractFilePath(folder);
    return versions.size() > 1 && files::ExtractFilePath(versions.substr(0, versions.size() - 1)) ==
                                      WithDelimiter(files::FullPath(historyFolder));
}

std::vector<KeptVersion> ListVersions(const std::string& historyFolder,
                                      const std::string& optionFile) {
    const std::string folder = VersionFolder(historyFolder, optionFile);
    std::vector<KeptVersion> versions;
    for (const std::string& name : VersionNames(folder)) {
        versions.push_back({folder + name, ParseName(name)->Time});
    }
    return versions;
}

VersionRead ReadVersion(const std::string& versionPath) {
    VersionRead result;
    const std::optional<NameParts> parts = ParseName(files::ExtractFileName(versionPath));
    if (!parts) {
        result.Reason = kNotAVersionReason;
        return result;
    }
    const files::ReadResult read = files::ReadWholeFile(versionPath, TTarnels::kMostKeptFileSize);
    if (read.failure) {
        result.Reason = read.failure->reason == files::kFileTooLarge ? kVersionTooLongReason
                                                                     : read.failure->reason;
        return result;
    }
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(read.bytes.data()),
                          read.bytes.size());
    if (Crc32(bytes) != parts->Checksum) {
        // A cut file fails the checksum too, but says better what became of it.
        result.Reason =
            bytes.size() < TTarnels::kRecordSize ? kVersionShortReason : kVersionDamagedReason;
        return result;
    }
    if (bytes.size() < TTarnels::kRecordSize) {
        result.Reason = kVersionShortReason;
        return result;
    }
    std::copy_n(bytes.begin(), TTarnels::kRecordSize, result.Record.begin());
    result.Status = VersionReadStatus::Read;
    return result;
}

}  // namespace tarnel
