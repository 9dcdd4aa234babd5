// What the headless driver shows of the shared data, in the controller's section under each field's own
// name (coinNumber, playNumber_n, catAcc1Data ...): object references as the object's name (null when
// empty), clocks in seconds.
#include "game/GameData.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/StatisticsKeys.h"
#include "services/StateSections.h"

namespace purrfall {

namespace {
// Writes the grid row by row, so 2 rows of 3 columns become two arrays of three numbers. A grid
// without rows gives an empty array and not null.
nlohmann::json Grid(const IntGrid& grid) {
    nlohmann::json rows = nlohmann::json::array();
    for (int r = 0; r < grid.Rows(); ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (int c = 0; c < grid.Columns(); ++c) row.push_back(grid.At(r, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

// A Clock counts milliseconds, so 2500 becomes 2.5; dividing as double keeps the fraction.
double Seconds(Clock clock) {
    return double(clock.count()) / 1000.0;
}

void Publish(nlohmann::json& j, const Wallet& wallet) {
    j["coinNumber"] = wallet.coinNumber;
    j["lackCoinNumber"] = wallet.lackCoinNumber;
    // Items are numbered from 1 in the wallet as in the keys, so the first key is item1Number.
    for (int item = 1; item <= Wallet::ITEM_COUNT; ++item)
        j["item" + std::to_string(item) + "Number"] = wallet.Item(item);
}

// All modes write into one flat object, so each name carries its mode's suffix. Without it a later
// mode would overwrite the values of an earlier one.
void Publish(nlohmann::json& j, const PerMode<ModeStatistics>& statistics) {
    for (GameMode mode : ALL_MODES) {
        const ModeStatistics& stats = statistics[mode];
        const std::string suffix = ModeFieldSuffix(mode);
        // A key pairs a name with a pointer to a ModeStatistics member, so a new kept key shows up
        // without a change to this loop.
        for (const StatisticKey& key : StatisticKeysOf(mode))
            if (key.Kept()) j[key.name + suffix] = stats.*key.field;
        // Written for each mode, whichever keys the loop above kept.
        j[RANK_NAME + suffix] = stats.rankNumber;
    }
}

void Publish(nlohmann::json& j, const PlayerProgress& player) {
    j["maxBallNumber"] = player.maxBallNumber;
    for (GameMode mode : OPENED_MODES)
        j[std::string(ModeName(mode)) + "ModeOpenCheck"] = ModeOpenCheck(player, mode);
    j["tutorialCheck"] = player.tutorialCheck;
    j["adCoinNumber"] = player.adCoinNumber;
    j["ratingNumber"] = player.ratingNumber;
}

void Publish(nlohmann::json& j, const PlayerPreferences& preferences) {
    j["guideLineActiveCheck"] = preferences.guideLineActiveCheck;
    j["showLevelsCheck"] = preferences.showLevelsCheck;
    j["reduceMotionCheck"] = preferences.reduceMotionCheck;
    j["languageCode"] = preferences.languageCode;
    j["vibrationStatus"] = preferences.vibrationStatus;
}

void Publish(nlohmann::json& j, const Decorations& decorations) {
    // Slots count from 1 in the keys but from 0 in the arrays: slot 1 writes catAcc1Data from
    // catAccData[0].
    for (int slot = 1; slot <= Decorations::SLOT_COUNT; ++slot) {
        const std::string prefix = "catAcc" + std::to_string(slot);
        j[prefix + "Data"] = Grid(decorations.catAccData[std::size_t(slot - 1)]);
        j[prefix + "NowNumber"] = decorations.catAccNowNumber[std::size_t(slot - 1)];
    }
    j["backgroundPickNumber"] = decorations.backgroundPickNumber;
    j["backgroundColorData"] = decorations.backgroundColorData;
    j["backgroundData"] = decorations.backgroundData;
}

// The collider comes in as a finished name or null, because the play state holds only a handle and
// the engine is needed to resolve it.
void Publish(nlohmann::json& j, const PlayState& play, const nlohmann::json& collider) {
    j["appPausedCheck"] = play.appPausedCheck;
    j["gameModeNumber"] = ModeNumber(play.gameModeNumber);
    j["gameStartCheck"] = play.gameStartCheck;
    j["gameoverStartCheck"] = play.gameoverStartCheck;
    j["gameStartingCheck"] = play.gameStartingCheck;
    j["gameoverCause"] = int(play.gameoverCause);
    j["gameoverCollider"] = collider;
    j["scoreNumber"] = play.scoreNumber;
    j["gameCoinNumber"] = play.gameCoinNumber;
    j["comboNumber"] = play.comboNumber;
    j["playTime"] = play.playTime;
    j["leftTime"] = Seconds(play.leftTime);
    j["speedModeBallDropCheck"] = play.speedModeBallDropCheck;
    j["playAgainCheck"] = play.playAgainCheck;
    j["playAgainLeftTime"] = Seconds(play.playAgainLeftTime);
    j["playAgainNumber"] = play.playAgainNumber;
    j["playAgainCloseCheck"] = play.playAgainCloseCheck;
    j["newRecordCheck"] = play.newRecordCheck;
    j["dangerousBallNumber"] = play.dangerousBallNumber;
    j["itemAllCantCheck"] = play.itemAllCantCheck;
}
}  // namespace

// A handle whose object no longer exists gives null, just as an empty one does.
nlohmann::json GameData::NameOf(const Engine& engine, ObjectHandle handle) {
    const GameObject* o = engine.Get(handle);
    return o ? nlohmann::json(o->Name()) : nlohmann::json();
}

void GameData::Awake() {
    // The builder reads the fields when it is called and not here, so it shows the values of that
    // moment. It holds this object's pointer and must not be called after the object is gone.
    GetEngine().Service<StateSections>().Extend(
        "controller",
        [this] {
            const Engine& engine = GetEngine();
            nlohmann::json j;
            Publish(j, wallet);
            Publish(j, statistics);
            Publish(j, player);
            Publish(j, preferences);
            Publish(j, decorations);
            Publish(j, play, NameOf(engine, play.gameoverCollider));
            // Made an array from the start, so an empty pool shows as an empty list and not as
            // null.
            nlohmann::json pool = nlohmann::json::array();
            // A destroyed ball still in the pool adds a null, which keeps the length and order of
            // the list true to the pool.
            for (ObjectHandle b : ballPool) pool.push_back(NameOf(engine, b));
            j["ballPool"] = pool;
            return j;
        },
        Handle());
}

}  // namespace purrfall
