/*
 * Checks that tweens reach their end values, call back the right number of times and stop when
 * they should. A tween is set up through the engine's TweenManager with chained options, and
 * running frames then moves it. Easings and loop counts are tested as tables of cases; delay,
 * endless loops, killing, unscaled time and a destroyed target have tests of their own. Callbacks
 * capture locals by reference, so those must last for as long as the tween can run.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "tween/Tween.h"

namespace purrfall::test {
namespace {

struct EaseCase {
    Ease ease;
    bool overshoots;  // goes past the end value on the way
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, ScaleTweenEndsExactlyOnItsValueAndCompletesOnce) {
    const EaseCase c = GetParam();
    Engine engine;
    GameObject& o = engine.CreateObject("o");
    o.transform.localScale = {0, 0, 1};
    int completions = 0;
    float peak = 0;
    TweenManager::Of(engine)
        .Scale(o, {2, 2, 1}, 0.5f)
        .SetEase(c.ease)
        .OnComplete([&] { ++completions; })
        .OnUpdate([&] { peak = std::max(peak, o.transform.localScale.x); });
    // 20 frames are 0.33 s of the 0.5 s tween, so it is under way but not finished; the next 20
    // take it past its end.
    RunFrames(engine, 20);
    EXPECT_GT(o.transform.localScale.x, 0.0f);
    EXPECT_EQ(completions, 0);
    RunFrames(engine, 20);
    EXPECT_FLOAT_EQ(o.transform.localScale.x, 2.0f);
    EXPECT_EQ(completions, 1);
    // The margin keeps float rounding from counting as overshoot. InBack is listed as false
    // because it dips below the start, not past the end.
    EXPECT_EQ(peak > 2.0f + 1e-4f, c.overshoots);
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Easings, EaseTest,
                         ::testing::Values(EaseCase{Ease::Linear, false}, EaseCase{Ease::InQuad, false},
                                           EaseCase{Ease::OutQuad, false}, EaseCase{Ease::InOutQuad, false},
                                           EaseCase{Ease::InQuart, false}, EaseCase{Ease::OutQuart, false},
                                           EaseCase{Ease::InOutQuart, false}, EaseCase{Ease::OutExpo, false},
                                           EaseCase{Ease::OutSine, false}, EaseCase{Ease::InBack, false},
                                           EaseCase{Ease::OutBack, true}));

// Opacity 0 → 1 and back n times: counts the visits to the top and where it rests.
struct LoopCase {
    int roundTrips;
    int peaks;
    float restsAt;
};

class BackAndForthTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(BackAndForthTest, ThereAndBackNTimesEndsWhereItBegan) {
    const LoopCase c = GetParam();
    Engine engine;
    float alpha = 0.0f;
    int peaks = 0;
    bool completed = false;
    TweenManager::Of(engine)
        .To<float>(
            {}, [&] { return alpha; },
            [&](float a) {
                // Compares with the previous value, so a visit counts on arrival and staying at
                // the top for a second frame adds nothing.
                if (a >= 1.0f && alpha < 1.0f) ++peaks;
                alpha = a;
            },
            1.0f, 0.25f)
        .SetEase(Ease::InOutQuad)
        .SetBackAndForth(c.roundTrips)
        .OnComplete([&] { completed = true; });
    // Each way takes 0.25 s or 15 frames, so one round trip gets 30 frames plus two spare.
    RunFrames(engine, 2 + int(c.roundTrips * 2 * 0.25 * 60));
    EXPECT_TRUE(completed);
    EXPECT_EQ(peaks, c.peaks);
    EXPECT_FLOAT_EQ(alpha, c.restsAt);
}

INSTANTIATE_TEST_SUITE_P(Loops, BackAndForthTest,
                         ::testing::Values(LoopCase{1, 1, 0.0f}, LoopCase{2, 2, 0.0f}, LoopCase{5, 5, 0.0f}));

TEST(Tweens, DelayLoopsForeverKillByTargetAndUnscaledTime) {
    Engine engine;
    GameObject& o = engine.CreateObject("o");
    auto& tweens = TweenManager::Of(engine);
    tweens.Rotate(o, 10.0f, 0.07f).SetBackAndForth(-1);
    tweens.LocalMove(o, {0, 100}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    // 31 frames are 0.517 s, just past the delay: a linear move of 100 per second gives about 1.7,
    // within the tolerance of 2.
    RunFrames(engine, 31);
    EXPECT_NEAR(o.transform.localPosition.y, 0.0f, 2.0f) << "still inside the delay";
    RunFrames(engine, 30);
    // After 61 frames the move has run for about 0.517 s, which puts it near 51.7.
    EXPECT_NEAR(o.transform.localPosition.y, 50.0f, 2.5f);
    EXPECT_TRUE(tweens.IsTweening(o.Handle()));
    // Counts both tweens on the object. The rotation loops without end, so it would never leave by
    // itself.
    EXPECT_EQ(tweens.Kill(o.Handle()), 2);
    RunFrames(engine, 5);
    EXPECT_FALSE(tweens.IsTweening(o.Handle()));

    // Paused game time stops ordinary tweens, not unscaled ones.
    engine.SetTimeScale(0.0f);
    float scaled = 0, unscaled = 0;
    tweens.Value(0, 1, 0.5f, [&](float v) { scaled = v; });
    tweens.Value(0, 1, 0.5f, [&](float v) { unscaled = v; }).SetUnscaled();
    RunFrames(engine, 40);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST(Tweens, TargetDestroyedMidTweenEndsQuietly) {
    Engine engine;
    GameObject& o = engine.CreateObject("o");
    bool completed = false;
    TweenManager::Of(engine).Scale(o, {3, 3, 1}, 0.5f).OnComplete([&] { completed = true; });
    // Less than 0.1 s, so the object goes in the middle of the tween. The 60 frames afterwards
    // outlast its planned end, where OnComplete would have been called.
    RunFrames(engine, 5);
    engine.Destroy(o.Handle());
    RunFrames(engine, 60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(TweenManager::Of(engine).ActiveCount(), 0u);
}

}  // namespace
}  // namespace purrfall::test
