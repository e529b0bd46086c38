// The note queue, changed by the game under SDL's audio lock and played by the
// synthesiser.
#include "sound/notes.h"

#include <SDL.h>

// Notes join at the tail and leave from the head of a fixed array, where count alone marks the
// live entries.
NoteQueue noteQueue;

void queueNote(int32_t startFrequency, int32_t endFrequency, int32_t volume, int32_t lengthFrames,
               int32_t waveform) {
    SDL_LockAudio();
    if (noteQueue.count < NoteQueueCapacity) {
        // Three frames become 3 x 441 = 1323 samples; position starts at 0.
        noteQueue.notes[noteQueue.count++] = {startFrequency, endFrequency, volume,
                                              lengthFrames * SamplesPerFrame, 0, waveform};
    }
    SDL_UnlockAudio();
}

void dropNote() {
    SDL_LockAudio();
    removeHeadNote(noteQueue);
    SDL_UnlockAudio();
}

void clearNotes() {
    SDL_LockAudio();
    noteQueue.count = 0;
    SDL_UnlockAudio();
}

void removeHeadNote(NoteQueue& queue) {
    if (queue.count == 0) return;
    // Ascending order moves each note down before its own slot is overwritten.
    for (int32_t i = 1; i < queue.count; ++i) queue.notes[i - 1] = queue.notes[i];
    --queue.count;
}
