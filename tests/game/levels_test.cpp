// Level codes: the table read into stations and lanes, and the generator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/lanes.h"
#include "game/levels.h"
#include "game/random.h"
#include "game/stations.h"
#include "tests/game/driver.h"

namespace {

// A station as a word: its kind, and the phase of a cycling one.
std::string kindOf(const Station& station) {
    std::string kind;
    if (station.waitStation) kind += "wait";
    if (station.crumbleStation) kind += "crumble";
    if (station.windowStation) kind += "window";
    if (station.cycleStation) kind += "cycle" + std::to_string(station.timer);
    if (kind.empty()) kind = "plain";
    if (!station.cycleStation && station.timer != 0) kind += "+timer";
    return kind;
}

struct ParseCase {
    const char* code;
    std::vector<int32_t> lanes;
    std::vector<std::string> stations;
};

TEST(ParseLevelCode, SetsTheLanePositionsAndOneKindPerStation) {
    const ParseCase cases[] = {
        // level 0: an empty river of plain stations
        {LevelTable[0], {-1, -1, -1, -1}, {"plain", "plain", "plain", "plain", "plain", "plain", "plain", "plain", "plain", "plain", "plain"}},
        // level 17: waits at 0, 2, 4 and 9, a phase-0 cycle at 1, crumbling at 7 and 10
        {LevelTable[17], {1, -1, 2, 3}, {"wait", "cycle0", "wait", "plain", "wait", "plain", "plain", "crumble", "plain", "wait", "crumble"}},
        // level 119, the last of the table
        {LevelTable[119], {2, 4, 2, 1}, {"cycle25", "cycle0", "crumble", "wait", "crumble", "window", "cycle50", "crumble", "cycle0", "crumble", "plain"}},
        // every phase digit; "6" to "9" and any stranger character are an empty lane or a plain station
        {"56x9@s,0123456", {5, -1, -1, -1}, {"window", "wait", "crumble", "cycle0", "cycle25", "cycle50", "cycle75", "plain", "plain", "plain", "plain"}},
    };
    for (const ParseCase& c : cases) {
        memset(stations, 0, sizeof stations);
        parseLevelCode(c.code);
        EXPECT_EQ(std::vector<int32_t>(lanePosition, lanePosition + LaneCount), c.lanes) << c.code;
        std::vector<std::string> kinds;
        for (const Station& station : stations) kinds.push_back(kindOf(station));
        EXPECT_EQ(kinds, c.stations) << c.code;
    }
}

TEST(LevelTable, HoldsFifteenCharacterCodesOfTheKnownCharactersOnly) {
    for (int32_t lev = 0; lev < TableLevels; ++lev) {
        const std::string code = LevelTable[lev];
        ASSERT_EQ(code.size(), 15u) << "level " << lev;
        EXPECT_EQ(code.substr(0, 4).find_first_not_of("x012345"), std::string::npos) << "level " << lev;
        EXPECT_EQ(code.substr(4).find_first_not_of(".,s@0123"), std::string::npos) << "level " << lev;
    }
}

struct GeneratorCase {
    int32_t level;
    std::vector<int> draws;
    const char* code;
};

TEST(GenerateLevelCode, BuildsStationsFromTheDrawsThenSpendsTheRestOnLanes) {
    const std::vector<int> draws = {2, 4, 1, 6, 6, 7, 1, 5, 3, 8, 0, 2, 3, 5, 1, 2};
    const GeneratorCase cases[] = {
        // level 120 leaves 51 after the stations: four lane writes, all to lane 0, the last wins
        {120, draws, "2xxxs12300,@.,s"},
        // level 121 spreads the same writes over lanes 0, 1, 2 and 3
        {121, draws, "3512s12300,@.,s"},
        // level 122 alternates lanes 0 and 2; level 123 runs 0, 3, 2, 1
        {122, draws, "1x2xs12300,@.,s"},
        {123, draws, "3215s12300,@.,s"},
        // eleven costly stations overspend 120 at the last one: no lanes at all
        {120, std::vector<int>(11, 6), "xxxx,,,,,,,,,,,"},
        // ten costly stations spend exactly 120; the wait at station 10 overspends: no lane draws
        {120, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 2}, "xxxx,,,,,,,,,,s"},
        // two repeats at 5 each leave 14 of 120: one lane write, not two
        {120, {6, 6, 6, 6, 6, 6, 6, 6, 1, 1, 8, 2}, "2xxx,,,,,,,,,,."},
        // 132 lasts through the same stations with 9 left: exactly one lane write
        {132, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 2, 4}, "4xxx,,,,,,,,,,s"},
    };
    for (const GeneratorCase& c : cases) {
        scriptRandom(c.draws);
        EXPECT_STREQ(generateLevelCode(c.level), c.code) << "level " << c.level;
        EXPECT_EQ(randomDraws(), static_cast<int>(c.draws.size())) << "level " << c.level;
    }
    gameRandom = rand;
}

// A small fixed generator, so that the property below sees varied draws.
uint32_t lcgState = 1;
int lcg() {
    lcgState = lcgState * 1103515245u + 12345u;
    return static_cast<int>((lcgState >> 16) & 0x7FFF);
}

TEST(GenerateLevelCode, FillsOnlyTheLanesThatLevelModFourReaches) {
    // From level 177 on the budget always lasts through stations and four lane writes.
    const char* const lanesReached[4] = {"0", "0123", "02", "0123"};
    gameRandom = lcg;
    for (int32_t lev = 120; lev < 400; ++lev) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            lcgState = seed * 7919u + static_cast<uint32_t>(lev);
            const std::string code = generateLevelCode(lev);
            ASSERT_EQ(code.size(), 15u);
            EXPECT_EQ(code.substr(0, 4).find_first_not_of("x012345"), std::string::npos) << code;
            EXPECT_EQ(code.substr(4).find_first_not_of(".,s@0123"), std::string::npos) << code;
            const std::string reached = lanesReached[lev % 4];
            const bool noLanes = code.substr(0, 4) == "xxxx";
            for (int32_t lane = 0; lane < LaneCount; ++lane) {
                const bool filled = code[lane] != 'x';
                if (reached.find(static_cast<char>('0' + lane)) == std::string::npos) {
                    EXPECT_FALSE(filled) << "level " << lev << " " << code;
                } else if (lev >= 177) {
                    EXPECT_TRUE(filled) << "level " << lev << " " << code;
                }
            }
            if (lev >= 132) {
                EXPECT_FALSE(noLanes) << "level " << lev << " always completes its stations";
            }
        }
    }
    gameRandom = rand;
}

}  // namespace
