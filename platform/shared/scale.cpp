// Whole-number scaling of the picture into SDL's display. Main thread only.
#include "platform/shared/scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "display/picture.h"

namespace {

// A desktop's size tells nothing of its title bars, panels and docks, so the
// window keeps an eighth of each dimension for them. On a 1920x1080 screen that
// makes 3 (720 lines): 4 would be 960 lines, too tall under a panel and a title
// bar on many desktops.
constexpr int32_t RoomNumerator = 7;
constexpr int32_t RoomDenominator = 8;

// RGB565 in a surface's own format. Each channel is first widened to 8 bits by
// repeating its top bits, so that white stays white at any depth; the alpha
// bits, if any, are set, as SDL_MapRGB sets them.
class Converter {
public:
    explicit Converter(const SDL_PixelFormat& format) : f(format) {}

    // The picture has long runs of one colour: the last answer is kept.
    uint32_t operator()(uint16_t pixel) {
        if (pixel != lastIn) {
            lastIn = pixel;
            lastOut = convert(pixel);
        }
        return lastOut;
    }

private:
    uint32_t convert(uint16_t pixel) const {
        const uint32_t red = pixel >> 11, green = (pixel >> 5) & 63, blue = pixel & 31;
        const uint32_t r = red << 3 | red >> 2, g = green << 2 | green >> 4, b = blue << 3 | blue >> 2;
        return (r >> f.Rloss) << f.Rshift | (g >> f.Gloss) << f.Gshift | (b >> f.Bloss) << f.Bshift | f.Amask;
    }

    const SDL_PixelFormat& f;
    uint16_t lastIn = 0;
    uint32_t lastOut = convert(0);
};

// The first row of each block is written pixel by pixel, the other rows of the
// block are copies of it. Only what lies on the target is written: a picture
// larger than the target is cut at its right and bottom edges.
template <typename Pixel, typename Convert>
void scaleRows(const uint16_t* picture, int32_t pitch, SDL_Surface* target, int32_t scale, int32_t left, int32_t top,
               Convert convert) {
    const std::ptrdiff_t targetPitch = target->pitch;
    const int32_t width = std::min(ScreenWidth * scale, target->w - left);
    const int32_t height = std::min(ScreenHeight * scale, target->h - top);
    const int32_t wholeColumns = width / scale, partColumn = width % scale;
    const size_t rowBytes = sizeof(Pixel) * width;
    uint8_t* block =
        static_cast<uint8_t*>(target->pixels) + top * targetPitch + left * static_cast<std::ptrdiff_t>(sizeof(Pixel));
    for (int32_t y = 0; y * scale < height; ++y, block += scale * targetPitch) {
        const uint16_t* source = picture + y * (pitch / 2);
        Pixel* out = reinterpret_cast<Pixel*>(block);
        for (int32_t x = 0; x < wholeColumns; ++x) {
            const Pixel value = static_cast<Pixel>(convert(source[x]));
            for (int32_t i = 0; i < scale; ++i) *out++ = value;
        }
        if (partColumn > 0) {
            const Pixel value = static_cast<Pixel>(convert(source[wholeColumns]));
            for (int32_t i = 0; i < partColumn; ++i) *out++ = value;
        }
        const int32_t rows = std::min(scale, height - y * scale);
        for (int32_t i = 1; i < rows; ++i) memcpy(block + i * targetPitch, block, rowBytes);
    }
}

bool isRgb565(const SDL_PixelFormat& f) {
    return f.BytesPerPixel == 2 && f.Rmask == 0xF800 && f.Gmask == 0x07E0 && f.Bmask == 0x001F;
}

}  // namespace

int32_t fittingScale(int32_t width, int32_t height) {
    return std::max(1, std::min(width / ScreenWidth, height / ScreenHeight));
}

int32_t windowScale(int32_t desktopWidth, int32_t desktopHeight) {
    return fittingScale(desktopWidth * RoomNumerator / RoomDenominator,
                        desktopHeight * RoomNumerator / RoomDenominator);
}

void scalePicture(const uint16_t* picture, int32_t pitch, SDL_Surface* target, int32_t scale, int32_t left,
                  int32_t top) {
    const SDL_PixelFormat& format = *target->format;
    if (isRgb565(format)) {
        scaleRows<uint16_t>(picture, pitch, target, scale, left, top, [](uint16_t pixel) { return pixel; });
    } else if (format.BytesPerPixel == 2) {
        scaleRows<uint16_t>(picture, pitch, target, scale, left, top, Converter(format));
    } else {
        scaleRows<uint32_t>(picture, pitch, target, scale, left, top, Converter(format));
    }
}
