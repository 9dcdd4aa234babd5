// What the headless driver shows of the controller: every data field under its own name; object
// references as the object's name (null when empty), clocks in seconds.
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "game/ConcernLinks.h"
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
            j["coinNumber"] = wallet.coinNumber;
            for (int item = 1; item <= Wallet::ITEM_COUNT; ++item)
                j["item" + std::to_string(item) + "Number"] = wallet.Item(item);
            j["maxBallNumber"] = player.maxBallNumber;
            j["catAcc1Data"] = Grid(decorations.catAccData[0]);
            j["catAcc2Data"] = Grid(decorations.catAccData[1]);
            j["catAcc3Data"] = Grid(decorations.catAccData[2]);
            j["catAcc4Data"] = Grid(decorations.catAccData[3]);
            j["catAcc1NowNumber"] = decorations.catAccNowNumber[0];
            j["catAcc2NowNumber"] = decorations.catAccNowNumber[1];
            j["catAcc3NowNumber"] = decorations.catAccNowNumber[2];
            j["catAcc4NowNumber"] = decorations.catAccNowNumber[3];
            j["backgroundPickNumber"] = decorations.backgroundPickNumber;
            j["backgroundColorData"] = decorations.backgroundColorData;
            j["backgroundData"] = decorations.backgroundData;
            PublishStatistics(j, statistics);
            j["speedModeOpenCheck"] = player.speedModeOpenCheck;
            j["minModeOpenCheck"] = player.minModeOpenCheck;
            j["scoreModeOpenCheck"] = player.scoreModeOpenCheck;
            j["tutorialCheck"] = player.tutorialCheck;
            j["guideLineActiveCheck"] = preferences.guideLineActiveCheck;
            j["showLevelsCheck"] = preferences.showLevelsCheck;
            j["reduceMotionCheck"] = preferences.reduceMotionCheck;
            j["adCoinNumber"] = player.adCoinNumber;
            j["languageCode"] = preferences.languageCode;
            PURRFALL_FIELD(screenWidth);
            PURRFALL_FIELD(screenHeight);
            PURRFALL_FIELD(firstInstallCheck);
            j["appPausedCheck"] = play.appPausedCheck;
            j["vibrationStatus"] = preferences.vibrationStatus;
            j["ratingNumber"] = player.ratingNumber;
            PURRFALL_FIELD(cloudSaveCheck);
            PURRFALL_FIELD(manualCloudSaveCheck);
            PURRFALL_FIELD(cloudLoadCheck);
            j["ratingRequestCheck"] = outreach && outreach->RatingRequested();
            j["gameModeNumber"] = ModeNumber(play.gameModeNumber);
            j["gameStartCheck"] = play.gameStartCheck;
            j["gameoverStartCheck"] = play.gameoverStartCheck;
            j["gameStartingCheck"] = play.gameStartingCheck;
            j["gameoverCause"] = int(play.gameoverCause);
            j["gameoverCollider"] = name(play.gameoverCollider);
            j["scoreNumber"] = play.scoreNumber;
            j["gameCoinNumber"] = play.gameCoinNumber;
            j["comboNumber"] = play.comboNumber;
            j["playTime"] = play.playTime;
            j["leftTime"] = double(play.leftTime.count()) / 1000.0;
            j["speedModeBallDropCheck"] = play.speedModeBallDropCheck;
            PURRFALL_FIELD(gameTimeScale);
            PURRFALL_FIELD(speedModeDropTime);
            PURRFALL_FIELD(minModeTime);
            PURRFALL_FIELD(scoreModeGoalScore);
            j["playAgainCheck"] = play.playAgainCheck;
            j["playAgainLeftTime"] = double(play.playAgainLeftTime.count()) / 1000.0;
            j["playAgainNumber"] = play.playAgainNumber;
            j["lackCoinNumber"] = wallet.lackCoinNumber;
            j["playAgainCloseCheck"] = play.playAgainCloseCheck;
            j["newRecordCheck"] = play.newRecordCheck;
            j["dangerousBallNumber"] = play.dangerousBallNumber;
            j["itemAllCantCheck"] = play.itemAllCantCheck;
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
