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
// reports 1.2.50 and up; the classic library ended at 1.2.15). That library
// converts the callback's buffers to the format of the SDL 2 device it opens
// (on the disk driver, twice the rate and in stereo), so its recordings do not
// hold the synthesiser's samples.
bool onCompatibilityLibrary();

// Byte offset of the first buffer of a recording that is not all silence (the
// recording's size when none is).
size_t firstSoundingBuffer(const std::vector<uint8_t>& recording);
