// Screen grabs in the X Window Dump format that `xwd` writes, read here so that
// the tests need no image library. Test thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

struct XwdImage {
    int32_t width = 0;
    int32_t height = 0;
    // Row by row, the pixel values limited to the colour bits the header's
    // masks name (all bits where it names none).
    std::vector<uint32_t> pixels;
    uint32_t masks[3] = {};  // red, green, blue

    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The pixel's colour as 0xRRGGBB, each channel scaled to 8 bits.
    uint32_t rgb(int32_t x, int32_t y) const;
};

// Reads a dump of a ZPixmap of 16 bits per pixel (the device's screen depth),
// 24 or 32. The header is always big-endian; the pixels follow the byte order
// the header names. Where the screen shows windows of other visuals than its
// own (SDL picks a DirectColor one), xwd converts them all into 24 bits packed,
// each colour through its window's colour map, so black may read a little off
// 0. Any other depth, format or a short file gives nothing.
std::optional<XwdImage> parseXwd(const std::vector<uint8_t>& file);
