// Desktop controls: a game controller aims, drops and pauses; the keyboard moves a focus ring through the
// menus and presses buttons; a resting mouse aims. Played on the real game, headless.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <vector>

#include "DriverFixture.h"

namespace purrfall::test {
namespace {

const char* const AT_START =
    "savefile set TutorialCheck bool true\nrestart\n"
    "waituntil objects.mainFooterPanel.active == true timeout 8\nwait 1\n";
const char* const PLAYING =
    "click normalPlayButton\nwaituntil controller.gameStartCheck == true timeout 5\nwait 1\n";

class Controls : public DriverFixture {
protected:
    ScriptRun Play(const std::string& script) {
        ScriptRun run = RunScript(std::string(AT_START) + script, {"--seed", "3"});
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return run;
    }
};

// Every JSON line a script printed, in order.
std::vector<nlohmann::json> Printed(const std::string& out) {
    std::vector<nlohmann::json> values;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        auto v = nlohmann::json::parse(line, nullptr, false);
        if (!v.is_discarded()) values.push_back(v);
    }
    return values;
}

TEST_F(Controls, AControllerAimsDropsAndPauses) {
    const ScriptRun run = Play(std::string(PLAYING) + R"(print balls.0.x
pad axis -1
wait 1
pad axis 0
print balls.0.x
pad a
wait 0.1
expect balls.0.kinematic == false
pad start
expect objects.pausePanel.active == true
pad start
expect objects.pausePanel.active == false
pad b
expect objects.pausePanel.active == true
)");
    const auto printed = Printed(run.out);
    ASSERT_EQ(printed.size(), 2u) << run.out;
    // Held left for a second, the waiting cat reaches the box's left side.
    EXPECT_NEAR(printed[0].get<double>(), 0.0, 1.0);
    EXPECT_LT(printed[1].get<double>(), -400.0);
}

TEST_F(Controls, TheKeyboardFocusWalksTheStartPanelAndEnterStartsAGame) {
    std::string tabs;
    for (int i = 0; i < 16; ++i) tabs += "key tab\nprint focus.object\n";
    const ScriptRun walk = Play(tabs);
    std::vector<std::string> order;
    for (const auto& v : Printed(walk.out))
        if (v.is_string()) order.push_back(v.get<std::string>());
    ASSERT_EQ(order.size(), 16u) << walk.out;
    // The first key only shows the ring where the focus is; Tab then goes in reading order, top first.
    EXPECT_EQ(order[0], order.front());
    const auto at = std::find(order.begin(), order.end(), "normalPlayButton");
    ASSERT_NE(at, order.end()) << walk.out;
    const auto presses = at - order.begin() + 1;
    EXPECT_EQ(std::find(order.begin(), order.end(), "footerSettingButton") > at, true);

    std::string toPlay;
    for (int i = 0; i < presses; ++i) toPlay += "key tab\n";
    Play(toPlay +
         "expect focus.object == \"normalPlayButton\"\nkey enter\n"
         "waituntil controller.gameStartCheck == true timeout 5\n"
         "expect focus.object == null\n");
}

TEST_F(Controls, APanelOverPlayTakesTheKeysAndItsButtonTheFocus) {
    // A keyboard player and a controller player meet the first new cat: the ring is on its button, the key
    // that drops presses it instead, and the waiting cat stays where it is.
    const struct {
        const char* drop;   // what drops the cat in play
        const char* press;  // what the player presses on the panel
    } players[] = {{"key space", "key space"}, {"key space", "key enter"}, {"pad a", "pad a"}};
    for (const auto& p : players) {
        SCOPED_TRACE(p.press);
        const std::string drop = std::string(p.drop) + "\n", press = std::string(p.press) + "\n";
        Play(std::string(PLAYING) + drop +
             "wait 2\nexpect balls.1.kinematic == true\nexpect focus.gameHasKeys == true\n"
             "expect focus.active == false\n"
             "call DiscoverNewBall\nwait 1\n"
             "expect focus.gameHasKeys == false\nexpect focus.active == true\n"
             "expect focus.object == \"ballDiscoverButton\"\n" +
             press +
             "frames 2\nexpect objects.ballDiscoverPanel.active == false\n"
             "expect balls.1.kinematic == true\nwait 1\nexpect balls.1.kinematic == true\n"
             // Back in play the drop key drops again, and the ring sleeps.
             "expect focus.active == false\n" +
             drop + "frames 2\nexpect balls.1.kinematic == false\n");
    }
    // Arrows held under a panel do not aim the cat behind it either.
    const ScriptRun held = Play(std::string(PLAYING) + R"(call DiscoverNewBall
wait 1
print balls.0.x
keydown left
wait 1
keyup left
print balls.0.x
)");
    const auto printed = Printed(held.out);
    ASSERT_EQ(printed.size(), 2u) << held.out;
    EXPECT_EQ(printed[0], printed[1]);
}

TEST_F(Controls, APauseOverANewCatIsThePanelOnTopAndTheNewCatComesBackAfter) {
    Play(std::string(PLAYING) + R"(key space
wait 2
call DiscoverNewBall
wait 1
app background
app foreground
frames 2
expect objects.pausePanel.active == true
expect objects.ballDiscoverPanel.active == false
expect focus.object == "pauseResumeButton"
key space
expect balls.1.kinematic == true
wait 0.5
expect objects.pausePanel.active == false
expect objects.ballDiscoverPanel.active == true
expect timeScale == 1.25
expect focus.object == "ballDiscoverButton"
key enter
wait 0.5
expect objects.ballDiscoverPanel.active == false
expect balls.1.kinematic == true
)");
}

TEST_F(Controls, TheFocusOfAClosedPanelReturnsToWhereItCameFrom) {
    const ScriptRun run = Play(R"(key down
print focus.object
key back
key tab
print focus.object
key back
expect objects.exitPanel.active == false
key up
print focus.object
)");
    const auto printed = Printed(run.out);
    ASSERT_EQ(printed.size(), 3u) << run.out;
    const std::string before = printed[0].get<std::string>();
    EXPECT_TRUE(printed[1].get<std::string>().rfind("exit", 0) == 0) << printed[1];  // inside the exit panel
    // Back from the panel, the first key finds the focus where it was before the panel opened.
    EXPECT_EQ(printed[2].get<std::string>(), before);
}

TEST_F(Controls, ARestingMouseAimsAndAClickDrops) {
    const ScriptRun run = Play(std::string(PLAYING) + R"(hover 200 900
wait 0.5
print balls.0.x
tap 200 900
wait 1
expect balls.0.kinematic == false
)");
    const auto printed = Printed(run.out);
    ASSERT_EQ(printed.size(), 1u) << run.out;
    // Screen x 200 of 1080 is world x -340; the cat's radius keeps it inside the box.
    EXPECT_NEAR(printed[0].get<double>(), -340.0, 5.0);
}

TEST_F(Controls, ShowLevelsAndReduceMotionAreSwitchesThatPersist) {
    Play(R"(click footerSettingButton
wait 0.6
expect objects.showLevelsButtonXImage.active == true
click showLevelsButton
click reduceMotionButton
expect objects.showLevelsButtonXImage.active == false
expect settings.ShowLevels == 1
expect settings.ReduceMotion == 1
restart
waituntil objects.mainFooterPanel.active == true timeout 8
expect controller.showLevelsCheck == true
expect controller.reduceMotionCheck == true
)");
}

}  // namespace
}  // namespace purrfall::test
