// The audio device: ties the game's note queue to the synthesiser through
// SDL's audio thread. Main thread only.
#pragma once
#include <cstdint>

// Start-up only, last: prepares the synthesiser and opens 22050 Hz signed
// 16-bit mono output in buffers of 128 samples, played by the synthesiser from
// the game's note queue (SDL converts for hardware that wants another format).
// On the SDL 1.2 compatibility library, 44100 Hz in buffers of 256, each
// synthesised sample written twice, so that SDL 2 resamples nothing. Without
// a device the game runs silently.
void openAudio();
// openAudio with another callback in front of the synthesiser's, for a machine
// whose audio needs one, and buffers of bufferSamples (a power of two, a whole
// number of AudioBufferSamples); the callback's userdata is the note queue.
// True when the device opened.
bool openAudioWith(void (*callback)(void* userdata, uint8_t* stream, int lenBytes), int32_t bufferSamples);
