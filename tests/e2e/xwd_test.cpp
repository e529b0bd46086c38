// Reading xwd's screen dumps: the header is big-endian whatever the machine,
// the pixels are in the byte order the header names.
#include "tests/e2e/xwd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

void putWord(std::vector<uint8_t>& file, size_t field, uint32_t value) {
    for (int b = 0; b < 4; ++b) file[field * 4 + b] = static_cast<uint8_t>(value >> (24 - 8 * b));
}

// A dump of 2x2 pixels, rows padded to `stride` bytes, with one colour entry
// between the header and the pixels; masks are red, green, blue.
struct Layout {
    uint32_t bitsPerPixel;
    uint32_t stride;
    uint32_t masks[3];
};
constexpr Layout Pixels16 = {16, 6, {0xF800, 0x07E0, 0x001F}};
constexpr Layout Pixels32 = {32, 10, {0xFF0000, 0x00FF00, 0x0000FF}};
constexpr Layout Pixels32NoMasks = {32, 10, {0, 0, 0}};

std::vector<uint8_t> dump(uint32_t byteOrder, const Layout& layout, const std::vector<uint8_t>& pixelBytes) {
    const uint32_t headerSize = 100 + 8;  // the header and a window name
    std::vector<uint8_t> file(headerSize + 12 + pixelBytes.size());
    putWord(file, 0, headerSize);
    putWord(file, 1, 7);
    putWord(file, 2, 2);
    putWord(file, 3, layout.bitsPerPixel == 16 ? 16 : 24);
    putWord(file, 4, 2);
    putWord(file, 5, 2);
    putWord(file, 7, byteOrder);
    putWord(file, 11, layout.bitsPerPixel);
    putWord(file, 12, layout.stride);
    for (size_t i = 0; i < 3; ++i) putWord(file, 14 + i, layout.masks[i]);
    putWord(file, 19, 1);
    std::copy(pixelBytes.begin(), pixelBytes.end(), file.begin() + headerSize + 12);
    return file;
}

const std::vector<uint8_t> TwoRows16 = {0x12, 0x34, 0x00, 0x00, 0xEE, 0xEE, 0xF8, 0x00, 0x00, 0x1F, 0xEE, 0xEE};
// The top byte of each pixel is noise, as a 24-bit depth leaves it.
const std::vector<uint8_t> TwoRows32 = {0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x00, 0xFF, 0xEE, 0xEE,
                                        0x00, 0x00, 0xFF, 0xAB, 0xFF, 0x00, 0x00, 0x00, 0xEE, 0xEE};

struct ParseCase {
    std::string sentence;
    std::vector<uint8_t> file;
    std::vector<uint32_t> pixels;  // empty: the file is refused
};

TEST(XwdTest, PixelsFollowTheByteOrderTheHeaderNamesAndOddFilesAreRefused) {
    std::vector<uint8_t> truncated = dump(0, Pixels16, TwoRows16);
    truncated.pop_back();
    std::vector<uint8_t> truncated32 = dump(0, Pixels32, TwoRows32);
    truncated32.pop_back();
    std::vector<uint8_t> headerOnly = dump(0, Pixels16, {});
    headerOnly.resize(60);
    const ParseCase cases[] = {
        {"low byte first reads 0x3412 from 12 34", dump(0, Pixels16, TwoRows16), {0x3412, 0x0000, 0x00F8, 0x1F00}},
        {"high byte first reads 0x1234 from 12 34", dump(1, Pixels16, TwoRows16), {0x1234, 0x0000, 0xF800, 0x001F}},
        {"32 bits low byte first, the byte outside the colour masks dropped",
         dump(0, Pixels32, TwoRows32),
         {0x345678, 0x000000, 0xFF0000, 0x0000FF}},
        {"32 bits high byte first", dump(1, Pixels32, TwoRows32), {0x563412, 0x0000FF, 0x00FFAB, 0x000000}},
        {"32 bits without masks keep every bit",
         dump(0, Pixels32NoMasks, TwoRows32),
         {0x12345678, 0xFF000000, 0xABFF0000, 0x000000FF}},
        {"a dump one byte short of its last row is refused", truncated, {}},
        {"a 32-bit dump one byte short is refused", truncated32, {}},
        {"24 bits per pixel packed three bytes a pixel, as xwd writes a 24-bit depth",
         dump(0, {24, 6, {0xFF0000, 0x00FF00, 0x0000FF}}, TwoRows16),
         {0x003412, 0xEEEE00, 0x0000F8, 0xEEEE1F}},
        {"an 8-bit dump is refused", dump(0, {8, 6, {}}, TwoRows16), {}},
        {"a 16-bit dump whose rows are too short for its width is refused", dump(0, {16, 3, {}}, TwoRows16), {}},
        {"a file shorter than the header is refused", headerOnly, {}},
    };
    for (const ParseCase& c : cases) {
        const std::optional<XwdImage> image = parseXwd(c.file);
        if (c.pixels.empty()) {
            EXPECT_FALSE(image) << c.sentence;
            continue;
        }
        ASSERT_TRUE(image) << c.sentence;
        EXPECT_EQ(image->width, 2) << c.sentence;
        EXPECT_EQ(image->height, 2) << c.sentence;
        EXPECT_EQ(image->pixels, c.pixels) << c.sentence;
    }
}

TEST(XwdTest, ColoursReadAsEightBitsPerChannelWhateverTheDepth) {
    const std::optional<XwdImage> sixteen = parseXwd(dump(1, Pixels16, TwoRows16));
    const std::optional<XwdImage> packed = parseXwd(dump(0, {24, 6, {0xFF0000, 0x00FF00, 0x0000FF}}, TwoRows16));
    ASSERT_TRUE(sixteen && packed);
    struct ColourCase {
        std::string sentence;
        const XwdImage& image;
        int32_t x, y;
        uint32_t rgb;
    };
    const ColourCase cases[] = {
        {"16-bit black is black", *sixteen, 1, 0, 0x000000},
        {"16-bit full red, 5 bits, is 0xFF red", *sixteen, 0, 1, 0xFF0000},
        {"16-bit full blue is 0xFF blue", *sixteen, 1, 1, 0x0000FF},
        {"0x1234 is red 2 of 31, green 17 of 63, blue 20 of 31", *sixteen, 0, 0, 0x1044A4},
        {"8 bits a channel read as they are", *packed, 0, 0, 0x003412},
    };
    for (const ColourCase& c : cases) EXPECT_EQ(c.image.rgb(c.x, c.y), c.rgb) << c.sentence;
}

}  // namespace
