// Screen grabs in the X Window Dump format that `xwd` writes, read here so that
// the tests need no image library. Test thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

struct XwdImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;  // row by row, the server's pixel values

    uint16_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Reads a dump of a 16-bit-per-pixel ZPixmap, the device's screen depth. The
// header is always big-endian; the pixels follow the byte order the header
// names. Any other depth, format or a short file gives nothing.
std::optional<XwdImage> parseXwd(const std::vector<uint8_t>& file);
