// The statistics step of the end-of-game tally: the mode's plays, last result and running averages, then
// the record check, stored as one unit. Averages divide in 32-bit float and truncate toward zero; a result
// equal to the best is no record.
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/Log.h"
#include "game/MainController.h"
#include "persistence/AnalyticsController.h"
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
    const int mode = gameModeNumber;
    if ((mode == 3 || mode == 4) && gameoverCause == 3) {
        analytics->PlayEnd(mode, 6);
        return;
    }
    analytics->PlayScore(mode, mode == 4 ? lastTimeNumber_s : mode == 3 ? lastScoreNumber_m : scoreNumber);
    analytics->PlayCoin(mode, gameCoinNumber);
    // Outcomes 2 and 4 tell no play-again from one; any other count sends no outcome.
    if (playAgainNumber == 0) analytics->PlayEnd(mode, 2);
    else if (playAgainNumber == 1) analytics->PlayEnd(mode, 4);
}

void MainController::UpdateStatistics() {
    const bool failed = gameoverCause == 3;
    // The mode's figures and its record are one unit in the save: written together or not at all.
    SaveBatch group;
    switch (gameModeNumber) {
        case 1:
        case 2: {
            // Normal and speed mode keep the same figures under their own suffix.
            const bool normal = gameModeNumber == 1;
            int& plays = normal ? playNumber_n : playNumber_h;
            int& averageTime = normal ? averagePlayTime_n : averagePlayTime_h;
            int& averageScore = normal ? averageScoreNumber_n : averageScoreNumber_h;
            int& last = normal ? lastScoreNumber_n : lastScoreNumber_h;
            const std::string suffix = normal ? "_N" : "_H";
            averageTime = RunningAverage(playTime, plays, averageTime);
            last = scoreNumber;
            averageScore = RunningAverage(float(scoreNumber), plays, averageScore);
            CountPlay(plays);
            group.WriteInt("PlayNumber" + suffix, plays)
                .WriteInt("AveragePlayTime" + suffix, averageTime)
                .WriteInt("AverageScore" + suffix, averageScore)
                .WriteInt("LastScore" + suffix, last);
            break;
        }
        case 3:
            if (failed) break;
            lastScoreNumber_m = scoreNumber;
            averageScoreNumber_m = RunningAverage(float(scoreNumber), playNumber_m, averageScoreNumber_m);
            CountPlay(playNumber_m);
            group.WriteInt("PlayNumber_M", playNumber_m)
                .WriteInt("AverageScore_M", averageScoreNumber_m)
                .WriteInt("LastScore_M", lastScoreNumber_m);
            break;
        case 4:
            if (failed) break;
            averagePlayTime_s = RunningAverage(playTime, playNumber_s, averagePlayTime_s);
            CountPlay(playNumber_s);
            lastTimeNumber_s = int(std::trunc(playTime));
            group.WriteInt("PlayNumber_S", playNumber_s)
                .WriteInt("AveragePlayTime_S", averagePlayTime_s)
                .WriteInt("LastScore_S", lastTimeNumber_s);
            break;
        default:
            return;
    }
    SendGameEndAnalytics();

    // A counted game goes to the mode's leaderboard; the dots cover the wait for the rank.
    if (!failed) {
        ReportScore();
        rankLoadingStopCheck = false;
        StartSequence(RankLoadingProcess());
    }

    auto writeBest = [](const Ref<Label>& a, const Ref<Label>& b, const std::string& text) {
        if (Label* l = a.Get()) l->text = text;
        if (Label* l = b.Get()) l->text = text;
    };
    switch (gameModeNumber) {
        case 1:
            if (scoreNumber > bestScoreNumber_n) {
                bestScoreNumber_n = scoreNumber;
                newRecordCheck = true;
                group.WriteInt("TopScore_N", bestScoreNumber_n);
                writeBest(normalTopScoreText1_Text, normalTopScoreText2_Text,
                          "TOP " + std::to_string(bestScoreNumber_n));
                ratingRequestCheck = true;
            }
            break;
        case 2:
            if (scoreNumber > bestScoreNumber_h) {
                bestScoreNumber_h = scoreNumber;
                newRecordCheck = true;
                group.WriteInt("TopScore_H", bestScoreNumber_h);
                writeBest(speedTopScoreText1_Text, speedTopScoreText2_Text,
                          "TOP " + std::to_string(bestScoreNumber_h));
            }
            break;
        case 3:
            if (!failed && scoreNumber > bestScoreNumber_m) {
                bestScoreNumber_m = scoreNumber;
                newRecordCheck = true;
                group.WriteInt("TopScore_M", bestScoreNumber_m);
                writeBest(minTopScoreText1_Text, minTopScoreText2_Text,
                          "TOP " + std::to_string(bestScoreNumber_m));
            }
            break;
        case 4: {
            const int time = int(std::trunc(playTime));
            if (!failed && time < bestTimeNumber_s) {
                bestTimeNumber_s = time;
                newRecordCheck = true;
                group.WriteInt("TopScore_S", bestTimeNumber_s);
                writeBest(scoreTopScoreText1_Text, scoreTopScoreText2_Text,
                          "TOP " + MinutesSeconds(bestTimeNumber_s));
            }
            break;
        }
    }
    if (!group.Empty()) SaveKeys(group);
}

}  // namespace purrfall
