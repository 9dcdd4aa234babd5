// The commands that need the screen, on a tiny scene of our own laid over whatever the app loads (its
// canvas sorts above everything): tapping a button by name, the objects section, and screenshots.
#include <gtest/gtest.h>

#include <functional>

#include "DriverFixture.h"
#include "app/App.h"
#include "engine/GameObject.h"
#include "scene/SceneLoader.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Picture.h"
#include "ui/RectTransform.h"

namespace purrfall::test {
namespace {

// On the 1080×1920 reference: a pink button in the middle that writes the label above it, and a world
// object with no rect.
constexpr const char* TINY_SCENE = R"({"objects": [
  {"name": "driverTestCanvas",
   "components": [{"type": "Canvas", "sortingOrder": 1000},
                  {"type": "CanvasScaler", "referenceResolution": [1080, 1920]}],
   "children": [
     {"name": "driverTestLabel", "rect": {"anchoredPosition": [0, 400], "size": [800, 120]},
      "components": [{"type": "Label", "text": "waiting", "fontSize": 60, "color": "#333333"}]},
     {"name": "driverTestButton", "rect": {"anchoredPosition": [0, 0], "size": [400, 200]},
      "components": [{"type": "Image", "color": "#ff8fab"},
                     {"type": "Button", "onClick": [{"target": "driverTestLabel", "method": "SetText",
                                                     "arg": "tapped"}]}]}]},
  {"name": "driverTestBall", "position": [100, 200]}]})";

AppStartHook WithTinyScene(std::function<void(Engine&)> then = {}) {
    return [then](App& app) {
        SceneLoader::LoadText(app.GetEngine(), TINY_SCENE, "tiny.json");
        if (then) then(app.GetEngine());
    };
}

GameObject& Button_(Engine& engine) {
    return *engine.FindByName("driverTestButton");
}

using ScreenCommands = DriverFixture;

TEST_F(ScreenCommands, ClickTapsTheButtonAndTheObjectsShowWhatItDid) {
    const ScriptRun run = RunScript(
        "frames 1\n"
        "expect objects.driverTestButton.interactable == true\n"
        "expect objects.driverTestLabel.text == \"waiting\"\n"
        "expect objects.driverTestBall == {\"active\": true, \"alpha\": 1, \"scale\": 1, \"x\": 100, \"y\": "
        "200}\n"
        "click driverTestButton\n"
        "expect objects.driverTestLabel.text == \"tapped\"\n",
        {}, WithTinyScene());
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(ScreenCommands, ClickFailsOnWhatAPlayerCouldNotTap) {
    struct Case {
        const char* name;
        std::function<void(Engine&)> spoil;  // done to the scene before the first frame
        const char* why;
    };
    const Case cases[] = {
        {"nobody", nullptr, "there is no object named nobody"},
        {"driverTestBall", nullptr, "driverTestBall is not a user-interface element"},
        {"driverTestButton", [](Engine& e) { Button_(e).SetActive(false); },
         "driverTestButton is not visible"},
        {"driverTestButton",
         [](Engine& e) { e.FindByName("driverTestCanvas")->AddComponent<CanvasGroup>().alpha = 0; },
         "driverTestButton is not visible"},
        {"driverTestButton", [](Engine& e) { Button_(e).GetComponent<Button>()->interactable = false; },
         "driverTestButton is not interactable"},
        // A transparent cover over the whole canvas catches the finger first.
        {"driverTestButton",
         [](Engine& e) {
             GameObject& cover = e.CreateObject("driverTestCover", e.FindByName("driverTestCanvas"));
             cover.AddComponent<RectTransform>().Stretch();
             cover.AddComponent<Image>().color = Color{1.0f, 1.0f, 1.0f, 0.0f};
         },
         "driverTestButton does not take the tap: driverTestCover is on top of it"},
        // Parked out of view, as unused pop-ups are.
        {"driverTestButton",
         [](Engine& e) {
             Button_(e).GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, 4000.0f});
         },
         "driverTestButton is off the screen"},
    };
    for (const Case& c : cases) {
        const ScriptRun run =
            RunScript(std::string("frames 1\nclick ") + c.name + "\n", {}, WithTinyScene(c.spoil));
        EXPECT_EQ(run.exitCode, 1) << c.why;
        EXPECT_NE(run.err.find(std::string("line 2: click ") + c.name + ": " + c.why), std::string::npos)
            << run.err;
    }
}

TEST_F(ScreenCommands, ScreenshotIsTheCurrentFrameAtTheScreenSize) {
    const std::string shot = TempPath("shot.png");
    // Nothing is drawn headless until a picture is asked for: the screenshot draws the frame it takes.
    const ScriptRun run =
        RunScript("frames 2\nscreenshot " + shot + "\n", {"--size", "270x480"}, WithTinyScene());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Picture picture = ReadPicture(shot);
    ASSERT_EQ(picture.width, 270);
    ASSERT_EQ(picture.height, 480);
    const auto centre = picture.At(135, 240);  // the button, a quarter of its reference size
    EXPECT_NEAR(centre[0], 0xff, 4);
    EXPECT_NEAR(centre[1], 0x8f, 4);
    EXPECT_NEAR(centre[2], 0xab, 4);

    const ScriptRun unwritable = RunScript("screenshot " + TempPath("no/such/folder/shot.png") + "\n");
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(
        unwritable.err.find("line 1: screenshot " + TempPath("no/such/folder/shot.png") + ": cannot write"),
        std::string::npos)
        << unwritable.err;
}

}  // namespace
}  // namespace purrfall::test
