// The GP2X's screen: the framebuffer device at 320x240, 16 bits a pixel in
// RGB565, mapped once; the game's picture is that memory, so every fill is on
// the screen as it paints and presenting has nothing left to do. Main thread
// only.
#include "machine/screen.h"

#include <SDL.h>
#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "display/picture.h"

namespace {

constexpr uint32_t BitsPerPixel = 16;

bool isRgb565(const fb_var_screeninfo& mode) {
    return mode.red.offset == 11 && mode.red.length == 5 && mode.green.offset == 5 && mode.green.length == 6 &&
           mode.blue.offset == 0 && mode.blue.length == 5;
}

bool isGameMode(const fb_var_screeninfo& mode) {
    return mode.xres == ScreenWidth && mode.yres == ScreenHeight && mode.bits_per_pixel == BitsPerPixel &&
           mode.xoffset == 0 && mode.yoffset == 0 && isRgb565(mode);
}

// The framebuffer's row length in bytes once it shows the game's mode; 0 with
// SDL's error set when it cannot. A file that answers no framebuffer request
// stands in for one in the GP2X's own mode.
int32_t setGameMode(int file) {
    fb_var_screeninfo mode{};
    if (ioctl(file, FBIOGET_VSCREENINFO, &mode) != 0) {
        if (errno == ENOTTY) return ScreenWidth * BitsPerPixel / 8;
        SDL_SetError("%s: %s", RIVERSTEP_GP2X_FRAMEBUFFER, strerror(errno));
        return 0;
    }
    if (!isGameMode(mode)) {
        mode.xres = mode.xres_virtual = ScreenWidth;
        mode.yres = mode.yres_virtual = ScreenHeight;
        mode.xoffset = mode.yoffset = 0;
        mode.bits_per_pixel = BitsPerPixel;
        if (ioctl(file, FBIOPUT_VSCREENINFO, &mode) != 0 || ioctl(file, FBIOGET_VSCREENINFO, &mode) != 0 ||
            !isGameMode(mode)) {
            SDL_SetError("%s shows no 320x240 RGB565 mode", RIVERSTEP_GP2X_FRAMEBUFFER);
            return 0;
        }
    }
    fb_fix_screeninfo layout{};
    if (ioctl(file, FBIOGET_FSCREENINFO, &layout) != 0) {
        SDL_SetError("%s: %s", RIVERSTEP_GP2X_FRAMEBUFFER, strerror(errno));
        return 0;
    }
    return static_cast<int32_t>(layout.line_length);
}

}  // namespace

Screen screenOpen(uint32_t) {
    const int file = open(RIVERSTEP_GP2X_FRAMEBUFFER, O_RDWR);
    if (file < 0) {
        SDL_SetError("%s: %s", RIVERSTEP_GP2X_FRAMEBUFFER, strerror(errno));
        return {nullptr, 0};
    }
    const int32_t pitch = setGameMode(file);
    void* pixels = pitch > 0 ? mmap(nullptr, static_cast<size_t>(pitch) * ScreenHeight, PROT_READ | PROT_WRITE,
                                    MAP_SHARED, file, 0)
                             : MAP_FAILED;
    if (pitch > 0 && pixels == MAP_FAILED) SDL_SetError("%s: %s", RIVERSTEP_GP2X_FRAMEBUFFER, strerror(errno));
    // The mapping outlives the file; the menu program gets the device to itself.
    close(file);
    if (pixels == MAP_FAILED) return {nullptr, 0};
    return {static_cast<uint16_t*>(pixels), pitch};
}

void screenPresent() {}

void screenHold(uint32_t milliseconds) { SDL_Delay(milliseconds); }
