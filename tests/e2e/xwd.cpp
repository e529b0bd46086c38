// X Window Dump reading. Test thread only.
#include "tests/e2e/xwd.h"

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
    if (field(FileVersion) != Version || field(PixmapFormat) != ZPixmap || field(BitsPerPixel) != 16) {
        return std::nullopt;
    }
    const uint64_t width = field(PixmapWidth);
    const uint64_t height = field(PixmapHeight);
    const uint64_t stride = field(BytesPerLine);
    const uint64_t start = uint64_t{field(HeaderSize)} + uint64_t{field(ColourCount)} * ColourEntryBytes;
    if (width == 0 || height == 0 || width > 65535 || height > 65535 || stride < width * 2 ||
        start + stride * height > file.size()) {
        return std::nullopt;
    }
    const bool msbFirst = field(ByteOrder) == MsbFirst;
    XwdImage image;
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.pixels.reserve(width * height);
    for (uint64_t y = 0; y < height; ++y) {
        for (uint64_t x = 0; x < width; ++x) {
            const uint8_t* p = &file[start + y * stride + x * 2];
            image.pixels.push_back(static_cast<uint16_t>(msbFirst ? p[0] << 8 | p[1] : p[1] << 8 | p[0]));
        }
    }
    return image;
}
