// The statistics step of the end-of-game tally: the mode's plays, last result and running averages, then
// the record check, stored as one unit. Averages divide in 32-bit float and truncate toward zero; a result
// equal to the best is no record.
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/Log.h"
#include "game/ConcernLinks.h"
#include "game/MainController.h"
#include "game/SceneHelpers.h"
#include "shared/AnalyticsController.h"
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
int& CountPlay(int& plays) {
    if (plays < INT_MAX) ++plays;
    return plays;
}
}  // namespace

void MainController::SendGameEndAnalytics() {
    AnalyticsController* analytics = AnalyticsController::instance;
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

void MainController::UpdateStatistics() {
    const GameMode mode = play.gameModeNumber;
    if (mode == GameMode::None) return;
    const bool failed = play.gameoverCause == GameOverCause::Overflow;
    // A failed min or score game counts no play and sets no record.
    const bool counted = !(failed && IsTimedMode(mode));
    ModeStatistics& stats = statistics[mode];
    const std::string suffix = ModeKeySuffix(mode);
    // The mode's figures and its record are one unit in the save: written together or not at all.
    SaveBatch group;
    if (counted) {
        switch (mode) {
            case GameMode::Normal:
            case GameMode::Speed:
                stats.averagePlayTime =
                    RunningAverage(play.playTime, stats.playNumber, stats.averagePlayTime);
                stats.lastScoreNumber = play.scoreNumber;
                stats.averageScoreNumber =
                    RunningAverage(float(play.scoreNumber), stats.playNumber, stats.averageScoreNumber);
                CountPlay(stats.playNumber);
                group.WriteInt("PlayNumber" + suffix, stats.playNumber)
                    .WriteInt("AveragePlayTime" + suffix, stats.averagePlayTime)
                    .WriteInt("AverageScore" + suffix, stats.averageScoreNumber)
                    .WriteInt("LastScore" + suffix, stats.lastScoreNumber);
                break;
            case GameMode::Min:
                stats.lastScoreNumber = play.scoreNumber;
                stats.averageScoreNumber =
                    RunningAverage(float(play.scoreNumber), stats.playNumber, stats.averageScoreNumber);
                CountPlay(stats.playNumber);
                group.WriteInt("PlayNumber" + suffix, stats.playNumber)
                    .WriteInt("AverageScore" + suffix, stats.averageScoreNumber)
                    .WriteInt("LastScore" + suffix, stats.lastScoreNumber);
                break;
            case GameMode::Score:
                stats.averagePlayTime =
                    RunningAverage(play.playTime, stats.playNumber, stats.averagePlayTime);
                CountPlay(stats.playNumber);
                stats.lastTimeNumber = int(std::trunc(play.playTime));
                group.WriteInt("PlayNumber" + suffix, stats.playNumber)
                    .WriteInt("AveragePlayTime" + suffix, stats.averagePlayTime)
                    .WriteInt("LastScore" + suffix, stats.lastTimeNumber);
                break;
            case GameMode::None:
                break;
        }
    }
    SendGameEndAnalytics();

    // A counted game goes to the mode's leaderboard; the dots cover the wait for the rank.
    if (!failed) {
        if (leaderboards) leaderboards->ReportGame();
    }

    // The record: the highest score, or in score mode the shortest time to the goal.
    bool record = false;
    std::string best;
    if (mode == GameMode::Score) {
        const int time = int(std::trunc(play.playTime));
        record = counted && time < stats.bestTimeNumber;
        if (record) {
            stats.bestTimeNumber = time;
            group.WriteInt("TopScore" + suffix, stats.bestTimeNumber);
            best = "TOP " + MinutesSeconds(stats.bestTimeNumber);
        }
    } else {
        record = counted && play.scoreNumber > stats.bestScoreNumber;
        if (record) {
            stats.bestScoreNumber = play.scoreNumber;
            group.WriteInt("TopScore" + suffix, stats.bestScoreNumber);
            best = "TOP " + std::to_string(stats.bestScoreNumber);
        }
    }
    if (record) {
        play.newRecordCheck = true;
        const auto& labels = topScoreTexts[mode];
        for (const Ref<Label>& label : labels)
            if (Label* l = label.Get()) l->text = best;
        // A new best in normal mode is the moment to ask for a rating.
        if (mode == GameMode::Normal && outreach) outreach->RequestRating();
    }
    if (!group.Empty()) SaveKeys(group);
}

}  // namespace purrfall
