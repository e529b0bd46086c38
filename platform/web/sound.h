// The browser's audio: SDL's emulation of the audio device, with a callback of
// the web's own around the synthesiser's. Main thread only: the browser runs
// the callback on the main thread too, after each call of the loop driver.
#pragma once
#include <cstdint>

// The sound seam (audioOpen, machine/audio.h), after the face: opens the
// game's audio format (22050 Hz signed 16-bit mono) in buffers of 1024
// samples, each rendered as eight of the synthesiser's 128-sample buffers, and
// starts the callback. The browser keeps the sound suspended until the first
// key, click or touch on the page, and the sound pauses while the tab is
// hidden. Without Web Audio the game plays on silently.

extern "C" {
// For the page and its tests: the synthesiser's 128-sample buffers rendered
// since start, and how many of them held any sound.
uint32_t webSoundBuffers();
uint32_t webSoundingBuffers();
}
