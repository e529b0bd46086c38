// What every module reads of the run in progress: the application record (the
// screen and the input) and the tick's state (its counter and the handler it
// calls). Start-up and the frame loop (app/) set them; main thread only.
#pragma once
#include <cstdint>

#include "machine/screen.h"

class Input;

struct App {
    Screen screen;  // the game's 320x240 16-bit picture; the machine's, released by SDL_Quit
    Input* input;   // owned: made by start-up, deleted by teardown
};

// From start-up to teardown; null outside them.
extern App* app;

using StateHandler = void (*)();

// The handler called each tick; handlers replace it to change state, and the
// replacement is first called in the next tick.
extern StateHandler currentHandler;
// Ticks begun since the loop started: 1 in the first tick, never reset while the
// loop runs. The game's only clock.
extern uint32_t frameCounter;
