// Sound fixtures: direct rendering and disk-driver recordings. Test thread only,
// with no audio device running.
#include "tests/support/sound.h"

#include <SDL.h>

#include <algorithm>

#include "sound/notes.h"
#include "sound/synth.h"

namespace {

constexpr size_t BufferBytes = 2 * AudioBufferSamples;

}  // namespace

std::vector<uint8_t> renderQueueUntilEmpty() {
    std::vector<uint8_t> all;
    while (noteQueue.count > 0) {
        uint8_t buffer[BufferBytes] = {};  // SDL's silence, as the device hands it over
        renderNotes(noteQueue, buffer, static_cast<int>(BufferBytes));
        all.insert(all.end(), buffer, buffer + BufferBytes);
    }
    return all;
}

bool onCompatibilityLibrary() { return SDL_Linked_Version()->patch >= 50; }

size_t firstSoundingBuffer(const std::vector<uint8_t>& recording) {
    size_t start = 0;
    while (start < recording.size()) {
        const auto end = recording.begin() + static_cast<ptrdiff_t>(std::min(start + BufferBytes, recording.size()));
        if (!std::all_of(recording.begin() + static_cast<ptrdiff_t>(start), end, [](uint8_t b) { return b == 0; }))
            break;
        start += BufferBytes;
    }
    return start;
}
