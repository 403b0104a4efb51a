// Any bytes as a character option file: loading, every accessor at every index, the exchange
// file both ways, and the save. Each result is checked against the raw bytes, so a wrong value,
// a write outside its item or a foreign exception is a crash.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "RecordItems.h"
#include "ReferenceIni.h"
#include "model/Tarnels.h"
#include "platform/Errors.h"

namespace tarnel::fuzz {
namespace {

using namespace test::record;
using Image = std::array<std::uint8_t, kRecordSize>;

constexpr int kMacroCount = 120;
constexpr int kHotKeyCount = 100;
constexpr int kSkillCount = 10;
constexpr int kLineCount = 5;

// A hash of the run's input: it picks the far probes below, so that a crash repeats with its
// input and every probe is tried across runs.
std::size_t runSeed = 0;

// Every index of the range, the two just outside it, and one more rejected index picked by
// the run's seed: around the range or at the ends of int. Each rejected index costs an
// exception and a comparison of the whole record, so a run tries three, not all of them.
std::vector<int> Probes(int count) {
    std::vector<int> probes;
    for (int i = -1; i <= count; ++i) {
        probes.push_back(i);
    }
    const int others[] = {-2,    count + 1,    INT_MIN,     INT_MIN + 1,
                          -1000, count + 1000, INT_MAX - 1, INT_MAX};
    probes.push_back(others[(runSeed / 8) % std::size(others)]);
    return probes;
}

template <typename Call>
void ExpectOutOfRange(const TTarnels& opts, const Image& before, Call call) {
    try {
        call();
    } catch (const EIndexOutOfRange&) {
        TARNEL_FUZZ_CHECK(std::equal(before.begin(), before.end(), opts.Data().begin()));
        return;
    } catch (...) {
        Fail("an index out of range raised something other than EIndexOutOfRange");
    }
    Fail("an index out of range was accepted");
}

// A field's text up to its first NUL, at most capacity characters; a view, so that checking
// 120 macros a run builds no strings of its own.
std::string_view FieldText(const std::uint8_t* field, std::size_t size,
                           std::size_t capacity = SIZE_MAX) {
    const auto* text = reinterpret_cast<const char*>(field);
    const std::size_t end =
        std::min(std::min(std::string_view(text, size).find('\0'), size), capacity);
    return std::string_view(text, end);
}

// Whether macro is what the macro at index of image reads as.
bool IsMacroOf(const TMacro& macro, const Image& image, int index) {
    const auto at = [&](Item item) { return &image[item.offset]; };
    if (macro.Label != FieldText(at(Label(index)), Label(index).size, kLabelChars) ||
        macro.Color != image[Colour(index).offset]) {
        return false;
    }
    for (int k = 0; k < kLineCount; ++k) {
        if (macro.Lines[k] != FieldText(at(Line(index, k)), Line(index, k).size, kLineChars)) {
            return false;
        }
    }
    return true;
}

// A text field as a filler must leave it: the text up to its first NUL and at most capacity
// characters, then zeros.
void Fill(Image& image, Item field, const std::string& text, std::size_t capacity) {
    const std::size_t kept = std::min(std::min(text.find('\0'), text.size()), capacity);
    PutText(image, field, text.substr(0, kept));
}

void StoreMacro(Image& image, int index, const TMacro& macro) {
    Fill(image, Label(index), macro.Label, kLabelChars);
    for (int k = 0; k < kLineCount; ++k) {
        Fill(image, Line(index, k), macro.Lines[k], kLineChars);
    }
    image[Colour(index).offset] = macro.Color;
}

std::uint32_t Be32(const std::uint8_t* b) {
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           b[3];
}

bool Same(const Image& expected, const TTarnels& opts) {
    return std::equal(expected.begin(), expected.end(), opts.Data().begin());
}

// A text taken from the input at offset, of any length up to count, NULs included.
std::string Slice(const Image& image, std::size_t offset, std::size_t count) {
    offset %= image.size();
    count = std::min(count, image.size() - offset);
    return std::string(reinterpret_cast<const char*>(image.data()) + offset, count);
}

// Reads every item back and compares it with the image. With every != 1, only each every-th
// macro (from an offset the run's seed picks) is read: after the writes, whose bytes are
// compared whole, a sample of the macros shows that reading still agrees with them.
void CheckReads(const TTarnels& opts, const Image& image, int every = 1) {
    for (const int slot : Probes(kHotKeyCount)) {
        if (slot >= 0 && slot < kHotKeyCount) {
            const std::uint32_t raw = Be32(&image[HotKey(slot).offset]);
            TARNEL_FUZZ_CHECK(opts.GetHotKey(slot) == (raw == 0 ? kEmptyHotKey : raw));
        } else {
            ExpectOutOfRange(opts, image, [&] { (void)opts.GetHotKey(slot); });
        }
    }
    for (const int slot : Probes(kSkillCount)) {
        if (slot >= 0 && slot < kSkillCount) {
            const std::uint8_t* b = &image[Skill(slot).offset];
            TARNEL_FUZZ_CHECK(opts.GetSkill(slot) == ((b[0] << 8) | b[1]));
        } else {
            ExpectOutOfRange(opts, image, [&] { (void)opts.GetSkill(slot); });
        }
    }
    const int offset = static_cast<int>((runSeed / 64) % static_cast<std::size_t>(every));
    for (const int index : Probes(kMacroCount)) {
        if (index >= 0 && index < kMacroCount) {
            if (index % every != offset) {
                continue;
            }
            TARNEL_FUZZ_CHECK(IsMacroOf(opts.GetMacro(index), image, index));
        } else {
            ExpectOutOfRange(opts, image, [&] { (void)opts.GetMacro(index); });
        }
    }
    TARNEL_FUZZ_CHECK(opts.GetInspection() ==
                      FieldText(&image[kInspection.offset], kInspection.size));
}

// Writes items taken from elsewhere in the input into every slot and index, the rejected ones
// included; returns the image the writes must leave.
Image CheckWrites(TTarnels& opts, const Image& image) {
    Image expected = image;
    for (const int slot : Probes(kHotKeyCount)) {
        const std::uint32_t code = Be32(&image[image.size() - 4 - 4 * (slot & 0xFF)]);
        if (slot >= 0 && slot < kHotKeyCount) {
            opts.SetHotKey(slot, code);
            for (std::size_t i = 0; i < 4; ++i) {
                expected[HotKey(slot).offset + i] = static_cast<std::uint8_t>(code >> (24 - 8 * i));
            }
            TARNEL_FUZZ_CHECK(opts.GetHotKey(slot) == (code == 0 ? kEmptyHotKey : code));
        } else {
            ExpectOutOfRange(opts, expected, [&] { opts.SetHotKey(slot, code); });
        }
    }
    for (const int slot : Probes(kSkillCount)) {
        const auto code =
            static_cast<std::uint16_t>(image[20 + (slot & 0xFF)] << 8 | image[21 + (slot & 0xFF)]);
        if (slot >= 0 && slot < kSkillCount) {
            opts.SetSkill(slot, code);
            expected[Skill(slot).offset] = static_cast<std::uint8_t>(code >> 8);
            expected[Skill(slot).offset + 1] = static_cast<std::uint8_t>(code);
            TARNEL_FUZZ_CHECK(opts.GetSkill(slot) == code);
        } else {
            ExpectOutOfRange(opts, expected, [&] { opts.SetSkill(slot, code); });
        }
    }
    for (const int index : Probes(kMacroCount)) {
        // Texts of any length, NULs included: the fields must take only what fits.
        TMacro macro;
        const std::size_t from = kMacros.offset + 97 * static_cast<std::size_t>(index & 0x1FF);
        macro.Label = Slice(image, from, image[from % image.size()] % 16);
        for (int k = 0; k < kLineCount; ++k) {
            const std::size_t at = from + 11 + 13 * k;
            macro.Lines[k] = Slice(image, at, image[at % image.size()]);
        }
        macro.Color = image[(from + 7) % image.size()];
        if (index >= 0 && index < kMacroCount) {
            opts.SetMacro(index, macro);
            StoreMacro(expected, index, macro);
        } else {
            ExpectOutOfRange(opts, expected, [&] { opts.SetMacro(index, macro); });
        }
    }
    const std::string inspection = Slice(image, image[5] * 37u, 180u + image[6]);
    opts.SetInspection(inspection);
    Fill(expected, kInspection, inspection, kInspectionChars);
    TARNEL_FUZZ_CHECK(Same(expected, opts));
    return expected;
}

// The file a save over file must leave: each item whose shown value edited changed (a text up
// to its first NUL, any other item's bytes) as edited holds it, every other byte as the file
// held it. The writes zero what follows a text, which no player sees and a save keeps.
Image SavedOver(const Image& file, const Image& edited) {
    Image saved = file;
    const auto take = [&](Item item) {
        std::copy_n(edited.begin() + static_cast<std::ptrdiff_t>(item.offset), item.size,
                    saved.begin() + static_cast<std::ptrdiff_t>(item.offset));
    };
    const auto bytes = [&](Item item) {
        if (!std::equal(&file[item.offset], &file[item.end()], &edited[item.offset])) {
            take(item);
        }
    };
    const auto text = [&](Item item, std::size_t shown) {
        if (FieldText(&file[item.offset], item.size, shown) !=
            FieldText(&edited[item.offset], item.size, shown)) {
            take(item);
        }
    };
    for (std::size_t slot = 0; slot < kHotKeyCount; ++slot) {
        bytes(HotKey(slot));
    }
    for (std::size_t m = 0; m < kMacroCount; ++m) {
        text(Label(m), kLabelChars);
        for (std::size_t k = 0; k < kLineCount; ++k) {
            text(Line(m, k), kLineChars);
        }
        bytes(Colour(m));
    }
    for (std::size_t slot = 0; slot < kSkillCount; ++slot) {
        bytes(Skill(slot));
    }
    text(kInspection, SIZE_MAX);
    return saved;
}

// A text as the exchange file gives it back: a line break can't be in a value.
std::string AfterExchange(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

bool OnlyMacrosDiffer(const Image& a, const TTarnels& b) {
    const auto begin = static_cast<std::ptrdiff_t>(kMacros.offset);
    const auto end = static_cast<std::ptrdiff_t>(kMacros.end());
    return std::equal(a.begin(), a.begin() + begin, b.Data().begin()) &&
           std::equal(a.begin() + end, a.end(), b.Data().begin() + end);
}

void CheckExchange(const TTarnels& opts, const std::string& optPath, std::string_view file,
                   const Image& image) {
    const std::string exchange = ScratchFolder() + "macros.tnm";
    std::filesystem::remove(exchange);
    opts.ExportMacros(exchange);

    TTarnels other(optPath);
    other.ImportMacros(exchange);
    TARNEL_FUZZ_CHECK(OnlyMacrosDiffer(image, other));
    Image expected = image;
    for (int i = 0; i < kMacroCount; ++i) {
        TMacro macro = opts.GetMacro(i);
        macro.Label = AfterExchange(macro.Label);
        for (std::string& line : macro.Lines) {
            line = AfterExchange(line);
        }
        TARNEL_FUZZ_CHECK(other.GetMacro(i) == macro);
        StoreMacro(expected, i, macro);
    }
    TARNEL_FUZZ_CHECK(Same(expected, other));

    // The option file itself read as an exchange file: whatever it holds, only macros change,
    // each to what the file's keys say.
    TTarnels third(optPath);
    const ReferenceIni ini(file);
    if (ini.Refused()) {
        // UTF-16 of a form that is not read: refused, and nothing changes.
        try {
            third.ImportMacros(optPath);
            Fail("a refused exchange file imported");
        } catch (const EIniFileException&) {
        }
        TARNEL_FUZZ_CHECK(Same(image, third));
        return;
    }
    third.ImportMacros(optPath);
    TARNEL_FUZZ_CHECK(OnlyMacrosDiffer(image, third));
    for (int i = 0; i < kMacroCount; ++i) {
        const std::string section = "Macro" + std::to_string(i);
        TMacro macro;
        macro.Label = ini.ReadString(section, "Label", "").substr(0, kLabelChars);
        macro.Color = static_cast<std::uint8_t>(ini.ReadInteger(section, "Color", 0));
        for (int k = 0; k < kLineCount; ++k) {
            macro.Lines[k] =
                ini.ReadString(section, "Line" + std::to_string(k), "").substr(0, kLineChars);
        }
        const TMacro imported = third.GetMacro(i);
        // A NUL in a value ends the stored text.
        TMacro stored = macro;
        stored.Label = stored.Label.substr(0, stored.Label.find('\0'));
        for (std::string& line : stored.Lines) {
            line = line.substr(0, line.find('\0'));
        }
        TARNEL_FUZZ_CHECK(imported == stored);
    }
}

}  // namespace
}  // namespace tarnel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnel;
    using namespace tarnel::fuzz;
    const std::string path = ScratchFolder() + "Bob_alpha.opt";
    WriteFile(path, AsText(data, size));
    if (size < kRecordSize) {
        try {
            TTarnels opts(path);
        } catch (const EInOutError& error) {
            TARNEL_FUZZ_CHECK(error.ErrorCode == kReadBeyondEndOfFile);
            return 0;
        }
        Fail("a file shorter than one record loaded");
    }

    runSeed = std::hash<std::string_view>{}(AsText(data, size));
    Image image;
    std::copy_n(data, image.size(), image.begin());
    TTarnels opts(path);
    TARNEL_FUZZ_CHECK(Same(image, opts));
    CheckReads(opts, image);
    // The exchange round trip costs over ten times the rest of a run, so it runs on one
    // input in 32, chosen by a hash of the whole input so that a crash repeats and any change
    // of a byte may choose it; the writes below store the same kinds of text, and the INI
    // targets cover the exchange file's reading and writing on every run of theirs.
    if (runSeed % 32 == 0) {
        CheckExchange(opts, path, AsText(data, size), image);
    }
    const Image edited = CheckWrites(opts, image);
    CheckReads(opts, edited, 8);

    opts.Save();
    const Image saved = SavedOver(image, edited);
    TARNEL_FUZZ_CHECK(Same(saved, opts));
    TTarnels reloaded(path);
    TARNEL_FUZZ_CHECK(Same(saved, reloaded));
    TARNEL_FUZZ_CHECK(std::filesystem::file_size(path) == kRecordSize);
    return 0;
}
