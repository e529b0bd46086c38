// The audio device: SDL's audio thread playing the game's note queue through
// the synthesiser. Main thread only; the callback runs on SDL's audio thread.
#include "sound/audio_device.h"

#include <SDL.h>

#include "sound/notes.h"
#include "sound/synth.h"

void openAudio() { openAudioWith(audioCallback, AudioBufferSamples); }

bool openAudioWith(void (*callback)(void* userdata, uint8_t* stream, int lenBytes), int32_t bufferSamples) {
    prepareSynth();
    SDL_AudioSpec desired{};
    desired.freq = SampleRate;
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
