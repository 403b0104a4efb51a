// Writes the starting corpus of the option-file fuzz target into a folder:
//   tarnel-fuzz-model-seeds <folder>
// A few whole records with the shapes that matter (all zero, no zero byte anywhere, all 0xFF,
// an ordinary character, hostile texts, text that also reads as an exchange file) and one record
// each a byte too short and longer than a record.
#include <cstdint>
#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Tarnels.h"

namespace {

using tarnel::TTarnels;
using Image = std::vector<std::uint8_t>;

constexpr std::size_t kLabelField = 9;

void Put(Image& image, std::size_t offset, const std::string& text) {
    std::copy(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::size_t MacroAt(int index) {
    return TTarnels::kMacroOffset + TTarnels::kMacroSize * static_cast<std::size_t>(index);
}

void PutCode(Image& image, int slot, std::uint32_t code) {
    for (int i = 0; i < 4; ++i) {
        image[TTarnels::kHotKeyOffset + 4 * slot + i] =
            static_cast<std::uint8_t>(code >> (24 - 8 * i));
    }
}

Image Ordinary() {
    Image image(TTarnels::kRecordSize, 0);
    for (int i = 0; i < TTarnels::kMacroCount; i += 3) {
        Put(image, MacroAt(i), "M" + std::to_string(i));
        Put(image, MacroAt(i) + kLabelField, "/say macro " + std::to_string(i));
        image[MacroAt(i) + 309] = static_cast<std::uint8_t>(i % 20);
    }
    for (int slot = 0; slot < TTarnels::kHotKeyCount; ++slot) {
        PutCode(image, slot, slot % 7 == 0 ? 65535 : ((slot % 7 + 1u) << 24 | (slot % 30u) << 8));
    }
    for (int slot = 0; slot < TTarnels::kSkillCount; ++slot) {
        image[TTarnels::kSkillOffset + 2 * slot] = static_cast<std::uint8_t>(slot * 5);
    }
    Put(image, TTarnels::kInspectionOffset, "A ranger of the woods.\r\nSecond line");
    return image;
}

// Every text field full, with control characters, C1 bytes and line breaks, and no zero byte.
Image Hostile() {
    Image image(TTarnels::kRecordSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        static const std::uint8_t kBytes[] = {0x01, 0x09, 0x0A, 0x0D, 0x1F, 0x7F, 0x80,
                                              0x81, 0x8D, 0x9D, 0x9F, 0xA0, 0xFF, ' ',
                                              '"',  '\'', '=',  '[',  ']',  '&'};
        image[i] = kBytes[i % sizeof kBytes];
    }
    return image;
}

// An ordinary record whose texts also make an exchange file, so that importing the record
// itself finds sections, keys, odd colours and over-long values.
Image ExchangeLike() {
    Image image = Ordinary();
    Put(image, MacroAt(0), "\r\n[Ma");
    Put(image, MacroAt(0) + kLabelField, "cro0]\r\nLabel= quoted \r\nColor=300\r\nLine0='x'\r\n");
    Put(image, MacroAt(1) + kLabelField, "[MACRO1]\nlabel=over seven\ncolor=-1\n");
    Put(image, MacroAt(2) + kLabelField, "[Macro2]\rColor=+19\rLine4=\"\"\r");
    Put(image, TTarnels::kInspectionOffset,
        "\r\n[Macro119]\r\nLabel=Last\r\nLine0=" + std::string(120, 'L') + "\r\n");
    return image;
}

void Write(const std::string& path, const Image& image) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tarnel-fuzz-model-seeds <folder>\n";
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    try {
        Image pattern(TTarnels::kRecordSize);
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            pattern[i] = static_cast<std::uint8_t>(1 + (i * 7 + i / 251) % 255);
        }
        Image longer = Ordinary();
        longer.resize(40000, 0xEE);
        Image shorter = Ordinary();
        shorter.pop_back();

        Write(folder + "zeros.opt", Image(TTarnels::kRecordSize, 0));
        Write(folder + "no-zero.opt", pattern);
        Write(folder + "all-ff.opt", Image(TTarnels::kRecordSize, 0xFF));
        Write(folder + "ordinary.opt", Ordinary());
        Write(folder + "hostile-texts.opt", Hostile());
        Write(folder + "exchange-like.opt", ExchangeLike());
        Write(folder + "longer.opt", longer);
        Write(folder + "one-byte-short.opt", shorter);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
