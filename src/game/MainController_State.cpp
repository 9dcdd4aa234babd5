// What the headless driver shows of the controller: every data field under its own name; object
// references as the object's name (null when empty), clocks in seconds.
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "game/MainController.h"
#include "services/StateSections.h"

namespace purrfall {

namespace {
nlohmann::json Grid(const IntGrid& grid) {
    nlohmann::json rows = nlohmann::json::array();
    for (int r = 0; r < grid.Rows(); ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (int c = 0; c < grid.Columns(); ++c) row.push_back(grid.At(r, c));
        rows.push_back(std::move(row));
    }
    return rows;
}
}  // namespace

void MainController::PublishState() {
    Engine& engine = GetEngine();
    auto name = [&engine](ObjectHandle h) -> nlohmann::json {
        const GameObject* o = engine.Get(h);
        return o ? nlohmann::json(o->Name()) : nlohmann::json();
    };
    engine.Service<StateSections>().Add(
        "controller",
        [this, name] {
            nlohmann::json j;
#define PURRFALL_FIELD(f) j[#f] = f
            PURRFALL_FIELD(coinNumber);
            PURRFALL_FIELD(item1Number);
            PURRFALL_FIELD(item2Number);
            PURRFALL_FIELD(item3Number);
            PURRFALL_FIELD(item4Number);
            PURRFALL_FIELD(maxBallNumber);
            j["catAcc1Data"] = Grid(catAcc1Data);
            j["catAcc2Data"] = Grid(catAcc2Data);
            j["catAcc3Data"] = Grid(catAcc3Data);
            j["catAcc4Data"] = Grid(catAcc4Data);
            PURRFALL_FIELD(catAcc1NowNumber);
            PURRFALL_FIELD(catAcc2NowNumber);
            PURRFALL_FIELD(catAcc3NowNumber);
            PURRFALL_FIELD(catAcc4NowNumber);
            PURRFALL_FIELD(backgroundPickNumber);
            PURRFALL_FIELD(backgroundColorData);
            PURRFALL_FIELD(backgroundData);
            PURRFALL_FIELD(playNumber_n);
            PURRFALL_FIELD(averagePlayTime_n);
            PURRFALL_FIELD(bestScoreNumber_n);
            PURRFALL_FIELD(lastScoreNumber_n);
            PURRFALL_FIELD(averageScoreNumber_n);
            PURRFALL_FIELD(rankNumber_n);
            PURRFALL_FIELD(playNumber_h);
            PURRFALL_FIELD(averagePlayTime_h);
            PURRFALL_FIELD(bestScoreNumber_h);
            PURRFALL_FIELD(lastScoreNumber_h);
            PURRFALL_FIELD(averageScoreNumber_h);
            PURRFALL_FIELD(rankNumber_h);
            PURRFALL_FIELD(playNumber_m);
            PURRFALL_FIELD(bestScoreNumber_m);
            PURRFALL_FIELD(lastScoreNumber_m);
            PURRFALL_FIELD(averageScoreNumber_m);
            PURRFALL_FIELD(rankNumber_m);
            PURRFALL_FIELD(playNumber_s);
            PURRFALL_FIELD(averagePlayTime_s);
            PURRFALL_FIELD(bestTimeNumber_s);
            PURRFALL_FIELD(lastTimeNumber_s);
            PURRFALL_FIELD(rankNumber_s);
            PURRFALL_FIELD(speedModeOpenCheck);
            PURRFALL_FIELD(minModeOpenCheck);
            PURRFALL_FIELD(scoreModeOpenCheck);
            PURRFALL_FIELD(tutorialCheck);
            PURRFALL_FIELD(guideLineActiveCheck);
            PURRFALL_FIELD(showLevelsCheck);
            PURRFALL_FIELD(reduceMotionCheck);
            PURRFALL_FIELD(adCoinNumber);
            PURRFALL_FIELD(languageCode);
            PURRFALL_FIELD(screenWidth);
            PURRFALL_FIELD(screenHeight);
            PURRFALL_FIELD(firstInstallCheck);
            PURRFALL_FIELD(appPausedCheck);
            PURRFALL_FIELD(vibrationStatus);
            PURRFALL_FIELD(ratingNumber);
            PURRFALL_FIELD(cloudSaveCheck);
            PURRFALL_FIELD(manualCloudSaveCheck);
            PURRFALL_FIELD(cloudLoadCheck);
            PURRFALL_FIELD(ratingRequestCheck);
            PURRFALL_FIELD(gameModeNumber);
            PURRFALL_FIELD(gameStartCheck);
            PURRFALL_FIELD(gameoverStartCheck);
            PURRFALL_FIELD(gameStartingCheck);
            PURRFALL_FIELD(gameoverCause);
            j["gameoverCollider"] = name(gameoverCollider);
            PURRFALL_FIELD(scoreNumber);
            PURRFALL_FIELD(gameCoinNumber);
            PURRFALL_FIELD(comboNumber);
            PURRFALL_FIELD(playTime);
            j["leftTime"] = double(leftTime.count()) / 1000.0;
            PURRFALL_FIELD(speedModeBallDropCheck);
            PURRFALL_FIELD(gameTimeScale);
            PURRFALL_FIELD(speedModeDropTime);
            PURRFALL_FIELD(minModeTime);
            PURRFALL_FIELD(scoreModeGoalScore);
            PURRFALL_FIELD(minModeOpenPlayNumber);
            PURRFALL_FIELD(scoreModeOpenScore);
            PURRFALL_FIELD(playAgainCheck);
            j["playAgainLeftTime"] = double(playAgainLeftTime.count()) / 1000.0;
            PURRFALL_FIELD(playAgainNumber);
            PURRFALL_FIELD(lackCoinNumber);
            PURRFALL_FIELD(playAgainCloseCheck);
            PURRFALL_FIELD(newRecordCheck);
            PURRFALL_FIELD(dangerousBallNumber);
            PURRFALL_FIELD(itemAllCantCheck);
            nlohmann::json pool = nlohmann::json::array();
            for (ObjectHandle b : ballPool) pool.push_back(name(b));
            j["ballPool"] = pool;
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
            PURRFALL_FIELD(effectPopIndex);
            PURRFALL_FIELD(coinTextPopIndex);
            PURRFALL_FIELD(scoreTextPopIndex);
            j["effectPops"] = effectPops.size();
            j["coinTextPops"] = coinTextPops.size();
            j["scoreTextPops"] = scoreTextPops.size();
            PURRFALL_FIELD(smoothDeltaTime);
            PURRFALL_FIELD(frameRateBase);
#undef PURRFALL_FIELD
            return j;
        },
        Handle());
}

}  // namespace purrfall
