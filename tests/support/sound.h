// Test fixtures for sound: the synthesiser's own rendering of the note queue,
// and reading recordings that SDL's disk audio driver wrote.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Plays the queue through renderNotes, one 128-sample buffer at a time, until
// it runs dry: the bytes a device would have been given, buffer after buffer.
std::vector<uint8_t> renderQueueUntilEmpty();

// Whether the SDL 1.2 loaded is the compatibility library on top of SDL 2 (it
// reports 1.2.50 and up; the classic library ended at 1.2.15). There the
// game's device runs at twice the rate, each sample written twice, and SDL 2's
// disk driver records in stereo: each of the synthesiser's samples four times.
bool onCompatibilityLibrary();
// How many times a recording of SDL's disk driver holds each sample in a row:
// 4 on the compatibility library, 1 on the classic one.
size_t recordedCopies();
// How far a recorded sample may be from the synthesiser's: 0 on the classic
// library; 1 on the compatibility library, whose SDL 2 makes the stereo
// through floating point on some CPUs (aarch64's NEON) and may round a sample
// by one.
int recordedTolerance();

// Byte offset in a recording (16-bit little-endian samples, each recorded
// `copies` times in a row) at which a sound begins whose first
// `leadingSilence` samples are 0: found by its first sample that is not, since
// the silence SDL writes before it need not come in the game's buffers. The
// recording's size when nothing sounds.
size_t soundStart(const std::vector<uint8_t>& recording, size_t leadingSilence, size_t copies);
