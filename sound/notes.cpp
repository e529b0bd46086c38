// Placeholder until the synthesiser lands.
#include "sound/notes.h"
NoteQueue noteQueue;
void queueNote(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void dropNote() {}
void clearNotes() {}
void openAudio() {}
