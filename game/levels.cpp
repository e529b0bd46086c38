// The level table, the level generator and the code parser. Main thread only.
#include "game/levels.h"

#include <cstring>

#include "game/lanes.h"
#include "game/random.h"
#include "game/stations.h"

// Row: the first level of ten; column: the level within them.
// clang-format off
const LevelCode LevelTable[TableLevels] = {
    //     +0                 +1                 +2                 +3                 +4                 +5                 +6                 +7                 +8                 +9
    "xxxx...........", "xxxx..,..,...,.", "xxxx.,,,.,.,,,.", "xxxx..s..s..,,s", "xxxx,,s,,s.,s,s", "x0xx...........", "x13x..,...,..,.", "x2x1..,,...,,.,", "xx0x...s,s...,.", "0xxx,,..0...0..",  // 0
    "xxxx..0..1..01.", "x2xx.0.3..,2,..", "x02x..,..2...01", "xx0xs..,,,,,,s.", "0000..,.,.,,...", "315x...,.0.,,..", "x0xx,,,,,.,,,,,", "1x23s0s.s..,.s,", "xxx0,,0...,,0.s", "0xxx...,..0123s",  // 10
    "xxxx0123012301s", "xxxx0123,,1230s", "xxxx012,,,,123s", "xxxx01,,,,,,12s", "xxxx....00....s", "xxxx...0000...s", "xxxx.000,,222.s", "xxxx.00112233.s", "xxxx.000111222s", "xxxx.00001111.s",  // 20
    "xx3x@...@...@..", "x20x.@@..@@,,,.", "x1xx..@0,,,..@s", "1xx4.0,,,0.@@,,", "2xxx.0,,2,,0.@s", "x1xx.@1.,@2..,,", "4125.,s,@.11s@,", "x0x3@,,,,,,,,,,", "x11xs33.@22@11.", "1xx0,,.s.,@012,",  // 30
    "x24x.@.001122,.", "x1x3@@.,,,s0,,.", "21x2,,@0s.,.,3.", "x51x.01230,,s@,", "5012,,,,.01.,,,", "5432.01.,,,,.01", "x13x.000112233s", "1xxx,,@s0,.0,,2", "x2x4.,.,@0s2.,s", "2x1x.01,,s.@.21",  // 40
    "xxxx.21..21.21.", "xxxx.0,,2,,0..s", "xxxx.01230121,s", "xxxx,,,,,,,,,,s", "xxxx@,,,,@,s,1.", "xxxx0,1,2,0,1,2", "xxxx0@12@1@012@", "xxxx.33333333.s", "xxxx.,,2,,,0,.s", "xxxxsssssssssss",  // 50
    "x02xs000.222@0s", "x122.s001,@,0.1", "1x2x32,,s@0,.1.", "0122,,,,.,,,,,@", "312x,,.s@0,,1.s", "21x1s,,@12.000,", "5x4x21,s@.123,s", "1x23.0123.s,,@s", "41210,s0,@,,2.2", "x31432.,1,2.s@0",  // 60
    "5543s.,.0123s@.", "1515s@.0.12,3.s", "415x,,,s,@0,123", "5x1210,,s.,@,12", "231x01222.@,,s2", "141x1,,1.s,,1,2", "2x14@,,s0,1,2@3", "x23x0,,2s1,,2.@", "111x012,s01,,@@", "41520,,.,,0.s,@",  // 70
    "xxxx.....02...s", "xxxx0,2,0,2,0,0", "xxxx0,,2,,0,,2s", "xxxx.@0,,0.@0,2", "xxxx00000,22222", "xxxx01232301212", "xxxxs,,,,,,,@@0", "xxxx32@10@32@10", "xxxx,1110s3332,", "xxxx@@@@@@@@@@@",  // 80
    "1423s,10,.32,,0", "214xss@123,,12s", "5015,,,.0,2,,@1", "21x2@,,3,s@,,2,", "3215,,s,.@12@,s", "3415,,@,0,,2,3@", "1214,1,,2@.3s.1", "24x12,3,1@..@s.", "0431,,,2,,,0@,,", "5024,.3,,@,s@,,",  // 90
    "1010,00112233,s", "1042,,s,,,@,,2,", "1x12@.,s,1,3,1@", "5123@,,,@,,@010", "4210,,0,1,3@s,,", "x151,s,,@,232,@", "0143@0,@3,@01s.", "1052,,,s,,s,,1,", "4515.,..3,1,3,1", "2451,s,012@01,s",  // 100
    "111001230.01230", "1425,,.,,.,,.,s", "1425.,,.,,.,.,@", "1425,,.,.,.,,.s", "1425,.,..,,.,.@", "52430,2,0@012,s", "1251,,,10,2@s01", "14250,,2s20@0,,", "2152,1,,@01s,10", "242110,s,@2,0,.",  // 110
};
// clang-format on

void parseLevelCode(const char* code) {
    for (int32_t lane = 0; lane < LaneCount; ++lane) {
        const char c = code[lane];
        lanePosition[lane] = c >= '0' && c <= '5' ? c - '0' : -1;
    }
    for (int32_t s = 0; s < StationCount; ++s) {
        const char c = code[4 + s];
        Station& station = stations[s];
        if (c == ',') {
            station.crumbleStation = 1;
        } else if (c >= '0' && c <= '3') {
            station.cycleStation = 1;
            station.timer = static_cast<uint32_t>(c - '0') * 25;
        } else if (c == '@') {
            station.windowStation = 1;
        } else if (c == 's') {
            station.waitStation = 1;
        }
    }
}

namespace {

bool isPhaseDigit(char c) { return c >= '0' && c <= '3'; }

constexpr int32_t LaneWriteCost = 15;

}  // namespace

const char* generateLevelCode(int32_t level) {
    static LevelCode code;
    memcpy(code, "xxxx...........", sizeof code);
    int32_t budget = level;
    char prev = '.';
    for (int32_t i = 4; i < 15; ++i) {
        char placed = '.';
        int32_t cost = 0;
        switch (gameRandom() % 9) {
            case 0: placed = ','; cost = 4; break;
            case 1: placed = prev; cost = 5; break;
            case 2: placed = 's'; cost = 3; break;
            case 3: placed = '@'; cost = 6; break;
            case 4:
            case 5:
                // The extra draw is taken only when no digit precedes.
                placed = isPhaseDigit(prev) ? ',' : static_cast<char>('0' + gameRandom() % 4);
                cost = 6;
                break;
            case 6:
            case 7:
                // A run of cycling platforms steps its phase on: 0, 1, 2, 3, 0, ...
                placed = isPhaseDigit(prev) ? (prev == '3' ? '0' : static_cast<char>(prev + 1)) : ',';
                cost = 12;
                break;
            default: break;
        }
        code[i] = placed;
        budget -= cost;
        // A level that runs out among the stations gets no lane objects at all.
        if (budget < 0) return code;
        prev = placed;
    }
    // The first lane write always happens; which lanes the writes reach depends
    // on level mod 4, so that some levels only ever fill lanes 0 and 2, or 0.
    for (int32_t j = 0; j < 4; ++j) {
        budget -= LaneWriteCost;
        code[(j * (level % 4)) % 4] = static_cast<char>('0' + gameRandom() % 6);
        if (budget < 0) break;
    }
    return code;
}

const char* levelCodeFor(int32_t level) { return level < TableLevels ? LevelTable[level] : generateLevelCode(level); }
