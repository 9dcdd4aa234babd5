// One physics step of the game's box (1080 units wide, floor and walls) holding 150 cats of mixed sizes:
// once the pile has come to rest, and while 20 of them fall onto it again and again. Beside it, what a
// round of overlap queries costs: one circle of 1.2 radii around every cat, as a merge asks for its
// neighbours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/CollisionListener.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"

namespace purrfall {
namespace {

constexpr int BALL_COUNT = 150;
constexpr int FALLING_COUNT = 20;
constexpr int STEPS_PER_DROP = 60;  // a drop falls, lands and settles in about a second
constexpr float HALF_WIDTH = 540.0f;
// The eleven cats' radii and how many of each the pile holds (small cats are the common ones).
constexpr std::array<float, 11> RADII{45, 60, 78, 95, 115, 135, 160, 185, 210, 235, 260};
constexpr std::array<int, 11> COUNTS{40, 32, 24, 18, 12, 8, 6, 4, 3, 2, 1};

// Counts contacts the way a ball does, so that delivering the callbacks is part of the cost.
class ContactCounter : public Component, public CollisionListener {
public:
    int contactCount = 0;
    void OnCollisionEnter(const Collision&) override { ++contactCount; }
};

struct Box {
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    std::vector<GameObject*> balls;
    float pileTop = 0.0f;

    Box() {
        Wall({0, -50}, {2 * HALF_WIDTH + 200, 100});
        Wall({-HALF_WIDTH - 50, 4000}, {100, 8000});
        Wall({HALF_WIDTH + 50, 4000}, {100, 8000});

        std::vector<float> radii;
        for (std::size_t level = 0; level < RADII.size(); ++level)
            radii.insert(radii.end(), COUNTS[level], RADII[level]);
        std::mt19937 random(7);
        std::shuffle(radii.begin(), radii.end(), random);
        std::uniform_real_distribution<float> jitter(-10.0f, 10.0f);
        float x = -HALF_WIDTH, y = 300.0f, rowHeight = 0.0f;
        for (float r : radii) {
            if (x + 2 * r > HALF_WIDTH) x = -HALF_WIDTH, y += rowHeight + 10.0f, rowHeight = 0.0f;
            balls.push_back(&Ball({x + r + jitter(random) * 0.1f, y + r + jitter(random)}, r));
            x += 2 * r + 5.0f;
            rowHeight = std::max(rowHeight, 2 * r);
        }
        Settle();
    }

    void Wall(Vec2 at, Vec2 size) {
        GameObject& wall = engine.CreateObject("Wall");
        wall.SetTag("Ground");
        wall.transform.localPosition = {at.x, at.y, 0};
        wall.AddComponent<BoxCollider2D>().SetSize(size);
    }

    GameObject& Ball(Vec2 at, float radius) {
        GameObject& ball = engine.CreateObject("Ball");
        ball.SetTag("Ball");
        ball.transform.localPosition = {at.x, at.y, 0};
        ball.transform.localScale = {100, 100, 1};
        auto& body = ball.AddComponent<Rigidbody2D>();
        body.SetGravityScale(400);
        ball.AddComponent<CircleCollider2D>().SetRadius(radius / 100.0f);
        ball.AddComponent<ContactCounter>();
        return ball;
    }

    void Settle() {
        for (int i = 0; i < 1500; ++i) world.PhysicsStep(Time::FIXED_DELTA_TIME);
        pileTop = 0.0f;
        for (GameObject* ball : balls) pileTop = std::max(pileTop, ball->transform.localPosition.y);
    }

    // Balls that moved in one more step (how much of the pile Box2D still simulates; the rest sleeps) and
    // the largest move, in world units.
    std::pair<int, float> Moving() {
        std::vector<Vec3> before;
        for (GameObject* ball : balls) before.push_back(ball->transform.localPosition);
        world.PhysicsStep(Time::FIXED_DELTA_TIME);
        int moving = 0;
        float largest = 0.0f;
        for (std::size_t i = 0; i < balls.size(); ++i) {
            const float move = (balls[i]->transform.localPosition - before[i]).XY().Length();
            moving += move > 0.0f;
            largest = std::max(largest, move);
        }
        return {moving, largest};
    }

    // Lifts every seventh ball above the pile and drops it as the player does.
    void DropSome() {
        for (int i = 0; i < FALLING_COUNT; ++i) {
            GameObject& ball = *balls[static_cast<std::size_t>(i * 7)];
            ball.transform.localPosition = {-400.0f + 40.0f * i, pileTop + 400.0f + 30.0f * (i % 5), 0};
            ball.GetComponent<Rigidbody2D>()->SetVelocity({0, -1000});
        }
    }
};

void BM_RestingPile(benchmark::State& state) {
    Box box;
    for (auto _ : state) box.world.PhysicsStep(Time::FIXED_DELTA_TIME);
    state.counters["balls"] = BALL_COUNT;
    const auto [moving, largestMove] = box.Moving();
    state.counters["moving"] = moving;
    state.counters["largestMove"] = largestMove;
    state.counters["pileTop"] = box.pileTop;
}
BENCHMARK(BM_RestingPile)->Unit(benchmark::kMicrosecond);

void BM_TwentyFalling(benchmark::State& state) {
    Box box;
    int step = 0;
    for (auto _ : state) {
        if (step++ % STEPS_PER_DROP == 0) {
            state.PauseTiming();
            box.DropSome();
            state.ResumeTiming();
        }
        box.world.PhysicsStep(Time::FIXED_DELTA_TIME);
    }
    state.counters["balls"] = BALL_COUNT;
    state.counters["falling"] = FALLING_COUNT;
}
BENCHMARK(BM_TwentyFalling)->Unit(benchmark::kMicrosecond);

void BM_OverlapAroundEveryBall(benchmark::State& state) {
    Box box;
    std::size_t found = 0;
    for (auto _ : state)
        for (GameObject* ball : box.balls) {
            const float radius = ball->GetComponent<CircleCollider2D>()->WorldRadius();
            found += box.world.OverlapCircleAll(ball->transform.localPosition.XY(), 1.2f * radius).size();
        }
    state.counters["queries"] = BALL_COUNT;
    state.counters["foundPerQuery"] = static_cast<double>(found) / (state.iterations() * BALL_COUNT);
}
BENCHMARK(BM_OverlapAroundEveryBall)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace purrfall
