// The browser's audio, by one of two paths.
//
// The worklet: where the browser has AudioWorklet, the game's synthesiser
// runs on the browser's audio thread as a WebAssembly module of its own
// (platform/web/worklet/, played by page/synth-worklet.js), and the game's
// changes to the note queue are posted to it as each tick makes them. The
// main thread renders nothing, a note sounds at the audio thread's next
// 128-sample quantum, and a main thread late by some ticks delays only the
// notes it has not yet queued: what is queued plays out.
//
// SDL's emulation otherwise (an insecure page, an old browser): buffers of
// eight of the synthesiser's 128-sample buffers (1024 samples, 46 ms), each
// rendered on the main thread one slice after another, so the samples are
// the same as from 128-sample callbacks. It hands the callback last time's
// buffer rather than silence, so each buffer is cleared before the
// synthesiser writes.
//
// Main thread only, like everything on the page.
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

// Browsers start an AudioContext suspended until the player does something.
// A key, a mouse button or a touch's start resumes it; a touch only counts as
// the player's doing once it ends, so its end and a click resume it too. A
// hidden tab runs no ticks; its sound is suspended with it and goes on when
// the tab shows again. (SDL_PauseAudio would not do on SDL's path: the
// emulation calls the callback all the same and drops what it writes, so the
// notes would be used up unheard.) context() answers the context once there
// is one: the worklet's is made only when the first sound is wanted.
EM_JS(void, followThePlayer, (int worklet), {
    var context = function() {
        var audio = Module['webAudio'];
        return worklet ? audio && audio.context : SDL.audioContext;
    };
    var resume = function() {
        var running = context();
        if (running && running.state == 'suspended' && !document.hidden) running.resume();
    };
    ['keydown', 'pointerdown', 'pointerup', 'touchend', 'click'].forEach(function(type) {
        document.addEventListener(type, resume, true);
    });
    // A context that has not started yet is suspended too, so that it does
    // not start while hidden; on return it asks to run, which the browser
    // grants at once or with the player's first key.
    var suspendedWhileHidden = false;
    document.addEventListener('visibilitychange', function() {
        var now = context();
        if (!now || now.state == 'closed') return;
        if (document.hidden) {
            suspendedWhileHidden = true;
            now.suspend();
        } else if (suspendedWhileHidden) {
            suspendedWhileHidden = false;
            now.resume().catch(function() {});
        }
    });
});

// Prepares the worklet's path where the browser has AudioWorklet (only secure
// pages have it: https or this machine); false where it has none. Nothing is
// made at start-up: opening an AudioContext and starting its worklet takes
// an engine up to a few hundred milliseconds of the main thread, which the
// page's start must not wait on, and a context made before the player does
// anything would be suspended anyway. They are made by the player's first
// key, click or touch (before the tick that key wakes runs), or by the
// first note if none came first (a gamepad's Start): an
// AudioContext at the synthesiser's rate where the browser allows one (else
// at its own, which the worklet plays the samples at exactly), the worklet's
// script, and the synthesiser's module handed to it as bytes, so that no
// browser needs to send a compiled module between threads. The start
// jingle's notes wait in order meanwhile; a step's note, a second later,
// finds the worklet running. Anything refused on the way falls back to SDL's
// path.
EM_JS(int, prepareWorklet, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || typeof AudioWorkletNode != 'function' || !('audioWorklet' in Context.prototype)) return 0;
    var audio = {context: null, node: null, pending: [], answers: [], heard: [], asked: 0,
                 last: {buffers: 0, sounding: 0}};
    Module['webAudio'] = audio;
    var fallBack = function() {
        if (Module['webAudio'] !== audio) return;
        Module['webAudio'] = null;
        if (audio.node) audio.node.disconnect();
        if (audio.context) audio.context.close();
        audio.answers.splice(0).forEach(function(answer) { answer.fail(); });
        Module['_webFallBackToSdlAudio']();
    };
    var gestures = ['keydown', 'pointerdown', 'pointerup', 'touchend', 'click'];
    var start = function() {
        gestures.forEach(function(type) { document.removeEventListener(type, start, true); });
        if (audio.context || Module['webAudio'] !== audio) return;
        try {
            audio.context = new Context({sampleRate: 22050, latencyHint: 'interactive'});
        } catch (error) {
            try {
                audio.context = new Context({latencyHint: 'interactive'});
            } catch (error) {
                fallBack();
                return;
            }
        }
        var context = audio.context;
        var synth = fetch('synth.wasm').then(function(response) {
            if (!response.ok) throw new Error('synth.wasm: HTTP ' + response.status);
            return response.arrayBuffer();
        });
        Promise.all([synth, context.audioWorklet.addModule('synth-worklet.js')]).then(function(loaded) {
            if (Module['webAudio'] !== audio) return;
            var node = new AudioWorkletNode(context, 'riverstep-synth', {
                numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1],
                processorOptions: {synth: loaded[0]}
            });
            node.onprocessorerror = fallBack;
            node.port.onmessage = function(event) {
                audio.last = event.data;
                audio.heard.push.apply(audio.heard, event.data.heard);
                audio.answers = audio.answers.filter(function(answer) {
                    if (answer.asked > event.data.asked) return true;
                    answer.done();
                    return false;
                });
            };
            node.connect(context.destination);
            audio.node = node;
            audio.pending.splice(0).forEach(function(message) { node.port.postMessage(message); });
        }).catch(fallBack);
    };
    audio.start = start;
    gestures.forEach(function(type) { document.addEventListener(type, start, true); });
    return 1;
});

// One change to the queue, to the worklet; the first makes the worklet if no
// key or touch has yet.
EM_JS(void, postNoteChange, (int change, int startFrequency, int endFrequency, int volume, int length,
                             int waveform), {
    var audio = Module['webAudio'];
    if (!audio) return;
    var message = change == 0
        ? ['queue', startFrequency, endFrequency, volume, length, waveform]
        : [change == 1 ? 'drop' : 'clear'];
    if (audio.node) {
        audio.node.port.postMessage(message);
        return;
    }
    audio.pending.push(message);
    if (!audio.context) audio.start();
});

// For the page's tests and measurements: Module.soundCounters() answers a
// promise of the synthesiser's 128-sample buffers rendered since start, how
// many of them held any sound, and which path plays them ('worklet', 'sdl',
// 'starting' while the worklet loads, 'unstarted' before anything asked for
// sound). The worklet's figures are its answer to this very question, however
// long a busy machine takes to deliver it: an earlier answer would read as
// silence. Only a context that is not running (suspended while hidden), which
// renders nothing and may not answer until it runs again, is taken at its
// last word after 300 ms. Module.soundTimes() answers, on the worklet's path,
// when the notes that began on silence since the last call reach the speaker
// as the browser reckons it (getOutputTimestamp), in the page's
// performance.now() milliseconds; only the measurements ask, since Firefox
// waits on its audio thread for the context's clock and latencies.
EM_JS(void, offerSoundCounters, (), {
    Module['soundCounters'] = function() {
        var audio = Module['webAudio'];
        if (!audio) {
            return Promise.resolve({path: 'sdl', buffers: Module['_webSoundBuffers'](),
                                    sounding: Module['_webSoundingBuffers']()});
        }
        var answer = function(path) {
            return {path: path, buffers: audio.last.buffers, sounding: audio.last.sounding};
        };
        if (!audio.node) return Promise.resolve(answer(audio.context ? 'starting' : 'unstarted'));
        return new Promise(function(resolve, reject) {
            var asked = ++audio.asked;
            var waiting = {
                asked: asked,
                done: function() { resolve(answer('worklet')); },
                fail: function() { Module['soundCounters']().then(resolve, reject); }
            };
            audio.answers.push(waiting);
            var context = audio.context;
            var askedAt = context.currentTime;
            var giveUp = function(after, settle) {
                setTimeout(function() {
                    var i = audio.answers.indexOf(waiting);
                    if (i < 0) return;
                    audio.answers.splice(i, 1);
                    settle();
                }, after);
            };
            if (context.state != 'running') giveUp(300, waiting.done);
            // A worklet that never answers is a fault to report, not silence.
            giveUp(10000, function() {
                reject(new Error('the worklet did not answer in 10 s; its context ' + context.state + ', at ' +
                                 askedAt.toFixed(2) + ' s when asked, ' + context.currentTime.toFixed(2) + ' s now'));
            });
            audio.node.port.postMessage(['report', asked]);
        });
    };
    Module['soundTimes'] = function() {
        return Module['soundCounters']().then(function() {
            var audio = Module['webAudio'];
            if (!audio || !audio.context) return {heard: []};
            var context = audio.context;
            var stamp = context.getOutputTimestamp();
            return {
                heard: audio.heard.splice(0).map(function(time) {
                    return stamp.performanceTime + (time - stamp.contextTime) * 1000;
                })
            };
        });
    };
});
// clang-format on

void handOver(NoteChange change, const Note& note) {
    postNoteChange(static_cast<int>(change), note.startFrequency, note.endFrequency, note.volume, note.length,
                   note.waveform);
}

void openSdlAudio() {
    if (!openAudioWith(slicedAudioCallback, SlicesPerCallback * AudioBufferSamples)) return;
    feedFromTheLoopOnly();
    followThePlayer(0);
}

}  // namespace

void audioOpen() {
    offerSoundCounters();
    if (prepareWorklet()) {
        handOverNoteChange = handOver;
        followThePlayer(1);
        return;
    }
    openSdlAudio();
}

extern "C" {
EMSCRIPTEN_KEEPALIVE uint32_t webSoundBuffers() { return buffers; }
EMSCRIPTEN_KEEPALIVE uint32_t webSoundingBuffers() { return soundingBuffers; }

// The worklet's path refused on the way: SDL's plays from now on.
EMSCRIPTEN_KEEPALIVE void webFallBackToSdlAudio() {
    handOverNoteChange = nullptr;
    openSdlAudio();
}
}
