// Presses a key as a player would and times what follows, all on
// CLOCK_MONOTONIC: the key goes in through the X server's test extension
// (XTest), the picture is the first damage the X server reports on the screen
// after it (XDamage on the root window), the sound the first loud sample after
// it in a PulseAudio source (a null sink's monitor). Run by tools/measure-latency.
//   latency_probe SOURCE KEY PRESSES HOLD_MS
// Presses KEY (an X keysym name) PRESSES times, each held HOLD_MS (0: down and
// up in one request), at random gaps of 450 to 550 ms, so the presses fall at
// random points of the game's 20 ms tick. Prints a line a press: the hold, then
// key to picture and key to sound in milliseconds, "-" for none within 400 ms.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int Rate = 48000;
// Loud enough to be a note, far above the rounding noise of a resampler.
constexpr int Threshold = 1000;
constexpr double Reach = 0.400;
constexpr double Quiet = 0.050;

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void sleepUntil(double when) {
    timespec t;
    t.tv_sec = static_cast<time_t>(when);
    t.tv_nsec = static_cast<long>((when - static_cast<double>(t.tv_sec)) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
    }
}

std::mutex lock;
// Damage: the time each damage event was read.
std::vector<double> damaged;
// Sound: the loudest magnitude of each frame, and the clock of frame 0. The
// sink renders in blocks and the reads come late, never early, so the earliest
// (read time - frames so far / rate) seen is the best estimate of it.
std::vector<int16_t> loudness;
double frameZero = 1e18;
std::atomic<bool> recording{false};

// The X server stamps each damage event with its own clock, CLOCK_MONOTONIC in
// milliseconds cut to 32 bits, when it draws: this thread may read the event
// later on a busy machine, so the stamp is what counts.
void watchDamage(Display* display, int damageEvent) {
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != damageEvent + XDamageNotify) continue;
        const uint32_t stamp = static_cast<uint32_t>(reinterpret_cast<XDamageNotifyEvent*>(&event)->timestamp);
        const double read = now();
        const uint32_t behind = static_cast<uint32_t>(static_cast<uint64_t>(read * 1e3)) - stamp;
        if (behind > 10000) {
            fprintf(stderr, "latency_probe: the X server's clock is not CLOCK_MONOTONIC\n");
            exit(1);
        }
        std::lock_guard<std::mutex> hold(lock);
        damaged.push_back(std::floor(read * 1e3 - behind) * 1e-3);
    }
}

void record(pa_simple* stream) {
    int16_t block[48];  // a millisecond
    for (;;) {
        int error = 0;
        if (pa_simple_read(stream, block, sizeof block, &error) < 0) {
            fprintf(stderr, "latency_probe: recording failed: %s\n", pa_strerror(error));
            exit(1);
        }
        const double when = now();
        std::lock_guard<std::mutex> hold(lock);
        for (const int16_t sample : block) {
            loudness.push_back(static_cast<int16_t>(sample < 0 ? (sample == -32768 ? 32767 : -sample) : sample));
        }
        const double zero = when - static_cast<double>(loudness.size()) / Rate;
        if (zero < frameZero) frameZero = zero;
        recording = loudness.size() > Rate / 4;
    }
}

// Silence played into the default sink (the null sink) asking for the least
// latency PulseAudio grants, half a millisecond: a null sink runs at the least
// latency any of its streams asks for, so the sink's share stays the same
// whatever the game asks.
void playSilence(pa_simple* stream) {
    const int16_t block[24] = {};
    for (;;) {
        int error = 0;
        if (pa_simple_write(stream, block, sizeof block, &error) < 0) {
            fprintf(stderr, "latency_probe: playing failed: %s\n", pa_strerror(error));
            exit(1);
        }
    }
}

// Milliseconds from the key to the first loud frame within the window, or a
// negative number when there is none or the sound was already playing.
double soundAfter(double key) {
    const auto frameAt = [](double t) { return static_cast<long>((t - frameZero) * Rate); };
    const long first = frameAt(key - Quiet), from = frameAt(key), to = frameAt(key + Reach);
    if (first < 0 || to > static_cast<long>(loudness.size())) return -1;
    for (long i = first; i < from; ++i) {
        if (loudness[static_cast<size_t>(i)] > Threshold) return -2;
    }
    for (long i = from; i < to; ++i) {
        if (loudness[static_cast<size_t>(i)] > Threshold)
            return (frameZero + static_cast<double>(i) / Rate - key) * 1e3;
    }
    return -1;
}

double pictureAfter(double key) {
    for (const double when : damaged) {
        // The stamps are whole milliseconds.
        if (when > key - 1e-3 && when < key + Reach) return std::max(when - key, 0.0) * 1e3;
    }
    return -1;
}

void printMs(double ms) {
    if (ms < 0) {
        printf(" -");
    } else {
        printf(" %.1f", ms);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: latency_probe SOURCE KEY PRESSES HOLD_MS\n");
        return 2;
    }
    const char* source = argv[1];
    const KeySym keysym = XStringToKeysym(argv[2]);
    const int presses = atoi(argv[3]);
    const double hold = atof(argv[4]) * 1e-3;

    // One connection a thread: the damage thread reads, this one types.
    Display* watcher = XOpenDisplay(nullptr);
    Display* typist = XOpenDisplay(nullptr);
    int damageBase = 0, base = 0, error = 0, major = 0, minor = 0;
    if (!watcher || !typist || !XDamageQueryExtension(watcher, &damageBase, &error) ||
        !XTestQueryExtension(typist, &base, &error, &major, &minor)) {
        fprintf(stderr, "latency_probe: no X display with XDamage and XTest\n");
        return 1;
    }
    const KeyCode key = XKeysymToKeycode(typist, keysym);
    if (keysym == NoSymbol || key == 0) {
        fprintf(stderr, "latency_probe: no key %s\n", argv[2]);
        return 2;
    }
    XDamageCreate(watcher, DefaultRootWindow(watcher), XDamageReportRawRectangles);
    XSync(watcher, False);

    const pa_sample_spec spec = {PA_SAMPLE_S16LE, Rate, 1};
    // Small fragments: the monitor's blocks reach this program as the sink
    // renders them.
    pa_buffer_attr attributes = {static_cast<uint32_t>(-1), 0, 0, 0, 0};
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.fragsize = sizeof(int16_t) * 48;
    pa_simple* stream = pa_simple_new(nullptr, "latency_probe", PA_STREAM_RECORD, source, "recording", &spec, nullptr,
                                      &attributes, &error);
    if (!stream) {
        fprintf(stderr, "latency_probe: cannot record %s: %s\n", source, pa_strerror(error));
        return 1;
    }
    pa_buffer_attr least = {static_cast<uint32_t>(-1), 48, static_cast<uint32_t>(-1), static_cast<uint32_t>(-1), 0};
    pa_simple* silence =
        pa_simple_new(nullptr, "latency_probe", PA_STREAM_PLAYBACK, nullptr, "silence", &spec, nullptr, &least, &error);
    if (!silence) {
        fprintf(stderr, "latency_probe: cannot play: %s\n", pa_strerror(error));
        return 1;
    }
    std::thread(playSilence, silence).detach();
    std::thread(watchDamage, watcher, damageBase).detach();
    std::thread(record, stream).detach();
    while (!recording) sleepUntil(now() + 0.01);

    std::mt19937 random(std::random_device{}());
    std::uniform_real_distribution<double> gap(0.450, 0.550);
    std::vector<double> keys;
    double next = now() + gap(random);
    for (int i = 0; i < presses; ++i) {
        sleepUntil(next);
        const double down = now();
        XTestFakeKeyEvent(typist, key, True, CurrentTime);
        if (hold > 0) {
            XFlush(typist);
            sleepUntil(down + hold);
        }
        XTestFakeKeyEvent(typist, key, False, CurrentTime);
        XFlush(typist);
        keys.push_back(down);
        next = now() + gap(random);
    }
    // On a busy machine the recording comes in late: wait until it covers the
    // last press's reach, a few seconds at most.
    const double last = keys.back() + Reach, giveUp = now() + 5;
    for (;;) {
        sleepUntil(now() + 0.05);
        std::lock_guard<std::mutex> held(lock);
        if (frameZero + static_cast<double>(loudness.size()) / Rate > last + 0.01 || now() > giveUp) break;
    }

    std::lock_guard<std::mutex> held(lock);
    for (const double down : keys) {
        printf("%g", hold * 1e3);
        printMs(pictureAfter(down));
        const double sound = soundAfter(down);
        if (sound == -2) {
            printf(" busy\n");
        } else {
            printMs(sound);
            printf("\n");
        }
    }
    fflush(stdout);
    _exit(0);
}
