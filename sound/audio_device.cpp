// The audio device: SDL's audio thread playing the game's note queue through
// the synthesiser. Main thread only; the callbacks run on SDL's audio thread.
#include "sound/audio_device.h"

#include <SDL.h>

#include <cstring>

#include "sound/notes.h"
#include "sound/synth.h"

namespace {

// The SDL 1.2 compatibility library (1.2.50 and later) plays through SDL 2,
// which opens the device at 44100 Hz or more and resamples any lower rate in
// blocks of 512 frames, holding the last block back for its filter: 23 ms of
// delay at 22050 Hz, and a callback that runs in bursts of four every 23 ms.
// At exactly twice the synthesiser's rate, each sample written twice, no
// resampler runs and the callback keeps its 5.8 ms rhythm.
bool playsThroughSdl2() { return SDL_Linked_Version()->patch >= 50; }

constexpr int DoubledBufferSamples = 2 * AudioBufferSamples;

// The synthesiser's 128-sample buffers, each sample written twice.
void doubledAudioCallback(void* userdata, uint8_t* stream, int lenBytes) {
    uint8_t rendered[2 * AudioBufferSamples];
    int at = 0;
    for (; at + 2 * DoubledBufferSamples <= lenBytes; at += 2 * DoubledBufferSamples) {
        memset(rendered, 0, sizeof rendered);
        audioCallback(userdata, rendered, sizeof rendered);
        for (int i = 0; i < AudioBufferSamples; ++i) {
            memcpy(stream + at + 4 * i, rendered + 2 * i, 2);
            memcpy(stream + at + 4 * i + 2, rendered + 2 * i, 2);
        }
    }
    memset(stream + at, 0, static_cast<size_t>(lenBytes - at));
}

bool openDevice(int32_t rate, void (*callback)(void* userdata, uint8_t* stream, int lenBytes),
                int32_t bufferSamples) {
    prepareSynth();
    SDL_AudioSpec desired{};
    desired.freq = rate;
    desired.format = AUDIO_S16LSB;
    desired.channels = 1;
    desired.samples = static_cast<uint16_t>(bufferSamples);
    desired.callback = callback;
    desired.userdata = &noteQueue;
    // No record for the obtained format: SDL then converts this exact format
    // to whatever the hardware takes, so the synthesiser never has to fill a
    // buffer of another rate, width or channel count. Without a device no
    // callback runs and the game plays on silently.
    const bool opened = SDL_OpenAudio(&desired, nullptr) == 0;
    SDL_PauseAudio(0);
    return opened;
}

}  // namespace

void openAudio() {
    if (playsThroughSdl2()) {
        openDevice(2 * SampleRate, doubledAudioCallback, DoubledBufferSamples);
    } else {
        openDevice(SampleRate, audioCallback, AudioBufferSamples);
    }
}

bool openAudioWith(void (*callback)(void* userdata, uint8_t* stream, int lenBytes), int32_t bufferSamples) {
    return openDevice(SampleRate, callback, bufferSamples);
}
