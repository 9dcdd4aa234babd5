// Rect layout on the reference canvas and its screen rectangle under both scaler modes.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "tween/Tween.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/CanvasScaler.h"
#include "ui/RectTransform.h"
#include "ui/UiQuery.h"
#include "ui/UiTweens.h"

namespace purrfall::test {
namespace {

TEST(CanvasScaler, FollowsWidthOrHeightOnALogScale) {
    struct Case {
        float width, height, match, factor;
    } cases[] = {
        {1080, 1920, 0, 1.0f},            // the reference screen
        {540, 960, 0, 0.5f},              // the default window
        {1536, 2048, 0, 1536.0f / 1080},  // a tablet matched by width
        {1536, 2048, 1, 2048.0f / 1920},  // the same matched by height
        {1080, 2400, 0.5f, std::sqrt(1.0f * 2400 / 1920)},
    };
    CanvasScaler scaler;
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactor(c.width, c.height), c.factor, 1e-4)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

// One rect per anchoring style; the expected screen rectangles for a 1080 × 1920 screen (scale 1) and
// for a 1536 × 2048 screen matched by height (scale 2048 / 1920, a canvas 1440 units wide).
TEST(RectLayout, AnchorsPivotAndOffsetsPlaceTheRectOnTheScreen) {
    const std::string elements = R"(
        {"name": "centred", "rect": {"anchoredPosition": [100, 200], "size": [300, 100]}},
        {"name": "pivotCorner", "rect": {"pivot": [0, 1], "anchoredPosition": [0, 0], "size": [200, 50]}},
        {"name": "topStrip", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                      "anchoredPosition": [0, -40], "size": [-80, 200]}},
        {"name": "filled", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [10, 20], "offsetMax": [-30, -40]}},
        {"name": "bottomLeft", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                        "anchoredPosition": [16, 16], "size": [64, 64]},
         "children": [{"name": "child", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "size": [20, 20]}}]})";
    struct Case {
        const char* name;
        ScreenRect atReference;
        ScreenRect onTablet;  // in tablet pixels
    };
    const float k = 2048.0f / 1920.0f;
    const Case cases[] = {
        {"centred", {490, 710, 300, 100}, {(720 + 100 - 150) * k, (960 - 200 - 50) * k, 300 * k, 100 * k}},
        {"pivotCorner", {540, 960, 200, 50}, {720 * k, 960 * k, 200 * k, 50 * k}},
        {"topStrip", {40, 40, 1000, 200}, {40 * k, 40 * k, 1360 * k, 200 * k}},
        {"filled", {10, 40, 1040, 1860}, {10 * k, 40 * k, 1400 * k, 1860 * k}},
        {"bottomLeft", {16, 1840, 64, 64}, {16 * k, (1920 - 80) * k, 64 * k, 64 * k}},
        {"child", {70, 1830, 20, 20}, {70 * k, (1920 - 90) * k, 20 * k, 20 * k}},
    };
    HeadlessScreen reference(1080, 1920);
    reference.LoadCanvas(elements, 0.0f);
    HeadlessScreen tablet(1536, 2048);
    tablet.LoadCanvas(elements, 1.0f);
    reference.Frames();
    tablet.Frames();
    for (const Case& c : cases) {
        for (auto [screen, want] : {std::pair{&reference, c.atReference}, std::pair{&tablet, c.onTablet}}) {
            const ScreenRect got = *ui::ScreenRectOf(screen->Find(c.name));
            EXPECT_NEAR(got.x, want.x, 0.5) << c.name;
            EXPECT_NEAR(got.y, want.y, 0.5) << c.name;
            EXPECT_NEAR(got.width, want.width, 0.5) << c.name;
            EXPECT_NEAR(got.height, want.height, 0.5) << c.name;
        }
    }
}

TEST(RectLayout, OffsetsAndAnchoredPositionDescribeTheSameRect) {
    HeadlessScreen screen;
    screen.LoadCanvas(
        R"({"name": "panel", "rect": {"anchorMin": [0.2, 0.1], "anchorMax": [0.8, 0.5], "pivot": [0.25, 0.75],
                                                    "anchoredPosition": [30, -20], "size": [40, 60]}})");
    auto& rect = *screen.Find("panel").GetComponent<RectTransform>();
    const Rect before = rect.GetRect();
    const Vec2 min = rect.OffsetMin(), max = rect.OffsetMax();
    EXPECT_FLOAT_EQ(max.x - min.x, 40.0f);
    EXPECT_FLOAT_EQ(max.y - min.y, 60.0f);
    // Writing the offsets back changes nothing; moving one edge grows the rect and keeps the other edge.
    rect.SetOffsetMin(min);
    rect.SetOffsetMax(max);
    EXPECT_EQ(rect.GetRect(), before);
    const auto cornersBefore = rect.WorldCorners();
    rect.SetOffsetMax(max + Vec2{50, 0});
    EXPECT_FLOAT_EQ(rect.Size().x, before.width + 50);
    EXPECT_NEAR(rect.WorldCorners()[0].x, cornersBefore[0].x, 1e-3);
    EXPECT_NEAR(rect.WorldCorners()[2].x, cornersBefore[2].x + 50, 1e-3);
    // Resetting both offsets makes the rect fill its anchors again.
    rect.SetOffsetMin({});
    rect.SetOffsetMax({});
    EXPECT_NEAR(rect.Size().x, 0.6f * 1080, 1e-3);
    EXPECT_NEAR(rect.Size().y, 0.4f * 1920, 1e-3);
}

TEST(RectLayout, AnAnchoredPositionHoldsWhenTheCanvasChangesSizeAndFollowsTweensOfTheTransform) {
    HeadlessScreen screen(1080, 1920);
    screen.LoadCanvas(
        R"({"name": "corner", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                                     "anchoredPosition": [-10, -10], "size": [100, 100]}})");
    screen.Frames();
    GameObject& corner = screen.Find("corner");
    // A wider screen (a taller canvas at match width): the rect stays 10 units from the top-right corner.
    Screen::Of(screen.Get()).SetGameArea({0, 0, 1080, 2400});
    screen.Frames();
    EXPECT_NEAR(ui::ScreenRectOf(corner)->y, 10, 0.5);
    EXPECT_EQ(corner.GetComponent<RectTransform>()->AnchoredPosition(), (Vec2{-10, -10}));
    // A move tween works on the transform; the anchored position follows it.
    TweenManager::Of(screen.Get()).LocalMove(corner, corner.transform.localPosition + Vec3(-100, 0), 0.1f);
    screen.Frames(12);
    EXPECT_NEAR(corner.GetComponent<RectTransform>()->AnchoredPosition().x, -110, 1e-3);
}

// Hidden panels are left out of the frame's layout: one shown again takes its place at once.
TEST(RectLayout, AHiddenPanelShownAfterTheScreenChangedTakesItsNewPlace) {
    HeadlessScreen screen(1080, 1920);
    screen.LoadCanvas(
        R"({"name": "hidden", "active": false, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
            "children": [{"name": "corner", "rect": {"anchorMin": [1, 1],
            "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -10], "size": [100, 100]}}]})");
    screen.Frames();
    Screen::Of(screen.Get()).SetGameArea({0, 0, 1080, 2400});
    screen.Frames();
    screen.Find("hidden").SetActive(true);
    screen.Frames();
    // Where it is drawn: its top-right corner 10 units inside the canvas's, now 2400 units tall.
    const Vec2 topRight = screen.Find("corner").GetComponent<RectTransform>()->WorldCorners()[2];
    EXPECT_NEAR(topRight.x, 540 - 10, 0.5);
    EXPECT_NEAR(topRight.y, 1200 - 10, 0.5);
}

TEST(UiTweens, AnchoredMovesAndGroupFadesRunOnTheTweenEngine) {
    HeadlessScreen screen;
    screen.LoadCanvas(R"({"name": "footer", "rect": {"anchoredPosition": [0, -600], "size": [1080, 300]},
                          "components": [{"type": "CanvasGroup"}],
                          "children": [{"name": "footerButton", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}]}]})");
    GameObject& footer = screen.Find("footer");
    ui::AnchorMove(*footer.GetComponent<RectTransform>(), {0, -175}, 0.25f).SetEase(Ease::OutBack);
    ui::Fade(*footer.GetComponent<CanvasGroup>(), 0.0f, 0.5f);
    screen.Frames(20);
    EXPECT_NEAR(footer.GetComponent<RectTransform>()->AnchoredPosition().y, -175, 1e-3);
    EXPECT_GT(ui::DrawnAlpha(screen.Find("footerButton")), 0.0f);
    // Killing the object's tweens stops the fade where it is.
    TweenManager::Of(screen.Get()).Kill(footer.Handle());
    const float stopped = ui::DrawnAlpha(screen.Find("footerButton"));
    screen.Frames(30);
    EXPECT_FLOAT_EQ(ui::DrawnAlpha(screen.Find("footerButton")), stopped);
    EXPECT_LT(stopped, 1.0f);
}

}  // namespace
}  // namespace purrfall::test
