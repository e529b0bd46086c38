// The browser's audio: the game's synthesiser in an audio worklet where the
// browser has one, else SDL's emulation of the audio device with a callback
// of the web's own around the synthesiser's. Main thread only.
#pragma once
#include <cstdint>

// The sound seam (audioOpen, machine/audio.h), after the face. With
// AudioWorklet: an AudioContext (at 22050 Hz where the browser allows it) and
// the synthesiser's own module in a worklet, both made at the player's first
// key or touch (or the first note, if that comes first), never at start-up;
// every change the game makes to the note queue is handed to it as the tick
// runs. Otherwise, or if the
// worklet cannot start: the game's audio format (22050 Hz signed 16-bit mono)
// opened in buffers of 1024 samples, each rendered as eight of the
// synthesiser's 128-sample buffers. Either way the browser keeps the sound
// suspended until the first key, click or touch on the page, and the sound
// pauses while the tab is hidden. Without Web Audio the game plays on
// silently.

extern "C" {
// For the page and its tests, on SDL's path: the synthesiser's 128-sample
// buffers rendered since start, and how many of them held any sound. The
// page's Module.soundCounters() answers for either path.
uint32_t webSoundBuffers();
uint32_t webSoundingBuffers();
}
