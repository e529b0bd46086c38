// The GP2X's sound: OSS output at the synthesiser's own format (22050 Hz, mono,
// signed 16-bit little-endian) in buffers of 128 samples, rendered by the
// audio callback on the main thread from the loop's wait, with no audio thread.
// The note queue is then only ever touched by one thread, so its lock has
// nothing to exclude. Main thread only.
#pragma once
#include <cstdint>

// Buffers the device holds ahead of the game (17.4 ms): every note waits at
// most that long behind its picture. The worst tick (about 250,000
// instructions, some 2.5 ms on the 200 MHz ARM920T) runs in less than half a
// buffer; the rest covers a 10 ms time slice that Linux 2.4's scheduler (100
// a second) may give another process while the game waits. A stand-in is kept
// as far ahead.
constexpr int SoundFragments = 3;

// Opens the sound device and asks for that format in fragments of one buffer.
// False, and the game plays silently, when it cannot be opened or will not
// take that format. Start-up opens it through the sound seam (audioOpen,
// machine/audio.h), which prepares the synthesiser first.
bool soundOpen();
// From the loop's wait: renders and writes every buffer the device has room
// for; a file or pipe standing in for the device takes every buffer due by
// SDL's clock since soundOpen, a few buffers ahead. Nothing when not open.
void soundPump();
// Samples rendered since soundOpen.
uint32_t soundSamplesRendered();
