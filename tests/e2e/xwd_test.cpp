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

// A dump of 2x2 pixels, 16 bits each, rows padded to 6 bytes, with one colour
// entry between the header and the pixels.
std::vector<uint8_t> dump(uint32_t byteOrder, uint32_t bitsPerPixel, const std::vector<uint8_t>& pixelBytes) {
    const uint32_t headerSize = 100 + 8;  // the header and a window name
    std::vector<uint8_t> file(headerSize + 12 + pixelBytes.size());
    putWord(file, 0, headerSize);
    putWord(file, 1, 7);
    putWord(file, 2, 2);
    putWord(file, 3, 16);
    putWord(file, 4, 2);
    putWord(file, 5, 2);
    putWord(file, 7, byteOrder);
    putWord(file, 11, bitsPerPixel);
    putWord(file, 12, 6);
    putWord(file, 19, 1);
    std::copy(pixelBytes.begin(), pixelBytes.end(), file.begin() + headerSize + 12);
    return file;
}

const std::vector<uint8_t> TwoRows = {0x12, 0x34, 0x00, 0x00, 0xEE, 0xEE, 0xF8, 0x00, 0x00, 0x1F, 0xEE, 0xEE};

struct ParseCase {
    std::string sentence;
    std::vector<uint8_t> file;
    std::vector<uint16_t> pixels;  // empty: the file is refused
};

TEST(XwdTest, PixelsFollowTheByteOrderTheHeaderNamesAndOddFilesAreRefused) {
    std::vector<uint8_t> truncated = dump(0, 16, TwoRows);
    truncated.pop_back();
    std::vector<uint8_t> headerOnly = dump(0, 16, {});
    headerOnly.resize(60);
    const ParseCase cases[] = {
        {"low byte first reads 0x3412 from 12 34", dump(0, 16, TwoRows), {0x3412, 0x0000, 0x00F8, 0x1F00}},
        {"high byte first reads 0x1234 from 12 34", dump(1, 16, TwoRows), {0x1234, 0x0000, 0xF800, 0x001F}},
        {"a dump one byte short of its last row is refused", truncated, {}},
        {"a 32-bit dump is refused", dump(0, 32, TwoRows), {}},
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

}  // namespace
