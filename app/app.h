// The application record: the screen and the input, reached through `app` from
// start-up to teardown. Main thread only.
#pragma once
#include <cstdint>

struct SDL_Surface;
class Input;

struct App {
    SDL_Surface* screen;  // 320x240, 16 bits per pixel; SDL's, freed by SDL_Quit
    Input* input;         // owned: made by start-up, deleted by teardown
};

extern App* app;

// Opens SDL, the screen, the input, paints the face, runs the self-test and
// starts audio. Fatal failures end the process with status 1 or 2.
void startup();
// All of start-up but the audio: the record, SDL, the screen, the input with
// its three bindings, the face and the self-test. Tests start here too.
void openFace();
// Initialises SDL and sets the 320x240 16-bit full-screen mode, with extraFlags
// OR-ed into the video flags. Does not return on failure.
SDL_Surface* initVideo(uint32_t extraFlags);
// Releases the input and the record, shuts SDL down and hands the process over
// to the machine's menu. Returns only when there is no menu to hand over to.
void teardown();
