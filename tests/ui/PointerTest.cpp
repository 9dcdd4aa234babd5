// What the pointer reaches: the topmost element that takes input, buttons clicked by name with their
// argument, and presses that turn into scroll drags.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/ScrollRect.h"
#include "ui/UiQuery.h"

namespace purrfall::test {
namespace {

// Three overlapping panels at the centre: back (large), front (smaller, on top), and a label on top of
// both that does not take input. A hidden cover and a see-through group sit over the left side.
const char* OVERLAP = R"(
    {"name": "back", "rect": {"size": [600, 600]}, "components": [{"type": "Image"}]},
    {"name": "front", "rect": {"size": [200, 200]}, "components": [{"type": "Image"}],
     "children": [{"name": "frontChild", "rect": {"anchoredPosition": [50, 0], "size": [60, 60]}, "components": [{"type": "Image"}]}]},
    {"name": "caption", "rect": {"size": [600, 100]}, "components": [{"type": "Label", "text": "hello"}]},
    {"name": "hiddenCover", "active": false, "rect": {"fill": true}, "components": [{"type": "Image"}]},
    {"name": "glass", "rect": {"anchoredPosition": [-200, 0], "size": [200, 600]},
     "components": [{"type": "CanvasGroup", "blocksRaycasts": false}, {"type": "Image"}],
     "children": [{"name": "glassChild", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}]}]})";

TEST(PointerHits, TheTopmostElementThatTakesInputWins) {
    HeadlessScreen screen;
    screen.LoadCanvas(OVERLAP);
    const struct {
        Vec2 at;
        const char* hit;  // nullptr: nothing
    } cases[] = {
        {{540, 960}, "front"},       // under the label, which takes no input
        {{590, 960}, "frontChild"},  // a child draws over its parent
        {{540, 760}, "back"},        // outside front, inside back
        {{340, 960}, "back"},        // the see-through group lets the pointer reach what is below
        {{540, 200}, nullptr},       // empty canvas; the hidden cover catches nothing
    };
    EventSystem& events = EventSystem::Of(screen.Get());
    for (const auto& c : cases) {
        GameObject* hit = events.Raycast(c.at);
        EXPECT_EQ(hit ? hit->Name() : "nothing", c.hit ? c.hit : "nothing") << c.at.x << "," << c.at.y;
    }
    // Shown again, the cover takes everything; the pointer is then over the interface everywhere.
    screen.Find("hiddenCover").SetActive(true);
    EXPECT_EQ(events.Raycast({540, 200})->Name(), "hiddenCover");
    Input::Of(screen.Get()).InjectPointer({540, 200}, true);
    EXPECT_TRUE(Input::Of(screen.Get()).IsPointerOverUI());
    screen.Find("hiddenCover").SetActive(false);
    EXPECT_FALSE(Input::Of(screen.Get()).IsPointerOverUI());
}

// The target of the buttons below: records what it is called with.
class Recorder : public Component {
public:
    Recorder() {
        RegisterMethod("Choose", &Recorder::Choose);
        RegisterMethod("Ping", &Recorder::Ping);
    }
    void Choose(int mode) { calls.push_back("Choose " + std::to_string(mode)); }
    void Ping() { calls.push_back("Ping"); }
    std::vector<std::string> calls;
};

class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        screen.Load(R"({"objects": [{"name": "controller"},
            {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
              {"name": "modeButton", "rect": {"anchoredPosition": [0, 300], "size": [300, 120]},
               "components": [{"type": "Image"}, {"type": "Button", "target": "controller", "method": "Choose", "arg": 3}]},
              {"name": "lockedPanel", "rect": {"anchoredPosition": [0, -300], "size": [400, 300]},
               "components": [{"type": "CanvasGroup", "interactable": false}],
               "children": [{"name": "lockedButton", "rect": {"size": [300, 120]},
                             "components": [{"type": "Image"}, {"type": "Button", "target": "controller", "method": "Ping"}]}]}]}]})");
        recorder = &screen.Find("controller").AddComponent<Recorder>();
    }
    Vec2 Centre(const char* name) { return ui::ScreenRectOf(screen.Find(name))->Center(); }

    HeadlessScreen screen;
    Recorder* recorder = nullptr;
};

TEST_F(Buttons, ATapCallsTheMethodByNameWithItsArgument) {
    screen.Tap(Centre("modeButton"));
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Choose 3"});
}

TEST_F(Buttons, NoClickWhenTheReleaseIsElsewhereOrTheButtonIsNotInteractable) {
    Input& input = Input::Of(screen.Get());
    input.InjectPointer(Centre("modeButton"), true);
    screen.Frames();
    EXPECT_EQ(screen.Find("modeButton").GetComponent<Button>()->State(), ButtonState::Pressed);
    input.InjectPointer({100, 100}, true);
    screen.Frames();
    input.InjectPointer({100, 100}, false);
    screen.Frames();

    screen.Tap(Centre("lockedButton"));  // its panel's group is not interactable
    EXPECT_EQ(ui::ButtonInteractable(screen.Find("lockedButton")), false);
    screen.Find("modeButton").GetComponent<Button>()->interactable = false;
    screen.Tap(Centre("modeButton"));
    EXPECT_TRUE(recorder->calls.empty());

    screen.Find("lockedPanel").GetComponent<CanvasGroup>()->interactable = true;
    screen.Tap(Centre("lockedButton"));
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Ping"});
}

TEST_F(Buttons, AMouseRestingOverAButtonHighlightsItAndTheDriversPointerNever) {
    Button& button = *screen.Find("modeButton").GetComponent<Button>();
    const Vec2 over = Centre("modeButton");
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = int(over.x);
    motion.motion.y = int(over.y);
    Input::Of(screen.Get()).HandleEvent(motion);
    screen.Frames();
    EXPECT_EQ(button.State(), ButtonState::Highlighted);
    motion.motion.y = 10;  // off the button
    Input::Of(screen.Get()).HandleEvent(motion);
    screen.Frames();
    EXPECT_EQ(button.State(), ButtonState::Normal);
    Input::Of(screen.Get()).InjectPointer(over, false);
    screen.Frames();
    EXPECT_EQ(button.State(), ButtonState::Normal);
}

TEST(ScrollDrag, APressThatMovesScrollsTheListAndDoesNotClickTheRowUnderIt) {
    HeadlessScreen screen;
    std::string rows;
    for (int i = 0; i < 12; ++i)
        rows +=
            std::string(i ? "," : "") + R"({"name": "row)" + std::to_string(i) +
            R"(", "rect": {"size": [0, 150]}, "components": [{"type": "Image"}, {"type": "Button", "method": "Nothing"}]})";
    screen.LoadCanvas(R"({"name": "list", "rect": {"size": [800, 900]}, "components": [{"type": "Image"},
        {"type": "ScrollRect", "content": "content", "onBeginDrag": [{"target": "list", "method": "StopMovement"}]}],
        "children": [{"name": "content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 0]},
                      "components": [{"type": "LayoutGroup", "fitContent": true}], "children": [)" +
                      rows + "]}]}");
    screen.Frames();
    auto& scroll = *screen.Find("list").GetComponent<ScrollRect>();
    int begins = 0;
    scroll.AddBeginDragListener([&] { ++begins; });
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f);

    Input& input = Input::Of(screen.Get());
    Log::ClearRecent();
    input.InjectPointer({540, 1200}, true);
    screen.Frames();
    for (float y = 1180; y >= 900; y -= 20) {
        input.InjectPointer({540, y}, true);
        screen.Frames();
    }
    input.InjectPointer({540, 900}, false);
    screen.Frames();
    EXPECT_EQ(begins, 1);
    // Dragged up by 300 pixels: the list moved up with the finger, and no row was clicked (its "Nothing"
    // call would have logged an error).
    EXPECT_NEAR(scroll.content->AnchoredPosition().y, 280, 25);
    EXPECT_LT(scroll.VerticalNormalizedPosition(), 1.0f);
    for (const std::string& line : Log::Recent()) EXPECT_EQ(line.find("Nothing"), std::string::npos) << line;
}

}  // namespace
}  // namespace purrfall::test
