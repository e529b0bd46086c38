// The desktop's scaling: which whole scale a desktop gets, the picture copied
// into displays of other formats as square blocks of the right colour, and cut
// where a display is smaller than it (the handheld's on a tiny screen).
#include "platform/shared/scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/picture.h"

namespace {

// A desktop or screen size in pixels and the whole scale expected for it; the sentence is printed
// when the row fails.
struct ScaleCase {
    std::string sentence;
    int32_t width, height;
    int32_t scale;
};

TEST(ScaleTest, TheWindowLeavesAnEighthOfTheDesktopAndFullScreenUsesItAll) {
    // The rows fit seven eighths of each side, divided by the picture's 320x240 and rounded down,
    // with the smaller result taken. For 1920x1080 that is 1680 / 320 = 5 and 945 / 240 = 3, so 3.
    // For 1080x1920 the width decides: 945 / 320 gives 2.
    const ScaleCase windows[] = {
        {"a desktop SDL cannot measure gets the picture's own size", 0, 0, 1},
        {"the device's own 320x240 gets 1", 320, 240, 1},
        {"640x480 would be filled edge to edge at 2: 1", 640, 480, 1},
        {"800x600 gets 2", 800, 600, 2},
        {"1280x960 gets 3, a 960x720 window", 1280, 960, 3},
        {"1366x768 is too short for 3: 2", 1366, 768, 2},
        {"1920x1080 gets 3: 4 would be 960 of its 1080 lines", 1920, 1080, 3},
        {"2560x1440 gets 5", 2560, 1440, 5},
        {"3840x2160 gets 7", 3840, 2160, 7},
        {"a portrait 1080x1920 is as narrow as it allows: 2", 1080, 1920, 2},
    };
    for (const ScaleCase& c : windows) EXPECT_EQ(windowScale(c.width, c.height), c.scale) << c.sentence;

    // Here the whole area counts: 1366x768 allows 4 across but 768 / 240 = 3 down, so 3. For
    // 200x100 the division would give 0, and the answer is held at 1.
    const ScaleCase fullScreens[] = {
        {"1280x960 is filled exactly at 4", 1280, 960, 4},
        {"1280x1024 gets 4 with 32 lines left above and below", 1280, 1024, 4},
        {"1920x1080 gets 4", 1920, 1080, 4},
        {"1366x768 gets 3", 1366, 768, 3},
        {"320x240 gets 1", 320, 240, 1},
        {"an area smaller than the picture still answers 1", 200, 100, 1},
    };
    for (const ScaleCase& c : fullScreens) EXPECT_EQ(fittingScale(c.width, c.height), c.scale) << c.sentence;
}

// RGB565 values: five bits of red at the top, six of green, five of blue at the bottom.
constexpr uint16_t Black = 0x0000, White = 0xFFFF, Red = 0xF800, Green = 0x07E0, Blue = 0x001F;

// A picture whose pixels differ from their neighbours almost everywhere, with
// the primaries, black and white on the first row; its rows padded as a
// screen's pitch may be.
constexpr int32_t PicturePitch = (ScreenWidth + 8) * 2;
std::vector<uint16_t> testPicture() {
    // Every pixel starts as 0x1234, and the loops below leave that value in the eight padding
    // pixels of each row. Code that took the rows to be ScreenWidth apart would read the padding
    // as picture and shift each later row.
    std::vector<uint16_t> picture(PicturePitch / 2 * ScreenHeight, 0x1234);
    // Adding 0x0841 per column always flips blue's lowest bit, so side by side pixels still differ
    // when green loses a bit in RGB555. The cast keeps the low 16 bits once the sum outgrows them.
    for (int32_t y = 0; y < ScreenHeight; ++y)
        for (int32_t x = 0; x < ScreenWidth; ++x)
            picture[y * PicturePitch / 2 + x] = static_cast<uint16_t>(x * 0x0841 + y * 0x0123);
    const uint16_t firstRow[] = {Black, White, Red, Green, Blue};
    for (int32_t x = 0; x < 5; ++x) picture[x] = firstRow[x];
    return picture;
}

// The masks define the display's pixel layout; left and top are where the picture's corner lands
// in it, in display pixels.
struct FormatCase {
    std::string sentence;
    int32_t bitsPerPixel;
    uint32_t red, green, blue;
    int32_t scale, left, top;
};

// Reads one raw pixel value in the surface's own format. The pitch is in bytes, so the row is
// found on a byte pointer before the cast. RGB555 also takes two bytes; anything else is read as
// four, so a 24-bit surface must not be passed.
uint32_t pixelAt(const SDL_Surface* surface, int32_t x, int32_t y) {
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    if (surface->format->BytesPerPixel == 2) return reinterpret_cast<const uint16_t*>(row)[x];
    return reinterpret_cast<const uint32_t*>(row)[x];
}

TEST(ScaleTest, EachPicturePixelBecomesOneBlockOfItsColourInTheDisplaysFormat) {
    const FormatCase formats[] = {
        {"RGB565 at 3x, the picture's own format", 16, 0xF800, 0x07E0, 0x001F, 3, 0, 0},
        {"RGB565 at 2x, off the corner", 16, 0xF800, 0x07E0, 0x001F, 2, 5, 3},
        {"RGB555 at 1x", 15, 0x7C00, 0x03E0, 0x001F, 1, 1, 2},
        {"XRGB8888 at 3x", 32, 0xFF0000, 0x00FF00, 0x0000FF, 3, 0, 0},
        {"XBGR8888 at 4x, centred with bands", 32, 0x0000FF, 0x00FF00, 0xFF0000, 4, 7, 32},
    };
    const std::vector<uint16_t> picture = testPicture();
    for (const FormatCase& f : formats) {
        // The margin is counted on both sides, which centres the picture: at 4x with 7 and 32 the
        // surface is 1294x1024.
        const int32_t width = 2 * f.left + ScreenWidth * f.scale, height = 2 * f.top + ScreenHeight * f.scale;
        SDL_Surface* target =
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, f.bitsPerPixel, f.red, f.green, f.blue, 0);
        ASSERT_NE(target, nullptr) << f.sentence;
        const uint32_t untouched = SDL_MapRGB(target->format, 1, 2, 3);
        SDL_FillRect(target, nullptr, untouched);
        scalePicture(picture.data(), PicturePitch, target, f.scale, f.left, f.top);

        // Primaries keep their full strength: white is white at any depth.
        const uint8_t primaries[5][3] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        for (int32_t x = 0; x < 5; ++x) {
            // SDL_MapRGB gives the expected value from full 8-bit channels, so a 5-bit 31 has to
            // widen to 255. Merely shifting it would make white 0xF8FCF8 instead of 0xFFFFFF in
            // XRGB8888.
            const uint32_t expected = SDL_MapRGB(target->format, primaries[x][0], primaries[x][1], primaries[x][2]);
            EXPECT_EQ(pixelAt(target, f.left + x * f.scale, f.top), expected) << f.sentence << ", colour " << x;
        }
        // A picture pixel is one block; blocks of different pixels differ.
        int32_t wrong = 0;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                // Division rounds towards zero, so a pixel just left of the picture also yields px
                // 0: with left 7 and scale 4, x = 5 gives -2 / 4 = 0. That is why inside tests x
                // and y against the margins as well.
                const int32_t px = (x - f.left) / f.scale, py = (y - f.top) / f.scale;
                const bool inside = x >= f.left && y >= f.top && px < ScreenWidth && py < ScreenHeight;
                const uint32_t value = pixelAt(target, x, y);
                if (!inside) {
                    wrong += value != untouched;
                } else if (f.bitsPerPixel == 16) {
                    // Both 16-bit rows use the picture's own masks, so the value must be the
                    // source pixel unchanged.
                    wrong += value != picture[py * PicturePitch / 2 + px];
                } else {
                    // In the other formats a pixel is compared with the top left pixel of its own
                    // block, which shows that the block has one colour.
                    wrong += value != pixelAt(target, f.left + px * f.scale, f.top + py * f.scale);
                    // The block to the left must differ, but only where the source pixels do; px >
                    // 0 keeps the lookup inside the row.
                    if (px > 0 && picture[py * PicturePitch / 2 + px] != picture[py * PicturePitch / 2 + px - 1])
                        wrong += value == pixelAt(target, f.left + (px - 1) * f.scale, f.top + py * f.scale);
                }
            }
        }
        // Mismatches are counted and reported once per format, as a surface here can have over a
        // million pixels.
        EXPECT_EQ(wrong, 0) << f.sentence << ": pixels out of place";
        SDL_FreeSurface(target);
    }
}

// Here width and height are the display's, chosen independently of the picture's scaled size so
// that it can stick out.
struct CutCase {
    std::string sentence;
    int32_t width, height;
    int32_t scale, left, top;
};

TEST(ScaleTest, APictureLargerThanTheDisplayIsCutAtItsRightAndBottomEdges) {
    // In the third row 501 - 10 leaves 491 columns, which is 245 whole blocks and one column of
    // block 245; 301 - 6 leaves 295 rows, 147 blocks and one row. The last row is the limit where
    // nothing is cut: 4 + 960 = 964 and 2 + 720 = 722.
    const CutCase cuts[] = {
        {"a 256x192 display shows the picture's top left at 1x", 256, 192, 1, 0, 0},
        {"a display one pixel short each way loses the last column and row", 319, 239, 1, 0, 0},
        {"2x from (10, 6) on 501x301: a one-pixel column and row of the last blocks", 501, 301, 2, 10, 6},
        {"3x from (4, 2) on a display exactly as large as the area", 964, 722, 3, 4, 2},
    };
    const std::vector<uint16_t> picture = testPicture();
    for (const CutCase& c : cuts) {
        // The display has the picture's format, so source pixels can be compared directly and only
        // their position is in question.
        SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, c.width, c.height, 16, 0xF800, 0x07E0, 0x001F, 0);
        ASSERT_NE(target, nullptr) << c.sentence;
        const uint16_t untouched = 0x1111;
        // SDL_FillRect takes a value already in the surface's format, so 0x1111 is stored as it
        // stands.
        SDL_FillRect(target, nullptr, untouched);
        scalePicture(picture.data(), PicturePitch, target, c.scale, c.left, c.top);
        int32_t wrong = 0;
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                const int32_t px = (x - c.left) / c.scale, py = (y - c.top) / c.scale;
                const bool inside = x >= c.left && y >= c.top && px < ScreenWidth && py < ScreenHeight;
                // In these cases only the margins to the left and above lie outside the picture;
                // they must keep the fill value, while every other pixel, cut blocks included,
                // must match its source.
                const uint32_t expected = inside ? picture[py * PicturePitch / 2 + px] : untouched;
                wrong += pixelAt(target, x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << c.sentence << ": pixels out of place";
        SDL_FreeSurface(target);
    }
}

}  // namespace
