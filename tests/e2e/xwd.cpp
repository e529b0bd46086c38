// X Window Dump reading. Test thread only.
#include "tests/e2e/xwd.h"

#include <bit>

namespace {

// Header fields, each a big-endian 32-bit word, by their index in the header.
enum HeaderField {
    HeaderSize = 0,
    FileVersion = 1,
    PixmapFormat = 2,
    PixmapWidth = 4,
    PixmapHeight = 5,
    ByteOrder = 7,
    BitsPerPixel = 11,
    BytesPerLine = 12,
    RedMask = 14,
    GreenMask = 15,
    BlueMask = 16,
    ColourCount = 19,
    HeaderFields = 25,
};
constexpr uint32_t Version = 7;
constexpr uint32_t ZPixmap = 2;
constexpr uint32_t MsbFirst = 1;
constexpr size_t ColourEntryBytes = 12;

uint32_t bigEndianWord(const std::vector<uint8_t>& file, size_t offset) {
    return uint32_t{file[offset]} << 24 | uint32_t{file[offset + 1]} << 16 | uint32_t{file[offset + 2]} << 8 |
           uint32_t{file[offset + 3]};
}

}  // namespace

std::optional<XwdImage> parseXwd(const std::vector<uint8_t>& file) {
    if (file.size() < HeaderFields * 4) return std::nullopt;
    auto field = [&](HeaderField f) { return bigEndianWord(file, static_cast<size_t>(f) * 4); };
    const uint32_t bits = field(BitsPerPixel);
    if (field(FileVersion) != Version || field(PixmapFormat) != ZPixmap || (bits != 16 && bits != 24 && bits != 32)) {
        return std::nullopt;
    }
    const uint64_t width = field(PixmapWidth);
    const uint64_t height = field(PixmapHeight);
    const uint64_t stride = field(BytesPerLine);
    const uint64_t bytes = bits / 8;
    const uint64_t start = uint64_t{field(HeaderSize)} + uint64_t{field(ColourCount)} * ColourEntryBytes;
    if (width == 0 || height == 0 || width > 65535 || height > 65535 || stride < width * bytes ||
        start + stride * height > file.size()) {
        return std::nullopt;
    }
    const bool msbFirst = field(ByteOrder) == MsbFirst;
    // Bits outside the colour masks (a 32-bit pixel's top byte) mean nothing.
    const uint32_t colours = field(RedMask) | field(GreenMask) | field(BlueMask);
    const uint32_t mask = colours != 0 ? colours : 0xFFFFFFFFu;
    XwdImage image;
    image.masks[0] = field(RedMask);
    image.masks[1] = field(GreenMask);
    image.masks[2] = field(BlueMask);
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.pixels.reserve(width * height);
    for (uint64_t y = 0; y < height; ++y) {
        for (uint64_t x = 0; x < width; ++x) {
            const uint8_t* p = &file[start + y * stride + x * bytes];
            uint32_t value = 0;
            for (uint64_t b = 0; b < bytes; ++b) value |= uint32_t{p[b]} << (8 * (msbFirst ? bytes - 1 - b : b));
            image.pixels.push_back(value & mask);
        }
    }
    return image;
}

uint32_t XwdImage::rgb(int32_t x, int32_t y) const {
    const uint32_t pixel = at(x, y);
    uint32_t colour = 0;
    for (uint32_t mask : masks) {
        const uint32_t top = mask ? (mask >> std::countr_zero(mask)) : 0;
        const uint32_t channel = top ? ((pixel & mask) >> std::countr_zero(mask)) * 255 / top : 0;
        colour = colour << 8 | channel;
    }
    return colour;
}
