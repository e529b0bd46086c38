#!/usr/bin/env bash
# Plays some of the game's notes through SDL's disk audio driver and turns each
# capture into a WAV file, its sox statistics and a spectrogram, for listening
# and looking at. Not part of the game or the tests.
#
#   tools/capture_sound.sh [build folder] [output folder]
#
# The build folder must hold a plain (not sanitised) desktop library,
# platform/libriverstep_desktop.a; the default is build/release. Needs g++,
# pkg-config, SDL 1.2 and sox.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=${2:-$(mktemp -d)}
mkdir -p "$out"

library=$build/platform/libriverstep_desktop.a
[[ -f $library ]] || { echo "no $library: build first" >&2; exit 1; }

# A player: queues the notes given as start,end,volume,frames,waveform before
# the device opens, then waits (at most 30 s) until the queue has played out.
cat >"$out/player.cpp" <<'EOF'
#include <SDL.h>
#include <cstdio>
#include "sound/notes.h"
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        int s, e, v, f, w;
        if (std::sscanf(argv[i], "%d,%d,%d,%d,%d", &s, &e, &v, &f, &w) != 5) return 2;
        queueNote(s, e, v, f, w);
    }
    if (SDL_Init(SDL_INIT_AUDIO) < 0) return 1;
    openAudio();
    for (int waited = 0; waited < 30000; waited += 5) {
        SDL_LockAudio();
        const int count = noteQueue.count;
        SDL_UnlockAudio();
        if (count == 0) break;
        SDL_Delay(5);
    }
    SDL_Quit();
    return 0;
}
EOF
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -I. "$out/player.cpp" "$library" $(pkg-config --cflags --libs sdl) \
    -o "$out/player"

# Waveform codes: 0 Triangle, 1 Sine, 2 Square, 3 Noise, 4 Silence.
capture() {
    local name=$1
    shift
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/$name.raw" SDL_DISKAUDIODELAY=5 \
        "$out/player" "$@" 2>/dev/null
    sox -t raw -r 22050 -e signed -b 16 -c 1 "$out/$name.raw" "$out/$name.wav"
    echo "== $name: $*"
    sox "$out/$name.wav" -n stat 2>&1 | grep -E 'Length|Maximum amplitude|Minimum amplitude|RMS +amplitude|Rough +frequency'
    sox "$out/$name.wav" -n spectrogram -t "$name" -o "$out/$name.png"
}

capture jingle 256,64,20000,20,1 300,3000,20000,30,1
capture step 150,200,16000,4,2
capture death 800,150,20000,80,0
capture noise 2000,500,18000,10,3
echo "WAV files and spectrograms in $out"
