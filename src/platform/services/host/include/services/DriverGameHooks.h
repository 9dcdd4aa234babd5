// What the headless driver needs to know of the game to play it as a player would (`drop`, `autoplay`):
// the game implements this and attaches it to its engine when its controller wakes. Without attached
// hooks there is no game in the scene, and those commands fail with a clear message.
//
// Points are screen pixels of the game area, origin top-left, y down. Main thread only.
#pragma once

#include <optional>
#include <utility>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace purrfall {

class Engine;

class DriverGameHooks {
public:
    virtual ~DriverGameHooks() = default;

    // A ball waits at the top to be aimed and dropped.
    virtual bool BallWaiting() const = 0;
    // Where a player puts the finger to aim the waiting ball at world x: in the box below the ball.
    virtual Vec2 AimPoint(float worldX) const = 0;
    // The world x range a drop can aim at, lowest first.
    virtual std::pair<float, float> AimRange() const = 0;
    // Where to tap to get a panel that blocks play out of the way (the tutorial's page while it shows, and
    // whatever else covers the box until a tap dismisses it); nothing otherwise.
    virtual std::optional<Vec2> TutorialTapPoint() const = 0;
    // The game has ended (the controller's gameoverStartCheck).
    virtual bool GameEnded() const = 0;
    // Puts a settled ball of a level (1..11) at a world position, as if dropped there long ago (a prepared
    // box for a test); false, with nothing placed, when no game is running or the level is not one.
    virtual bool PlaceBall(int /*level*/, Vec2 /*world*/) { return false; }

    // ---- whether a drop happened: `drop` fails when the ball it aimed stays where it was.
    // The ball waiting to be dropped now (an empty handle when none, or when the game cannot tell).
    virtual ObjectHandle WaitingBall() const { return {}; }
    // That ball has left the top: it was dropped.
    virtual bool HasDropped(ObjectHandle ball) const {
        (void)ball;
        return true;
    }

    // The hooks of this engine's game; they stay attached until owner is destroyed or they are detached.
    static void Attach(Engine& engine, DriverGameHooks& hooks, ObjectHandle owner);
    static void Detach(Engine& engine, const DriverGameHooks& hooks);
    static DriverGameHooks* Find(Engine& engine);
};

}  // namespace purrfall
