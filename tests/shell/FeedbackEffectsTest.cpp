// The small feedback effects on an engine of their own: blinking sprites, the pulsing button, the
// wiggling icon and the handlers at the end of pop animations.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "game/BlinkController.h"
#include "game/FeedbackEffects.h"
#include "ui/Animator.h"
#include "ui/RectTransform.h"
#include "ui/SpriteRenderer.h"

namespace purrfall::test {
namespace {

// A fixed step makes each run advance by the same amounts, whatever the machine's speed.
constexpr double FRAME = 1.0 / 60.0;

class Effects : public ::testing::Test {
protected:
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.1 s is 6 frames, even if the division comes
        // out slightly below 6.
        for (int i = 0; i < int(seconds / FRAME + 0.5); ++i) engine.RunFrame(FRAME);
    }
    SpriteRenderer& Sprite(const std::string& name) {
        return engine.CreateObject(name).AddComponent<SpriteRenderer>();
    }
    Engine engine;
};

TEST_F(Effects, ABlinkFadesOutAndInEveryHalfSecondUntilStopped) {
    BlinkController& blink = engine.CreateObject("blink").AddComponent<BlinkController>();
    SpriteRenderer& cat = Sprite("cat");
    blink.StartBlinking(cat);
    Run(0.125);
    // Opacity falls from 1 to 0 in 0.25 s and returns in the next 0.25 s, so half is left after
    // 0.125 s. An even fade moves about 0.067 per frame, and the tolerance of 0.08 leaves room for
    // one frame.
    EXPECT_NEAR(cat.color.a, 0.5f, 0.08f);
    Run(0.125);
    EXPECT_LT(cat.color.a, 0.1f);
    Run(0.25);
    EXPECT_GT(cat.color.a, 0.9f);

    // Started again mid-fade: still one blink, from full opacity.
    Run(0.1);
    // After 0.1 s the sprite is well faded. Being above 0.9 one frame later shows that the fade
    // began anew, and the count shows that no second blink was added.
    blink.StartBlinking(cat);
    Run(1.0 / 60.0);
    EXPECT_GT(cat.color.a, 0.9f);
    EXPECT_EQ(blink.BlinkingCount(), 1u);

    // Stopped mid-fade: opaque at once, and it stays so; its colour is kept.
    cat.color.r = 0.3f;
    Run(0.1);
    blink.StopBlinking(cat);
    EXPECT_EQ(cat.color.a, 1.0f);
    // More frames after the stop would reveal a blink that still writes the opacity.
    Run(0.3);
    EXPECT_EQ(cat.color.a, 1.0f);
    EXPECT_EQ(cat.color.r, 0.3f);
    EXPECT_FALSE(blink.IsBlinking(cat));

    // Stopping a sprite that does not blink only makes it opaque.
    SpriteRenderer& other = Sprite("other");
    other.color.a = 0.2f;
    blink.StopBlinking(other);
    EXPECT_EQ(other.color.a, 1.0f);
}

TEST_F(Effects, ACatDestroyedWhileBlinkingEndsItsBlinkQuietly) {
    BlinkController& blink = engine.CreateObject("blink").AddComponent<BlinkController>();
    SpriteRenderer& cat = Sprite("cat");
    SpriteRenderer& other = Sprite("other");
    blink.StartBlinking(cat);
    blink.StartBlinking(other);
    Run(0.1);
    // The cat's reference must not be used from here on; the next frames let the controller drop
    // the blink whose sprite is gone.
    engine.Destroy(cat.Object().Handle());
    Run(0.1);
    EXPECT_EQ(blink.BlinkingCount(), 1u);
    EXPECT_TRUE(blink.IsBlinking(other));
}

TEST_F(Effects, APulsingButtonSwellsWhileShownAndRestsWhenHidden) {
    GameObject& button = engine.CreateObject("button");
    button.AddComponent<RectTransform>();
    button.AddComponent<ButtonEffectController>();
    Run(0.5);
    EXPECT_NEAR(button.transform.localScale.x, 1.1f, 0.01f);
    Run(0.5);
    EXPECT_NEAR(button.transform.localScale.x, 1.0f, 0.01f);
    Run(0.25);
    // Hidden a quarter second into the second swell. The scale is compared before another frame
    // runs, so hiding itself has to reset it.
    button.SetActive(false);
    EXPECT_EQ(button.transform.localScale.x, 1.0f);
    Run(0.3);
    EXPECT_EQ(button.transform.localScale.x, 1.0f);
}

TEST_F(Effects, TheIconWigglesOncePerShowingAfterAFreshDelay) {
    // A fixed seed makes the drawn delays the same in every run.
    Random::Seed(7);
    GameObject& icon = engine.CreateObject("eventIcon");
    // Hidden before the component is added, so that the first showing is the SetActive below.
    icon.SetActive(false);
    EventIconVibration& wiggle = icon.AddComponent<EventIconVibration>();
    icon.SetActive(true);
    const int first = wiggle.lastDelay;
    EXPECT_GE(first, 5);
    EXPECT_LE(first, 14);
    Run(2.0);
    icon.SetActive(false);  // hidden before its wiggle: that wiggle never plays
    icon.SetActive(true);
    const int second = wiggle.lastDelay;
    Run(second - 0.2);
    EXPECT_EQ(icon.transform.localRotation, 0.0f) << "still waiting for the second showing's delay";
    // From 0.2 s before the delay ends to 0.05 s after it, which is inside the first swing.
    Run(0.25);
    EXPECT_NE(icon.transform.localRotation, 0.0f);
    Run(1.0);  // five out-and-backs of 0.07 s each are over
    EXPECT_NEAR(icon.transform.localRotation, 0.0f, 0.01f);
}

TEST_F(Effects, PopAnimationsEndByParkingOrHidingTheirObject) {
    GameObject& effect = engine.CreateObject("effect_pop");
    effect.AddComponent<EffectPopAnimationController>();
    auto& animator = effect.AddComponent<Animator>();
    AnimationClip clip;
    clip.name = "Start";
    clip.length = 0.35f;
    clip.tracks.push_back(
        {"", AnimatedProperty::Scale, {{0.0f, {0.4f, 0.4f, 0.4f, 0}}, {0.35f, {1.3f, 1.3f, 1.3f, 0}}}});
    // The event sits at the clip's very end, 0.35 s, so it must fire although no time of the clip
    // is left after it.
    clip.events.push_back({0.35f, "MoveOrigin", {}});
    animator.clips.push_back(clip);
    effect.SetPosition({120, -300, 0});
    effect.transform.localScale = {250, 250, 250};
    animator.SetTrigger("Start");
    Run(0.2);
    // The keys reach 1.3 at most, so a value above 100 shows that they scale the object's own 250
    // and do not replace it.
    EXPECT_GT(effect.transform.localScale.x, 100.0f);
    Run(0.25);
    // MoveOrigin has parked the effect at x 0 and y 4000 with scale 100, in place of the position
    // and scale set above.
    EXPECT_EQ(effect.Position().y, 4000.0f);
    EXPECT_EQ(effect.Position().x, 0.0f);
    EXPECT_EQ(effect.transform.localScale.x, 100.0f);

    GameObject& pop = engine.CreateObject("ui_pop");
    pop.AddComponent<UIEffectPopAnimationController>().ResetAnim();
    EXPECT_FALSE(pop.ActiveSelf());

    GameObject& once = engine.CreateObject("once");
    auto& onceAnimator = once.AddComponent<Animator>();
    onceAnimator.clips.push_back({"Burst", 0.5f, false, "", {}, {}});
    once.AddComponent<DestroyAfterAnimation>("Burst");
    onceAnimator.SetTrigger("Burst");
    // The clip lasts 0.5 s: the object must still exist at 0.4 s and be gone at 0.6 s. It is
    // looked up by name because the reference once is no longer valid after that.
    Run(0.4);
    EXPECT_NE(engine.FindByName("once"), nullptr);
    Run(0.2);
    EXPECT_EQ(engine.FindByName("once"), nullptr);
}

}  // namespace
}  // namespace purrfall::test
