// What the headless driver shows of the controller core, in the controller's section beside the shared data
// (game/GameData.cpp) and the other concerns' fields: every field under its own name, object references as
// the object's name (null when empty).
#include <nlohmann/json.hpp>

#include "game/ConcernLinks.h"
#include "game/GameData.h"
#include "game/MainController.h"
#include "services/StateSections.h"

namespace purrfall {

void MainController::PublishState() {
    Engine& engine = GetEngine();
    auto name = [&engine](ObjectHandle h) { return GameData::NameOf(engine, h); };
    engine.Service<StateSections>().Add(
        "controller",
        [this, name] {
            nlohmann::json j;
#define PURRFALL_FIELD(f) j[#f] = f
            PURRFALL_FIELD(screenWidth);
            PURRFALL_FIELD(screenHeight);
            j["ratingRequestCheck"] = outreach && outreach->RatingRequested();
            PURRFALL_FIELD(gameTimeScale);
            PURRFALL_FIELD(speedModeDropTime);
            PURRFALL_FIELD(minModeTime);
            PURRFALL_FIELD(scoreModeGoalScore);
            PURRFALL_FIELD(ballGravityScale);
            j["currentBall"] = name(currentBall);
            j["lastFallingBall"] = name(lastFallingBall);
            j["gameMaxBall"] = name(gameMaxBall);
            PURRFALL_FIELD(gameMaxBallNumber);
            PURRFALL_FIELD(nowBallNumber);
            PURRFALL_FIELD(nextBallNumber);
            PURRFALL_FIELD(ballSerialNumber);
            PURRFALL_FIELD(lastMergeBallID1);
            PURRFALL_FIELD(lastMergeBallID2);
#undef PURRFALL_FIELD
            return j;
        },
        Handle());
}

}  // namespace purrfall
