// The GP2X's OSS output, fed by the audio callback from the main thread.
// Main thread only.
#include "platform/gp2x/sound.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/soundcard.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "machine/audio.h"
#include "sound/notes.h"
#include "sound/synth.h"

namespace {

constexpr int BufferBytes = AudioBufferSamples * 2;
constexpr int Fragments = SoundFragments;
constexpr int FragmentSizeLog2 = 8;  // 256 bytes: one buffer
static_assert(1 << FragmentSizeLog2 == BufferBytes);

int device = -1;
bool paceByClock = false;  // a file or pipe in the device's place
uint32_t openedAt = 0;     // SDL's clock at soundOpen
uint32_t rendered = 0;     // samples rendered since
uint8_t buffer[BufferBytes];
int unwritten = 0;  // bytes of buffer the device has not taken yet

// Asks for one setting and answers what the device took; a file or pipe
// answers ENOTTY, stands in for a device and takes the value as asked.
int setting(unsigned long request, int value) {
    int granted = value;
    if (ioctl(device, request, &granted) == 0) return granted;
    if (errno == ENOTTY) {
        paceByClock = true;
        return value;
    }
    return -1;
}

// Writes what is left of the buffer; false while the device has no room.
bool flush() {
    while (unwritten > 0) {
        const ssize_t written = write(device, buffer + BufferBytes - unwritten, unwritten);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        unwritten -= static_cast<int>(written);
    }
    return true;
}

// Buffers to render now: as many as the device has room for, or for a
// stand-in those due by the clock.
uint32_t buffersWanted() {
    audio_buf_info space{};
    if (!paceByClock && ioctl(device, SNDCTL_DSP_GETOSPACE, &space) == 0) {
        return static_cast<uint32_t>(space.bytes / BufferBytes);
    }
    const uint64_t elapsed = static_cast<uint32_t>(SDL_GetTicks() - openedAt);
    const uint64_t due = elapsed * SampleRate / 1000 + Fragments * AudioBufferSamples;
    return due > rendered ? static_cast<uint32_t>((due - rendered) / AudioBufferSamples) : 0;
}

}  // namespace

bool soundOpen() {
    device = open(RIVERSTEP_GP2X_DSP, O_WRONLY | O_NONBLOCK);
    if (device < 0) return false;
    // Not inherited by the menu program, which opens the device itself.
    fcntl(device, F_SETFD, FD_CLOEXEC);
    paceByClock = false;
    // The fragments are a wish that a device may round.
    setting(SNDCTL_DSP_SETFRAGMENT, Fragments << 16 | FragmentSizeLog2);
    // The format and the channel count must be the synthesiser's; the rate may
    // be rounded by at most 1 % (a pitch nobody hears change).
    const int rate = setting(SNDCTL_DSP_SETFMT, AFMT_S16_LE) == AFMT_S16_LE && setting(SNDCTL_DSP_CHANNELS, 1) == 1
                         ? setting(SNDCTL_DSP_SPEED, SampleRate)
                         : -1;
    if (rate < SampleRate * 99 / 100 || rate > SampleRate * 101 / 100) {
        close(device);
        device = -1;
        return false;
    }
    openedAt = SDL_GetTicks();
    rendered = 0;
    unwritten = 0;
    return true;
}

void soundPump() {
    if (device < 0 || !flush()) return;
    for (uint32_t wanted = buffersWanted(); wanted > 0; --wanted) {
        // The synthesiser expects a buffer of silence, as SDL hands it one.
        memset(buffer, 0, sizeof buffer);
        renderNotes(noteQueue, buffer, BufferBytes);
        rendered += AudioBufferSamples;
        unwritten = BufferBytes;
        if (!flush()) return;
    }
}

uint32_t soundSamplesRendered() { return rendered; }

void audioOpen() {
    prepareSynth();
    soundOpen();
}
