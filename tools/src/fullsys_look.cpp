// fullsys_look: reads what the emulated handheld of tools/check-fullsys showed
// and played, from outside it. A build-time tool, not part of the game.
//
//   fullsys_look face GRAB.ppm BOARD FACE.bmp
//     The screen grab (QEMU's screendump, 640x480) shows BOARD: exit 0 when it
//     does, on a picture at 2x edge to edge, every pixel one 2x2 block in one
//     of the face's colours (FACE.bmp's palette) or the lit segments' black;
//     1 when it does not show the board (yet); 2 when it shows it wrongly.
//     Boards: selftest, attract, level0, step0, step1.
//   fullsys_look sound RECORDING.wav
//     The recording holds the start tune and the first two steps' notes, in
//     that order, at the pitches the synthesiser renders them, whole: exit 0
//     when it does. Pitch is followed in short windows; a missing note, a
//     wrong pitch, a note with a gap, or a silent recording fails.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "display/segments.h"
#include "sound/notes.h"
#include "tests/support/sound.h"

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- the face ----

struct Image {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int32_t x, int32_t y) const {
        const size_t i = 3 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
        return static_cast<uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    }
};

// A binary PPM (P6, maxval 255), as QEMU writes it.
std::optional<Image> readPpm(const std::string& path) {
    const std::vector<uint8_t> bytes = readFile(path);
    size_t pos = 0;
    auto token = [&]() {
        std::string word;
        while (pos < bytes.size()) {
            const char c = static_cast<char>(bytes[pos]);
            if (c == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
            } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                if (!word.empty()) break;
                ++pos;
            } else {
                word += c;
                ++pos;
            }
        }
        return word;
    };
    if (token() != "P6") return std::nullopt;
    Image image;
    image.width = std::atoi(token().c_str());
    image.height = std::atoi(token().c_str());
    if (token() != "255" || image.width <= 0 || image.height <= 0) return std::nullopt;
    ++pos;
    const size_t size = 3 * static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (bytes.size() < pos + size) return std::nullopt;
    image.rgb.assign(bytes.begin() + static_cast<ptrdiff_t>(pos), bytes.begin() + static_cast<ptrdiff_t>(pos + size));
    return image;
}

// The palette of the face's 4-bit BMP: its entries as 0xRRGGBB.
std::vector<uint32_t> readPalette(const std::string& path) {
    const std::vector<uint8_t> b = readFile(path);
    auto le32 = [&](size_t at) {
        return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
    };
    std::vector<uint32_t> palette;
    if (b.size() < 54) return palette;
    const uint32_t dib = le32(14);
    uint32_t used = le32(46);
    if (used == 0) used = 16;
    for (uint32_t i = 0; i < used && 14 + dib + 4 * i + 3 < b.size(); ++i) {
        const size_t at = 14 + dib + 4 * i;
        palette.push_back(static_cast<uint32_t>(b[at + 2] << 16 | b[at + 1] << 8 | b[at]));
    }
    return palette;
}

std::vector<int32_t> range(int32_t first, int32_t last) {
    std::vector<int32_t> result;
    for (int32_t i = first; i <= last; ++i) result.push_back(i);
    return result;
}

void append(std::vector<int32_t>& to, const std::vector<int32_t>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// What the face must show, as the end-to-end tests on X hold it: segments lit,
// segments dark; others may show anything.
struct Board {
    std::vector<int32_t> lit, dark;
};

std::vector<int32_t> figureSegments(int32_t s) { return {10 * s, 10 * s + 6, 10 * s + 7, 10 * s + 8, 10 * s + 9}; }

// Level 0's fresh board: score 000, three lives, the figure on the start bank.
Board levelZero() {
    Board board{{StartMarker}, {GoalMarker}};
    const std::vector<int32_t> zero = {0, 1, 2, 4, 5, 6};
    for (int32_t base : {130, 137, 144}) {
        for (int32_t bar = 0; bar < 7; ++bar)
            (std::find(zero.begin(), zero.end(), bar) != zero.end() ? board.lit : board.dark).push_back(base + bar);
    }
    for (int32_t s = 0; s <= 10; ++s) {
        board.lit.push_back(10 * s + 1);
        append(board.dark, figureSegments(s));
    }
    append(board.dark, range(112, 129));
    append(board.lit, {151, 152, 153});
    append(board.dark, {154, 155});
    return board;
}

// The figure standing on plain station s, where it came from dark again.
Board figureAt(int32_t s) {
    Board board{{10 * s, 10 * s + 7, 10 * s + 8}, {10 * s + 6, 10 * s + 9, GoalMarker}};
    if (s == 0) {
        board.dark.push_back(StartMarker);
    } else {
        append(board.dark, figureSegments(s - 1));
    }
    return board;
}

std::optional<Board> boardNamed(const std::string& name) {
    if (name == "selftest") return Board{range(0, SegmentCount - 1), {}};
    if (name == "attract") {
        Board idle{{StartMarker}, range(0, 109)};
        append(idle.dark, range(130, 155));
        return idle;
    }
    if (name == "level0") return levelZero();
    if (name == "step0") return figureAt(0);
    if (name == "step1") return figureAt(1);
    return std::nullopt;
}

bool black(uint32_t rgb) { return (rgb >> 16) < 0x20 && (rgb >> 8 & 0xFF) < 0x20 && (rgb & 0xFF) < 0x20; }

// Within a 16-bit screen's rounding of one of the colours.
bool nearOneOf(uint32_t rgb, const std::vector<uint32_t>& colours) {
    return std::any_of(colours.begin(), colours.end(), [&](uint32_t c) {
        for (int32_t shift : {0, 8, 16}) {
            if (std::abs(static_cast<int32_t>(rgb >> shift & 0xFF) - static_cast<int32_t>(c >> shift & 0xFF)) > 8)
                return false;
        }
        return true;
    });
}

int face(const std::string& grabPath, const std::string& boardName, const std::string& bmpPath) {
    const std::optional<Board> board = boardNamed(boardName);
    const std::vector<uint32_t> palette = readPalette(bmpPath);
    if (!board || palette.empty()) {
        std::fprintf(stderr, "fullsys_look: no board %s or no palette in %s\n", boardName.c_str(), bmpPath.c_str());
        return 2;
    }
    const std::optional<Image> image = readPpm(grabPath);
    if (!image) {
        std::printf("%s: not a screen grab yet\n", grabPath.c_str());
        return 1;
    }
    constexpr int32_t Scale = 2;
    if (image->width != 320 * Scale || image->height != 240 * Scale) {
        std::printf("the screen is %dx%d\n", image->width, image->height);
        return 1;
    }
    // The face or something else (the kernel's console, before the game):
    // the face is mostly its palest colour.
    auto lightness = [](uint32_t c) { return (c >> 16) + (c >> 8 & 0xFF) + (c & 0xFF); };
    const uint32_t paleColour = *std::max_element(palette.begin(), palette.end(),
                                                  [&](uint32_t a, uint32_t b) { return lightness(a) < lightness(b); });
    size_t pale = 0;
    for (int32_t y = 0; y < 240; ++y) {
        for (int32_t x = 0; x < 320; ++x) pale += nearOneOf(image->at(Scale * x, Scale * y), {paleColour});
    }
    if (pale < 320 * 240 / 3) {
        std::printf("not the face yet: %zu pixels of its pale colour\n", pale);
        return 1;
    }
    std::string lit;
    bool shown = true;
    std::vector<bool> on(SegmentCount);
    for (int32_t i = 0; i < SegmentCount; ++i) {
        on[static_cast<size_t>(i)] = black(image->at(Scale * SegmentTable[i].x + 1, Scale * SegmentTable[i].y + 1));
        if (on[static_cast<size_t>(i)]) {
            lit += ' ';
            lit += std::to_string(i);
        }
    }
    for (int32_t i : board->lit) shown = shown && on[static_cast<size_t>(i)];
    for (int32_t i : board->dark) shown = shown && !on[static_cast<size_t>(i)];
    if (!shown) {
        std::printf("not yet %s; lit:%s\n", boardName.c_str(), lit.c_str());
        return 1;
    }

    // The picture: whole 2x2 blocks in the face's colours.
    std::vector<uint32_t> colours = palette;
    colours.push_back(0);
    for (int32_t y = 0; y < 240; ++y) {
        for (int32_t x = 0; x < 320; ++x) {
            const uint32_t value = image->at(Scale * x, Scale * y);
            for (int32_t i = 1; i < Scale * Scale; ++i) {
                if (image->at(Scale * x + i % Scale, Scale * y + i / Scale) != value) {
                    std::printf("%s: picture pixel (%d, %d) is not one 2x2 block\n", boardName.c_str(), x, y);
                    return 2;
                }
            }
            if (!nearOneOf(value, colours)) {
                std::printf("%s: picture pixel (%d, %d) is %06x, none of the face's colours\n", boardName.c_str(), x, y,
                            value);
                return 2;
            }
        }
    }
    std::printf("%s shown, crisp at 2x, in the face's colours\n", boardName.c_str());
    return 0;
}

// ---- the sound ----

// Pitch in short windows: the mean period between rising zero crossings,
// interpolated between samples; 0 where the window is quiet or holds fewer
// than three crossings.
constexpr double WindowSeconds = 0.02, HopSeconds = 0.005;

std::vector<double> pitchTrack(const std::vector<double>& samples, double rate) {
    const size_t window = static_cast<size_t>(WindowSeconds * rate), hop = static_cast<size_t>(HopSeconds * rate);
    std::vector<double> track;
    for (size_t start = 0; start + window <= samples.size(); start += hop) {
        double energy = 0;
        for (size_t i = start; i < start + window; ++i) energy += samples[i] * samples[i];
        if (std::sqrt(energy / static_cast<double>(window)) < 0.02) {
            track.push_back(0);
            continue;
        }
        std::vector<double> crossings;
        for (size_t i = start + 1; i < start + window; ++i) {
            if (samples[i - 1] < 0 && samples[i] >= 0)
                crossings.push_back(static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]));
        }
        track.push_back(crossings.size() < 3 ? 0
                                             : rate * static_cast<double>(crossings.size() - 1) /
                                                   (crossings.back() - crossings.front()));
    }
    return track;
}

// A note as the synthesiser renders it alone, from its power-on state.
std::vector<double> renderNotes(const std::function<void()>& queue) {
    clearNotes();
    queue();
    const std::vector<uint8_t> bytes = renderQueueUntilEmpty();
    std::vector<double> samples;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8) / 32768.0);
    return samples;
}

// A WAV file's samples, channels mixed, scaled to -1..1; 16-bit PCM only.
std::optional<std::vector<double>> readWav(const std::string& path, double& rate) {
    const std::vector<uint8_t> b = readFile(path);
    auto le16 = [&](size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8); };
    auto le32 = [&](size_t at) { return le16(at) | le16(at + 2) << 16; };
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF") return std::nullopt;
    uint32_t channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<ptrdiff_t>(at), b.begin() + static_cast<ptrdiff_t>(at + 4));
        size_t size = le32(at + 4);
        if (id == "fmt ") {
            channels = le16(at + 10);
            rate = le32(at + 12);
            bits = le16(at + 22);
        } else if (id == "data") {
            if (channels == 0 || bits != 16) return std::nullopt;
            // QEMU leaves the size 0 until it closes the file.
            if (size == 0 || at + 8 + size > b.size()) size = b.size() - at - 8;
            std::vector<double> samples;
            for (size_t i = at + 8; i + 2 * channels <= at + 8 + size; i += 2 * channels) {
                double sum = 0;
                for (uint32_t c = 0; c < channels; ++c) sum += static_cast<int16_t>(le16(i + 2 * c)) / 32768.0;
                samples.push_back(sum / channels);
            }
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

bool near(double a, double b) { return a > 0 && b > 0 && std::abs(a - b) <= 0.03 * b; }

int sound(const std::string& path) {
    double rate = 0;
    const std::optional<std::vector<double>> recording = readWav(path, rate);
    if (!recording || rate <= 0) {
        std::printf("%s: not a 16-bit PCM WAV file\n", path.c_str());
        return 1;
    }
    const std::vector<double> heard = pitchTrack(*recording, rate);

    struct Expected {
        const char* what;
        std::function<void()> queue;
    };
    const Expected notes[] = {
        {"the start tune",
         [] {
             queueNote(256, 64, 20000, 20, Sine);
             queueNote(300, 3000, 20000, 30, Sine);
         }},
        {"the first step's note", [] { queueNote(150, 200, 16000, 4, Square); }},
        {"the second step's note", [] { queueNote(165, 217, 16000, 4, Square); }},
    };
    // Each note's steady windows (near both neighbours' pitch: not where one
    // note gives way to the next or to silence), in pieces of 80 ms: each
    // piece laid where it best fits the recording, after the piece before,
    // and heard when three in four of its windows are at the pitch heard
    // there; every piece of every note heard. The guest's clock follows its
    // own work, so its sound does not skip: a gap of 30 ms in a note fails it.
    // The two step notes, whose sweeps (150 to 200 Hz, 165 to 217 Hz) run
    // close together, are told apart by their order too.
    constexpr size_t Piece = 16;
    size_t next = 0;
    bool all = true;
    for (const Expected& note : notes) {
        const std::vector<double> track = pitchTrack(renderNotes(note.queue), SampleRate);
        std::vector<size_t> steady;
        for (size_t w = 1; w + 1 < track.size(); ++w) {
            if (near(track[w - 1], track[w]) && near(track[w + 1], track[w])) steady.push_back(w);
        }
        size_t pieces = 0, heardPieces = 0, first = heard.size();
        for (size_t begin = 0; begin < steady.size(); begin += Piece) {
            const size_t end = std::min(begin + Piece, steady.size());
            const size_t origin = steady[begin], span = steady[end - 1] - origin + 1;
            size_t best = 0, bestAt = 0;
            for (size_t at = next; at + span <= heard.size(); ++at) {
                size_t matched = 0;
                for (size_t k = begin; k < end; ++k) matched += near(heard[at + steady[k] - origin], track[steady[k]]);
                if (matched > best) {
                    best = matched;
                    bestAt = at;
                }
            }
            ++pieces;
            if (4 * best >= 3 * (end - begin)) {
                ++heardPieces;
                first = std::min(first, bestAt);
                next = bestAt + span;
            }
        }
        const bool ok = pieces > 0 && heardPieces == pieces;
        all = all && ok;
        std::printf("%s: %zu of its %zu pieces heard in order%s, from %.2f s\n", note.what, heardPieces, pieces,
                    ok ? "" : " (not all)", static_cast<double>(first) * HopSeconds);
    }
    return all ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "face") return face(args[1], args[2], args[3]);
    if (args.size() == 2 && args[0] == "sound") return sound(args[1]);
    std::fprintf(stderr, "usage: fullsys_look face GRAB.ppm BOARD FACE.bmp | sound RECORDING.wav\n");
    return 2;
}
