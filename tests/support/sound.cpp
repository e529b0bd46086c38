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

size_t recordedCopies() { return onCompatibilityLibrary() ? 4 : 1; }

int recordedTolerance() { return onCompatibilityLibrary() ? 1 : 0; }

size_t soundStart(const std::vector<uint8_t>& recording, size_t leadingSilence, size_t copies) {
    for (size_t at = 0; at + 1 < recording.size(); at += 2) {
        if (recording[at] == 0 && recording[at + 1] == 0) continue;
        const size_t lead = 2 * copies * leadingSilence;
        return at >= lead ? at - lead : recording.size();
    }
    return recording.size();
}
