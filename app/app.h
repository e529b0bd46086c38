// Start-up and teardown: they make and release the application record
// (run/run.h) and open and close SDL and the machine. Main thread only.
#pragma once
#include <cstdint>

#include "machine/screen.h"
#include "run/run.h"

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
