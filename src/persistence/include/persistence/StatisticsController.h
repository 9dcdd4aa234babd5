// Each mode's statistics, as a component of the game's controller object: the statistics step of the
// end-of-game tally (the mode's plays, last result and running averages, then the record check, stored as
// one unit), and the analytics of the finished game (its score or time band, coin band and outcome).
// Averages divide in 32-bit float and truncate toward zero; a result equal to the best is no record.
//
// It reads the ended game and writes the statistics and the play state's record flag, the controller
// object's shared data.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/GameState.h"
#include "game/StatisticsLink.h"

namespace purrfall {

class AnalyticsController;
class Label;
class LeaderboardLink;
class OutreachLink;

class StatisticsController : public Component, public StatisticsLink {
public:
    StatisticsController(PlayState& play, PerMode<ModeStatistics>& statistics);

    // The start panel's best of each mode: "normalTopScoreText1"/"2", "speedTopScoreText1"/"2" ...
    PerMode<std::array<Ref<Label>, 2>> topScoreTexts;

    // The game just ended, counted into its mode's statistics: a failed min or score game counts no play
    // and sets no record. The record shows on the start panel's labels; a new best in normal mode asks for
    // the rating prompt; a game that did not fail goes to the leaderboards.
    void UpdateStatistics() override;
    // The score or time band, the coin band and the play-end outcome of the game just tallied.
    void SendGameEndAnalytics();

protected:
    void Awake() override;

private:
    // The mode's figures after one more game.
    void Tally(GameMode mode, ModeStatistics& stats) const;

    PlayState& play;
    PerMode<ModeStatistics>& statistics;
    AnalyticsController* analytics = nullptr;
    LeaderboardLink* leaderboards = nullptr;
    OutreachLink* outreach = nullptr;
};

}  // namespace purrfall
