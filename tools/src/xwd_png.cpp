// Converts a screen grab in xwd's format (as the end-to-end tests keep them)
// into an 8-bit RGB PNG: the handheld port's screenshot. A build-time tool.
//   xwd_png GRAB.xwd OUT.png
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/e2e/xwd.h"

// Loads the whole grab, has parseXwd decode it, repacks the pixels as packed RGB bytes and lets
// libpng write them; exits 2 on wrong usage, 1 on a failed parse or write.
int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: xwd_png GRAB.xwd OUT.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    // A file that can't be opened gives an empty vector, which goes on to parseXwd like any other
    // input.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::optional<XwdImage> image = parseXwd(bytes);
    if (!image) {
        fprintf(stderr, "xwd_png: %s is no grab this tool reads\n", argv[1]);
        return 1;
    }
    // The cast comes first so the whole product is computed in size_t, not int32_t.
    std::vector<uint8_t> rgb(static_cast<size_t>(image->width) * image->height * 3);
    for (int32_t y = 0; y < image->height; ++y) {
        for (int32_t x = 0; x < image->width; ++x) {
            const uint32_t value = image->rgb(x, y);
            // Rows are packed without padding: at width 320, pixel (5, 2) starts at (2 * 320 + 5)
            // * 3 = 1935.
            uint8_t* out = &rgb[(static_cast<size_t>(y) * image->width + x) * 3];
            // Each cast keeps the low eight bits, so 0x123456 is stored as 0x12, 0x34, 0x56.
            out[0] = static_cast<uint8_t>(value >> 16);
            out[1] = static_cast<uint8_t>(value >> 8);
            out[2] = static_cast<uint8_t>(value);
        }
    }
    // libpng needs the opaque pointer null before the write, which the zeroing ensures.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image->width);
    png.height = static_cast<png_uint_32>(image->height);
    png.format = PNG_FORMAT_RGB;
    // Row stride 0 tells libpng the rows are tightly packed, matching the buffer above.
    if (!png_image_write_to_file(&png, argv[2], 0, rgb.data(), 0, nullptr)) {
        fprintf(stderr, "xwd_png: %s\n", png.message);
        return 1;
    }
    return 0;
}
