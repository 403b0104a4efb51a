#include "model/Tarnels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/FileRead.h"
#include "platform/IniFile.h"
#include "platform/SafeWrite.h"

namespace tarnel {

namespace {

using layout::ItemBytes;
using layout::kColor;
using layout::kInspection;
using layout::kLabel;
using layout::kLines;
using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

// Fills a text item: the text up to its first NUL and at most the item's capacity, then zeros
// to the item's end.
void StrToField(const std::string& text, Bytes field, const TRecordItem& item) {
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    const std::size_t count = std::min(std::min(text.find('\0'), text.size()), item.Capacity);
    std::memcpy(field.data(), text.data(), count);
}

// A text item's text ends at its first zero byte, or at the item's end when it holds none, and
// reads as at most the characters the item shows. Found as a block rather than byte by byte:
// every macro read takes six of these.
std::string_view FieldText(ConstBytes field, const TRecordItem& item) {
    const void* zero = std::memchr(field.data(), 0, field.size());
    const std::size_t count =
        zero == nullptr
            ? field.size()
            : static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - field.data());
    return std::string_view(reinterpret_cast<const char*>(field.data()),
                            std::min(count, item.Shown));
}

// A code item's bytes, most significant first.
std::uint32_t CodeOf(ConstBytes bytes) {
    std::uint32_t code = 0;
    for (const std::uint8_t b : bytes) {
        code = code << 8 | b;
    }
    return code;
}
void StoreCode(Bytes bytes, std::uint32_t code) {
    for (auto b = bytes.rbegin(); b != bytes.rend(); ++b, code >>= 8) {
        *b = static_cast<std::uint8_t>(code);
    }
}

void StrToLabelField(const std::string& text, Bytes stored) {
    StrToField(text, ItemBytes(stored, kLabel), kLabel);
}
void StrToLineField(const std::string& text, Bytes stored, int line) {
    StrToField(text, ItemBytes(stored, kLines, line), kLines);
}
std::string_view LabelText(ConstBytes stored) {
    return FieldText(ItemBytes(stored, kLabel), kLabel);
}
std::string_view LineText(ConstBytes stored, int line) {
    return FieldText(ItemBytes(stored, kLines, line), kLines);
}
void StrToInspectionField(const std::string& text, Bytes record) {
    StrToField(text, ItemBytes(record, kInspection), kInspection);
}
std::string InspectionFieldToStr(ConstBytes record) {
    return std::string(FieldText(ItemBytes(record, kInspection), kInspection));
}
std::uint8_t ColorOf(ConstBytes stored) {
    return static_cast<std::uint8_t>(CodeOf(ItemBytes(stored, kColor)));
}

void MacroToOptMacro(const TMacro& macro, Bytes stored) {
    StrToLabelField(macro.Label, stored);
    for (int k = 0; k < TMacro::kLineCount; ++k) {
        StrToLineField(macro.Lines[k], stored, k);
    }
    StoreCode(ItemBytes(stored, kColor), macro.Color);
}

TMacro OptMacroToMacro(ConstBytes stored) {
    TMacro macro;
    macro.Label = LabelText(stored);
    for (int k = 0; k < TMacro::kLineCount; ++k) {
        macro.Lines[k] = LineText(stored, k);
    }
    macro.Color = ColorOf(stored);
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
    layout::ForEachItem([&](std::size_t offset, const TRecordItem& item) {
        const ConstBytes mine(&edited[offset], item.Size);
        const ConstBytes before(&read[offset], item.Size);
        const bool changed = item.Kind == TItemKind::Text
                                 ? FieldText(mine, item) != FieldText(before, item)
                                 : !std::equal(mine.begin(), mine.end(), before.begin());
        if (changed) {
            std::copy(mine.begin(), mine.end(), record + offset);
        }
    });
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
    const std::uint32_t code = CodeOf(ItemBytes(Data, layout::kHotKeys, slot));
    return code == 0 ? kEmptyHotKey : code;
}

void TTarnels::SetHotKey(int slot, std::uint32_t code) {
    CheckSlot(slot, kHotKeyCount, "SetHotKey procedure");
    StoreCode(ItemBytes(Data, layout::kHotKeys, slot), code);
}

std::uint16_t TTarnels::GetSkill(int slot) const {
    CheckSlot(slot, kSkillCount, "GetSkill function");
    return static_cast<std::uint16_t>(CodeOf(ItemBytes(Data, layout::kSkills, slot)));
}

void TTarnels::SetSkill(int slot, std::uint16_t code) {
    CheckSlot(slot, kSkillCount, "SetSkill procedure");
    StoreCode(ItemBytes(Data, layout::kSkills, slot), code);
}

TMacro TTarnels::GetMacro(int index) const {
    return MacroIn(Data, index);
}

TMacro TTarnels::MacroIn(const Record& record, int index) {
    CheckSlot(index, kMacroCount, "GetMacro function");
    return OptMacroToMacro(ItemBytes(record, layout::kMacros, index));
}

void TTarnels::SetMacro(int index, const TMacro& macro) {
    CheckSlot(index, kMacroCount, "SetMacro procedure");
    MacroToOptMacro(macro, ItemBytes(Data, layout::kMacros, index));
}

std::string TTarnels::GetInspection() const {
    return InspectionFieldToStr(Data);
}

void TTarnels::SetInspection(const std::string& text) {
    StrToInspectionField(text, Data);
}

void TTarnels::ExportMacros(const std::string& path) const {
    IniFile ini(path);
    for (int i = 0; i < kMacroCount; ++i) {
        const std::string section = SectionName(i);
        const ConstBytes stored = ItemBytes(Data, layout::kMacros, i);
        ini.WriteString(section, "Label", LabelText(stored));
        ini.WriteString(section, "Color", std::to_string(ColorOf(stored)));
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
