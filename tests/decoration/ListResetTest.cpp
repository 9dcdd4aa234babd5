// The list reset component on its own: each named list content back to rest, a single rect by name, a
// scroll view's glide stopped.
#include <gtest/gtest.h>

#include "app/GameComponents.h"
#include "decoration/ScrollListeners.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "scene/SceneLoader.h"
#include "ui/RectTransform.h"
#include "ui/ScrollRect.h"

namespace purrfall::test {
namespace {

// Two components share the scene: "reset" lists the content, "none" lists nothing. What "none" is
// asked to do by name must work without a list.
TEST(ListPositionReset, PutsItsListsBackToRestAndAnEmptyListChangesNothing) {
    Engine engine;
    RegisterGameComponents(engine);
    SceneLoader::LoadText(engine,
                          R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "list", "rect": {"size": [400, 400]}, "components": [{"type": "ScrollRect", "content": "content"}],
         "children": [{"name": "content", "rect": {"fill": true}}]},
        {"name": "other", "rect": {"fill": true}},
        {"name": "reset", "components": [{"type": "ListPositionResetController", "targetPanel": ["content"]}]},
        {"name": "none", "components": [{"type": "ListPositionResetController"}]}]}]})",
                          "reset.json");
    // The one frame of the test. None follows, so the values read below come from the calls alone
    // and not from the scroll view's own update.
    engine.RunFrame(1.0 / 60.0, false);
    auto* content = engine.FindByName("content")->GetComponent<RectTransform>();
    auto* other = engine.FindByName("other")->GetComponent<RectTransform>();
    for (RectTransform* r : {content, other}) {
        // Both corners are moved off zero, so a reset that restored just one of them would show.
        r->SetOffsetMin({-30, -500});
        r->SetOffsetMax({-30, 20});
    }
    engine.FindByName("none")->CallMethod("ResetPanel");
    EXPECT_EQ(content->OffsetMin(), (Vec2{-30, -500}));

    engine.FindByName("reset")->CallMethod("ResetPanel");
    EXPECT_EQ(content->OffsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(content->OffsetMax(), (Vec2{0, 0}));
    EXPECT_EQ(other->OffsetMin(), (Vec2{-30, -500}));  // not one of its lists

    // The rect is found by the name passed in, so a component with an empty list can still put
    // back a rect that "reset" left alone.
    engine.FindByName("none")->CallMethod("ClickButton", std::string("other"));
    EXPECT_EQ(other->OffsetMax(), (Vec2{0, 0}));

    auto* scroll = engine.FindByName("list")->GetComponent<ScrollRect>();
    // A velocity left standing would carry the list on in later frames. StopScroll is given the
    // scroll view's name, not its content's.
    scroll->velocity = {0, 900};
    engine.FindByName("none")->CallMethod("StopScroll", std::string("list"));
    EXPECT_EQ(scroll->velocity.y, 0.0f);
}

}  // namespace
}  // namespace purrfall::test
