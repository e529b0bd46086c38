// Start-up and teardown of the whole program. Main thread only.
#include "app/app.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "display/picture.h"
#include "display/segments.h"
#include "input/input.h"
#include "machine/audio.h"
#include "machine/menu.h"
#include "machine/screen.h"

namespace {

// SDL 2's own settings, read where SDL 1.2 is the compatibility library on top
// of it (classic SDL 1.2 reads neither): that library shows each picture
// through an SDL 2 renderer, and left to itself SDL 2 picks a GL one, or puts
// the software one's window behind a GL texture; where GL runs on the
// processor (Xvfb, a machine without a GPU driver), those copies of the whole
// display put 10 to 40 ms between a present and its picture. The software
// renderer on the window's own image copies it twice and sends it as the
// classic library does. Where the display has no image of its own (KMS), SDL 2
// passes over the software renderer to the next. A player's own value stays.
void setLibrarySettings() {
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

}  // namespace

Screen initVideo(uint32_t extraFlags) {
    setLibrarySettings();
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    const Screen screen = screenOpen(extraFlags);
    if (!screen.pixels) {
        fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
        exit(2);
    }
    SDL_ShowCursor(SDL_DISABLE);
    return screen;
}

void openFace() {
    app = new App{};
    app->screen = initVideo(0);
    openInputAndPaintFace();
}

void openInputAndPaintFace() {
    app->input = new Input();
    app->input->setMapping(ActionStep, 13);
    app->input->setMapping(ActionStart, 8);
    app->input->setMapping(ActionQuit, 11);
    loadBackground();
    selfTest();
}

void startup() {
    openFace();
    // Last, so that nothing can sound during the self-test.
    audioOpen();
}

void teardown() {
    delete app->input;
    delete app;
    app = nullptr;
    // Shuts down video, audio and the joystick, and frees the screen.
    SDL_Quit();
    handOverToMenu();
}
