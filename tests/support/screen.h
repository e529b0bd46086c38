// Test fixtures over the real display code: the game's screen under SDL's dummy
// video driver, buttons scripted through the desktop pad's keyboard, and the
// segments read back from the pixels at their seeds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Once per process: SDL, the 320x240 16-bit screen, the input with the game's
// bindings, the painted face and the self-test (every segment out, colours
// recorded). Later calls only put every segment out and empty the blink list.
void openGameScreen();

// Every pixel of the screen, row by row.
std::vector<uint16_t> screenCopy();

// A segment is lit when the pixel at its seed reads 0.
bool segmentLit(int32_t segment);
// All 156 segments as a string of '1' (lit) and '0', segment 0 first.
std::string segmentStates();
// The lit segments among [first, last], as "a b c" in ascending order.
std::string litIn(int32_t first, int32_t last);

class Input;
// What the input answers for step and start, as "held step, pressed step, held
// start, pressed start", each '1' or '0'.
std::string stepAndStartAnswers(const Input& input);
// The same with "held quit" after them.
std::string stepStartAndQuitAnswers(const Input& input);

// Holds or releases a pad button (13 step, 8 start, 11 quit) for the next update.
void setButton(int button, bool down);
void releaseAllButtons();
