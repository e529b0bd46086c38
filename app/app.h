// The application record: the screen and the input, reached through `app` from
// start-up to teardown. Main thread only.
#pragma once
#include <cstdint>

#include "platform/screen.h"

class Input;

struct App {
    Screen screen;  // the game's 320x240 16-bit picture; the machine's, released by SDL_Quit
    Input* input;   // owned: made by start-up, deleted by teardown
};

extern App* app;

// Opens SDL, the screen, the input, paints the face, runs the self-test and
// starts audio. Fatal failures end the process with status 1 or 2.
void startup();
// All of start-up but the audio: the record, SDL, the screen, the input with
// its three bindings, the face and the self-test. Tests start here too.
void openFace();
// The rest of openFace once app->screen is set: the input with its bindings, the
// face and the self-test. A headless replay starts here on a screen of its own.
void openInputAndPaintFace();
// Initialises SDL and opens the machine's screen (the device's 320x240 16-bit
// full-screen mode, with extraFlags OR-ed into its video flags). Does not
// return on failure.
Screen initVideo(uint32_t extraFlags);
// Releases the input and the record, shuts SDL down and hands the process over
// to the machine's menu. Returns only when there is no menu to hand over to.
void teardown();
