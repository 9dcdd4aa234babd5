// A box of balls that destroy, freeze, reshape, relayer and make each other (and do the same to the floor,
// the walls and the zone) from inside their callbacks: Box2D never trips over it, and after every frame the
// world holds exactly the bodies the scene has.
#include <random>
#include <string>
#include <vector>

#include "PhysicsScene.h"

namespace purrfall::test {
namespace {

using PhysicsChurn = PhysicsScene;

class Meddler : public Component, public CollisionListener, public TriggerListener {
public:
    std::mt19937* random = nullptr;
    std::function<void(Vec2)> spawn;
    int* reachedWhileDestroying = nullptr;

    void OnCollisionEnter(const Collision& collision) override { Meddle(*collision.otherObject); }
    void OnTriggerEnter(Collider2D& other) override { Meddle(other.Object()); }
    void OnTriggerStay(Collider2D& other) override { Meddle(other.Object()); }
    void OnTriggerExit(Collider2D& other) override { Meddle(other.Object()); }

    // One random change to this ball or the other object.
    void Meddle(GameObject& other) {
        if (Object().IsDestroying()) ++*reachedWhileDestroying;
        GameObject& target = (*random)() % 2 ? Object() : other;
        auto* body = target.GetComponent<Rigidbody2D>();
        auto* circle = target.GetComponent<CircleCollider2D>();
        switch ((*random)() % 12) {
            case 0:
                GetEngine().Destroy(target.Handle());
                break;
            case 1:
                if (body) body->SetSimulated(!body->Simulated());
                break;
            case 2:
                if (circle) circle->SetEnabled(!circle->Enabled());
                break;
            case 3:
                target.transform.localScale = {50.0f + (*random)() % 150, 50.0f + (*random)() % 150, 1};
                break;
            case 4:
                target.SetLayer(static_cast<int>((*random)() % 3) + 7);
                break;
            case 5:
                if (body) body->SetType(body->IsKinematic() ? BodyType::Dynamic : BodyType::Kinematic);
                break;
            case 6:
                if (body) body->AddForce({0, 20000}, ForceMode::Impulse);
                break;
            case 7:
                if (circle) circle->SetIsTrigger(!circle->IsTrigger());
                break;
            case 8:
                if (spawn) spawn(target.Position().XY());
                break;
            case 9:
                target.SetActive(false);
                break;
            default:
                break;
        }
    }
};

TEST_F(PhysicsChurn, RandomLifeAndDeathLeavesTheWorldConsistent) {
    std::mt19937 random(1234);
    int reachedWhileDestroying = 0;
    world.SetLayerCollision(7, 9, false);
    Block("Floor", {0, -50}, {1280, 100});
    Block("Left", {-590, 1000}, {100, 2200});
    Block("Right", {590, 1000}, {100, 2200});
    Block("Zone", {0, 300}, {1080, 200}, true).AddComponent<Heard>();

    std::vector<ObjectHandle> balls;
    std::function<void(Vec2)> spawn = [&](Vec2 at) {
        if (balls.size() > 120) return;
        GameObject& ball =
            Ball("Ball" + std::to_string(balls.size()), at + Vec2{0, 120}, 20.0f + random() % 60);
        ball.SetLayer(static_cast<int>(random() % 3) + 7);
        auto& meddler = ball.AddComponent<Meddler>();
        meddler.random = &random;
        meddler.spawn = spawn;
        meddler.reachedWhileDestroying = &reachedWhileDestroying;
        balls.push_back(ball.Handle());
    };
    for (int i = 0; i < 40; ++i) spawn({-450.0f + (i % 10) * 100.0f, 200.0f + (i / 10) * 150.0f});

    for (int frame = 0; frame < 300; ++frame) {
        engine.RunFrame((1 + random() % 3) * Time::FIXED_DELTA_TIME, false);
        // Between frames: bring back what was switched off, so the churn goes on.
        for (ObjectHandle handle : balls)
            if (GameObject* ball = engine.Get(handle); ball && random() % 4 == 0) {
                ball->SetActive(true);
                ball->GetComponent<CircleCollider2D>()->SetEnabled(true);
            }

        // One body for each active object with a rigid body, one for each enabled collider without.
        std::size_t expected = 0;
        for (GameObject* object : engine.Roots()) {
            if (!object->ActiveInHierarchy()) continue;
            if (object->GetComponent<Rigidbody2D>()) {
                ++expected;
                continue;
            }
            for (Collider2D* collider : object->GetComponents<Collider2D>()) expected += collider->Enabled();
        }
        ASSERT_EQ(world.BodyCount(), expected) << "frame " << frame;
    }
    EXPECT_EQ(reachedWhileDestroying, 0);
    EXPECT_GT(balls.size(), 40u) << "callbacks made new balls";
}

}  // namespace
}  // namespace purrfall::test
