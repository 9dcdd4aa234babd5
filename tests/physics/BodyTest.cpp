// Bodies: gravity and units, kinematic bodies, freezing, collision detection modes, growing colliders.
#include <vector>

#include "PhysicsScene.h"

namespace purrfall::test {
namespace {

constexpr float DT = Time::FIXED_DELTA_TIME;

using PhysicsBodies = PhysicsScene;

TEST_F(PhysicsBodies, FreeFallAtGravityScale400Is3924UnitsPerSecondSquared) {
    GameObject& ball = Ball("Ball", {0, 5000}, 50);
    std::vector<float> heights;
    for (int i = 0; i < 25; ++i) {
        Steps(1);
        heights.push_back(ball.transform.localPosition.y);
    }
    const float expected = 400.0f * 9.81f;
    EXPECT_NEAR(-Body(ball).Velocity().y, expected * 25 * DT, expected * 25 * DT * 0.01f);
    EXPECT_FLOAT_EQ(Body(ball).Velocity().x, 0.0f);
    // The transform written back each step accelerates at the same rate.
    for (std::size_t i = 1; i + 1 < heights.size(); ++i) {
        const float acceleration = (heights[i + 1] - 2 * heights[i] + heights[i - 1]) / (DT * DT);
        EXPECT_NEAR(-acceleration, expected, expected * 0.01f) << "step " << i;
    }
}

TEST_F(PhysicsBodies, KinematicBodyDoesNotFallAndFollowsItsObject) {
    GameObject& ball = Ball("Ball", {0, 800}, 50);
    Body(ball).SetType(BodyType::Kinematic);
    Steps(20);
    EXPECT_EQ(ball.transform.localPosition.y, 800.0f);
    EXPECT_EQ(Body(ball).Velocity().y, 0.0f);

    ball.transform.localPosition.x = 300.0f;  // the player aims
    Steps(1);
    EXPECT_NEAR(Body(ball).Position().x, 300.0f, 1e-3f);
    EXPECT_EQ(world.OverlapCircleAll({300, 800}, 1).size(), 1u);
    EXPECT_TRUE(world.OverlapCircleAll({0, 800}, 1).empty());
}

// Velocities, impulses and forces are in world units: the effect on a 2 kg body after one and two steps.
TEST_F(PhysicsBodies, VelocityImpulseAndForceUseWorldUnits) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody2D&)> apply;
        float velocityAfterOne;
        float velocityAfterTwo;  // a force acts through one step only
        float travelAfterOne;
    };
    const Case cases[] = {
        {"velocity",
         [](Rigidbody2D& b) {
             b.SetVelocity({300, 0});
         },
         300, 300, 300 * DT},
        {"impulse",
         [](Rigidbody2D& b) {
             b.AddForce({1000, 0}, ForceMode::Impulse);
         },
         500, 500, 500 * DT},
        {"force",
         [](Rigidbody2D& b) {
             b.AddForce({1000, 0});
         },
         500 * DT, 500 * DT, 500 * DT * DT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        GameObject& ball = local.CreateObject("Ball");
        auto& body = ball.AddComponent<Rigidbody2D>();
        ball.AddComponent<CircleCollider2D>();
        body.SetGravityScale(0);
        body.SetMass(2);
        c.apply(body);
        local.RunFrame(DT, false);
        EXPECT_NEAR(body.Velocity().x, c.velocityAfterOne, 1e-3f);
        EXPECT_NEAR(ball.transform.localPosition.x, c.travelAfterOne, 1e-3f);
        local.RunFrame(DT, false);
        EXPECT_NEAR(body.Velocity().x, c.velocityAfterTwo, 1e-3f);
    }
}

TEST_F(PhysicsBodies, FrozenBodyKeepsItsStateAndResumes) {
    GameObject& ball = Ball("Ball", {0, 3000}, 50);
    Body(ball).SetVelocity({200, 0});
    Steps(10);
    const Vec2 velocity = Body(ball).Velocity();
    const Vec3 position = ball.transform.localPosition;

    Body(ball).SetSimulated(false);
    Steps(30);
    EXPECT_EQ(ball.transform.localPosition, position);
    EXPECT_EQ(Body(ball).Velocity(), velocity);
    EXPECT_TRUE(world.OverlapCircleAll(position.XY(), 1).empty()) << "a frozen body is out of the world";

    Body(ball).SetSimulated(true);
    Steps(1);
    EXPECT_NEAR(Body(ball).Velocity().x, 200.0f, 1e-3f);
    EXPECT_NEAR(Body(ball).Velocity().y, velocity.y - 3924.0f * DT, 0.5f);
    EXPECT_NEAR(ball.transform.localPosition.x, position.x + 200.0f * DT, 1e-2f);
}

// A small fast ball against a thin plank that is free to move: only continuous detection stops it.
TEST_F(PhysicsBodies, ContinuousDetectionStopsAFastBallThatDiscreteLetsThrough) {
    for (auto mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous}) {
        Engine local;
        GameObject& plank = local.CreateObject("Plank");
        auto& plankBody = plank.AddComponent<Rigidbody2D>();
        plankBody.SetGravityScale(0);
        plankBody.SetMass(1000);
        plank.AddComponent<BoxCollider2D>().SetSize({10, 400});

        GameObject& ball = local.CreateObject("Ball");
        ball.transform.localPosition = {-300, 0, 0};
        auto& body = ball.AddComponent<Rigidbody2D>();
        body.SetGravityScale(0);
        body.SetDetectionMode(mode);
        ball.AddComponent<CircleCollider2D>().SetRadius(5);
        body.SetVelocity({9000, 0});  // 180 units a step: no step ends inside the plank
        for (int i = 0; i < 4; ++i) local.RunFrame(DT, false);

        if (mode == CollisionDetectionMode::Continuous)
            EXPECT_LT(ball.transform.localPosition.x, 0.0f);
        else
            EXPECT_GT(ball.transform.localPosition.x, 100.0f);
    }
}

// Merges grow balls by scaling their objects: the collider grows with it and keeps its contacts.
TEST_F(PhysicsBodies, ScalingTheObjectReshapesTheColliderWithoutANewContact) {
    Block("Floor", {0, -50}, {2000, 100});
    GameObject& ball = Ball("Ball", {0, 60}, 50);
    auto& heard = ball.AddComponent<Heard>();
    Steps(50);
    ASSERT_NEAR(ball.transform.localPosition.y, 50.0f, 1.0f);

    ball.transform.localScale = {200, 200, 1};
    Steps(50);
    EXPECT_FLOAT_EQ(ball.GetComponent<CircleCollider2D>()->WorldRadius(), 100.0f);
    EXPECT_NEAR(ball.transform.localPosition.y, 100.0f, 1.0f);
    EXPECT_EQ(heard.hits.size(), 1u);
    EXPECT_EQ(world.OverlapCircleAll({95, ball.transform.localPosition.y}, 1).size(), 1u);

    // A ball scaled to nothing (a burst) stays in the world and does not bring Box2D down.
    ball.transform.localScale = {0, 0, 1};
    Steps(5);
    EXPECT_TRUE(ball.GetComponent<CircleCollider2D>()->IsInWorld());
}

}  // namespace
}  // namespace purrfall::test
