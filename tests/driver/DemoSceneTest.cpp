// The commands that need the screen, on the demonstration scene the app loads: tapping a button by name,
// the objects section, and screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "DriverFixture.h"
#include "app/App.h"
#include "engine/GameObject.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Picture.h"
#include "ui/RectTransform.h"

namespace purrfall::test {
namespace {

// Both names serve as object names in the scene and as path parts under "objects" in the dumped
// state.
constexpr const char* BUTTON = "helloButton";
constexpr const char* GREETING = "greetingText";

using DemoScene = DriverFixture;

TEST_F(DemoScene, ClickTapsTheButtonAndTheStateShowsWhatItDid) {
    // No frames are asked for between the click and the expectations after it, so click itself has
    // to play the tap through until the button has acted.
    const ScriptRun run = RunScript(std::string("wait 0.2\n") +
                                    "expect objects." + BUTTON + ".interactable == true\n"
                                    "expect objects." + GREETING + ".text contains \"안녕\"\n"
                                    "click " + BUTTON + "\n"
                                    "expect objects." + GREETING + ".text contains \"Meow!\"\n"
                                    "expect objects." + GREETING + ".active == true\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(DemoScene, ClickFailsOnWhatAPlayerCouldNotTap) {
    struct Case {
        const char* name;
        // Left null where the scene needs no change; the start hook tests for that before calling
        // it.
        std::function<void(GameObject&)> spoil;  // done to the button before the first frame
        const char* why;
    };
    const Case cases[] = {
        {"nobody", nullptr, "there is no object named nobody"},
        {"ballOrange", nullptr, "ballOrange is not a user-interface element"},
        {BUTTON, [](GameObject& b) { b.SetActive(false); }, "helloButton is not visible"},
        {BUTTON, [](GameObject& b) { b.AddComponent<CanvasGroup>().alpha = 0.0f; }, "helloButton is not visible"},
        {BUTTON, [](GameObject& b) { b.GetComponent<Button>()->interactable = false; }, "helloButton is not interactable"},
        // A transparent cover over the whole canvas catches the finger first.
        {BUTTON,
         [](GameObject& b) {
             // The cover has an alpha of 0 in its image and still takes the tap, whereas an alpha
             // of 0 in the button's own CanvasGroup makes the button count as not visible. The two
             // cases keep these rules apart.
             GameObject& cover = b.GetEngine().CreateObject("cover", b.GetEngine().FindByName("Canvas"));
             cover.AddComponent<RectTransform>().Stretch();
             cover.AddComponent<Image>().color = Color{1.0f, 1.0f, 1.0f, 0.0f};
         },
         "helloButton does not take the tap: cover is on top of it"},
        // Parked out of view, as unused pop-ups are.
        {BUTTON, [](GameObject& b) { b.GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, 4000.0f}); },
         "helloButton is off the screen"},
    };
    for (const Case& c : cases) {
        const ScriptRun run = RunScript(std::string("frames 2\nclick ") + c.name + "\n", {}, [&](App& app) {
            // The change goes to the button even when the case clicks another name; those cases
            // have no change to make.
            if (c.spoil) c.spoil(*app.GetEngine().FindByName(BUTTON));
        });
        // Status 1 means a well-formed command that failed while running, as opposed to 2 for a
        // script that cannot be read.
        EXPECT_EQ(run.exitCode, 1) << c.why;
        EXPECT_NE(run.err.find(std::string("line 2: click ") + c.name + ": " + c.why), std::string::npos) << run.err;
    }
}

TEST_F(DemoScene, ScreenshotIsTheFrameAtTheScreenSize) {
    const std::string shot = TempPath("shot.png");
    const ScriptRun run = RunScript("wait 0.2\nscreenshot " + shot + "\n", {"--size", "270x480"});
    // The checks on the picture mean nothing without a written file, so a failed run ends the test
    // here.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Picture picture = ReadPicture(shot);
    ASSERT_EQ(picture.width, 270);
    ASSERT_EQ(picture.height, 480);
    std::set<std::uint32_t> colours;
    // Every eighth pixel each way gives 34 columns by 60 rows, 2040 samples, which is plenty to
    // tell a drawn scene from a flat one.
    for (int y = 0; y < picture.height; y += 8)
        for (int x = 0; x < picture.width; x += 8) {
            const auto p = picture.At(x, y);
            // Three components are packed into one number so that the set counts distinct colours:
            // 255, 128, 0 becomes 0xFF8000. The set drops repeats.
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 20u) << "a drawn scene, not a cleared screen";

    // The folders in this path do not exist, so the write must fail and be reported as a failed
    // command on its line, not be passed over.
    const ScriptRun unwritable = RunScript("screenshot " + TempPath("no/such/folder/shot.png") + "\n");
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("line 1: screenshot"), std::string::npos) << unwritable.err;
}

}  // namespace
}  // namespace purrfall::test
