// Scene files: what they build, the errors of broken ones, templates, game components, physics, and the
// demonstration scene itself.
#include <gtest/gtest.h>

#include "../ui/UiFixture.h"
#include "engine/Log.h"
#include "physics/CircleCollider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "scene/ComponentRegistry.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/RectTransform.h"
#include "ui/SpriteRenderer.h"
#include "ui/UiQuery.h"

namespace purrfall::test {
namespace {

// A game controller as game code registers it: one setting, and it counts its wake-ups.
class Greeter : public Component {
public:
    // Starts at 0, unlike the 17.5 the registration falls back to, so a component whose builder
    // did not set it stands out.
    float followSpeed = 0.0f;
    // One counter for all instances, and it lives as long as the test program, so a test that
    // counts has to reset it first.
    static inline int awake = 0;

protected:
    void Awake() override { ++awake; }
};

// Works in two steps: the outer function reads the settings from the file's entry, and the builder
// it returns adds the component to an object. The builder holds the speed by value and does not
// need the reader again. It has to run before a scene that names "Greeter" is loaded, since an
// unregistered type is an error.
void RegisterGreeter(Engine& engine) {
    ComponentRegistry::Of(engine).Register("Greeter", [](ComponentReader& r) -> ComponentRegistry::Builder {
        // The second argument is used when the file leaves the setting out, as the Greeter on
        // exitPanel does.
        const float speed = r.Float("followSpeed", 17.5f);
        return [speed](GameObject& o) { o.AddComponent<Greeter>().followSpeed = speed; };
    });
}

// One scene covers plain objects, a canvas with a hidden panel, and a template. The expected
// values below are the file's numbers after conversion, so a change to the scene text has to be
// carried into them.
TEST(SceneFile, BuildsTheObjectsWithTheirSettingsAndRegistersTemplates) {
    HeadlessScreen screen(270, 480);
    RegisterGreeter(screen.Get());
    Greeter::awake = 0;
    screen.Load(R"({
      "objects": [
        {"name": "game", "components": [{"type": "Greeter", "followSpeed": 20}]},
        {"name": "startLine", "tag": "Finish", "layer": 8, "position": [0, 640], "rotation": 15, "scale": [2, 3],
         "components": [{"type": "SpriteRenderer", "color": "#ff000080", "sortingOrder": 4}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
          {"name": "exitPanel", "active": false, "rect": {"anchorMin": [0.1, 0.2], "anchorMax": [0.9, 0.8]},
           "components": [{"type": "Image", "color": [0.5, 0.25, 1, 1], "cornerRadius": 40}, {"type": "Greeter"}],
           "children": [{"name": "exitText", "rect": {"fill": true}, "components": [{"type": "Label", "text": "Bye 안녕", "fontSize": 30, "alignment": "upperLeft"}]}]}]}],
      "templates": [
        {"name": "Ball1", "tag": "Ball1", "layer": 9, "scale": 100,
         "children": [{"name": "face", "components": [{"type": "SpriteRenderer", "picture": "scene/demo/cat_orange.svg"}]}]}]})");
    GameObject& game = screen.Find("game");
    EXPECT_FLOAT_EQ(game.GetComponent<Greeter>()->followSpeed, 20.0f);
    GameObject& line = screen.Find("startLine");
    EXPECT_EQ(line.Tag(), "Finish");
    EXPECT_EQ(line.Layer(), 8);
    EXPECT_EQ(line.transform.localPosition, (Vec3{0, 640, 0}));
    EXPECT_EQ(line.transform.localRotation, 15.0f);
    // Two numbers scale x and y and leave z at 1.
    EXPECT_EQ(line.transform.localScale, (Vec3{2, 3, 1}));
    // With eight hex digits the last two are alpha: 0x80 is 128.
    EXPECT_EQ(line.GetComponent<SpriteRenderer>()->color, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(line.GetComponent<SpriteRenderer>()->sortingOrder, 4);

    GameObject& panel = screen.Find("exitPanel");
    EXPECT_FALSE(panel.ActiveSelf());
    // The scene holds two Greeters, on "game" and on the hidden panel, and only the first has
    // woken so far.
    EXPECT_EQ(Greeter::awake, 1) << "a component of a hidden panel wakes when the panel is shown";
    panel.SetActive(true);
    EXPECT_EQ(Greeter::awake, 2);
    // The anchors span 0.9 - 0.1 = 0.8 of the width and 0.8 - 0.2 = 0.6 of the height. The size is
    // in canvas units of 1080 × 1920, not in the screen's 270 × 480 pixels, so it is 864 × 1152.
    EXPECT_NEAR(panel.GetComponent<RectTransform>()->Size().x, 0.8f * 1080, 1e-3);
    EXPECT_NEAR(panel.GetComponent<RectTransform>()->Size().y, 0.6f * 1920, 1e-3);
    EXPECT_EQ(panel.GetComponent<Image>()->color, (Color{0.5f, 0.25f, 1, 1}));
    const Label& text = *screen.Find("exitText").GetComponent<Label>();
    EXPECT_EQ(text.text, "Bye 안녕");
    EXPECT_EQ(text.alignment, TextAlign::UpperLeft);

    // A template is looked up by name and makes objects only through Instantiate, here twice to
    // show that the copies are separate.
    const ObjectTemplate* ball = screen.Get().FindTemplate("Ball1");
    ASSERT_NE(ball, nullptr);
    GameObject& a = screen.Get().Instantiate(*ball, {0, 800, 0});
    GameObject& b = screen.Get().Instantiate(*ball, {100, 800, 0});
    EXPECT_EQ(a.Tag(), "Ball1");
    EXPECT_EQ(a.Layer(), 9);
    EXPECT_EQ(b.Position(), (Vec3{100, 800, 0}));
    // Each instance owns its child's components; a shared one would let a change to one ball alter
    // the other.
    EXPECT_NE(a.FindChild("face")->GetComponent<SpriteRenderer>(),
              b.FindChild("face")->GetComponent<SpriteRenderer>());
}

// Each scene has one mistake, and the message has to lead to it: file, then the innermost object
// by name, then the component if there is one, then the field. An object without a name is given
// by its place, counted from 1.
TEST(SceneFile, ABrokenFileNamesTheFileTheObjectAndTheField) {
    const struct {
        const char* scene;
        const char* error;
    } cases[] = {
        {R"({"objects": [{"name": "startPanel", "rect": {"anchorMin": [0.5]}}]})",
         R"(test.json: object "startPanel": field "anchorMin": expected [x, y])"},
        {R"({"objects": [{"name": "p", "children": [{"name": "deep", "rect": {"size": "big"}}]}]})",
         R"(test.json: object "deep": field "size": expected [x, y])"},
        {R"({"objects": [{"name": "logo", "components": [{"type": "Image", "color": "orange"}]}]})",
         R"(test.json: object "logo": component "Image": field "color": expected "#rrggbb")"},
        {R"({"objects": [{"name": "logo", "components": [{"type": "Image", "colour": "#ffffff"}]}]})",
         R"(test.json: object "logo": component "Image": field "colour": unknown setting of Image)"},
        {R"({"objects": [{"name": "logo", "components": [{"type": "Sparkle"}]}]})",
         R"(test.json: object "logo": component "Sparkle": no such component type)"},
        {R"({"objects": [{"name": "logo", "activ": false}]})",
         R"(test.json: object "logo": field "activ": unknown field)"},
        {R"({"objects": [{"tag": "Finish"}]})",
         R"(test.json: objects entry 1: field "name": every object needs a name)"},
        {R"({"objects": [{"name": "list", "rect": {}, "components": [{"type": "ScrollRect", "content": "missing"}]}]})",
         R"(test.json: object "list": component "ScrollRect": field "content": no child "missing")"},
        {R"({"objects": [{"name": "b", "components": [{"type": "Button", "target": "game"}]}]})",
         R"(test.json: object "b": component "Button": field "target": a button call needs a "method" too)"},
        {R"({"objects": [{"name": "b", "layer": 40}]})",
         R"(test.json: object "b": field "layer": expected a layer 0..31)"},
        {R"({"objects": [{"name": "x",]})", "test.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        HeadlessScreen screen(90, 160);
        // A new screen may already hold objects, so the count is compared with this one and not
        // with 0.
        const std::size_t before = screen.Get().ObjectCount();
        try {
            screen.Load(c.scene);
            ADD_FAILURE() << "loaded: " << c.scene;
        } catch (const SceneError& e) {
            // Looks for the expected text anywhere in the message, so further detail, such as
            // where the JSON breaks, does not fail the case.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        // Frames run before the count, so the check is on what remains once the engine has moved
        // on after the failed load.
        screen.Frames();
        EXPECT_EQ(screen.Get().ObjectCount(), before) << "nothing of a broken file stays: " << c.scene;
    }
}

TEST(SceneFile, PhysicsComponentsFromTheFileSimulate) {
    HeadlessScreen screen(90, 160);
    // The result is dropped: the call is made for its effect on the engine, ahead of the load that
    // creates the body and the colliders.
    PhysicsWorld::Of(screen.Get());
    screen.Load(R"({"objects": [
        {"name": "ball", "position": [0, 500], "scale": 100, "layer": 9, "components": [
          {"type": "Rigidbody2D", "gravityScale": 100, "collisionDetection": "continuous"}, {"type": "CircleCollider2D", "radius": 0.5}]},
        {"name": "ground", "tag": "Ground", "position": [0, 0], "components": [{"type": "BoxCollider2D", "size": [1080, 40]}]}]})");
    GameObject& ball = screen.Find("ball");
    EXPECT_FLOAT_EQ(ball.GetComponent<Rigidbody2D>()->GravityScale(), 100.0f);
    // The collider's radius is scaled with its object: 0.5 * 100 = 50. The ground is 40 high and
    // centred on y = 0, so its top is at 20 and the ball's centre rests near 20 + 50 = 70.
    EXPECT_FLOAT_EQ(ball.GetComponent<CircleCollider2D>()->WorldRadius(), 50.0f);
    screen.Frames(240);
    // It fell and came to rest on the ground: its bottom on the box's top at y = 20.
    EXPECT_NEAR(ball.Position().y, 70.0f, 2.0f);
}

TEST(DemoScene, LoadsAndItsButtonChangesTheGreeting) {
    HeadlessScreen screen;
    // The recent lines are shared by the whole program, so errors logged by earlier tests would
    // otherwise fail the check at the end.
    Log::ClearRecent();
    SceneLoader::Load(screen.Get(), "scene/demo.json");
    screen.Frames();
    GameObject& greeting = screen.Find("greetingText");
    // A copy of the text, because the tap changes the label it came from.
    const std::string before = *ui::LabelText(greeting);
    // Taps the middle of the button as laid out on the screen, so layout, hit testing and the
    // button's call from the scene file all have to work.
    screen.Tap(ui::ScreenRectOf(screen.Find("helloButton"))->Center());
    EXPECT_NE(*ui::LabelText(greeting), before);
    EXPECT_NE(ui::LabelText(greeting)->find("Meow"), std::string::npos);
    // Comes before the log is read, so errors logged while the screen is drawn count too.
    screen.Capture();
    // A search backwards from position 0 can match only at the start of the line, so the word
    // ERROR further in does not count.
    for (const std::string& line : Log::Recent())
        EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
}

}  // namespace
}  // namespace purrfall::test
