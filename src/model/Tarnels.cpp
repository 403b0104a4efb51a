/*
 * Edits one option record held as raw bytes: getters and setters find an item through the layout,
 * convert its bytes, and setters report the change through Changed, which calls the listener or
 * leaves a note for the outermost batch. Macros can also trade places, along with the hotkeys that
 * start them, and travel to and from INI files. The object edits its own copy while FileOnDisk
 * keeps the record last read; Save hands the edited copy over and takes back what was written.
 */
#include "model/Tarnels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "model/FileOnDisk.h"
#include "platform/IniFile.h"

namespace tarnel {

namespace {

using layout::ItemBytes;
using layout::kColor;
using layout::kInspection;
using layout::kLabel;
using layout::kLines;
using layout::ShownText;
using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

// Fills a text item: the text up to its first NUL and at most the item's capacity, then zeros
// to the item's end.
void StrToField(const std::string& text, Bytes field, const TRecordItem& item) {
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    // find gives npos, the largest size_t, when there is no NUL, so the inner min falls back to
    // the text's size. With a capacity of 4, a text of 6 bytes stores 4, or 2 if a NUL stands at
    // position 2.
    const std::size_t count = std::min(std::min(text.find('\0'), text.size()), item.Capacity);
    std::memcpy(field.data(), text.data(), count);
}

// A code item's bytes, most significant first.
std::uint32_t CodeOf(ConstBytes bytes) {
    std::uint32_t code = 0;
    for (const std::uint8_t b : bytes) {
        code = code << 8 | b;
    }
    return code;
}
// Writes from the last byte back, the order CodeOf expects. Bits beyond the item's width are
// dropped: 0x1234 becomes 12 34 in two bytes and just 34 in one.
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
    return ShownText(ItemBytes(stored, kLabel), kLabel);
}
std::string_view LineText(ConstBytes stored, int line) {
    return ShownText(ItemBytes(stored, kLines, line), kLines);
}
void StrToInspectionField(const std::string& text, Bytes record) {
    StrToField(text, ItemBytes(record, kInspection), kInspection);
}
std::string InspectionFieldToStr(ConstBytes record) {
    return std::string(ShownText(ItemBytes(record, kInspection), kInspection));
}
std::uint8_t ColorOf(ConstBytes stored) {
    return static_cast<std::uint8_t>(CodeOf(ItemBytes(stored, kColor)));
}

// Writes the label, the lines and the colour, and no other byte of the macro. Storing a macro just
// read need not give the same bytes back, as whatever stood behind a text's first zero is zeroed.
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
// In the order of TMacro::Lines. With a larger kLineCount the entries not listed here would be
// empty keys, so a new line needs its key added.
constexpr std::string_view kLineKeys[TMacro::kLineCount] = {"Line0", "Line1", "Line2", "Line3",
                                                            "Line4"};

// The exchange file at path, read. A file that can't be read must not pass for one that names
// no macro: throws EIniFileException naming it and the reason.
IniFile ReadExchangeFile(const std::string& path) {
    IniFile ini(path);
    if (const auto& failure = ini.ReadFailure()) {
        throw EIniFileException("Unable to read " + path + ": " + failure->reason);
    }
    return ini;
}

// Macro index as the exchange file's section gives it; an absent key, or section, is empty.
TMacro ReadMacro(const IniFile& ini, int index) {
    const std::string section = SectionName(index);
    TMacro macro;
    macro.Label = ini.ReadString(section, "Label", "");
    // Keeps the low 8 bits, as the stored byte does: 256 gives 0 and -1 gives 255.
    macro.Color = static_cast<std::uint8_t>(ini.ReadInteger(section, "Color", 0));
    for (int j = 0; j < TMacro::kLineCount; ++j) {
        macro.Lines[j] = ini.ReadString(section, kLineKeys[j], "");
    }
    // The fields take only what fits, as SetMacro stores it.
    return macro;
}

}  // namespace

TTarnels::TTarnels(std::string path) : disk_(std::make_unique<FileOnDisk>(std::move(path))) {
    data_ = disk_->LastRead();
}

const std::string& TTarnels::FileName() const {
    return disk_->Path();
}

const TTarnels::Record& TTarnels::LastRead() const {
    return disk_->LastRead();
}

const TMacroOrder& TTarnels::MovesSinceRead() const {
    return disk_->Moves();
}

// An item lands at the same offset it has in source. The listener is told even if the bytes copied
// equal the old ones.
void TTarnels::TakeItems(std::span<const std::uint8_t> source, std::span<const TRecordItem> items) {
    for (const TRecordItem& item : items) {
        std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(item.Offset), item.Length(),
                    data_.begin() + static_cast<std::ptrdiff_t>(item.Offset));
    }
    Changed();
}

// Defined here, where FileOnDisk is complete: the header only declares it, and unique_ptr can't
// delete an incomplete type.
TTarnels::~TTarnels() = default;

void TTarnels::Save() {
    // If this throws, data_ keeps the edits and the listener hears nothing.
    disk_->Save(data_);
    if (data_ != disk_->LastRead()) {
        data_ = disk_->LastRead();  // what another program wrote beside the edits
        Changed();
    }
}

std::function<void()> TTarnels::SetChangeListener(std::function<void()> listener) {
    return std::exchange(listener_, std::move(listener));
}

void TTarnels::Changed() {
    if (batches_ > 0) {
        heldBack_ = true;
    } else if (listener_) {
        listener_();
    }
}

TTarnels::ChangeBatch::ChangeBatch(TTarnels& opts) : opts_(opts) {
    ++opts_.batches_;
}

TTarnels::ChangeBatch::~ChangeBatch() {
    // The count goes down first, so that Changed reaches the listener instead of noting the change
    // again. The inner of two batches leaves heldBack_ set, as && stops at a count of 1; the outer
    // one clears it and makes the single call.
    if (--opts_.batches_ == 0 && std::exchange(opts_.heldBack_, false)) {
        opts_.Changed();
    }
}

bool TTarnels::ChangedOnDisk() {
    return disk_->Changed();
}

bool TTarnels::AnotherFileOnDisk() const {
    return disk_->AnotherFile();
}

void TTarnels::CheckSameFile() const {
    disk_->CheckSameFile();
}

void TTarnels::CheckSavable() const {
    disk_->CheckSavable();
}

bool TTarnels::IsFileAsLastSeen(std::span<const std::uint8_t> file) const {
    return disk_->IsAsLastSeen(file);
}

// The setters call it before touching data_, so a bad index changes nothing and reaches no
// listener.
void CheckIndex(int index, int count, const char* operation) {
    if (index < 0 || index >= count) {
        throw EIndexOutOfRange(std::string("Index is out of range in ") + operation);
    }
}

std::uint32_t TTarnels::GetHotKey(int slot) const {
    return HotKeyIn(data_, slot);
}

std::uint32_t TTarnels::HotKeyIn(const Record& record, int slot) {
    CheckIndex(slot, kHotKeyCount, "GetHotKey function");
    const std::uint32_t code = CodeOf(ItemBytes(record, layout::kHotKeys, slot));
    return code == 0 ? kEmptyHotKey : code;
}

void TTarnels::SetHotKey(int slot, std::uint32_t code) {
    CheckIndex(slot, kHotKeyCount, "SetHotKey procedure");
    StoreCode(ItemBytes(data_, layout::kHotKeys, slot), code);
    Changed();
}

std::uint16_t TTarnels::GetSkill(int slot) const {
    return SkillIn(data_, slot);
}

std::uint16_t TTarnels::SkillIn(const Record& record, int slot) {
    CheckIndex(slot, kSkillCount, "GetSkill function");
    return static_cast<std::uint16_t>(CodeOf(ItemBytes(record, layout::kSkills, slot)));
}

void TTarnels::SetSkill(int slot, std::uint16_t code) {
    CheckIndex(slot, kSkillCount, "SetSkill procedure");
    StoreCode(ItemBytes(data_, layout::kSkills, slot), code);
    Changed();
}

TMacro TTarnels::GetMacro(int index) const {
    return MacroIn(data_, index);
}

TMacro TTarnels::MacroIn(const Record& record, int index) {
    CheckIndex(index, kMacroCount, "GetMacro function");
    return OptMacroToMacro(ItemBytes(record, layout::kMacros, index));
}

void TTarnels::SetMacro(int index, const TMacro& macro) {
    CheckIndex(index, kMacroCount, "SetMacro procedure");
    MacroToOptMacro(macro, ItemBytes(data_, layout::kMacros, index));
    Changed();
}

void TTarnels::SwapMacros(int a, int b) {
    CheckIndex(a, kMacroCount, "SwapMacros procedure");
    CheckIndex(b, kMacroCount, "SwapMacros procedure");
    if (a == b) {
        return;
    }
    SwapMacrosIn(data_, a, b);
    // Recorded before the listener runs, so that it finds Data and MovesSinceRead in step.
    disk_->Swapped(a, b);
    Changed();
}

// Needs a and b to differ, since std::swap_ranges takes no overlapping ranges; SwapMacros returns
// early for equal ones.
void TTarnels::SwapMacrosIn(std::span<std::uint8_t> record, int a, int b) {
    const Bytes first = ItemBytes(record, layout::kMacros, a);
    const Bytes second = ItemBytes(record, layout::kMacros, b);
    std::swap_ranges(first.begin(), first.end(), second.begin());
    // Both lists are taken before any slot is rewritten. If slot 2 starts macro 5 and slot 7 macro
    // 9, swapping 5 and 9 makes slot 2 start 9 and slot 7 start 5; a search for 9 after the first
    // loop would find slot 2 as well and turn it back to 5.
    const std::vector<int> startingA = SlotsStarting(record, a);
    const std::vector<int> startingB = SlotsStarting(record, b);
    for (const int slot : startingA) {
        StoreCode(ItemBytes(record, layout::kHotKeys, slot), MacroHotKey(b));
    }
    for (const int slot : startingB) {
        StoreCode(ItemBytes(record, layout::kHotKeys, slot), MacroHotKey(a));
    }
}

std::vector<int> TTarnels::SlotsStarting(std::span<const std::uint8_t> record, int index) {
    std::vector<int> slots;
    for (int slot = 0; slot < kHotKeyCount; ++slot) {
        if (CodeOf(ItemBytes(record, layout::kHotKeys, slot)) == MacroHotKey(index)) {
            slots.push_back(slot);
        }
    }
    return slots;
}

std::string TTarnels::GetInspection() const {
    return InspectionFieldToStr(data_);
}

void TTarnels::SetInspection(const std::string& text) {
    StrToInspectionField(text, data_);
    Changed();
}

void TTarnels::ExportMacros(const std::string& path) const {
    std::array<int, kMacroCount> all{};
    std::iota(all.begin(), all.end(), 0);
    ExportMacros(path, all);
}

void TTarnels::ExportMacros(const std::string& path, std::span<const int> indexes) const {
    // A separate pass, so that a bad index throws before the exchange file is touched.
    for (const int i : indexes) {
        CheckIndex(i, kMacroCount, "ExportMacros procedure");
    }
    IniFile ini(path);
    for (const int i : indexes) {
        const std::string section = SectionName(i);
        const ConstBytes stored = ItemBytes(data_, layout::kMacros, i);
        ini.WriteString(section, "Label", LabelText(stored));
        ini.WriteString(section, "Color", std::to_string(ColorOf(stored)));
        for (int j = 0; j < TMacro::kLineCount; ++j) {
            ini.WriteString(section, kLineKeys[j], LineText(stored, j));
        }
    }
    ini.UpdateFile();
}

int TTarnels::ImportMacros(const std::string& path) {
    const IniFile ini = ReadExchangeFile(path);
    // Created after the read, which may throw, and gone before the caller gets the result: the 120
    // calls of SetMacro reach the listener as one change.
    const ChangeBatch batch(*this);
    int held = 0;
    for (int i = 0; i < kMacroCount; ++i) {
        if (ini.SectionExists(SectionName(i))) {
            ++held;
        }
        // Runs for a missing section too: ReadMacro then gives empty texts and colour 0, which
        // clears the macro. With only Macro0 and Macro5 in the file, the other 118 are emptied and
        // the result is 2.
        SetMacro(i, ReadMacro(ini, i));
    }
    return held;
}

std::vector<int> TTarnels::ImportHeldMacros(const std::string& path) {
    const IniFile ini = ReadExchangeFile(path);
    const ChangeBatch batch(*this);
    std::vector<int> held;
    for (int i = 0; i < kMacroCount; ++i) {
        if (ini.SectionExists(SectionName(i))) {
            // A section that is present replaces the whole macro: a key missing from it empties
            // that text or sets the colour to 0.
            SetMacro(i, ReadMacro(ini, i));
            held.push_back(i);
        }
    }
    return held;
}

}  // namespace tarnel
