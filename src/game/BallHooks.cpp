/*
 * Lets the driver watch and play the game through the spawner. The hooks report whether a ball
 * waits, where it may be aimed and which button to tap when a panel covers the box, while
 * PlaceBall puts a ball into the box without a drop. The state section is built from the ball pool
 * by a callback. Hooks and callback both hold a plain reference to the spawner and are registered
 * with its handle.
 */
#include "BallHooks.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/GameObject.h"
#include "game/BallController.h"
#include "game/BallSpawner.h"
#include "game/ItemsLink.h"
#include "physics/Rigidbody2D.h"
#include "services/StateSections.h"
#include "ui/Camera.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

namespace purrfall {

namespace {
// Half the sum of two opposite corners is the centre, even of a turned rectangle. The result is
// empty when the element is null, has no RectTransform or belongs to no canvas.
std::optional<Vec2> CentreOnScreen(const GameObject* element) {
    const RectTransform* rect = element ? element->GetComponent<RectTransform>() : nullptr;
    const Canvas* canvas = element ? Canvas::Of(*element) : nullptr;
    if (!rect || !canvas) return std::nullopt;
    const auto corners = rect->WorldCorners();
    return canvas->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
}

class BallHooks : public DriverGameHooks {
public:
    explicit BallHooks(BallSpawner& controller) : controller(controller) {}

    bool BallWaiting() const override {
        // Once dropCheck is set the ball is already committed, though waitCheck stays true until
        // DropBall runs, so both are tested.
        const BallController* ball = controller.BallOf(controller.balls.currentBall);
        return controller.play.gameStartCheck && ball && ball->waitCheck && !ball->dropCheck;
    }

    // Halfway down the box, well below the waiting ball and clear of the header.
    Vec2 AimPoint(float worldX) const override {
        // The spawner finds its camera in Start; without one the answer is an empty Vec2.
        const Camera* camera = controller.mainCamera.Get();
        return camera ? camera->WorldToScreen({worldX, 0.0f, 0.0f}) : Vec2{};
    }

    std::pair<float, float> AimRange() const override {
        const BallController* ball = controller.BallOf(controller.balls.currentBall);
        // These are the limits Aim uses. With no current ball the radius counts as 0 and the range
        // is the full -540 to 540.
        const float r = ball ? ball->ballRadiusX : 0.0f;
        return {r - 540.0f, 540.0f - r};
    }

    // The tutorial's pages, the new-cat panel, the full-storage notice and the pause panel cover the box:
    // their buttons are the taps that play on.
    std::optional<Vec2> TutorialTapPoint() const override {
        // The first open panel in this order answers: tutorial, new cat, full storage, pause.
        const Engine& engine = controller.GetEngine();
        if (const GameObject* tutorial = engine.FindByName("tutorialPanel");
            tutorial && tutorial->ActiveInHierarchy())
            for (int page = 1; page <= 5; ++page) {
                const GameObject* shown = tutorial->FindChild("tutorialPanel" + std::to_string(page));
                // Pages grow in, so one counts as shown only once it is past half its full scale.
                if (shown && shown->ActiveSelf() && shown->transform.localScale.x > 0.5f)
                    return CentreOnScreen(shown->FindChild("tutorialNextButton" + std::to_string(page)));
            }
        const GameObject* discover = controller.ballDiscoverPanel.Get();
        if (discover && discover->ActiveInHierarchy())
            return CentreOnScreen(discover->FindDescendant("ballDiscoverButton"));
        for (const auto& [panel, button] : {std::pair{"diskFullPanel", "diskFullPanelOkButton"},
                                            std::pair{"pausePanel", "pauseResumeButton"}})
            if (const GameObject* shown = engine.FindByName(panel); shown && shown->ActiveInHierarchy())
                return CentreOnScreen(shown->FindDescendant(button));
        return std::nullopt;
    }

    bool GameEnded() const override { return controller.play.gameoverStartCheck; }

    ObjectHandle WaitingBall() const override {
        return BallWaiting() ? controller.balls.currentBall : ObjectHandle{};
    }
    bool HasDropped(ObjectHandle handle) const override {
        const BallController* ball = controller.BallOf(handle);
        return ball && ball->droppedCheck;
    }

    bool PlaceBall(int level, Vec2 world) override {
        // A live current ball is required because the new one is placed just ahead of it in the
        // pool.
        if (level < 1 || level > int(controller.ballPrefab.size()) || controller.play.gameoverStartCheck ||
            !controller.GetEngine().IsAlive(controller.balls.currentBall))
            return false;
        const ObjectTemplate* prefab = controller.ballPrefab[std::size_t(level - 1)];
        if (!prefab) return false;
        GameObject& ball = controller.GetEngine().Instantiate(*prefab, {world.x, world.y, 0.0f});
        ball.SetName("Ball_" + std::to_string(level) + "_" +
                     std::to_string(controller.balls.ballSerialNumber++));
        ball.SetLayer(BallController::SETTLED_LAYER);
        // Before the waiting ball, so the list keeps the order of a box filled by drops.
        auto waiting =
            std::find(controller.ballPool.begin(), controller.ballPool.end(), controller.balls.currentBall);
        // If the current ball has already left the pool, find gives the end and the new ball is
        // simply appended.
        controller.ballPool.insert(waiting, ball.Handle());
        if (auto* cat = ball.GetComponent<BallController>()) {
            // Sets by hand what a drop and a landing would have set, so the ball can match at once
            // and FixedUpdate will tune it.
            cat->waitCheck = false;
            cat->droppedCheck = cat->landedCheck = cat->startCollisionCheck = true;
            if (Rigidbody2D* body = cat->body.Get()) body->SetType(BodyType::Dynamic);
        }
        // Levels count from 1 and gameMaxBallNumber from 0, so a level 4 ball compares as 3.
        // Raising the maximum also widens the choice in SpawnBall while it is below 4.
        if (level - 1 > controller.balls.gameMaxBallNumber) {
            controller.balls.gameMaxBallNumber = level - 1;
            controller.balls.gameMaxBall = ball.Handle();
        }
        if (controller.items) controller.items->ItemStatusCheck();
        return true;
    }

private:
    BallSpawner& controller;
};
}  // namespace

std::shared_ptr<DriverGameHooks> MakeBallHooks(BallSpawner& controller) {
    auto hooks = std::make_shared<BallHooks>(controller);
    // Attach is given a reference, not the shared pointer, so the caller must keep the returned
    // pointer; the spawner stores it in ballHooks.
    DriverGameHooks::Attach(controller.GetEngine(), *hooks, controller.Handle());
    return hooks;
}

void PublishBallState(BallSpawner& controller) {
    controller.GetEngine().Service<StateSections>().Add(
        "balls",
        [&controller] {
            // Built anew on each call in pool order. Handles that no longer lead to a ball are
            // skipped, and a ball without a body reports false for both simulated and kinematic.
            nlohmann::json balls = nlohmann::json::array();
            for (ObjectHandle h : controller.ballPool) {
                const BallController* ball = controller.BallOf(h);
                if (!ball) continue;
                const GameObject& o = ball->Object();
                const Rigidbody2D* body = ball->body.Get();
                balls.push_back({{"name", o.Name()},
                                 {"level", BallController::LevelOfTag(o.Tag())},
                                 {"x", o.Position().x},
                                 {"y", o.Position().y},
                                 {"layer", o.Layer()},
                                 {"face", ball->Face()},
                                 {"simulated", body && body->Simulated()},
                                 {"kinematic", body && body->IsKinematic()}});
            }
            return balls;
        },
        controller.Handle());
}

}  // namespace purrfall
