// draw_face: draws the LCD face from the text shapes in tools/face/ and writes it
// as the game's 4-bit BMP. A build-time tool on one thread, not part of the game.
//
//   draw_face <output.bmp>
//
// The picture is painted in layers: the pale face (palette entry 3) everywhere,
// then the areas of banks.txt in order, then every placement of layout.txt in
// order. A placement stamps one drawing (tools/face/<name>.txt) at a point,
// optionally flipped left for right. Its segment pieces become entry 2 and belong
// to segment first + member; its ink pieces take their own entry (the ripples).
// Last, every bank pixel next to a segment (8-neighbourhood) becomes the face, so
// a lit segment on a bank keeps a pale margin.
//
// Before anything is written the tool checks what the game relies on, and stops
// with a message naming the place: drawings do not overlap, every seed of
// SegmentTable lies on its own segment, each segment is one 4-connected region
// whose outside 4-neighbours are all face, none touches the screen edge, and ink
// keeps two pixels of face between itself and any drawing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "display/segments.h"

namespace {

constexpr int Width = 320;
constexpr int Height = 240;
constexpr int RowBytes = Width / 2;
constexpr int PixelOffset = 118;
constexpr int FileSize = PixelOffset + RowBytes * Height;

constexpr uint8_t BankEntry = 0;
constexpr uint8_t RippleEntry = 1;
constexpr uint8_t DrawingEntry = 2;
constexpr uint8_t FaceEntry = 3;
constexpr int InkClearance = 3;  // ink at least this far (in either axis) from any drawing

// Palette entries 0..3 as red, green, blue; 4..15 stay black and unused.
constexpr std::array<std::array<uint8_t, 3>, 4> Palette = {{
    {96, 192, 112},   // banks
    {96, 160, 192},   // ripples
    {208, 224, 192},  // drawings that light up
    {224, 240, 208},  // the face
}};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "draw_face: %s\n", message.c_str());
    std::exit(1);
}

// One letter of a drawing: a segment piece (member number, entry 2) or ink (a
// palette entry of its own).
struct Piece {
    bool segment;
    int value;
};

struct Drawing {
    std::string name;
    std::map<char, Piece> pieces;
    int anchorColumn = 0;
    int anchorRow = 0;
    int flippedColumn = -1;  // grid column on the point when flipped; -1: never flipped
    std::vector<std::string> grid;
};

struct Picture {
    std::array<std::array<uint8_t, Width>, Height> entry{};
    std::array<std::array<int16_t, Width>, Height> owner{};  // segment index, -1 for none
};

bool inside(int x, int y) { return x >= 0 && y >= 0 && x < Width && y < Height; }

// Appended piece by piece: GCC 12 at -O3 takes "literal" + std::string for an
// overlapping copy (a false -Wrestrict inside libstdc++).
std::string place(int x, int y) {
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ')';
    return text;
}

// Lines of a description file with '#' comments and blank lines removed, except
// inside a grid, where every line counts until "end".
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail("cannot read " + path);
    std::vector<std::string> lines;
    std::string line;
    bool inGrid = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inGrid) {
            lines.push_back(line);
            if (line == "end") inGrid = false;
            continue;
        }
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) continue;
        lines.push_back(line);
        if (line == "grid") inGrid = true;
    }
    return lines;
}

Drawing loadDrawing(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/" + name + ".txt";
    Drawing drawing;
    drawing.name = name;
    const auto lines = readLines(path);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::string keyword;
        words >> keyword;
        if (keyword == "piece" || keyword == "ink") {
            char letter = 0;
            int value = -1;
            words >> letter >> value;
            if (!words || letter == '.' || drawing.pieces.count(letter) != 0)
                fail(path + ": bad line \"" + lines[i] + "\"");
            if (keyword == "ink" && (value == DrawingEntry || value < 0 || value > FaceEntry))
                fail(path + ": ink must be entry 0, 1 or 3");
            drawing.pieces[letter] = Piece{keyword == "piece", value};
        } else if (keyword == "anchor") {
            words >> drawing.anchorColumn >> drawing.anchorRow;
            if (!words) fail(path + ": bad anchor");
        } else if (keyword == "flipped") {
            words >> drawing.flippedColumn;
            if (!words) fail(path + ": bad flipped anchor");
        } else if (keyword == "grid") {
            for (++i; i < lines.size() && lines[i] != "end"; ++i) drawing.grid.push_back(lines[i]);
        } else {
            fail(path + ": unknown line \"" + lines[i] + "\"");
        }
    }
    if (drawing.grid.empty()) fail(path + ": no grid");
    for (const auto& row : drawing.grid)
        for (const char c : row)
            if (c != '.' && c != ' ' && drawing.pieces.count(c) == 0)
                fail(path + ": letter '" + std::string(1, c) + "' in the grid is not a piece");
    return drawing;
}

// Polygons of banks.txt: "area <entry>", then one "x y" corner per line, "end".
void paintAreas(Picture& picture, const std::string& path) {
    const auto lines = readLines(path);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::string keyword;
        int entry = -1;
        words >> keyword >> entry;
        if (keyword != "area" || entry < 0 || entry > FaceEntry || entry == DrawingEntry)
            fail(path + ": expected \"area <entry 0, 1 or 3>\", found \"" + lines[i] + "\"");
        std::vector<std::array<int, 2>> corners;
        for (++i; i < lines.size() && lines[i] != "end"; ++i) {
            std::istringstream point(lines[i]);
            int x = 0;
            int y = 0;
            point >> x >> y;
            if (!point) fail(path + ": bad corner \"" + lines[i] + "\"");
            corners.push_back({x, y});
        }
        if (corners.size() < 3) fail(path + ": an area needs three corners");
        // Even-odd fill sampled at pixel centres, in exact integer arithmetic on
        // doubled coordinates so the picture is the same on every machine.
        for (int y = 0; y < Height; ++y) {
            const int64_t cy = 2 * y + 1;
            std::vector<std::pair<int64_t, int64_t>> crossings;  // x = num / den, den > 0
            for (size_t k = 0; k < corners.size(); ++k) {
                const auto [x0, y0] = corners[k];
                const auto [x1, y1] = corners[(k + 1) % corners.size()];
                const int64_t a = 2 * y0;
                const int64_t b = 2 * y1;
                if ((cy < a) == (cy < b)) continue;
                // x at cy, doubled: 2*x0 + (cy - a) * 2*(x1 - x0) / (b - a)
                int64_t num = 2 * x0 * (b - a) + (cy - a) * 2 * (x1 - x0);
                int64_t den = b - a;
                if (den < 0) { num = -num; den = -den; }
                crossings.push_back({num, den});
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const auto& p, const auto& q) { return p.first * q.second < q.first * p.second; });
            for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
                for (int x = 0; x < Width; ++x) {
                    const int64_t cx = 2 * x + 1;
                    const auto [n0, d0] = crossings[k];
                    const auto [n1, d1] = crossings[k + 1];
                    if (cx * d0 >= n0 && cx * d1 < n1) picture.entry[y][x] = static_cast<uint8_t>(entry);
                }
            }
        }
    }
}

struct Ink {
    int x;
    int y;
    std::string drawing;
};

// One line of layout.txt: "<drawing> <x> <y> [flipped] [first segment]".
void stamp(Picture& picture, std::vector<Ink>& inks, const Drawing& drawing, int x, int y, bool flipped,
           int firstSegment, const std::string& line) {
    if (flipped && drawing.flippedColumn < 0) fail("\"" + line + "\": " + drawing.name + " cannot be flipped");
    for (int row = 0; row < static_cast<int>(drawing.grid.size()); ++row) {
        const std::string& text = drawing.grid[row];
        for (int column = 0; column < static_cast<int>(text.size()); ++column) {
            const auto found = drawing.pieces.find(text[column]);
            if (found == drawing.pieces.end()) continue;
            const int px = flipped ? x - (column - drawing.flippedColumn) : x + (column - drawing.anchorColumn);
            const int py = y + (row - drawing.anchorRow);
            if (!inside(px, py)) fail("\"" + line + "\": pixel " + place(px, py) + " is off the screen");
            const Piece piece = found->second;
            if (piece.segment) {
                if (firstSegment < 0) fail("\"" + line + "\": " + drawing.name + " needs a first segment");
                const int segment = firstSegment + piece.value;
                if (segment >= SegmentCount) fail("\"" + line + "\": segment " + std::to_string(segment) + " out of range");
                if (picture.owner[py][px] >= 0)
                    fail("\"" + line + "\": segment " + std::to_string(segment) + " overlaps segment " +
                         std::to_string(picture.owner[py][px]) + " at " + place(px, py));
                if (picture.entry[py][px] == RippleEntry) fail("\"" + line + "\": covers a ripple at " + place(px, py));
                picture.entry[py][px] = DrawingEntry;
                picture.owner[py][px] = static_cast<int16_t>(segment);
            } else {
                if (picture.entry[py][px] != FaceEntry)
                    fail("\"" + line + "\": ink off the open face at " + place(px, py));
                picture.entry[py][px] = static_cast<uint8_t>(piece.value);
                inks.push_back({px, py, line});
            }
        }
    }
}

void paintLayout(Picture& picture, std::vector<Ink>& inks, const std::string& folder) {
    std::map<std::string, Drawing> drawings;
    for (const auto& line : readLines(folder + "/layout.txt")) {
        std::istringstream words(line);
        std::string name;
        int x = 0;
        int y = 0;
        words >> name >> x >> y;
        if (!words) fail("layout.txt: bad line \"" + line + "\"");
        bool flipped = false;
        int firstSegment = -1;
        std::string word;
        while (words >> word) {
            if (word == "flipped") {
                flipped = true;
            } else {
                try {
                    firstSegment = std::stoi(word);
                } catch (...) {
                    fail("layout.txt: bad word \"" + word + "\" in \"" + line + "\"");
                }
            }
        }
        if (drawings.count(name) == 0) drawings[name] = loadDrawing(folder, name);
        stamp(picture, inks, drawings[name], x, y, flipped, firstSegment, line);
    }
}

// Bank pixels around a drawing become face, so that a lit segment stands on pale.
void clearMargins(Picture& picture) {
    const auto before = picture.entry;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if (before[y][x] != DrawingEntry) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (inside(x + dx, y + dy) && before[y + dy][x + dx] == BankEntry)
                        picture.entry[y + dy][x + dx] = FaceEntry;
        }
}

void checkInk(const Picture& picture, const std::vector<Ink>& inks) {
    for (const Ink& ink : inks)
        for (int dy = -InkClearance + 1; dy < InkClearance; ++dy)
            for (int dx = -InkClearance + 1; dx < InkClearance; ++dx)
                if (inside(ink.x + dx, ink.y + dy) && picture.owner[ink.y + dy][ink.x + dx] >= 0)
                    fail("\"" + ink.drawing + "\": ink at " + place(ink.x, ink.y) + " crowds segment " +
                         std::to_string(picture.owner[ink.y + dy][ink.x + dx]));
}

// What the game's flood fill relies on; returns each segment's pixel count.
std::vector<int> checkSegments(const Picture& picture) {
    std::vector<int> size(SegmentCount, 0);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int segment = picture.owner[y][x];
            if (segment < 0) continue;
            ++size[segment];
            if (x == 0 || y == 0 || x == Width - 1 || y == Height - 1)
                fail("segment " + std::to_string(segment) + " touches the screen edge at " + place(x, y));
            const int steps[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
            for (const auto& step : steps) {
                const int nx = x + step[0];
                const int ny = y + step[1];
                if (picture.owner[ny][nx] == segment) continue;
                if (picture.owner[ny][nx] >= 0)
                    fail("segments " + std::to_string(segment) + " and " + std::to_string(picture.owner[ny][nx]) +
                         " touch at " + place(x, y));
                if (picture.entry[ny][nx] != FaceEntry)
                    fail("segment " + std::to_string(segment) + " has no face margin at " + place(nx, ny));
            }
        }
    for (int segment = 0; segment < SegmentCount; ++segment) {
        const SegmentSeed& seed = SegmentTable[segment];
        if (picture.owner[seed.y][seed.x] != segment)
            fail("the seed of segment " + std::to_string(segment) + " at " + place(seed.x, seed.y) +
                 (picture.owner[seed.y][seed.x] < 0 ? " is not drawn"
                                                    : " lies on segment " + std::to_string(picture.owner[seed.y][seed.x])));
        // One region: everything the segment owns is reached from its seed.
        std::vector<std::array<int, 2>> stack = {{seed.x, seed.y}};
        std::vector<std::vector<bool>> seen(Height, std::vector<bool>(Width, false));
        seen[seed.y][seed.x] = true;
        int reached = 0;
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            ++reached;
            const int steps[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
            for (const auto& step : steps) {
                const int nx = x + step[0];
                const int ny = y + step[1];
                if (picture.owner[ny][nx] == segment && !seen[ny][nx]) {
                    seen[ny][nx] = true;
                    stack.push_back({nx, ny});
                }
            }
        }
        if (reached != size[segment])
            fail("segment " + std::to_string(segment) + " falls apart: " + std::to_string(size[segment] - reached) +
                 " of its pixels are not 4-connected to its seed");
    }
    return size;
}

void put16(std::vector<uint8_t>& file, size_t at, uint32_t value) {
    file[at] = static_cast<uint8_t>(value);
    file[at + 1] = static_cast<uint8_t>(value >> 8);
}

void put32(std::vector<uint8_t>& file, size_t at, uint32_t value) {
    put16(file, at, value & 0xffff);
    put16(file, at + 2, value >> 16);
}

std::vector<uint8_t> encode(const Picture& picture) {
    std::vector<uint8_t> file(FileSize, 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, FileSize);
    put32(file, 10, PixelOffset);
    put32(file, 14, 40);
    put32(file, 18, Width);
    put32(file, 22, Height);  // positive: bottom row first
    put16(file, 26, 1);
    put16(file, 28, 4);
    put32(file, 30, 0);
    put32(file, 34, RowBytes * Height);
    put32(file, 38, 2851);  // 72 dots per inch
    put32(file, 42, 2851);
    put32(file, 46, 16);
    put32(file, 50, 16);
    for (size_t i = 0; i < Palette.size(); ++i) {
        file[54 + 4 * i] = Palette[i][2];
        file[54 + 4 * i + 1] = Palette[i][1];
        file[54 + 4 * i + 2] = Palette[i][0];
    }
    for (int y = 0; y < Height; ++y) {
        const size_t row = PixelOffset + static_cast<size_t>(Height - 1 - y) * RowBytes;
        for (int x = 0; x < Width; x += 2)
            file[row + x / 2] = static_cast<uint8_t>(picture.entry[y][x] << 4 | picture.entry[y][x + 1]);
    }
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_face <output.bmp>\n");
        return 2;
    }
    auto picture = std::make_unique<Picture>();
    for (auto& row : picture->entry) row.fill(FaceEntry);
    for (auto& row : picture->owner) row.fill(-1);

    std::vector<Ink> inks;
    paintAreas(*picture, std::string(FACE_DIR) + "/banks.txt");
    paintLayout(*picture, inks, FACE_DIR);
    clearMargins(*picture);
    checkInk(*picture, inks);
    const std::vector<int> size = checkSegments(*picture);

    const auto file = encode(*picture);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) fail(std::string("cannot write ") + argv[1]);

    std::array<int, 4> count{};
    for (const auto& row : picture->entry)
        for (const uint8_t e : row) ++count[e];
    const auto smallest = std::min_element(size.begin(), size.end());
    const auto largest = std::max_element(size.begin(), size.end());
    std::printf("draw_face: banks %d, ripples %d, drawings %d, face %d pixels; "
                "regions %d (segment %d) to %d (segment %d) pixels\n",
                count[BankEntry], count[RippleEntry], count[DrawingEntry], count[FaceEntry], *smallest,
                static_cast<int>(smallest - size.begin()), *largest, static_cast<int>(largest - size.begin()));
    return 0;
}
