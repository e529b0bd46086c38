// Test fixtures for sound: the synthesiser's own rendering of the note queue,
// and reading recordings that SDL's disk audio driver wrote.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Plays the queue through audioCallback, one 128-sample buffer at a time, until
// it runs dry: the bytes a device would have been given, buffer after buffer.
std::vector<uint8_t> renderQueueUntilEmpty();

// Byte offset of the first buffer of a recording that is not all silence (the
// recording's size when none is).
size_t firstSoundingBuffer(const std::vector<uint8_t>& recording);
