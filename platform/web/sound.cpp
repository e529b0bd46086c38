// The browser's audio device. SDL's emulation hands the callback last time's
// buffer rather than silence, so the web's callback clears it before the
// synthesiser writes. Main thread only, like everything on the page.
#include "platform/web/sound.h"

#include <emscripten.h>

#include <cstdint>
#include <cstring>

#include "sound/notes.h"
#include "sound/synth.h"

namespace {

uint32_t buffers = 0;
uint32_t soundingBuffers = 0;

void clearedAudioCallback(void* userdata, uint8_t* stream, int lenBytes) {
    memset(stream, 0, static_cast<size_t>(lenBytes));
    audioCallback(userdata, stream, lenBytes);
    ++buffers;
    for (int i = 0; i < lenBytes; ++i) {
        if (stream[i] != 0) {
            ++soundingBuffers;
            break;
        }
    }
}

// Browsers start an AudioContext suspended until the player does something.
// SDL resumes it on a key, a mouse button or a touch's start; a touch only
// counts as the player's doing once it ends, so its end and a click resume it
// too. A hidden tab gets no animation frames and so no ticks; its sound is
// suspended with it and goes on when the tab shows again. (SDL_PauseAudio
// would not do: the emulation calls the callback all the same and drops what
// it writes, so the notes would be used up unheard.)
// clang-format off
EM_JS(void, followThePlayer, (), {
    var context = SDL.audioContext;
    var resume = function() {
        if (context.state == 'suspended' && !document.hidden) context.resume();
    };
    ['keydown', 'pointerdown', 'pointerup', 'touchend', 'click'].forEach(function(type) {
        document.addEventListener(type, resume, true);
    });
    var suspendedWhileHidden = false;
    document.addEventListener('visibilitychange', function() {
        if (document.hidden && context.state == 'running') {
            suspendedWhileHidden = true;
            context.suspend();
        } else if (!document.hidden && suspendedWhileHidden) {
            suspendedWhileHidden = false;
            context.resume();
        }
    });
});
// clang-format on

}  // namespace

void openWebAudio() {
    if (openAudioWith(clearedAudioCallback)) followThePlayer();
}

extern "C" {
EMSCRIPTEN_KEEPALIVE uint32_t webSoundBuffers() { return buffers; }
EMSCRIPTEN_KEEPALIVE uint32_t webSoundingBuffers() { return soundingBuffers; }
}
