// The note queue: the game's side of the sound. The game appends notes; the
// synthesiser (sound/synth.h) plays the head and removes each note as it ends,
// on whichever thread the machine renders on. Every game-side change holds
// SDL's audio lock for its whole body.
#pragma once
#include <cstdint>

enum Waveform : int32_t { Triangle = 0, Sine = 1, Square = 2, Noise = 3, Silence = 4 };

constexpr int32_t SampleRate = 22050;
constexpr int32_t SamplesPerFrame = 441;  // one 20 ms tick
constexpr int32_t NoteQueueCapacity = 16;
constexpr int32_t AudioBufferSamples = 128;  // per callback: about 5.8 ms

// One tone sweeping linearly from startFrequency to endFrequency.
struct Note {
    int32_t startFrequency;  // Hz at position 0
    int32_t endFrequency;    // Hz at position == length
    int32_t volume;          // 0..32767
    int32_t length;          // samples: frames x 441
    int32_t position;        // samples played, in whole waveform periods
    int32_t waveform;        // a Waveform code; any other value plays as Triangle
};

struct NoteQueue {
    int32_t count;                    // queued notes, 0..16
    Note notes[NoteQueueCapacity];    // notes[0] sounds; the rest wait in order
};

extern NoteQueue noteQueue;

// A machine whose synthesiser runs apart from the game, with a queue of its
// own (the page's audio worklet), takes each change to the queue here as the
// game makes it, instead of noteQueue; the far queue keeps the same rules.
// Null elsewhere; set at start-up, or once when the machine's audio starts.
enum class NoteChange : int32_t { Queue, Drop, Clear };
extern void (*handOverNoteChange)(NoteChange change, const Note& note);

// Appends a note; a full queue loses the new note. Frequencies 1..5512 Hz,
// lengthFrames at least 1.
void queueNote(int32_t startFrequency, int32_t endFrequency, int32_t volume, int32_t lengthFrames,
               int32_t waveform);
// Removes the head note; the next one starts from its beginning.
void dropNote();
// The queue's rules themselves, without the lock: for queueNote and dropNote,
// for the synthesiser, which already runs under it, and for a queue kept
// apart from the game's (the page's audio worklet). A full queue loses the
// new note; after a removal the next note starts from its beginning.
inline void appendNote(NoteQueue& queue, const Note& note) {
    if (queue.count < NoteQueueCapacity) queue.notes[queue.count++] = note;
}
inline void removeHeadNote(NoteQueue& queue) {
    if (queue.count == 0) return;
    for (int32_t i = 1; i < queue.count; ++i) queue.notes[i - 1] = queue.notes[i];
    --queue.count;
}
// Empties the queue; the sound stops at the next buffer.
void clearNotes();
