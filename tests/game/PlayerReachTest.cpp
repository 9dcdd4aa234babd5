// What a player reaches on screen, played headless through the driver on the real game: drops that must
// leave (and autoplay paging through what covers the box), buttons found by the operation they call,
// a new size of the screen, and taps that fall inside one frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DriverFixture.h"
#include "GameParts.h"
#include "app/App.h"
#include "engine/GameObject.h"
#include "game/BallController.h"
#include "game/GameControllerObject.h"
#include "input/Input.h"
#include "ui/Camera.h"
#include "ui/Label.h"
#include "ui/Picture.h"
#include "ui/UiQuery.h"

namespace purrfall::test {
namespace {

const char* const IN_PLAY =
    "savefile set TutorialCheck bool true\nrestart\n"
    "waituntil objects.startButtonPanel.active == true timeout 8\n"
    "click normalPlayButton\nwaituntil controller.gameStartCheck == true timeout 10\n";

class PlayerReach : public DriverFixture {};

TEST_F(PlayerReach, ADropThatLeavesNoBallFailsAndAutoplayPagesThroughTheCover) {
    // The new-cat panel covers the box: the press lands on it and the ball stays.
    const ScriptRun covered = RunScript(std::string(IN_PLAY) + "call DiscoverNewBall\nwait 1\ndrop 0\n");
    EXPECT_EQ(covered.exitCode, 1) << covered.err;
    EXPECT_NE(covered.err.find("line 8: drop 0: no ball was dropped"), std::string::npos) << covered.err;
    EXPECT_NE(covered.err.find("covers the box there"), std::string::npos) << covered.err;

    // Autoplay taps the panel away and plays on, and says how many drops it made.
    const ScriptRun played = RunScript(std::string(IN_PLAY) +
                                       "call DiscoverNewBall\nwait 1\nautoplay 8\n"
                                       "expect objects.ballDiscoverPanel.active == false\n"
                                       "expect autoplay.drops >= 5\nexpect balls.length >= 5\n");
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_NE(played.err.find("line 8: autoplay made "), std::string::npos) << played.err;

    // A plain drop in open play goes through.
    const ScriptRun open =
        RunScript(std::string(IN_PLAY) + "drop 100\ndrop -100\nwait 1\nexpect balls.length == 3\n");
    EXPECT_EQ(open.exitCode, 0) << open.err;
}

TEST_F(PlayerReach, ClickForTapsTheButtonOnScreenThatCallsTheOperation) {
    const ScriptRun started = RunScript(
        "savefile set TutorialCheck bool true\nrestart\n"
        "waituntil objects.startButtonPanel.active == true timeout 8\n"
        "clickfor ResetGame 1\nwaituntil controller.gameStartCheck == true timeout 10\n"
        "expect controller.gameModeNumber == 1\n");
    EXPECT_EQ(started.exitCode, 0) << started.err;

    const struct {
        const char* command;
        const char* says;
    } refused[] = {
        // The play-again panel's button calls it, but that panel does not show at the start.
        {"clickfor PlayAgainCloseButton",
         "no button on the screen takes a tap for PlayAgainCloseButton (playAgainCloseButton is not "
         "visible)"},
        // A method of the controller that no button calls: `call` reaches it, a player cannot.
        {"clickfor StartPlayAgain", "no button in the scene calls StartPlayAgain"},
        {"clickfor ResetGame 9", "no button in the scene calls ResetGame with int 9"},
        {"clickfor NoSuchOperation", "no button in the scene calls NoSuchOperation"},
    };
    for (const auto& r : refused) {
        const ScriptRun run = RunScript(
            "savefile set TutorialCheck bool true\nrestart\n"
            "waituntil objects.startButtonPanel.active == true timeout 8\n" +
            std::string(r.command) + "\n");
        EXPECT_EQ(run.exitCode, 1) << r.command;
        EXPECT_NE(run.err.find(std::string("line 4: ") + r.command + ": " + r.says), std::string::npos)
            << run.err;
    }
    const ScriptRun bad = RunScript("clickfor\n");
    EXPECT_EQ(bad.exitCode, 2);
}

TEST_F(PlayerReach, TheLayoutFollowsANewSizeOfTheScreen) {
    const std::string shot = TempPath("small.png");
    const ScriptRun run = RunScript(
        "savefile set TutorialCheck bool true\nrestart\n"
        "waituntil objects.startButtonPanel.active == true timeout 8\n"
        "resize 540 960\nframes 1\nscreenshot " +
        shot +
        "\n"
        // Taps land where the smaller screen shows the buttons now.
        "click normalPlayButton\nwaituntil controller.gameStartCheck == true timeout 10\n"
        "resize 1080 1920\nframes 1\ndrop 200\nwait 1\nexpect balls.length == 2\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadPicture(shot).width, 540);
    EXPECT_EQ(ReadPicture(shot).height, 960);
    EXPECT_EQ(RunScript("resize 0 100\n").exitCode, 2);
}

// Press and release before a frame runs, as a touchpad tap or a quick click gives them.
void QuickTap(App& app, Vec2 at) {
    Input::Of(app.GetEngine()).InjectPointer(at, true);
    Input::Of(app.GetEngine()).InjectPointer(at, false);
    app.StepFrame(App::FRAME_SECONDS, false);
}

TEST_F(PlayerReach, ATapInsideOneFramePressesButtonsAndDropsTheCat) {
    Options options;
    options.headless = true;
    options.dataDir = DataDir();
    // No first-run advert consent question over the start panel.
    std::filesystem::create_directories(DataDir());
    std::ofstream(std::filesystem::path(DataDir()) / "config.json")
        << R"({"adverts": {"askConsent": false}})";
    App app(options);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) app.StepFrame(App::FRAME_SECONDS, false);
    };
    frames(400);
    GameData& game = Data(app.GetEngine());
    const BallSpawner& spawner = Spawner(app.GetEngine());
    game.player.tutorialCheck = true;
    const GameObject* play = app.GetEngine().FindByName("normalPlayButton");
    ASSERT_NE(play, nullptr);
    QuickTap(app, ui::ScreenRectOf(*play)->Center());
    for (int i = 0; i < 600 && !game.play.gameStartCheck; ++i) frames(1);
    ASSERT_TRUE(game.play.gameStartCheck) << "the play button took no quick tap";
    frames(60);

    const ObjectHandle first = game.balls.currentBall;
    ASSERT_NE(spawner.BallOf(first), nullptr);
    // In the box, to the right: the cat moves over there and drops.
    QuickTap(app, spawner.mainCamera.Get()->WorldToScreen({250, 0, 0}));
    for (int i = 0; i < 60 && !spawner.BallOf(first)->droppedCheck; ++i) frames(1);
    EXPECT_TRUE(spawner.BallOf(first)->droppedCheck);
    EXPECT_NEAR(spawner.BallOf(first)->Object().Position().x, 250.0f, 1.0f);
}

TEST_F(PlayerReach, TheTutorialTellsAMouseToClickAndAFingerToLetGo) {
    Options options;
    options.headless = true;
    options.dataDir = DataDir();
    std::filesystem::create_directories(DataDir());
    std::ofstream(std::filesystem::path(DataDir()) / "config.json")
        << R"({"adverts": {"askConsent": false}})";
    App app(options);
    for (int i = 0; i < 400; ++i) app.StepFrame(App::FRAME_SECONDS, false);
    Engine& engine = app.GetEngine();
    auto firstPage = [&] {
        CallGameController(engine, "ShowTutorial");
        const GameObject* words = engine.FindByName("tutorialDescription1");
        return words ? words->GetComponent<Label>()->text : std::string();
    };
    // A desktop's pointer is a mouse until a finger touches the screen.
    EXPECT_NE(firstPage().find("click"), std::string::npos) << firstPage();
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    Input::Of(engine).HandleEvent(finger);
    finger.type = SDL_FINGERUP;
    Input::Of(engine).HandleEvent(finger);
    app.StepFrame(App::FRAME_SECONDS, false);
    EXPECT_NE(firstPage().find("let go"), std::string::npos) << firstPage();
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEMOTION;
    Input::Of(engine).HandleEvent(mouse);
    EXPECT_NE(firstPage().find("click"), std::string::npos) << firstPage();
}

}  // namespace
}  // namespace purrfall::test
