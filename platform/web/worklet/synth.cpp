// The page's audio worklet's own WebAssembly module: the game's synthesiser
// (sound/synth.cpp, unchanged) over a note queue of the worklet's own. The
// page hands it the game's notes as their ticks run, and the worklet asks it
// for one 128-sample buffer per Web Audio render quantum. No SDL, no
// JavaScript glue: the worklet instantiates it with no imports. Worklet
// thread only; nothing else touches this module's memory.
#include <cstdint>

#include "sound/notes.h"
#include "sound/synth.h"

namespace {

NoteQueue notes;  // the worklet's own, not the game's noteQueue
int16_t buffer[AudioBufferSamples];

}  // namespace

extern "C" {

// Before the first buffer: the synthesiser's tables.
__attribute__((export_name("start"))) void start() { prepareSynth(); }

// A note as the game queued it (length in samples), or lost to a full queue.
__attribute__((export_name("queue"))) void queue(int32_t startFrequency, int32_t endFrequency, int32_t volume,
                                                 int32_t length, int32_t waveform) {
    appendNote(notes, {startFrequency, endFrequency, volume, length, 0, waveform});
}

__attribute__((export_name("drop"))) void drop() { removeHeadNote(notes); }

__attribute__((export_name("clear"))) void clear() { notes.count = 0; }

// The next 128 samples, signed 16-bit mono at 22050 Hz, in this module's
// memory at the address returned; silence when no note is queued.
__attribute__((export_name("render"))) const int16_t* render() {
    for (int16_t& sample : buffer) sample = 0;
    renderNotes(notes, reinterpret_cast<uint8_t*>(buffer), sizeof buffer);
    return buffer;
}

// Notes queued now, the head one sounding: 0 when the worklet is silent.
__attribute__((export_name("queued"))) int32_t queued() { return notes.count; }
}
