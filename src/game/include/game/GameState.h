// What several concerns of the game share, as plain data: the wallet, the current game's play state and the
// statistics of each mode. Each has one owner (the game's controller object), which hands it to the
// concerns that read or change it by reference; nothing here does anything beyond indexing.
//
// The field names are the ones the save file's keys and the headless driver's "controller" state use
// (coinNumber, gameModeNumber, playNumber_n ...); the driver publishes each under its old name.
#pragma once

#include <array>
#include <cassert>
#include <chrono>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "storage/IntGrid.h"

namespace purrfall {

// The mode and play-again clocks count whole milliseconds.
using Clock = std::chrono::milliseconds;

// The four modes, numbered as the mode buttons, the save keys' suffixes and the driver know them
// (1 normal "_N", 2 speed "_H", 3 min "_M", 4 score "_S"); None before the first game.
enum class GameMode : int { None = 0, Normal = 1, Speed = 2, Min = 3, Score = 4 };
constexpr int MODE_COUNT = 4;

// 1..4 for a mode, None for anything else (a button's argument, a number from the driver).
constexpr GameMode ModeFromNumber(int number) {
    return number >= 1 && number <= MODE_COUNT ? GameMode(number) : GameMode::None;
}
constexpr int ModeNumber(GameMode mode) {
    return int(mode);
}
constexpr std::array<GameMode, MODE_COUNT> ALL_MODES{GameMode::Normal, GameMode::Speed, GameMode::Min,
                                                     GameMode::Score};
// The lower-case word that begins the scene names of a mode's objects ("normalButton", "speedModeLockPanel").
constexpr const char* ModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Normal:
            return "normal";
        case GameMode::Speed:
            return "speed";
        case GameMode::Min:
            return "min";
        case GameMode::Score:
            return "score";
        case GameMode::None:
            break;
    }
    return "";
}
// The modes whose game has a goal or a clock: the start line's overflow fails them.
constexpr bool IsTimedMode(GameMode mode) {
    return mode == GameMode::Min || mode == GameMode::Score;
}

// Why a game ended.
enum class GameOverCause : int {
    None = 0,       // still playing (or never started)
    Ended = 1,      // an ordinary end: the box overflowed in normal or speed mode, the clock or the goal
    DropClock = 2,  // the speed mode's drop clock ran out with a cat still waiting
    Overflow = 3,   // the start line overflowed in min or score mode: a failed game
};

// The coins and the four items' counts. Changed through ResourceController, which writes them.
struct Wallet {
    static constexpr int ITEM_COUNT = 4;
    int coinNumber = 0;
    // Index item - 1 (item 1 removes the biggest cat, 2 shakes the box, 3 removes up to three, 4 changes
    // the waiting cat); saved as "Item1Number" .. "Item4Number".
    std::array<int, ITEM_COUNT> itemNumber{};
    // The coins the last refused purchase lacked (an item pack, the play-again, a decoration): the
    // cautions' "{[Minus_CatFish]}". Never saved.
    int lackCoinNumber = 0;

    int& Item(int item) {
        assert(item >= 1 && item <= ITEM_COUNT);
        return itemNumber[std::size_t(item - 1)];
    }
    int Item(int item) const {
        assert(item >= 1 && item <= ITEM_COUNT);
        return itemNumber[std::size_t(item - 1)];
    }
};

// One mode's statistics, saved under the mode's suffix ("PlayNumber_N", "BestScoreNumber_H" ...). Normal
// and speed keep every score field, min no average play time, score mode times instead of scores.
struct ModeStatistics {
    int playNumber = 0;
    int averagePlayTime = 0;
    int bestScoreNumber = 0;
    int lastScoreNumber = 0;
    int averageScoreNumber = 0;
    float rankNumber = 0.0f;
    int bestTimeNumber = 3600;  // score mode only: seconds to the goal
    int lastTimeNumber = 0;     // score mode only
};

// Something per mode, indexed by the mode (never None).
template <class T>
struct PerMode {
    std::array<T, MODE_COUNT> entries{};

    T& operator[](GameMode mode) {
        assert(mode != GameMode::None);
        return entries[std::size_t(int(mode) - 1)];
    }
    const T& operator[](GameMode mode) const {
        assert(mode != GameMode::None);
        return entries[std::size_t(int(mode) - 1)];
    }
};

// The save keys' suffix of a mode.
constexpr const char* ModeKeySuffix(GameMode mode) {
    switch (mode) {
        case GameMode::Normal:
            return "_N";
        case GameMode::Speed:
            return "_H";
        case GameMode::Min:
            return "_M";
        case GameMode::Score:
            return "_S";
        case GameMode::None:
            break;
    }
    return "";
}

// The current game: its mode, where it is in its life, its score, coins and clocks.
struct PlayState {
    GameMode gameModeNumber = GameMode::None;
    bool gameStartCheck = false;      // a game is being played (balls drop)
    bool gameoverStartCheck = false;  // the game is ending
    bool gameStartingCheck = false;   // between the play button and the first cat
    GameOverCause gameoverCause = GameOverCause::None;
    ObjectHandle gameoverCollider;
    int scoreNumber = 0;
    int gameCoinNumber = 0;
    // The game's coins went to the wallet (once a game, whichever way the player leaves its end).
    bool gameCoinPaidCheck = false;
    int comboNumber = 0;
    float playTime = 0.0f;
    Clock leftTime{0};
    bool speedModeBallDropCheck = false;
    bool playAgainCheck = false;
    Clock playAgainLeftTime{0};
    int playAgainNumber = 0;
    bool playAgainCloseCheck = false;
    bool newRecordCheck = false;
    int dangerousBallNumber = 0;
    bool itemAllCantCheck = false;
    bool appPausedCheck = false;  // the app is in the background
};

// The balls of the current game as the spawner and the merges keep them: the waiting ball, the last one
// dropped, the biggest made in this game (its level index in gameMaxBallNumber), the levels of the waiting
// and the next ball (index from 0), the serial that names each new ball, and the last merged pair (the
// smaller id first) that keeps a third ball out of a merge.
struct BallsInPlay {
    ObjectHandle currentBall;
    ObjectHandle lastFallingBall;
    ObjectHandle gameMaxBall;
    int gameMaxBallNumber = 0;
    int nowBallNumber = 0;
    int nextBallNumber = 0;
    int ballSerialNumber = 0;
    int lastMergeBallID1 = -1;
    int lastMergeBallID2 = -1;
};

// The rules of play that the scene or a test may tune: the game's time scale, the settled balls' gravity,
// the speed mode's drop clock, the min mode's length (seconds) and the score mode's goal.
struct GameRules {
    float gameTimeScale = 1.25f;
    int ballGravityScale = 400;
    float speedModeDropTime = 2.5f;
    int minModeTime = 300;
    int scoreModeGoalScore = 1000;
};

// The player's progress beyond the wallet and the statistics: the biggest cat met, the modes opened, the
// tutorial seen, the coin adverts left today and the rating prompt's count. Loaded from the save file.
struct PlayerProgress {
    int maxBallNumber = 4;
    bool speedModeOpenCheck = false;
    bool minModeOpenCheck = false;
    bool scoreModeOpenCheck = false;
    bool tutorialCheck = false;
    int adCoinNumber = 5;
    int ratingNumber = 0;
};

// What the player owns and wears: for each of the four accessory slots a grid (cat index x accessory; 0 not
// owned, 1 owned, 2 worn) and the accessory each cat wears, and the background colours and pictures owned
// with the code of the one chosen (0 none, 100 + i colour i, 200 + i picture i). Saved as "CatAcc1Data" ..
// "CatAcc4Data", "BackgroundColorData", "BackgroundData", "BackgroundPickNumber"; the slot index is slot - 1.
struct Decorations {
    static constexpr int SLOT_COUNT = 4;
    // The eleven cats, each with its own worn accessories.
    static constexpr int CAT_COUNT = 11;
    // The accessories of each slot, by slot index (slot - 1), and the background colours and pictures.
    static constexpr std::array<int, SLOT_COUNT> ACCESSORY_COUNTS{21, 19, 19, 10};
    static constexpr int BACKGROUND_COLOR_COUNT = 11;
    static constexpr int BACKGROUND_COUNT = 10;
    std::array<IntGrid, SLOT_COUNT> catAccData;
    std::array<std::vector<int>, SLOT_COUNT> catAccNowNumber;
    int backgroundPickNumber = 0;
    std::vector<int> backgroundColorData;
    std::vector<int> backgroundData;
};

// The player's choices on the settings panel: the language ("language" in the settings store), the
// vibration and the guide line (the save file), the level marks and reduced motion (the settings store).
struct PlayerPreferences {
    std::string languageCode;
    int vibrationStatus = 1;
    bool guideLineActiveCheck = true;
    bool showLevelsCheck = false;
    bool reduceMotionCheck = false;
};

}  // namespace purrfall
