#include "model/Tarnels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/FileRead.h"
#include "platform/IniFile.h"
#include "platform/SafeWrite.h"

namespace tarnel {

namespace {

constexpr std::size_t kLabelFieldSize = 9;
constexpr std::size_t kLineFieldSize = 60;
constexpr std::size_t kColorOffset = 309;

// Fills a text field: the text up to its first NUL and at most maxChars characters, then
// zeros to the field's end.
void StrToField(const std::string& text, std::uint8_t* field, std::size_t fieldSize,
                std::size_t maxChars) {
    std::fill_n(field, fieldSize, std::uint8_t{0});
    const std::size_t count = std::min(std::min(text.find('\0'), text.size()), maxChars);
    std::memcpy(field, text.data(), count);
}

// A field's text ends at its first zero byte, or at the field's end when it holds none, and
// reads as at most capacity characters. Found as a block rather than byte by byte: every
// macro read takes six of these.
std::string_view FieldText(const std::uint8_t* field, std::size_t fieldSize, std::size_t capacity) {
    const void* zero = std::memchr(field, 0, fieldSize);
    const std::size_t count =
        zero == nullptr ? fieldSize
                        : static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - field);
    return std::string_view(reinterpret_cast<const char*>(field), std::min(count, capacity));
}

void StrToLabelField(const std::string& text, std::uint8_t* field) {
    StrToField(text, field, kLabelFieldSize, TMacro::kLabelCapacity);
}
void StrToLineField(const std::string& text, std::uint8_t* field) {
    StrToField(text, field, kLineFieldSize, TMacro::kLineCapacity);
}
void StrToInspectionField(const std::string& text, std::uint8_t* field) {
    StrToField(text, field, TTarnels::kInspectionSize, TTarnels::kInspectionCapacity);
}
std::string_view LabelText(const std::uint8_t* stored) {
    return FieldText(stored, kLabelFieldSize, TMacro::kLabelCapacity);
}
std::string InspectionFieldToStr(const std::uint8_t* field) {
    return std::string(FieldText(field, TTarnels::kInspectionSize, SIZE_MAX));
}

std::size_t LineOffset(int line) {
    return kLabelFieldSize + kLineFieldSize * line;
}

void MacroToOptMacro(const TMacro& macro, std::uint8_t* stored) {
    StrToLabelField(macro.Label, stored);
    for (int k = 0; k < TMacro::kLineCount; ++k) {
        StrToLineField(macro.Lines[k], stored + LineOffset(k));
    }
    stored[kColorOffset] = macro.Color;
}

std::string_view LineText(const std::uint8_t* stored, int line) {
    return FieldText(stored + LineOffset(line), kLineFieldSize, TMacro::kLineCapacity);
}

TMacro OptMacroToMacro(const std::uint8_t* stored) {
    TMacro macro;
    macro.Label = LabelText(stored);
    for (int k = 0; k < TMacro::kLineCount; ++k) {
        macro.Lines[k] = LineText(stored, k);
    }
    macro.Color = stored[kColorOffset];
    return macro;
}

std::string SectionName(int index) {
    return "Macro" + std::to_string(index);
}
constexpr std::string_view kLineKeys[TMacro::kLineCount] = {"Line0", "Line1", "Line2", "Line3",
                                                            "Line4"};

}  // namespace

struct TTarnels::Names {
    files::FileIdentity opened;
    files::FileIdentity compared;
    files::FileIdentity known;  // the file last read or written
};

TTarnels::TTarnels(std::string path)
    : FileName(std::move(path)),
      names_(std::make_unique<Names>(Names{files::IdentifyFile(FileName), {}, {}})) {
    names_->compared = names_->opened;
    names_->known = names_->opened;
    onDisk_ = ReadOnDisk();
    if (onDisk_.size() < kRecordSize) {
        throw EInOutError(kReadBeyondEndOfFile);
    }
    std::copy_n(onDisk_.begin(), kRecordSize, Data.begin());
    read_ = Data;
}

TTarnels::~TTarnels() = default;

std::vector<std::uint8_t> TTarnels::ReadOnDisk() const {
    std::vector<std::uint8_t> bytes(kRecordSize + 1);
    const files::HeadResult head = files::ReadFileHead(FileName, bytes);
    if (head.failure) {
        throw *head.failure;
    }
    bytes.resize(head.size);
    return bytes;
}

namespace {

// Copies each item the player changed over the same item of record: a text whose shown value
// (up to its first zero byte) differs between read and edited, or a colour, hotkey or skill
// slot whose bytes differ. What lies after a text's end the player never sees, and Keep Macro
// or the memo zeroing it is no change of theirs.
void LayEditsOver(const TTarnels::Record& read, const TTarnels::Record& edited,
                  std::uint8_t* record) {
    const auto take = [&](std::size_t offset, std::size_t size) {
        std::copy_n(edited.begin() + static_cast<std::ptrdiff_t>(offset), size, record + offset);
    };
    const auto bytes = [&](std::size_t offset, std::size_t size) {
        const auto from = edited.begin() + static_cast<std::ptrdiff_t>(offset);
        if (!std::equal(from, from + static_cast<std::ptrdiff_t>(size),
                        read.begin() + static_cast<std::ptrdiff_t>(offset))) {
            take(offset, size);
        }
    };
    const auto text = [&](std::size_t offset, std::size_t size, std::size_t capacity) {
        if (FieldText(&edited[offset], size, capacity) !=
            FieldText(&read[offset], size, capacity)) {
            take(offset, size);
        }
    };
    for (std::size_t slot = 0; slot < TTarnels::kHotKeyCount; ++slot) {
        bytes(TTarnels::kHotKeyOffset + 4 * slot, 4);
    }
    for (std::size_t index = 0; index < TTarnels::kMacroCount; ++index) {
        const std::size_t macro = TTarnels::kMacroOffset + TTarnels::kMacroSize * index;
        text(macro, kLabelFieldSize, TMacro::kLabelCapacity);
        for (int k = 0; k < TMacro::kLineCount; ++k) {
            text(macro + LineOffset(k), kLineFieldSize, TMacro::kLineCapacity);
        }
        bytes(macro + kColorOffset, 1);
    }
    for (std::size_t slot = 0; slot < TTarnels::kSkillCount; ++slot) {
        bytes(TTarnels::kSkillOffset + 2 * slot, 2);
    }
    text(TTarnels::kInspectionOffset, TTarnels::kInspectionSize, SIZE_MAX);
}

}  // namespace

std::vector<std::uint8_t> TTarnels::MergedWithDisk() const {
    // One record and a byte first: a file is one record long but for a rare few. Only a longer
    // one is read again, up to one byte more than the most kept, to tell a file that is larger
    // still; a mebibyte cleared for every save cost a third of the save.
    std::vector<std::uint8_t> now(kRecordSize + 1);
    files::HeadResult head = files::ReadFileHead(FileName, now);
    if (!head.failure && head.size == now.size()) {
        now.resize(kMostKeptFileSize + 1);
        head = files::ReadFileHead(FileName, now);
    }
    if (head.failure) {
        // Nothing of the game's is left to keep; the record as read, with the edits, is the
        // last one known.
        if (head.failure->ErrorCode == kFileNotFound) {
            return std::vector<std::uint8_t>(Data.begin(), Data.end());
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
        now.resize(kRecordSize);
    } else if (now.size() > kMostKeptFileSize) {
        ThrowInOutError(kFileAccessDenied, files::kFileTooLarge);
    }
    LayEditsOver(read_, Data, now.data());
    return now;
}

void TTarnels::Save() {
    CheckSameFile();
    const std::vector<std::uint8_t> bytes = MergedWithDisk();
    try {
        files::SafeWriteFile(FileName, bytes, names_->compared);
    } catch (const EInOutError&) {
        // Written in place, the file may hold some or all of the new bytes although the write
        // failed (its sync, say): that is this program's doing, not another's, and the next
        // save's compare starts from it. The edits stay told apart from the record last read.
        try {
            onDisk_ = ReadOnDisk();
        } catch (const EInOutError&) {
        }
        names_->compared = files::IdentifyFile(FileName);
        names_->known = names_->compared;
        throw;
    }
    std::copy_n(bytes.begin(), kRecordSize, Data.begin());
    read_ = Data;
    onDisk_.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(
                                                      std::min(bytes.size(), kRecordSize + 1)));
    names_->compared = files::IdentifyFile(FileName);
    names_->known = names_->compared;
}

bool TTarnels::ChangedOnDisk() {
    names_->compared = files::IdentifyFile(FileName);
    try {
        return ReadOnDisk() != onDisk_;
    } catch (const EInOutError&) {
        return true;
    }
}

bool TTarnels::AnotherFileOnDisk() const {
    const files::FileIdentity& now = names_->compared;
    const files::FileIdentity& known = names_->known;
    return now.regular && known.regular && (now.volume != known.volume || now.index != known.index);
}

void TTarnels::CheckSameFile() const {
    const files::FileIdentity now = files::IdentifyFile(FileName);
    const files::FileIdentity& opened = names_->opened;
    // A link to a folder on the way, led elsewhere since the file was opened, takes the name to
    // some other file, another character's maybe, which the compare alone would take for this
    // one rewritten.
    if (!files::SameFolder(now, opened)) {
        files::ThrowFileMoved();
    }
    const bool linkAsOpened = !now.link || (opened.link && now.linkTarget == opened.linkTarget);
    if (now != names_->compared || !linkAsOpened) {
        files::ThrowFileReplaced();
    }
}

void TTarnels::CheckSavable() const {
    CheckSameFile();
    MergedWithDisk();  // refuses a file that holds no record to lay the edits over
}

void TTarnels::CheckSlot(int slot, int count, const char* operation) {
    if (slot < 0 || slot >= count) {
        throw EIndexOutOfRange(std::string("Index is out of range in ") + operation);
    }
}

std::uint32_t TTarnels::GetHotKey(int slot) const {
    CheckSlot(slot, kHotKeyCount, "GetHotKey function");
    const std::uint8_t* b = &Data[kHotKeyOffset + 4 * static_cast<std::size_t>(slot)];
    const std::uint32_t code = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                               (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
    return code == 0 ? kEmptyHotKey : code;
}

void TTarnels::SetHotKey(int slot, std::uint32_t code) {
    CheckSlot(slot, kHotKeyCount, "SetHotKey procedure");
    std::uint8_t* b = &Data[kHotKeyOffset + 4 * static_cast<std::size_t>(slot)];
    b[0] = static_cast<std::uint8_t>(code >> 24);
    b[1] = static_cast<std::uint8_t>(code >> 16);
    b[2] = static_cast<std::uint8_t>(code >> 8);
    b[3] = static_cast<std::uint8_t>(code);
}

std::uint16_t TTarnels::GetSkill(int slot) const {
    CheckSlot(slot, kSkillCount, "GetSkill function");
    const std::uint8_t* b = &Data[kSkillOffset + 2 * static_cast<std::size_t>(slot)];
    return static_cast<std::uint16_t>((b[0] << 8) | b[1]);
}

void TTarnels::SetSkill(int slot, std::uint16_t code) {
    CheckSlot(slot, kSkillCount, "SetSkill procedure");
    std::uint8_t* b = &Data[kSkillOffset + 2 * static_cast<std::size_t>(slot)];
    b[0] = static_cast<std::uint8_t>(code >> 8);
    b[1] = static_cast<std::uint8_t>(code);
}

TMacro TTarnels::GetMacro(int index) const {
    return MacroIn(Data, index);
}

TMacro TTarnels::MacroIn(const Record& record, int index) {
    CheckSlot(index, kMacroCount, "GetMacro function");
    return OptMacroToMacro(&record[kMacroOffset + kMacroSize * static_cast<std::size_t>(index)]);
}

void TTarnels::SetMacro(int index, const TMacro& macro) {
    CheckSlot(index, kMacroCount, "SetMacro procedure");
    MacroToOptMacro(macro, &Data[kMacroOffset + kMacroSize * static_cast<std::size_t>(index)]);
}

std::string TTarnels::GetInspection() const {
    return InspectionFieldToStr(&Data[kInspectionOffset]);
}

void TTarnels::SetInspection(const std::string& text) {
    StrToInspectionField(text, &Data[kInspectionOffset]);
}

void TTarnels::ExportMacros(const std::string& path) const {
    IniFile ini(path);
    for (int i = 0; i < kMacroCount; ++i) {
        const std::string section = SectionName(i);
        const std::uint8_t* stored = &Data[kMacroOffset + kMacroSize * static_cast<std::size_t>(i)];
        ini.WriteString(section, "Label", LabelText(stored));
        ini.WriteString(section, "Color", std::to_string(stored[kColorOffset]));
        for (int j = 0; j < TMacro::kLineCount; ++j) {
            ini.WriteString(section, kLineKeys[j], LineText(stored, j));
        }
    }
    ini.UpdateFile();
}

void TTarnels::ImportMacros(const std::string& path) {
    const IniFile ini(path);
    // A file that can't be read must not pass for one that names no macro.
    if (const auto& failure = ini.ReadFailure()) {
        throw EIniFileException("Unable to read " + path + ": " + failure->reason);
    }
    for (int i = 0; i < kMacroCount; ++i) {
        const std::string section = SectionName(i);
        TMacro macro;
        macro.Label = ini.ReadString(section, "Label", "");
        // Keeps the low 8 bits, as the stored byte does: 256 gives 0 and -1 gives 255.
        macro.Color = static_cast<std::uint8_t>(ini.ReadInteger(section, "Color", 0));
        for (int j = 0; j < TMacro::kLineCount; ++j) {
            macro.Lines[j] = ini.ReadString(section, kLineKeys[j], "");
        }
        // The fields take only what fits.
        SetMacro(i, macro);
    }
}

}  // namespace tarnel
