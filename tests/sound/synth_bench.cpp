// Time for one 128-sample audio callback per waveform, against the 5.8 ms the
// device allows between buffers. Single-threaded; no device is opened.
#include <benchmark/benchmark.h>

#include <vector>

#include "sound/notes.h"
#include "sound/synth.h"

namespace {

void oneBuffer(benchmark::State& state) {
    const auto waveform = static_cast<int32_t>(state.range(0));
    noteQueue = NoteQueue{};
    periodStart = 0;
    // The longest note of the game, sweeping, so the pitch is worked out anew
    // at every period end as in play.
    queueNote(1000, 2000, 20000, 80, waveform);
    const int32_t replayFrom = noteQueue.notes[0].length / 2;
    std::vector<uint8_t> buffer(2 * AudioBufferSamples, 0);
    for (auto _ : state) {
        renderNotes(noteQueue, buffer.data(), static_cast<int>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
        // Keeps the note sounding forever: it never reaches its end.
        if (noteQueue.notes[0].position > replayFrom) noteQueue.notes[0].position = 0;
    }
    state.SetLabel(waveform == Triangle ? "Triangle"
                   : waveform == Sine   ? "Sine"
                   : waveform == Square ? "Square"
                   : waveform == Noise  ? "Noise"
                                        : "Silence");
}

BENCHMARK(oneBuffer)->DenseRange(Triangle, Silence)->Unit(benchmark::kNanosecond);

}  // namespace
