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
    float Y() const {
        return scroll->content->AnchoredPosition().y;
    }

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

}  // namespace
}  // namespace purrfall::test
