// Animators started by trigger, their events at the end, and confetti bursts.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/Log.h"
#include "ui/Animator.h"
#include "ui/ParticleSystem.h"
#include "ui/SpriteRenderer.h"

namespace purrfall::test {
namespace {

// Parks the effect as the merge pop's last frame asks it to.
class Parker : public Component {
public:
    Parker() { RegisterMethod("MoveOrigin", &Parker::MoveOrigin); }
    void MoveOrigin() {
        Object().transform.localPosition = {0, 4000, 0};
        ++parked;
    }
    int parked = 0;
};

TEST(Animator, ATriggerPlaysTheClipOnTopOfTheCurrentScaleAndItsEndEventParksTheEffect) {
    HeadlessScreen screen(90, 160);
    screen.Load(R"({"objects": [{"name": "pop", "scale": 100, "components": [{"type": "SpriteRenderer"},
        {"type": "Animator", "clips": {"Start": {"length": 0.5,
            "tracks": [{"property": "scale", "keys": [[0, 0.5], [0.25, 1.5], [0.5, 1]]},
                       {"property": "alpha", "keys": [[0, 1], [0.5, 0]]}],
            "events": [{"time": 0.5, "method": "MoveOrigin"}]}}}]}]})");
    GameObject& pop = screen.Find("pop");
    auto& parker = pop.AddComponent<Parker>();
    auto& animator = *pop.GetComponent<Animator>();
    std::vector<std::string> states;
    animator.AddStateEnterListener([&](const std::string& state, float) { states.push_back(state); });

    pop.transform.localScale = {200, 200, 100};  // the game scales the effect before firing it
    animator.SetTrigger("Start");
    EXPECT_FLOAT_EQ(pop.transform.localScale.x, 100.0f);
    screen.Frames(15);  // 0.25 s
    EXPECT_NEAR(pop.transform.localScale.x, 300.0f, 1.0f);
    EXPECT_NEAR(pop.GetComponent<SpriteRenderer>()->color.a, 0.5f, 0.01f);
    EXPECT_EQ(parker.parked, 0);
    screen.Frames(16);
    EXPECT_EQ(parker.parked, 1);
    EXPECT_EQ(pop.transform.localPosition.y, 4000.0f);
    EXPECT_FALSE(animator.IsPlaying());
    EXPECT_EQ(states, (std::vector<std::string>{"Start", Animator::IDLE}));

    Log::ClearRecent();
    animator.SetTrigger("Explode");
    ASSERT_FALSE(Log::Recent().empty());
    EXPECT_NE(Log::Recent().back().find("Explode"), std::string::npos);
}

TEST(Particles, ABurstFliesOutFallsAndIsGoneAfterItsLifetime) {
    HeadlessScreen screen(90, 160);
    screen.Load(
        R"({"objects": [{"name": "confetti", "components": [{"type": "ParticleSystem", "burstCount": 30,
        "lifetime": [0.5, 1.0], "speed": [500, 500], "angle": [90, 90], "gravity": -2000}]}]})");
    auto& confetti = *screen.Find("confetti").GetComponent<ParticleSystem>();
    EXPECT_TRUE(confetti.Particles().empty()) << "no play on awake unless asked";
    confetti.Play();
    EXPECT_EQ(confetti.Particles().size(), 30u);
    screen.Frames(6);
    const float rising = confetti.Particles().front().position.y;
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(confetti.Particles().front().velocity.y, 500.0f);
    screen.Frames(60);
    EXPECT_TRUE(confetti.Particles().empty());
    confetti.Play();
    confetti.Stop(true);
    EXPECT_TRUE(confetti.Particles().empty());
}

}  // namespace
}  // namespace purrfall::test
