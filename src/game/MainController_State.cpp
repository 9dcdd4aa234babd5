// What the headless driver shows of the controller: every data field under its own name; object
// references as the object's name (null when empty), clocks in seconds.
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "game/MainController.h"
#include "game/ConcernLinks.h"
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

// Each mode's statistics under the names of the save's fields (playNumber_n ...).
void PublishStatistics(nlohmann::json& j, const PerMode<ModeStatistics>& statistics) {
    const ModeStatistics& n = statistics[GameMode::Normal];
    j["playNumber_n"] = n.playNumber;
    j["averagePlayTime_n"] = n.averagePlayTime;
    j["bestScoreNumber_n"] = n.bestScoreNumber;
    j["lastScoreNumber_n"] = n.lastScoreNumber;
    j["averageScoreNumber_n"] = n.averageScoreNumber;
    j["rankNumber_n"] = n.rankNumber;
    const ModeStatistics& h = statistics[GameMode::Speed];
    j["playNumber_h"] = h.playNumber;
    j["averagePlayTime_h"] = h.averagePlayTime;
    j["bestScoreNumber_h"] = h.bestScoreNumber;
    j["lastScoreNumber_h"] = h.lastScoreNumber;
    j["averageScoreNumber_h"] = h.averageScoreNumber;
    j["rankNumber_h"] = h.rankNumber;
    const ModeStatistics& m = statistics[GameMode::Min];
    j["playNumber_m"] = m.playNumber;
    j["bestScoreNumber_m"] = m.bestScoreNumber;
    j["lastScoreNumber_m"] = m.lastScoreNumber;
    j["averageScoreNumber_m"] = m.averageScoreNumber;
    j["rankNumber_m"] = m.rankNumber;
    const ModeStatistics& s = statistics[GameMode::Score];
    j["playNumber_s"] = s.playNumber;
    j["averagePlayTime_s"] = s.averagePlayTime;
    j["bestTimeNumber_s"] = s.bestTimeNumber;
    j["lastTimeNumber_s"] = s.lastTimeNumber;
    j["rankNumber_s"] = s.rankNumber;
}
using Json = nlohmann::json;
// An object reference as the object's name, null when empty.
using NameOf = std::function<Json(ObjectHandle)>;
#define PURRFALL_FIELD(f) j[#f] = c.f

// What the player owns, has reached and has chosen: the save data's fields.
void PublishProgress(Json& j, const MainController& c) {
    j["coinNumber"] = c.wallet.coinNumber;
    for (int item = 1; item <= Wallet::ITEM_COUNT; ++item)
        j["item" + std::to_string(item) + "Number"] = c.wallet.Item(item);
    j["maxBallNumber"] = c.player.maxBallNumber;
    j["catAcc1Data"] = Grid(c.catAcc1Data);
    j["catAcc2Data"] = Grid(c.catAcc2Data);
    j["catAcc3Data"] = Grid(c.catAcc3Data);
    j["catAcc4Data"] = Grid(c.catAcc4Data);
    PURRFALL_FIELD(catAcc1NowNumber);
    PURRFALL_FIELD(catAcc2NowNumber);
    PURRFALL_FIELD(catAcc3NowNumber);
    PURRFALL_FIELD(catAcc4NowNumber);
    PURRFALL_FIELD(backgroundPickNumber);
    PURRFALL_FIELD(backgroundColorData);
    PURRFALL_FIELD(backgroundData);
    PublishStatistics(j, c.statistics);
    j["speedModeOpenCheck"] = c.player.speedModeOpenCheck;
    j["minModeOpenCheck"] = c.player.minModeOpenCheck;
    j["scoreModeOpenCheck"] = c.player.scoreModeOpenCheck;
    j["tutorialCheck"] = c.player.tutorialCheck;
    j["guideLineActiveCheck"] = c.preferences.guideLineActiveCheck;
    j["showLevelsCheck"] = c.preferences.showLevelsCheck;
    j["reduceMotionCheck"] = c.preferences.reduceMotionCheck;
    j["adCoinNumber"] = c.player.adCoinNumber;
    j["languageCode"] = c.preferences.languageCode;
    PURRFALL_FIELD(screenWidth);
    PURRFALL_FIELD(screenHeight);
    PURRFALL_FIELD(firstInstallCheck);
    j["appPausedCheck"] = c.play.appPausedCheck;
    j["vibrationStatus"] = c.preferences.vibrationStatus;
    j["ratingNumber"] = c.player.ratingNumber;
    PURRFALL_FIELD(cloudSaveCheck);
    PURRFALL_FIELD(manualCloudSaveCheck);
    PURRFALL_FIELD(cloudLoadCheck);
    j["ratingRequestCheck"] = c.outreach && c.outreach->RatingRequested();
}

// The game being played: its mode, score, clocks and the offers at its end.
void PublishPlay(Json& j, const MainController& c, const NameOf& name) {
    j["gameModeNumber"] = ModeNumber(c.play.gameModeNumber);
    j["gameStartCheck"] = c.play.gameStartCheck;
    j["gameoverStartCheck"] = c.play.gameoverStartCheck;
    j["gameStartingCheck"] = c.play.gameStartingCheck;
    j["gameoverCause"] = int(c.play.gameoverCause);
    j["gameoverCollider"] = name(c.play.gameoverCollider);
    j["scoreNumber"] = c.play.scoreNumber;
    j["gameCoinNumber"] = c.play.gameCoinNumber;
    j["comboNumber"] = c.play.comboNumber;
    j["playTime"] = c.play.playTime;
    j["leftTime"] = double(c.play.leftTime.count()) / 1000.0;
    j["speedModeBallDropCheck"] = c.play.speedModeBallDropCheck;
    PURRFALL_FIELD(gameTimeScale);
    PURRFALL_FIELD(speedModeDropTime);
    PURRFALL_FIELD(minModeTime);
    PURRFALL_FIELD(scoreModeGoalScore);
    PURRFALL_FIELD(minModeOpenPlayNumber);
    PURRFALL_FIELD(scoreModeOpenScore);
    j["playAgainCheck"] = c.play.playAgainCheck;
    j["playAgainLeftTime"] = double(c.play.playAgainLeftTime.count()) / 1000.0;
    j["playAgainNumber"] = c.play.playAgainNumber;
    PURRFALL_FIELD(lackCoinNumber);
    j["playAgainCloseCheck"] = c.play.playAgainCloseCheck;
    j["newRecordCheck"] = c.play.newRecordCheck;
    j["dangerousBallNumber"] = c.play.dangerousBallNumber;
    j["itemAllCantCheck"] = c.play.itemAllCantCheck;
}

// The balls, the drop and merge bookkeeping, and the effect pools.
void PublishBalls(Json& j, const MainController& c, const NameOf& name) {
    Json pool = Json::array();
    for (ObjectHandle b : c.ballPool) pool.push_back(name(b));
    j["ballPool"] = pool;
    PURRFALL_FIELD(ballGravityScale);
    j["currentBall"] = name(c.currentBall);
    j["lastFallingBall"] = name(c.lastFallingBall);
    j["gameMaxBall"] = name(c.gameMaxBall);
    PURRFALL_FIELD(gameMaxBallNumber);
    PURRFALL_FIELD(nowBallNumber);
    PURRFALL_FIELD(nextBallNumber);
    PURRFALL_FIELD(ballSerialNumber);
    PURRFALL_FIELD(lastMergeBallID1);
    PURRFALL_FIELD(lastMergeBallID2);
    PURRFALL_FIELD(effectPopIndex);
    PURRFALL_FIELD(coinTextPopIndex);
    PURRFALL_FIELD(scoreTextPopIndex);
    j["effectPops"] = c.effectPops.size();
    j["coinTextPops"] = c.coinTextPops.size();
    j["scoreTextPops"] = c.scoreTextPops.size();
    PURRFALL_FIELD(smoothDeltaTime);
    PURRFALL_FIELD(frameRateBase);
}

#undef PURRFALL_FIELD

}  // namespace

void MainController::PublishState() {
    Engine& engine = GetEngine();
    NameOf name = [&engine](ObjectHandle h) -> Json {
        const GameObject* o = engine.Get(h);
        return o ? Json(o->Name()) : Json();
    };
    engine.Service<StateSections>().Add(
        "controller",
        [this, name] {
            Json j;
            PublishProgress(j, *this);
            PublishPlay(j, *this, name);
            PublishBalls(j, *this, name);
            return j;
        },
        Handle());
}

}  // namespace purrfall
