// The note queue, changed by the game under SDL's audio lock and played by the
// synthesiser.
#include "sound/notes.h"

#include <SDL.h>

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
    appendNote(noteQueue, note);
    SDL_UnlockAudio();
}

void dropNote() {
    if (handOverNoteChange) {
        handOverNoteChange(NoteChange::Drop, Note{});
        return;
    }
    SDL_LockAudio();
    removeHeadNote(noteQueue);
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
