// Where each mode keeps its statistics, as one table per mode: the figures it saves, each under its save key
// (the stem and the mode's suffix: "PlayNumber_N") and the driver's field (the name and the mode's letter:
// "playNumber_n"). The rows line up across the modes in the order the save file has always listed them, and
// a mode that keeps no such figure has an empty cell. Every mode also keeps its rank, a percentage
// ("RankNumber_N", "rankNumber_n"), which is a float and so stands beside the table.
//
// The save-data load and first install, the statistics tally and the driver all read these tables, so a
// figure's key and field name are written once.
#pragma once

#include <array>
#include <cassert>
#include <climits>
#include <string>

#include "game/GameState.h"

namespace purrfall {

// One whole-number figure of a mode's statistics.
struct StatisticKey {
    const char* stem = nullptr;  // null: the mode keeps no such figure
    const char* name = nullptr;
    int ModeStatistics::*field = nullptr;
    int firstInstall = 0;
    // A stored value outside 0..highest is damage: it takes the nearest bound when clamped, else the
    // first-install value.
    int highest = INT_MAX;
    bool clamped = true;

    constexpr bool Kept() const { return stem != nullptr; }
};

namespace statistic_keys {
inline constexpr StatisticKey PLAYS{"PlayNumber", "playNumber", &ModeStatistics::playNumber};
inline constexpr StatisticKey PLAY_TIME{"AveragePlayTime", "averagePlayTime",
                                        &ModeStatistics::averagePlayTime};
inline constexpr StatisticKey BEST_SCORE{"TopScore", "bestScoreNumber", &ModeStatistics::bestScoreNumber};
// The best time of score mode: lower is better, and no game lasts past the hour it starts at.
inline constexpr StatisticKey BEST_TIME{
    "TopScore", "bestTimeNumber", &ModeStatistics::bestTimeNumber, 3600, 3600, false};
inline constexpr StatisticKey AVERAGE_SCORE{"AverageScore", "averageScoreNumber",
                                            &ModeStatistics::averageScoreNumber};
inline constexpr StatisticKey LAST_SCORE{"LastScore", "lastScoreNumber", &ModeStatistics::lastScoreNumber};
inline constexpr StatisticKey LAST_TIME{"LastScore", "lastTimeNumber", &ModeStatistics::lastTimeNumber};
inline constexpr StatisticKey NONE{};
}  // namespace statistic_keys

// The rows of every mode's table; the best (a record, written apart from the tally's other figures) is the
// row BEST_ROW.
constexpr int STATISTIC_ROWS = 5;
constexpr int BEST_ROW = 2;
using ModeStatisticKeys = std::array<StatisticKey, STATISTIC_ROWS>;

// The tables, by mode index (mode - 1): normal, speed, min, score.
inline constexpr std::array<ModeStatisticKeys, MODE_COUNT> MODE_STATISTIC_KEYS = [] {
    using namespace statistic_keys;
    return std::array<ModeStatisticKeys, MODE_COUNT>{{
        {PLAYS, PLAY_TIME, BEST_SCORE, AVERAGE_SCORE, LAST_SCORE},  // normal
        {PLAYS, PLAY_TIME, BEST_SCORE, AVERAGE_SCORE, LAST_SCORE},  // speed
        {PLAYS, NONE, BEST_SCORE, AVERAGE_SCORE, LAST_SCORE},       // min: no average play time
        {PLAYS, PLAY_TIME, BEST_TIME, NONE, LAST_TIME},             // score: times instead of scores
    }};
}();

constexpr const ModeStatisticKeys& StatisticKeysOf(GameMode mode) {
    return MODE_STATISTIC_KEYS[std::size_t(ModeNumber(mode) - 1)];
}

// Calls f(mode, key) for every figure the modes keep, row by row: the order the save lists them in.
template <class Modes, class F>
void ForEachStatistic(const Modes& modes, F&& f) {
    for (int row = 0; row < STATISTIC_ROWS; ++row)
        for (GameMode mode : modes) {
            const StatisticKey& key = StatisticKeysOf(mode)[std::size_t(row)];
            if (key.Kept()) f(mode, key);
        }
}

// The rank of every mode: a percentage, 100 until the first report.
inline constexpr const char* RANK_STEM = "RankNumber";
inline constexpr const char* RANK_NAME = "rankNumber";
inline constexpr float RANK_FIRST_INSTALL = 100.0f;

// The driver's letter of a mode: "_n", "_h", "_m", "_s".
inline std::string ModeFieldSuffix(GameMode mode) {
    std::string suffix = ModeKeySuffix(mode);
    for (char& c : suffix) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return suffix;
}

// Each mode's save key of a figure ("PlayNumber_N").
inline std::string StatisticSaveKey(const char* stem, GameMode mode) {
    return std::string(stem) + ModeKeySuffix(mode);
}

// The modes that open with play (every one but normal): their flag in the progress, saved as
// "PlayOpenCheck_H" .. "PlayOpenCheck_S" and shown by the driver as "speedModeOpenCheck" ...
inline constexpr std::array<GameMode, 3> OPENED_MODES{GameMode::Speed, GameMode::Min, GameMode::Score};
template <class Progress>  // PlayerProgress or const PlayerProgress
auto& ModeOpenCheck(Progress& player, GameMode mode) {
    assert(mode == GameMode::Speed || mode == GameMode::Min || mode == GameMode::Score);
    return mode == GameMode::Speed ? player.speedModeOpenCheck
           : mode == GameMode::Min ? player.minModeOpenCheck
                                   : player.scoreModeOpenCheck;
}
inline std::string ModeOpenKey(GameMode mode) {
    return StatisticSaveKey("PlayOpenCheck", mode);
}

}  // namespace purrfall
