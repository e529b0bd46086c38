// Test fixtures: the game's screen and pad, headless.
#include "tests/support/screen.h"

#include <SDL.h>

#include <cstdlib>

#include "app/app.h"
#include "display/blink.h"
#include "display/picture.h"
#include "display/segments.h"
#include "input/input.h"

namespace {

SDLKey keyOf(int button) {
    switch (button) {
        case 13: return SDLK_SPACE;
        case 8: return SDLK_RETURN;
        default: return SDLK_ESCAPE;
    }
}

}  // namespace

void openGameScreen() {
    if (app) {
        allSegmentsOff();
        blinkClear();
        releaseAllButtons();
        app->input->update();  // forget buttons an earlier test left down
        return;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    openFace();
}

std::vector<uint16_t> screenCopy() {
    std::vector<uint16_t> pixels;
    for (int32_t y = 0; y < ScreenHeight; ++y)
        for (int32_t x = 0; x < ScreenWidth; ++x) pixels.push_back(readPixel(x, y));
    return pixels;
}

bool segmentLit(int32_t segment) { return readPixel(SegmentTable[segment].x, SegmentTable[segment].y) == 0; }

std::string segmentStates() {
    std::string states;
    for (int32_t i = 0; i < SegmentCount; ++i) states += segmentLit(i) ? '1' : '0';
    return states;
}

std::string litIn(int32_t first, int32_t last) {
    std::string lit;
    for (int32_t i = first; i <= last; ++i) {
        if (!segmentLit(i)) continue;
        if (!lit.empty()) lit += ' ';
        lit += std::to_string(i);
    }
    return lit;
}

std::string stepAndStartAnswers(const Input& input) {
    std::string text;
    for (int32_t action : {ActionStep, ActionStart}) {
        text += input.query(Held, action) ? '1' : '0';
        text += input.query(Pressed, action) ? '1' : '0';
    }
    return text;
}

std::string stepStartAndQuitAnswers(const Input& input) {
    return stepAndStartAnswers(input) + (input.query(Held, ActionQuit) ? '1' : '0');
}

void setButton(int button, bool down) { SDL_GetKeyState(nullptr)[keyOf(button)] = down ? 1 : 0; }

void releaseAllButtons() {
    for (int button : {13, 8, 11}) setButton(button, false);
}
