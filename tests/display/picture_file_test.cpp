// The committed LCD face, read as a file and checked apart from the tool that
// draws it: the exact BMP layout the game's loader expects, and the shape rules
// the segment fill relies on. Reads assets/background.bmp; no SDL.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "display/segments.h"

namespace {

constexpr size_t FaceFileSize = 38518;

std::vector<uint8_t> faceFile() {
    std::ifstream in(FACE_BMP, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t little(const std::vector<uint8_t>& file, size_t at, size_t bytes) {
    uint32_t value = 0;
    for (size_t i = bytes; i-- > 0;) value = value << 8 | file[at + i];
    return value;
}

// Palette indices of a picture, row 0 at the top.
struct Indexed {
    int width;
    int height;
    std::vector<uint8_t> entry;
    uint8_t at(int x, int y) const { return entry[static_cast<size_t>(y) * width + x]; }
};

struct Point {
    int x;
    int y;
};

// 4 bits a pixel, high nibble left, 160-byte rows stored bottom row first.
Indexed decodeFace(const std::vector<uint8_t>& file) {
    Indexed picture{320, 240, std::vector<uint8_t>(320 * 240)};
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t byte = file[118 + static_cast<size_t>(239 - y) * 160 + x / 2];
            picture.entry[static_cast<size_t>(y) * 320 + x] = x % 2 == 0 ? byte >> 4 : byte & 0x0f;
        }
    return picture;
}

// Appended piece by piece: GCC 12 at -O3 takes "literal" + std::string for an
// overlapping copy (a false -Wrestrict inside libstdc++).
std::string at(int x, int y) {
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ')';
    return text;
}

// Everything that would break the segment fill, one line per fault: each seed on
// a drawing pixel (entry 2) whose 4-connected region is its own, those regions
// covering every drawing pixel, bordered only by the face (entry 3) and clear of
// the picture's edge, and no pixel in entries 4 to 15.
std::vector<std::string> faceFaults(const Indexed& picture, std::span<const Point> seeds) {
    std::vector<std::string> faults;
    std::vector<int> region(picture.entry.size(), -1);  // owning seed of each reached pixel
    for (size_t i = 0; i < seeds.size(); ++i) {
        const auto [sx, sy] = seeds[i];
        if (picture.at(sx, sy) != 2) {
            faults.push_back("seed " + std::to_string(i) + " at " + at(sx, sy) + " is not on entry 2");
            continue;
        }
        const int owner = region[static_cast<size_t>(sy) * picture.width + sx];
        if (owner >= 0) {
            faults.push_back("seeds " + std::to_string(owner) + " and " + std::to_string(i) + " share one region");
            continue;
        }
        std::vector<Point> stack = {seeds[i]};
        region[static_cast<size_t>(sy) * picture.width + sx] = static_cast<int>(i);
        bool edgeReported = false;
        bool borderReported = false;
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            if (x == 0 || y == 0 || x == picture.width - 1 || y == picture.height - 1) {
                if (!edgeReported) faults.push_back("region of seed " + std::to_string(i) + " touches the edge at " + at(x, y));
                edgeReported = true;
            }
            const Point neighbours[4] = {{x, y - 1}, {x - 1, y}, {x, y + 1}, {x + 1, y}};
            for (const auto [nx, ny] : neighbours) {
                if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
                const uint8_t e = picture.at(nx, ny);
                if (e == 2) {
                    int& mark = region[static_cast<size_t>(ny) * picture.width + nx];
                    if (mark < 0) {
                        mark = static_cast<int>(i);
                        stack.push_back({nx, ny});
                    }
                } else if (e != 3 && !borderReported) {
                    faults.push_back("region of seed " + std::to_string(i) + " borders entry " + std::to_string(e) +
                                     " at " + at(nx, ny));
                    borderReported = true;
                }
            }
        }
    }
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t e = picture.at(x, y);
            if (e > 3) faults.push_back("pixel " + at(x, y) + " uses entry " + std::to_string(e));
            if (e == 2 && region[static_cast<size_t>(y) * picture.width + x] < 0)
                faults.push_back("drawing pixel " + at(x, y) + " belongs to no seed");
        }
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

TEST(PictureFile, HeaderIsTheLayoutTheLoaderReads) {
    const std::vector<uint8_t> file = faceFile();
    ASSERT_EQ(file.size(), FaceFileSize) << FACE_BMP;
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    struct Field {
        size_t offset;
        size_t bytes;
        uint32_t expected;
        const char* what;
    };
    const Field fields[] = {
        {2, 4, 38518, "the file size is 38518 bytes"},
        {6, 4, 0, "the reserved words are 0"},
        {10, 4, 118, "the pixels start at byte 118"},
        {14, 4, 40, "the info header is 40 bytes"},
        {18, 4, 320, "the picture is 320 wide"},
        {22, 4, 240, "the height is +240, bottom row first"},
        {26, 2, 1, "there is one plane"},
        {28, 2, 4, "a pixel is 4 bits"},
        {30, 4, 0, "nothing is compressed"},
        {34, 4, 38400, "the pixel data is 38400 bytes"},
        {38, 4, 2851, "2851 pixels per metre across"},
        {42, 4, 2851, "2851 pixels per metre down"},
        {46, 4, 16, "16 colours are used"},
        {50, 4, 16, "16 colours are important"},
    };
    for (const Field& field : fields)
        EXPECT_EQ(little(file, field.offset, field.bytes), field.expected) << field.what;
}

TEST(PictureFile, PaletteIsStoredBlueGreenRedZero) {
    const std::vector<uint8_t> file = faceFile();
    ASSERT_EQ(file.size(), FaceFileSize);
    struct Colour {
        int entry;
        uint8_t red, green, blue;
    };
    const Colour palette[] = {
        {0, 96, 192, 112},   // the banks
        {1, 96, 160, 192},   // the ripples
        {2, 208, 224, 192},  // every drawing that lights up
        {3, 224, 240, 208},  // the face
        {4, 0, 0, 0},  {5, 0, 0, 0},  {6, 0, 0, 0},  {7, 0, 0, 0},  {8, 0, 0, 0},  {9, 0, 0, 0},
        {10, 0, 0, 0}, {11, 0, 0, 0}, {12, 0, 0, 0}, {13, 0, 0, 0}, {14, 0, 0, 0}, {15, 0, 0, 0},
    };
    for (const Colour& colour : palette) {
        const size_t at = 54 + 4 * static_cast<size_t>(colour.entry);
        EXPECT_EQ(file[at], colour.blue) << "blue of entry " << colour.entry;
        EXPECT_EQ(file[at + 1], colour.green) << "green of entry " << colour.entry;
        EXPECT_EQ(file[at + 2], colour.red) << "red of entry " << colour.entry;
        EXPECT_EQ(file[at + 3], 0) << "fourth byte of entry " << colour.entry;
    }
}

TEST(PictureFile, EverySegmentIsItsOwnClosedDrawing) {
    const std::vector<uint8_t> file = faceFile();
    ASSERT_EQ(file.size(), FaceFileSize);
    std::vector<Point> seeds;
    for (const SegmentSeed& seed : SegmentTable) seeds.push_back({seed.x, seed.y});
    ASSERT_EQ(seeds.size(), 156u);
    EXPECT_EQ(joined(faceFaults(decodeFace(file), seeds)), "");
}

// The checker itself, on small hand-made pictures: digits are palette entries.
struct Fixture {
    const char* what;
    std::vector<std::string> rows;
    std::vector<Point> seeds;
    const char* fault;  // a piece of the expected report; "" for a sound picture
};

Indexed picture(const std::vector<std::string>& rows) {
    Indexed result{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const auto& row : rows)
        for (const char c : row) result.entry.push_back(static_cast<uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10));
    return result;
}

TEST(FaceChecker, CatchesDrawingsThatWouldRunTogether) {
    const Fixture fixtures[] = {
        {"two drawings a pixel apart are sound", {"33333333", "32232223", "33333333"}, {{1, 1}, {5, 1}}, ""},
        {"drawings meeting only at a corner stay apart", {"333333", "322333", "333223", "333333"}, {{1, 1}, {4, 2}}, ""},
        {"two drawings side by side are one region", {"333333", "322223", "333333"}, {{1, 1}, {4, 1}},
         "seeds 0 and 1 share one region"},
        {"a drawing on the top edge is caught", {"323333", "323333", "333333"}, {{1, 1}}, "touches the edge at (1, 0)"},
        {"a drawing on the right edge is caught", {"333333", "333322", "333333"}, {{4, 1}}, "touches the edge at (5, 1)"},
        {"a drawing against a bank is caught", {"333333", "322033", "333333"}, {{1, 1}}, "borders entry 0 at (3, 1)"},
        {"a drawing against a ripple is caught", {"333333", "322333", "313333"}, {{2, 1}}, "borders entry 1 at (1, 2)"},
        {"a drawing pixel without a seed is caught", {"333333", "323323", "333333"}, {{1, 1}},
         "drawing pixel (4, 1) belongs to no seed"},
        {"a seed on the face is caught", {"333333", "323333", "333333"}, {{1, 1}, {3, 1}}, "seed 1 at (3, 1) is not on entry 2"},
        {"a pixel in entry 10 is caught", {"3333", "32A3", "3333"}, {{1, 1}}, "uses entry 10"},
    };
    for (const Fixture& fixture : fixtures) {
        const std::string report = joined(faceFaults(picture(fixture.rows), fixture.seeds));
        if (std::string(fixture.fault).empty())
            EXPECT_EQ(report, "") << fixture.what;
        else
            EXPECT_NE(report.find(fixture.fault), std::string::npos) << fixture.what << "; report:\n" << report;
    }
}

}  // namespace
