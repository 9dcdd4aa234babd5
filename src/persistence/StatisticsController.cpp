#include "persistence/StatisticsController.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/ConcernLinks.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "game/StatisticsKeys.h"
#include "shared/AnalyticsController.h"
#include "shared/SaveDataStore.h"
#include "storage/SaveBatch.h"
#include "ui/Label.h"

namespace purrfall {

namespace {
// The running average after one more value: trunc((value + n × average) ÷ (n + 1)).
// The product is taken in 64 bits and the result held to the int range, so no stored figure overflows.
int RunningAverage(float value, int plays, int average) {
    const float mean =
        std::trunc((value + float(std::int64_t(plays) * average)) / float(std::int64_t(plays) + 1));
    if (!(mean > float(INT_MIN))) return std::isnan(mean) ? 0 : INT_MIN;
    return mean < float(INT_MAX) ? int(mean) : INT_MAX;
}

// One more play, held at the int range.
void CountPlay(int& plays) {
    if (plays < INT_MAX) ++plays;
}

// What a mode's table keeps of a figure.
bool Keeps(GameMode mode, int ModeStatistics::*field) {
    for (const StatisticKey& key : StatisticKeysOf(mode))
        if (key.Kept() && key.field == field) return true;
    return false;
}
}  // namespace

StatisticsController::StatisticsController(PlayState& play, PerMode<ModeStatistics>& statistics)
    : play(play), statistics(statistics) {}

void StatisticsController::Awake() {
    analytics = Object().GetComponent<AnalyticsController>();
    leaderboards = Object().GetComponent<LeaderboardLink>();
    outreach = Object().GetComponent<OutreachLink>();
    SceneRefs scene(GetEngine(), *this);
    for (GameMode mode : ALL_MODES)
        for (std::size_t k = 0; k < 2; ++k)
            topScoreTexts[mode][k] =
                scene.Get<Label>(std::string(ModeName(mode)) + "TopScoreText" + std::to_string(k + 1));
}

void StatisticsController::SendGameEndAnalytics() {
    if (!analytics) return;
    const GameMode mode = play.gameModeNumber;
    const int number = ModeNumber(mode);
    if (IsTimedMode(mode) && play.gameoverCause == GameOverCause::Overflow) {
        analytics->PlayEnd(number, 6);
        return;
    }
    const int result = mode == GameMode::Score ? statistics[mode].lastTimeNumber
                       : mode == GameMode::Min ? statistics[mode].lastScoreNumber
                                               : play.scoreNumber;
    analytics->PlayScore(number, result);
    analytics->PlayCoin(number, play.gameCoinNumber);
    // Outcomes 2 and 4 tell no play-again from one; any other count sends no outcome.
    if (play.playAgainNumber == 0)
        analytics->PlayEnd(number, 2);
    else if (play.playAgainNumber == 1)
        analytics->PlayEnd(number, 4);
}

void StatisticsController::Tally(GameMode mode, ModeStatistics& stats) const {
    // The averages take the plays before this one.
    if (Keeps(mode, &ModeStatistics::averagePlayTime))
        stats.averagePlayTime = RunningAverage(play.playTime, stats.playNumber, stats.averagePlayTime);
    if (Keeps(mode, &ModeStatistics::lastScoreNumber)) stats.lastScoreNumber = play.scoreNumber;
    if (Keeps(mode, &ModeStatistics::averageScoreNumber))
        stats.averageScoreNumber =
            RunningAverage(float(play.scoreNumber), stats.playNumber, stats.averageScoreNumber);
    CountPlay(stats.playNumber);
    if (Keeps(mode, &ModeStatistics::lastTimeNumber)) stats.lastTimeNumber = int(std::trunc(play.playTime));
}

void StatisticsController::UpdateStatistics() {
    const GameMode mode = play.gameModeNumber;
    if (mode == GameMode::None) return;
    const bool failed = play.gameoverCause == GameOverCause::Overflow;
    // A failed min or score game counts no play and sets no record.
    const bool counted = !(failed && IsTimedMode(mode));
    ModeStatistics& stats = statistics[mode];
    const ModeStatisticKeys& keys = StatisticKeysOf(mode);
    // The mode's figures and its record are one unit in the save: written together or not at all.
    SaveBatch group;
    if (counted) {
        Tally(mode, stats);
        for (std::size_t row = 0; row < keys.size(); ++row)
            if (keys[row].Kept() && row != BEST_ROW)
                group.WriteInt(StatisticSaveKey(keys[row].stem, mode), stats.*keys[row].field);
    }
    SendGameEndAnalytics();

    // A counted game goes to the mode's leaderboard; the dots cover the wait for the rank.
    if (!failed && leaderboards) leaderboards->ReportGame();

    // The record: the highest score, or in score mode the shortest time to the goal.
    const StatisticKey& best = keys[BEST_ROW];
    const bool timed = mode == GameMode::Score;
    const int result = timed ? int(std::trunc(play.playTime)) : play.scoreNumber;
    const bool record = counted && (timed ? result < stats.*best.field : result > stats.*best.field);
    if (record) {
        stats.*best.field = result;
        group.WriteInt(StatisticSaveKey(best.stem, mode), result);
        play.newRecordCheck = true;
        const std::string text = "TOP " + (timed ? MinutesSeconds(result) : std::to_string(result));
        for (const Ref<Label>& label : topScoreTexts[mode])
            if (Label* l = label.Get()) l->text = text;
        // A new best in normal mode is the moment to ask for a rating.
        if (mode == GameMode::Normal && outreach) outreach->RequestRating();
    }
    if (!group.Empty()) SaveDataStore::Of(GetEngine()).WriteBatch(group);
}

}  // namespace purrfall
