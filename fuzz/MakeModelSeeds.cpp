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

#include "RecordItems.h"

namespace {

using namespace tarnel::test::record;
using Image = std::vector<std::uint8_t>;

void Put(Image& image, std::size_t offset, const std::string& text) {
    std::copy(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

void PutCode(Image& image, int slot, std::uint32_t code) {
    for (int i = 0; i < 4; ++i) {
        image[HotKey(slot).offset + i] = static_cast<std::uint8_t>(code >> (24 - 8 * i));
    }
}

Image Ordinary() {
    Image image(kRecordSize, 0);
    for (int i = 0; i < 120; i += 3) {
        Put(image, Label(i).offset, "M" + std::to_string(i));
        Put(image, Line(i, 0).offset, "/say macro " + std::to_string(i));
        image[Colour(i).offset] = static_cast<std::uint8_t>(i % 20);
    }
    for (int slot = 0; slot < 100; ++slot) {
        PutCode(image, slot, slot % 7 == 0 ? 65535 : ((slot % 7 + 1u) << 24 | (slot % 30u) << 8));
    }
    for (int slot = 0; slot < 10; ++slot) {
        image[Skill(slot).offset] = static_cast<std::uint8_t>(slot * 5);
    }
    Put(image, kInspection.offset, "A ranger of the woods.\r\nSecond line");
    return image;
}

// Every text field full, with control characters, C1 bytes and line breaks, and no zero byte.
Image Hostile() {
    Image image(kRecordSize);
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
    Put(image, Label(0).offset, "\r\n[Ma");
    Put(image, Line(0, 0).offset, "cro0]\r\nLabel= quoted \r\nColor=300\r\nLine0='x'\r\n");
    Put(image, Line(1, 0).offset, "[MACRO1]\nlabel=over seven\ncolor=-1\n");
    Put(image, Line(2, 0).offset, "[Macro2]\rColor=+19\rLine4=\"\"\r");
    Put(image, kInspection.offset,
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
        Image pattern(kRecordSize);
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            pattern[i] = static_cast<std::uint8_t>(1 + (i * 7 + i / 251) % 255);
        }
        Image longer = Ordinary();
        longer.resize(40000, 0xEE);
        Image shorter = Ordinary();
        shorter.pop_back();

        Write(folder + "zeros.opt", Image(kRecordSize, 0));
        Write(folder + "no-zero.opt", pattern);
        Write(folder + "all-ff.opt", Image(kRecordSize, 0xFF));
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
