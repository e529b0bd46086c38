// The note queue, changed by the game under SDL's audio lock and played by the
// audio callback, and the audio device itself.
#include "sound/notes.h"

#include <SDL.h>

#include "sound/synth.h"

NoteQueue noteQueue;
void (*handOverNoteChange)(NoteChange change, const Note& note) = nullptr;

void queueNote(int32_t startFrequency, int32_t endFrequency, int32_t volume, int32_t lengthFrames,
               int32_t waveform) {
    const Note note{startFrequency, endFrequency, volume, lengthFrames * SamplesPerFrame, 0, waveform};
    if (handOverNoteChange) {
        handOverNoteChange(NoteChange::Queue, note);
        return;
    }
    SDL_LockAudio();
    if (noteQueue.count < NoteQueueCapacity) noteQueue.notes[noteQueue.count++] = note;
    SDL_UnlockAudio();
}

void dropNote() {
    if (handOverNoteChange) {
        handOverNoteChange(NoteChange::Drop, Note{});
        return;
    }
    SDL_LockAudio();
    removeHeadNote();
    SDL_UnlockAudio();
}

void clearNotes() {
    if (handOverNoteChange) {
        handOverNoteChange(NoteChange::Clear, Note{});
        return;
    }
    SDL_LockAudio();
    noteQueue.count = 0;
    SDL_UnlockAudio();
}

void removeHeadNote() {
    if (noteQueue.count == 0) return;
    for (int32_t i = 1; i < noteQueue.count; ++i) noteQueue.notes[i - 1] = noteQueue.notes[i];
    --noteQueue.count;
}

void openAudio() { openAudioWith(audioCallback); }

bool openAudioWith(void (*callback)(void* userdata, uint8_t* stream, int lenBytes), int32_t bufferSamples) {
    prepareSynth();
    SDL_AudioSpec desired{};
    desired.freq = SampleRate;
    desired.format = AUDIO_S16LSB;
    desired.channels = 1;
    desired.samples = static_cast<uint16_t>(bufferSamples);
    desired.callback = callback;
    // No record for the obtained format: SDL then converts this exact format
    // to whatever the hardware takes, so the synthesiser never has to fill a
    // buffer of another rate, width or channel count. Without a device no
    // callback runs and the game plays on silently.
    const bool opened = SDL_OpenAudio(&desired, nullptr) == 0;
    SDL_PauseAudio(0);
    return opened;
}
