// Small scenes for the physics tests: a real engine with its real Box2D world, balls and blocks built the
// way the game builds them (balls drawn at scale 100), and a listener that writes down what it hears.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/CollisionListener.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "physics/TriggerListener.h"

namespace purrfall::test {

// Writes "<what> <other object>@<physics step>" for every callback, and counts the ones that reached it
// while its object was being destroyed (there must be none).
class Heard : public Component, public CollisionListener, public TriggerListener {
public:
    std::vector<std::string> log;
    std::vector<Collision> hits;
    int reachedWhileDestroying = 0;
    std::function<void(const Collision&)> onHit;

    void OnCollisionEnter(const Collision& collision) override {
        Note("hit", *collision.otherObject);
        hits.push_back(collision);
        if (onHit) onHit(collision);
    }
    void OnTriggerEnter(Collider2D& other) override { Note("enter", other.Object()); }
    void OnTriggerStay(Collider2D& other) override { Note("stay", other.Object()); }
    void OnTriggerExit(Collider2D& other) override { Note("exit", other.Object()); }

    int CurrentStep() const {
        return static_cast<int>(std::lround(GetEngine().GetTime().fixedTime / Time::FIXED_DELTA_TIME));
    }

private:
    void Note(const std::string& what, const GameObject& other) {
        if (Object().IsDestroying()) ++reachedWhileDestroying;
        log.push_back(what + " " + other.Name() + "@" + std::to_string(CurrentStep()));
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    static constexpr float BALL_SCALE = 100.0f;

    PhysicsScene() { Log::SetEcho(false); }

    // Runs whole frames of one physics step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(Time::FIXED_DELTA_TIME, false);
    }

    // A dynamic ball of the given world radius.
    GameObject& Ball(const std::string& name, Vec2 at, float radius, float gravityScale = 400.0f) {
        GameObject& ball = engine.CreateObject(name);
        ball.transform.localPosition = {at.x, at.y, 0.0f};
        ball.transform.localScale = {BALL_SCALE, BALL_SCALE, 1.0f};
        ball.AddComponent<Rigidbody2D>().SetGravityScale(gravityScale);
        ball.AddComponent<CircleCollider2D>().SetRadius(radius / BALL_SCALE);
        return ball;
    }

    // A static box (floor, wall) or trigger zone.
    GameObject& Block(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
        GameObject& block = engine.CreateObject(name);
        block.transform.localPosition = {at.x, at.y, 0.0f};
        auto& box = block.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return block;
    }

    static Rigidbody2D& Body(GameObject& object) { return *object.GetComponent<Rigidbody2D>(); }

    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);
};

}  // namespace purrfall::test
