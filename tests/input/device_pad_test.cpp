// The device's pad without a joystick 0, through Input: nineteen buttons, every
// one released, nothing read outside the arrays (AddressSanitizer watches); and
// a quit request from SDL, as SIGTERM makes it, holds quit from then on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>

#include "input/input.h"
#include "machine/pad.h"

namespace {

struct Answers {
    int32_t heldStep, pressedStep, heldStart, heldQuit, pressedQuit;
    bool operator==(const Answers&) const = default;
};

void PrintTo(const Answers& a, std::ostream* out) {
    *out << "step held " << a.heldStep << " pressed " << a.pressedStep << ", start held " << a.heldStart
         << ", quit held " << a.heldQuit << " pressed " << a.pressedQuit;
}

Answers answers(const Input& input) {
    return {input.query(Held, ActionStep), input.query(Pressed, ActionStep), input.query(Held, ActionStart),
            input.query(Held, ActionQuit), input.query(Pressed, ActionQuit)};
}

// One process, one SDL: the request cannot be taken back, so the steps run in
// order, each row one update of the pad.
TEST(DevicePadTest, WithoutAJoystickEveryButtonIsUpUntilAQuitRequestHoldsQuit) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    ASSERT_EQ(SDL_NumJoysticks(), 0) << "this test wants a machine with no joystick";
    Input input;
    input.setMapping(ActionStep, 13);
    input.setMapping(ActionStart, 8);
    input.setMapping(ActionQuit, 11);
    EXPECT_EQ(input.joystick, nullptr);
    EXPECT_EQ(input.length, 2 * 19 + 8) << "the arrays cover the device's 19 buttons";

    struct Step {
        const char* sentence;
        int signal;  // raised before the update, 0 for none
        Answers expected;
    };
    const Step steps[] = {
        {"no joystick: every button up", 0, {0, 0, 0, 0, 0}},
        {"still every button up a tick later", 0, {0, 0, 0, 0, 0}},
        {"SIGTERM: quit goes down, nothing else", SIGTERM, {0, 0, 0, 1, 1}},
        {"quit stays held after the request", 0, {0, 0, 0, 1, 0}},
        {"and the next tick too", 0, {0, 0, 0, 1, 0}},
    };
    for (const Step& step : steps) {
        if (step.signal) std::raise(step.signal);
        input.update();
        EXPECT_EQ(answers(input), step.expected) << step.sentence;
        for (int button = 0; button < padButtonCount(input.joystick); ++button) {
            if (button == 11) continue;
            EXPECT_EQ(input.current[button], 0) << step.sentence << ", button " << button;
        }
    }
    SDL_Quit();
}

}  // namespace
