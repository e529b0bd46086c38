// Action queries over histories of button states, through the desktop pad.
#include <gtest/gtest.h>

#include <vector>

#include "input/input.h"
#include "tests/support/screen.h"

namespace {

// One update: which of the step (13) and start (8) buttons are down, and the
// answers expected afterwards as "held step, pressed step, held start, pressed start".
struct Sample {
    bool step;
    bool start;
    const char* answers;
};

// The samples are successive updates of one Input, so each expected answer depends on the samples
// before it: step down twice running gives "1100", then "1000".
struct History {
    const char* name;
    std::vector<Sample> samples;
};

TEST(InputTest, AnswersFollowTheButtonHistory) {
    openGameScreen();
    const History histories[] = {
        {"held over ticks: pressed once, held throughout",
         {{true, false, "1100"}, {true, false, "1000"}, {true, false, "1000"}, {false, false, "0000"}}},
        {"released: neither held nor pressed in that tick",
         {{false, false, "0000"}, {true, false, "1100"}, {false, false, "0000"}, {false, false, "0000"}}},
        {"two buttons in the same tick answer independently",
         {{true, true, "1111"}, {false, true, "0010"}, {true, false, "1100"}}},
        {"pressed again after a release counts again",
         {{true, false, "1100"}, {false, false, "0000"}, {true, false, "1100"}}},
    };
    for (const History& history : histories) {
        // A new Input for each history keeps the last one's buttons out of the first answer. The
        // third history ends with step down and the fourth begins with it down; a shared Input
        // would see it still held and answer "1000", not "1100".
        Input input;
        input.setMapping(ActionStep, 13);
        input.setMapping(ActionStart, 8);
        input.setMapping(ActionQuit, 11);
        for (size_t i = 0; i < history.samples.size(); ++i) {
            const Sample& sample = history.samples[i];
            // Both buttons are set for every sample, so a false releases what the sample before
            // pressed, and both changes land in the same update.
            setButton(13, sample.step);
            setButton(8, sample.start);
            input.update();
            EXPECT_EQ(stepAndStartAnswers(input), sample.answers) << history.name << ", update " << i + 1;
        }
        // Button state lives outside Input and would outlast it; a history may end with step still
        // down.
        releaseAllButtons();
    }
}

TEST(InputTest, NothingIsHeldOrPressedBeforeTheFirstUpdate) {
    openGameScreen();
    // The buttons go down before Input exists, so the zeros below show that neither constructing
    // nor mapping it reads them.
    setButton(13, true);
    setButton(8, true);
    Input input;
    input.setMapping(ActionStep, 13);
    input.setMapping(ActionStart, 8);
    input.setMapping(ActionQuit, 11);
    EXPECT_EQ(stepAndStartAnswers(input), "0000");
    EXPECT_EQ(input.query(Held, ActionQuit), 0);
    releaseAllButtons();
}

TEST(InputTest, TheDesktopPadHasTheDevicesNineteenButtonsWithoutAJoystick) {
    openGameScreen();
    Input input;
    EXPECT_EQ(input.joystick, nullptr);
    // That is 46, the length the device's pad tests expect too.
    EXPECT_EQ(input.length, 2 * 19 + 8);
    input.setMapping(ActionQuit, 11);
    setButton(11, true);
    input.update();
    EXPECT_EQ(input.query(Held, ActionQuit), 1);
    releaseAllButtons();
}

}  // namespace
