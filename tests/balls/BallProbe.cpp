/*
 * Lets a test script arrange cats in the running game and records what becomes of them. The
 * registered methods change the game's own data and objects when a script calls them, while
 * LateUpdate watches the ball pool frame by frame and writes into a record owned by the test.
 * Separate acts on the cat that Place put down last, so their order in a script matters.
 */
#include "BallProbe.h"

#include <sstream>

#include "GameParts.h"
#include "engine/GameObject.h"
#include "game/BallController.h"
#include "game/BallSeparationController.h"
#include "physics/Rigidbody2D.h"

namespace purrfall::test {

BallProbe::BallProbe(ProbeRecord& record) : record(record) {
    RegisterMethod("Place", &BallProbe::Place);
    RegisterMethod("Separate", &BallProbe::Separate);
    RegisterMethod("SetMaxBall", &BallProbe::SetMaxBall);
    RegisterMethod("Spawn", &BallProbe::Spawn);
}

AppStartHook BallProbe::Installer(ProbeRecord& record) {
    // The record is captured by reference and must outlive the app; a restart adds a new probe
    // that goes on filling the same record.
    return [&record](App& app) { app.GetEngine().CreateObject("ballProbe").AddComponent<BallProbe>(record); };
}

void BallProbe::Place(const std::string& what) {
    GameData& c = Data(GetEngine());
    std::istringstream in(what);
    // A step left out of the text stays 0, so "1 41 -658" places a level-1 cat without a combo.
    int level = 0, step = 0;
    float x = 0, y = 0;
    in >> level >> x >> y >> step;
    GameObject& o =
        GetEngine().Instantiate(*Spawner(GetEngine()).ballPrefab.at(std::size_t(level - 1)), {x, y, 0});
    // The name ends in a digit, so LateUpdate never takes a placed cat for a merged one, whose
    // name ends in "_m".
    o.SetName("placed_" + std::to_string(c.balls.ballSerialNumber++));
    c.ballPool.push_back(o.Handle());
    auto& ball = *o.GetComponent<BallController>();
    // These flags, the dynamic body and the settled layer together make the cat pass for one that
    // was dropped and has landed.
    ball.waitCheck = false;
    ball.droppedCheck = ball.landedCheck = ball.startCollisionCheck = true;
    ball.continueNumber = step;
    ball.body->SetType(BodyType::Dynamic);
    ball.SetSettledLayer();
    lastPlaced = o.Handle();
}

void BallProbe::Separate(const std::string& what) {
    std::istringstream in(what);
    auto& separation = GetEngine().Get(lastPlaced)->AddComponent<BallSeparationController>();
    in >> separation.separationDistance >> separation.forceMultiplier;
}

void BallProbe::SetMaxBall(int index) {
    Data(GetEngine()).balls.gameMaxBallNumber = index;
}

void BallProbe::Spawn(int count) {
    GameData& c = Data(GetEngine());
    for (int i = 0; i < count; ++i) {
        Spawner(GetEngine()).SpawnBall();
        // Read after each spawn, since the next one replaces the number.
        record.spawnedIndexes.push_back(c.balls.nowBallNumber);
    }
}

void BallProbe::LateUpdate() {
    const GameData* c = GameControllerPart<GameData>(GetEngine());
    if (!c) return;
    for (ObjectHandle h : c->ballPool) {
        const GameObject* o = GetEngine().Get(h);
        if (const BallController* ball = o ? o->GetComponent<BallController>() : nullptr) {
            const Rigidbody2D& body = *ball->body;
            // Overwritten each frame, so the last gravity remains, whereas a name once in heavy
            // stays there.
            record.gravity[o->Name()] = body.GravityScale();
            if (ball->heavyContactCheck && body.GravityScale() == 100.0f &&
                body.DetectionMode() == CollisionDetectionMode::Continuous)
                record.heavy.insert(o->Name());
        }
        if (!o || !o->Name().ends_with("_m")) continue;
        bool seen = false;
        // Only the first sighting counts: later frames would show the cat already grown or moving.
        for (const auto& b : record.births) seen = seen || b.name == o->Name();
        if (seen) continue;
        const auto* body = o->GetComponent<Rigidbody2D>();
        record.births.push_back({o->Name(), o->Position().x, o->Position().y, o->transform.localScale.x,
                                 body ? body->Velocity().Length() : -1.0f});
    }
}

}  // namespace purrfall::test
