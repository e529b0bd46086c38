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

// Appends a note; a full queue loses the new note. Frequencies 1..5512 Hz,
// lengthFrames at least 1.
void queueNote(int32_t startFrequency, int32_t endFrequency, int32_t volume, int32_t lengthFrames,
               int32_t waveform);
// Removes the head note; the next one starts from its beginning.
void dropNote();
// The removal itself, without the lock: for the synthesiser, which already
// runs under it, and for dropNote.
void removeHeadNote(NoteQueue& queue);
// Empties the queue; the sound stops at the next buffer.
void clearNotes();
