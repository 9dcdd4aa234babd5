// The leaderboards, as a component of the game's controller object: after every counted game the result
// goes to the mode's board with the replay of the run (the services rank it once their verifier has played
// the replay to the same score; until then the rank texts read "checking"), and a second later the player's
// rank comes back as a percentile (the share of players ranked at or above), saved under the mode's
// "RankNumber_" key and shown on the new-record and result panels while dots cover the wait. It answers the
// scene's ShowLeaderBoardUI. Sign-in is asked once in the opening and again by any leaderboard call that
// finds the player signed out.
//
// It reads the ended game (mode, score, time) and writes each mode's rank into the statistics; both are
// the controller object's shared data, which outlives it. Answers of the services that arrive after the
// component is gone are dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/ConcernLinks.h"
#include "game/GameState.h"
#include "gameservices/ServiceTypes.h"

namespace purrfall {

class Label;

class LeaderboardController : public Component, public LeaderboardLink {
public:
    LeaderboardController(const PlayState& play, PerMode<ModeStatistics>& statistics);

    // Set when the rank's texts are final (or the player left the results): the dots stop.
    bool rankLoadingStopCheck = false;
    std::string leaderboardID;  // the board of the last report
    std::int64_t timedata = 0;  // the score mode's last reported time, whole milliseconds
    int tempRank = 0;
    float tempPrecent = 0.0f;
    // Counts the reports; a rank that comes back after a newer report only saves its percentile.
    int rankReportNumber = 0;

    Ref<Label> newRankText1_Text, newRankText2_Text, newRecordText1_Text, newRecordText2_Text;
    Ref<Label> gameoverRankText1, gameoverRankText2;

    // The opening's sign-in; its result is only logged.
    void SignInAtStart() override;
    // The game ends: the rank texts read "loading" until the tally reports the game.
    void ShowRankLoading() override;
    // A counted game: its result goes to the mode's board, and the dots run until the rank comes back.
    void ReportGame() override;
    // The player leaves the results: the dots stop.
    void StopRankLoading() override;
    void WriteServicesState(nlohmann::json& state) const override;
    // The leaderboard panel of a mode (1..4; 0 = the mode of the last game), after a sign-in if needed.
    void ShowLeaderBoardUI(int mode);

    // The share of players ranked at or above: whole percent from 1 up, one truncated decimal below,
    // never under 0.1. Computed in 32-bit float.
    static float Percentile(std::int64_t rank, std::int64_t total);
    // The value a mode's board ranks: the points, or in score mode the whole milliseconds the game took.
    static std::int64_t BoardValue(int mode, int score, float playTime);

protected:
    void Awake() override;

private:
    std::string Translate(const std::string& term) const;
    void ReportScore();
    Sequence LoadRankProcess(std::string id, int report, int mode);
    // Asks after a pending game (every second, then less often) until its check is done, then fetches the
    // rank.
    Sequence AwaitCheckProcess(std::int64_t game, std::string id, int report, int mode);
    void Submitted(const gameservices::Result<gameservices::Submission>& result, const std::string& id,
                   int report, int mode);
    void ShowChecking();
    void ShowRefused();
    void OnRankScoresLoaded(bool success, std::int64_t rank, std::int64_t total, int report, int mode);
    Sequence RankLoadingProcess();

    const PlayState& play;
    PerMode<ModeStatistics>& statistics;
    // Expires with the component: the services' answers look at it before they touch anything.
    std::shared_ptr<char> alive = std::make_shared<char>();
};

}  // namespace purrfall
