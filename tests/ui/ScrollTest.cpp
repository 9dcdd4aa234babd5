// The glide of a scroll view after the finger lets go, its spring at the ends and its normalised position.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "ui/ScrollRect.h"

namespace purrfall::test {
namespace {

// A 900-unit view over 3000 units of content: 2100 units can scroll.
class ScrollGlide : public ::testing::Test {
protected:
    void SetUp() override {
        screen.LoadCanvas(R"({"name": "list", "rect": {"size": [800, 900]},
            "components": [{"type": "ScrollRect", "content": "content"}],
            "children": [{"name": "content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 3000]}}]})");
        scroll = screen.Find("list").GetComponent<ScrollRect>();
    }
    float Y() const { return scroll->content->AnchoredPosition().y; }

    HeadlessScreen screen;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollGlide, InertiaDecaysByTheDecelerationRateEachSecond) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    const float start = Y();
    scroll->velocity = {0, 600};
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60; ++i) scroll->Tick(dt);
    // After one second the speed is 0.135 of the release speed; the distance is the sum of the decaying
    // steps, close to v (1 - r) / -ln r.
    EXPECT_NEAR(scroll->velocity.y, 600 * 0.135f, 0.5f);
    const float travelled = 600 * (1 - 0.135f) / -std::log(0.135f);
    EXPECT_NEAR(Y() - start, travelled, 8.0f);
    scroll->StopMovement();
    const float stopped = Y();
    scroll->Tick(dt);
    EXPECT_FLOAT_EQ(Y(), stopped);
}

TEST_F(ScrollGlide, PastTheEndTheContentSpringsBackAndComesToRest) {
    scroll->SetVerticalNormalizedPosition(0.0f);  // the bottom shown
    EXPECT_NEAR(Y(), 2100, 0.01);
    scroll->velocity = {0, 2000};  // flung further down
    for (int i = 0; i < 180; ++i) scroll->Tick(1.0f / 60.0f);
    EXPECT_NEAR(Y(), 2100, 1.0f);
    EXPECT_EQ(scroll->velocity.y, 0.0f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-3);
}

TEST_F(ScrollGlide, NormalisedPositionRunsFromTopToBottom) {
    for (float p : {1.0f, 0.75f, 0.25f, 0.0f}) {
        scroll->SetVerticalNormalizedPosition(p);
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), p, 1e-4);
        EXPECT_NEAR(Y(), (1.0f - p) * 2100, 0.05);
    }
    // A content shorter than the view stays at the top and reads as the top.
    scroll->content->sizeDelta.y = 500;
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(Y(), 0, 1e-3);
}

TEST(ScrollViewport, TheContentIsSeenAndTouchedOnlyThroughTheViewport) {
    // A 600-unit view with a title bar above a 400-unit viewport; the content holds rows of 200 units.
    HeadlessScreen screen(270, 480);
    screen.Load(
        R"({"objects": [{"name": "cam", "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
          {"name": "list", "rect": {"size": [800, 600]},
           "components": [{"type": "ScrollRect", "content": "viewport/content", "viewport": "viewport"}],
           "children": [{"name": "viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMax": [0, -200]},
                         "components": [{"type": "Image", "color": "#00000000"}, {"type": "RectMask"}],
                         "children": [{"name": "content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 1000]},
                                       "components": [{"type": "LayoutGroup", "fitContent": true}], "children": [
                           {"name": "row1", "rect": {"size": [0, 200]}, "components": [{"type": "Image", "color": "#ff0000"}]},
                           {"name": "row2", "rect": {"size": [0, 200]}, "components": [{"type": "Image", "color": "#00ff00"}]},
                           {"name": "row3", "rect": {"size": [0, 200]}, "components": [{"type": "Image", "color": "#0000ff"}]}]}]}]}]}]})");
    screen.Frames();
    auto& scroll = *screen.Find("list").GetComponent<ScrollRect>();
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-4);
    scroll.SetVerticalNormalizedPosition(0.5f);  // 600 of content in a 400 view: 100 units down
    screen.Frames();
    EXPECT_NEAR(scroll.content->AnchoredPosition().y, 100, 0.01);
    // The viewport spans screen y 215..315; the rows now run 190..240, 240..290 and 290..340.
    const auto frame = screen.Capture();
    EXPECT_TRUE(Near(frame.At(135, 200), 0, 0, 0)) << "row 1 above the viewport is clipped";
    EXPECT_TRUE(Near(frame.At(135, 230), 255, 0, 0)) << "row 1 inside the viewport";
    EXPECT_TRUE(Near(frame.At(135, 265), 0, 255, 0)) << "row 2";
    EXPECT_TRUE(Near(frame.At(135, 300), 0, 0, 255)) << "row 3 inside the viewport";
    EXPECT_TRUE(Near(frame.At(135, 330), 0, 0, 0)) << "row 3 below the viewport is clipped";
    EventSystem& events = EventSystem::Of(screen.Get());
    EXPECT_EQ(events.Raycast({135, 200}), nullptr);
    EXPECT_EQ(events.Raycast({135, 230})->Name(), "row1");
}

// The scroll wheel: a mouse's notches glide the list under the pointer, a touchpad's fractional scroll
// follows the fingers and coasts on; both stay inside the list's ends and neither counts as a drag.
class ScrollWheel : public ::testing::Test {
protected:
    void SetUp() override {
        screen.LoadCanvas(R"({"name": "list", "rect": {"anchoredPosition": [0, 300], "size": [800, 900]},
            "components": [{"type": "Image", "color": "#ffffff"}, {"type": "ScrollRect", "content": "content"}],
            "children": [{"name": "content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 3000]},
              "children": [{"name": "row", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 400]},
                "components": [{"type": "Image", "color": "#eeeeee"}, {"type": "ScrollRect", "content": "strip", "horizontal": true, "vertical": false}],
                "children": [{"name": "strip", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "size": [2400, 0]}}]}]}]},
          {"name": "elsewhere", "rect": {"anchoredPosition": [0, -700], "size": [800, 300]}, "components": [{"type": "Image"}]})");
        scroll = screen.Find("list").GetComponent<ScrollRect>();
        row = screen.Find("row").GetComponent<ScrollRect>();
        scroll->AddBeginDragListener([this] { ++drags; });
    }
    float Y() const { return scroll->content->AnchoredPosition().y; }
    float X() const { return row->content->AnchoredPosition().x; }
    // A wheel event as SDL gives it, with the pointer at a screen point.
    void Wheel(float dy, Vec2 at, float dx = 0.0f) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseX = dx;
        e.wheel.preciseY = dy;
        e.wheel.x = int(dx);
        e.wheel.y = int(dy);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = int(at.x);
        e.wheel.mouseY = int(at.y);
        Input::Of(screen.Get()).HandleEvent(e);
    }

    // Screen points: inside the list below its first row, on the row, and off the list.
    const Vec2 inList{540, 800};
    const Vec2 onRow{540, 410};
    const Vec2 offList{540, 1660};
    HeadlessScreen screen;
    ScrollRect* scroll = nullptr;
    ScrollRect* row = nullptr;
    int drags = 0;
};

TEST_F(ScrollWheel, NotchesGlideTheListUnderThePointerAndAddUp) {
    Wheel(-1, inList);  // one notch towards the player: further down the list
    screen.Frames(1);
    EXPECT_GT(Y(), 0.0f);
    EXPECT_LT(Y(), scroll->wheelStep);
    screen.Frames(30);
    EXPECT_NEAR(Y(), scroll->wheelStep, 0.5f);
    Wheel(-1, inList);
    screen.Frames(2);
    Wheel(-1, inList);
    screen.Frames(30);
    EXPECT_NEAR(Y(), 3 * scroll->wheelStep, 0.5f);
    Wheel(2, inList);  // two notches back up at once
    screen.Frames(30);
    EXPECT_NEAR(Y(), scroll->wheelStep, 0.5f);
    EXPECT_EQ(drags, 0);
    EXPECT_FALSE(Input::Of(screen.Get()).WheelIsPrecise());
}

TEST_F(ScrollWheel, TheWheelStopsAtTheEndsAndOnlyMovesTheListItIsOver) {
    Wheel(5, inList);  // up past the top
    screen.Frames(30);
    EXPECT_NEAR(Y(), 0.0f, 0.01f);
    for (int i = 0; i < 20; ++i) {
        Wheel(-3, inList);
        screen.Frames(2);
    }
    screen.Frames(30);
    EXPECT_NEAR(Y(), 2100.0f, 0.5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-3);
    scroll->SetVerticalNormalizedPosition(1.0f);
    Wheel(-1, offList);
    screen.Frames(30);
    EXPECT_NEAR(Y(), 0.0f, 0.01f);
    // Over the inner sideways row, the wheel scrolls the row and not the list around it.
    Wheel(-1, onRow);
    screen.Frames(30);
    EXPECT_NEAR(Y(), 0.0f, 0.01f);
    EXPECT_NEAR(X(), -row->wheelStep, 0.5f);
    Wheel(0, onRow, -1.0f);  // a sideways wheel to the left, back to the start
    screen.Frames(30);
    EXPECT_NEAR(X(), 0.0f, 0.5f);
}

TEST_F(ScrollWheel, ATouchpadFollowsTheFingersAndCoastsWhenTheyStop) {
    for (int i = 0; i < 10; ++i) {
        Wheel(-0.4f, inList);
        screen.Frames(1);
        EXPECT_TRUE(Input::Of(screen.Get()).WheelIsPrecise());
        EXPECT_NEAR(Y(), (i + 1) * 0.4f * scroll->touchpadStep, 0.5f);
    }
    const float lifted = Y();
    screen.Frames(10);
    EXPECT_GT(Y(), lifted + 20.0f);  // carried on by the fingers' speed
    screen.Frames(400);
    const float rest = Y();
    screen.Frames(5);
    EXPECT_FLOAT_EQ(Y(), rest);  // and comes to rest
    EXPECT_EQ(scroll->velocity.y, 0.0f);
    EXPECT_EQ(drags, 0);
}

}  // namespace
}  // namespace purrfall::test
