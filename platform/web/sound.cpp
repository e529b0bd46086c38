// The browser's audio device. Every buffer handed to the browser costs the
// page work on its main thread, so the web asks for buffers of eight of the
// synthesiser's 128-sample buffers (1024 samples, 46 ms) and renders them one
// slice after another: the samples are the same as from 128-sample callbacks. SDL's emulation hands the callback
// last time's buffer rather than silence, so each buffer is cleared before the
// synthesiser writes. Main thread only, like everything on the page.
#include "platform/web/sound.h"

#include <emscripten.h>

#include <cstdint>
#include <cstring>

#include "machine/audio.h"
#include "sound/audio_device.h"
#include "sound/notes.h"
#include "sound/synth.h"

namespace {

constexpr int32_t SlicesPerCallback = 8;
constexpr int SliceBytes = 2 * AudioBufferSamples;

uint32_t buffers = 0;
uint32_t soundingBuffers = 0;

void slicedAudioCallback(void* userdata, uint8_t* stream, int lenBytes) {
    memset(stream, 0, static_cast<size_t>(lenBytes));
    for (uint8_t* slice = stream; slice + SliceBytes <= stream + lenBytes; slice += SliceBytes) {
        audioCallback(userdata, slice, SliceBytes);
        ++buffers;
        for (int i = 0; i < SliceBytes; ++i) {
            if (slice[i] != 0) {
                ++soundingBuffers;
                break;
            }
        }
    }
}

// SDL's emulation keeps a queue of buffers scheduled on the AudioContext and
// tops it up from two places: a timer of its own for each buffer, and the end
// of every call of the loop driver. In a game the loop driver wakes every
// 20 ms and each buffer holds 46 ms, so its calls alone keep the queue full;
// SDL's timers, a wake-up of the page for every buffer, are left to run out.
// Attract mode, silent, wakes every 80 ms and lets the queue run short: what
// goes missing is silence, and a game's first sound starts a fresh queue.
// clang-format off
EM_JS(void, feedFromTheLoopOnly, (), {
    SDL.audio.caller = function() {};
});
// clang-format on

// Browsers start an AudioContext suspended until the player does something.
// SDL resumes it on a key, a mouse button or a touch's start; a touch only
// counts as the player's doing once it ends, so its end and a click resume it
// too. A hidden tab runs no ticks; its sound is suspended with it and goes on
// when the tab shows again. (SDL_PauseAudio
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

void audioOpen() {
    if (!openAudioWith(slicedAudioCallback, SlicesPerCallback * AudioBufferSamples)) return;
    feedFromTheLoopOnly();
    followThePlayer();
}

extern "C" {
EMSCRIPTEN_KEEPALIVE uint32_t webSoundBuffers() { return buffers; }
EMSCRIPTEN_KEEPALIVE uint32_t webSoundingBuffers() { return soundingBuffers; }
}
