/*
 * Checks how a settings panel shows and hides its buttons by scaling them over several frames. The
 * fixture registers two inactive buttons with one panel; tests open, close or toggle it, then step
 * the world and sample the first button's scale after each frame. A button changes by 0.2 a frame
 * and is deactivated once it reaches zero, so a full shrink takes five frames.
 */
#include "flow/ConfigButton.h"
#include "flow/Configbtn.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using game::Configbtn;
using game::ConfigButton;

namespace {

class SettingsPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        panel = &tw.Add<ConfigButton>("Settings");
        for (const char* name : {"Sound", "Haptics"}) {
            GameObject& button = tw.world().CreateInactiveObject(name);
            buttons.push_back(&button.AddComponent<Configbtn>());
            panel->buttons.push_back(button);
        }
    }
    // The first button's scale at each of the next frames.
    std::vector<float> Scales(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            tw.Step();
            out.push_back(buttons[0]->transform().localScale().x);
        }
        return out;
    }

    testing_support::TestWorld tw;
    ConfigButton* panel = nullptr;
    std::vector<Configbtn*> buttons;
};

void ExpectScales(const std::vector<float>& got, const std::vector<float>& want) {
    // Stops this helper before it indexes past the shorter list; the calling test still carries
    // on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "frame " << i + 1;
}

}  // namespace

TEST_F(SettingsPanelTest, FirstShowIsFullSizeThenScalesOutAndInOverFiveFrames) {
    panel->OpenConfig();
    EXPECT_TRUE(buttons[0]->gameObject().activeSelf());
    // The very first show skips the growth and starts at full scale.
    ExpectScales(Scales(1), {1});

    panel->CloseConfig();
    ExpectScales(Scales(5), {0.8f, 0.6f, 0.4f, 0.2f, 0});
    EXPECT_FALSE(buttons[0]->gameObject().activeSelf()) << "hidden once shrunk";
    EXPECT_FALSE(buttons[1]->gameObject().activeSelf());

    panel->OpenConfig();
    // The sixth sample shows that the scale stops at 1 rather than overshooting.
    ExpectScales(Scales(6), {0.2f, 0.4f, 0.6f, 0.8f, 1, 1});
    EXPECT_FALSE(buttons[0]->grow);
}

TEST_F(SettingsPanelTest, ToggleAlternatesAndClosingAClosedPanelKeepsButtonsHidden) {
    panel->ToggleConfig();
    EXPECT_TRUE(panel->open());
    tw.Step();
    panel->ToggleConfig();
    EXPECT_FALSE(panel->open());
    // Five frames finish the shrink from 1 to 0, so the buttons are already inactive when the
    // panel is closed again.
    tw.Step(5);
    panel->CloseConfig();
    tw.Step(3);
    EXPECT_FALSE(buttons[0]->gameObject().activeSelf());
    EXPECT_TRUE(buttons[0]->shrink) << "set again; an inactive button runs no frame";
}

TEST_F(SettingsPanelTest, ShownWhileStillShrinkingScalesInThenStraightOut) {
    panel->OpenConfig();
    tw.Step();
    panel->CloseConfig();
    tw.Step(5);
    buttons[0]->shrink = true;  // closed while inactive, then shown by other means
    buttons[0]->gameObject().SetActive(true);
    // Growth runs to the end before the pending shrink starts: 1 is reached on frame five, 0.8
    // follows on frame six, and frame ten hides the button.
    ExpectScales(Scales(10), {0.2f, 0.4f, 0.6f, 0.8f, 1, 0.8f, 0.6f, 0.4f, 0.2f, 0});
    EXPECT_FALSE(buttons[0]->gameObject().activeSelf());
}
