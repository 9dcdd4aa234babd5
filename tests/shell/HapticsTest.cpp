// The vibration switch and the haptics it drives, on a real SDL game controller: a virtual one that SDL
// itself provides, whose rumble this test records. Without a controller the switches go away.
#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>
#include <vector>

#include "DriverFixture.h"
#include "services/Haptics.h"

namespace purrfall::test {
namespace {

// A virtual game controller that can rumble; each rumble request is noted (low, high motor).
class VirtualPad {
public:
    VirtualPad() {
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Purrfall test pad";
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualPad*>(self)->rumbles.emplace_back(low, high);
            return 0;
        };
        index = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~VirtualPad() {
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool Attached() const { return index >= 0; }
    // The strong motor settings requested, leaving out the stops.
    std::vector<std::pair<Uint16, Uint16>> Pulses() const {
        std::vector<std::pair<Uint16, Uint16>> out;
        for (const auto& r : rumbles)
            if (r.first || r.second) out.push_back(r);
        return out;
    }

    std::vector<std::pair<Uint16, Uint16>> rumbles;

private:
    int index = -1;
};

const char* const AT_SETTINGS =
    "savefile set TutorialCheck bool true\nrestart\nwaituntil objects.startButtonPanel.active == true "
    "timeout 8\n"
    "wait 0.5\nclick footerSettingButton\n";

using Vibration = DriverFixture;

TEST_F(Vibration, SwitchingOnSaysSoWithOneSuccessRumbleAndOffIsSilentAndKept) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    const ScriptRun run = RunScript(std::string(AT_SETTINGS) + R"(expect haptics.supported == true
expect objects.vibrationButton.active == true
expect objects.vibrationButtonXImage.active == false
click vibrationButton
expect controller.vibrationStatus == 0
expect haptics.enabled == false
expect objects.vibrationButtonXImage.active == true
expect savefile.VibrationSetting == 0
expect haptics.success == 0
click vibrationButton
frames 20
expect controller.vibrationStatus == 1
expect haptics.enabled == true
expect objects.vibrationButtonXImage.active == false
expect savefile.VibrationSetting == 1
expect haptics.success == 1
click vibrationButton
restart
waituntil objects.startButtonPanel.active == true timeout 8
expect controller.vibrationStatus == 0
expect haptics.enabled == false
expect objects.PvibraionButtonXImage.active == false
expect savefile.VibrationSetting == 0
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The success signal is its pattern, every step, on the controller.
    std::vector<std::pair<Uint16, Uint16>> success;
    for (const RumbleStep& step : HapticPattern(HapticType::Success))
        if (step.low || step.high) success.emplace_back(step.low, step.high);
    EXPECT_EQ(pad.Pulses(), success);
}

TEST_F(Vibration, ALostGameEndsWithOneFailureRumble) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    const ScriptRun run = RunScript(R"(savefile set TutorialCheck bool true
restart
waituntil objects.startButtonPanel.active == true timeout 8
wait 0.5
click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
autoplay 900
waituntil controller.gameoverStartCheck == true timeout 30
waituntil haptics.failure == 1 timeout 10
frames 30
expect haptics.success == 0
)",
                                    {"--seed", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto& failure = HapticPattern(HapticType::Failure).front();
    EXPECT_EQ(pad.Pulses(), (std::vector<std::pair<Uint16, Uint16>>{{failure.low, failure.high}}));
    EXPECT_NE(HapticPattern(HapticType::Success).front().low, failure.low)
        << "the two signals feel different";
}

TEST_F(Vibration, WithoutAControllerBothSwitchesGoAndNothingRumbles) {
    // The settings panel's switch goes with its frame, so the row of switches closes up; so does the pause
    // panel's.
    const ScriptRun run = RunScript(std::string(AT_SETTINGS) + R"(expect haptics.supported == false
expect haptics.enabled == false
expect objects.vibrationButton.active == false
expect objects.vibrationButtonHolder.active == false
expect objects.guidelineButton.active == true
click footerHomeButton
click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
key back
expect objects.pausePanel.active == true
expect objects.PvibrationButton.active == false
expect objects.PvibrationButtonHolder.active == false
expect objects.PguidelineButton.active == true
)");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace purrfall::test
