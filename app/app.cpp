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

Screen initVideo(uint32_t extraFlags) {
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
