// Whole games played headless: every mode from the start panel to the result panel and back, the start
// line's two seconds, the play-again, leaving from pause, the statistics and the mode locks.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "DriverFixture.h"
#include "app/App.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/BallController.h"
#include "game/BallSpawner.h"
#include "game/GameControllerObject.h"
#include "game/GameData.h"
#include "game/GameLifecycle.h"
#include "game/MainController.h"
#include "game/StartLineController.h"
#include "persistence/StatisticsController.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "ui/Label.h"

namespace purrfall::test {
namespace {

// A handle on the running game for scripts: `call GameProbe.SetScore 300` and the like set what a game
// would take minutes to reach.
class GameProbe : public Component {
public:
    // Scripts reach a method only by the name registered here, so `call GameProbe.SetScore 300`
    // runs SetScore(300). A new setter needs its own line in this list.
    GameProbe() {
        RegisterMethod("SetScore", &GameProbe::SetScore);
        RegisterMethod("SetCoins", &GameProbe::SetCoins);
        RegisterMethod("SetGameCoins", &GameProbe::SetGameCoins);
        RegisterMethod("SetModeTime", &GameProbe::SetModeTime);
        RegisterMethod("SetGoal", &GameProbe::SetGoal);
        RegisterMethod("PlacePair", &GameProbe::PlacePair);
    }
    // The lookup runs afresh on each call and no pointer is kept. Its result is dereferenced at
    // once, so the scene must already hold the game controller.
    GameData& Data() { return *GameControllerPart<GameData>(GetEngine()); }
    void SetScore(int v) { Data().play.scoreNumber = v; }
    void SetCoins(int v) { Data().wallet.coinNumber = v; }
    void SetGameCoins(int v) { Data().play.gameCoinNumber = v; }
    // Clock is built from milliseconds: SetModeTime 6 stores 6000, six seconds left on the timed
    // mode's clock.
    void SetModeTime(int seconds) { Data().play.leftTime = Clock(seconds * 1000); }
    // Lowers the score mode's goal for the running game. With SetGoal 20 a short autoplay reaches
    // an end that would otherwise need 1000 points.
    void SetGoal(int points) { Data().rules.scoreModeGoalScore = points; }
    // Two landed cats of that level side by side on the floor, just touching: they merge at once.
    void PlacePair(int level) {
        const BallSpawner& spawner = *GameControllerPart<BallSpawner>(GetEngine());
        // Levels count from 1 and the prefab list from 0, so level 9 takes entry 8. Level 0 would
        // wrap to a huge index, and `at` would throw instead of reading past the list.
        const ObjectTemplate* prefab = spawner.ballPrefab.at(std::size_t(level - 1));
        // The centres stand at x = -180 and x = 180, so 360 apart whatever the level. The offset
        // does not follow the cat's size; the one script that calls this uses level 9.
        for (float side : {-1.0f, 1.0f}) {
            GameObject& o = GetEngine().Instantiate(*prefab, {side * 180.0f, -480.0f, 0});
            // The cat is instantiated directly, so its handle has to be added to ballPool by hand.
            // The scripts check that this pool is empty once a game is over.
            Data().ballPool.push_back(o.Handle());
            auto& ball = *o.GetComponent<BallController>();
            ball.waitCheck = false;
            // The flags put the cat in the state of one that has already been dropped and has come
            // to rest, and the body turns dynamic only after them.
            ball.droppedCheck = ball.landedCheck = ball.startCollisionCheck = true;
            ball.body->SetType(BodyType::Dynamic);
            ball.SetSettledLayer();
        }
    }
};

class WholeGame : public DriverFixture {
protected:
    // Runs a script with a fixed seed, so that autoplay meets the same cats each time, and expects
    // exit code 0, which means every `expect` and `waituntil` in the script held. A failure is
    // recorded but does not stop the test, so callers still read the returned output.
    ScriptRun Play(const std::string& script, std::vector<std::string> options = {}) {
        options.insert(options.end(), {"--seed", "7"});
        // AT_START restarts the game before any probe call, so the scripts depend on the gameProbe
        // object being there after a restart as well.
        ScriptRun run = RunScript(script, options, [](App& app) {
            app.GetEngine().CreateObject("gameProbe").AddComponent<GameProbe>();
        });
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return run;
    }
};

// The opening is over and the first game skips the tutorial.
const char* const AT_START =
    "savefile set TutorialCheck bool true\nrestart\n"
    "waituntil objects.startButtonPanel.active == true timeout 8\n";

// Follows one game through its stages in order: time runs at 1.25 during play and is back at 1 at
// the result. The skip button and the two shadows are hidden when the rank panel opens and come
// later, so the script waits for the button before it clicks. The game count is checked both in
// memory and in the save file.
TEST_F(WholeGame, NormalGameFromTheStartPanelToTheResultAndBack) {
    Play(std::string(AT_START) + R"(wait 0.5
click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
expect controller.gameModeNumber == 1
expect timeScale == 1.25
expect objects.startLine.active == true
autoplay 600
expect controller.gameoverStartCheck == true
expect controller.gameoverCause == 1
waituntil objects.newRecordSkipButton.active == true timeout 60
expect controller.newRecordCheck == true
click newRecordSkipButton
waituntil objects.gameoverRankPanel.active == true timeout 10
expect objects.skipButton.active == false
expect objects.skipButtonShadow.active == false
expect objects.shareButtonShadow.active == false
waituntil objects.skipButton.active == true timeout 60
expect objects.skipButtonShadow.active == true
expect objects.shareButtonShadow.active == true
expect controller.playNumber_n == 1
expect savefile.PlayNumber_N == 1
expect controller.ballPool.length == 0
expect objects.gameoverNormalText.active == true
expect objects.gameoverSpeedText.active == false
expect objects.startLine.active == false
expect timeScale == 1
print controller.scoreNumber
print controller.gameCoinNumber
print controller.coinNumber
click skipButton
waituntil objects.startPanel.active == true timeout 3
expect objects.gameoverPanel.active == false
wait 0.5
expect sound.music.clip == "music/bgm0_start.ogg"
)");
}

// A new player starts with 200 coins, and the end of a game adds its coins two times over: a game
// that brought 7 coins would leave 200 + 2 × 7 = 214.
TEST_F(WholeGame, CoinsOfAGameAreCreditedTwiceAtItsEnd) {
    const ScriptRun run = Play(std::string(AT_START) + R"(click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
autoplay 600
waituntil objects.newRecordSkipButton.active == true timeout 60
click newRecordSkipButton
waituntil objects.skipButton.active == true timeout 60
print controller.gameCoinNumber
print controller.coinNumber
)");
    // Each `print` writes one line, in script order. If the script stopped before printing, the
    // values stay at -1 and the checks below fail.
    std::istringstream lines(run.out);
    int gameCoins = -1, coins = -1;
    lines >> gameCoins >> coins;
    // Without this, a game that earned nothing would satisfy the sum below as 200 == 200 and prove
    // nothing about the payment.
    EXPECT_GT(gameCoins, 0);
    EXPECT_EQ(coins, 200 + 2 * gameCoins);
}

// Leaves the results at four different moments and expects the same payment each time. The back
// key can cut in before the result panel has finished opening, so the coins must be paid neither
// twice nor not at all, whichever step was interrupted.
TEST_F(WholeGame, EveryWayOutOfTheResultsPaysTheGamesCoinsOnceAndClearsThePlayScreen) {
    const struct {
        const char* way;
        const char* leave;
    } ways[] = {
        {"back key as the new record shows",
         "waituntil objects.newRecordPanel.active == true timeout 60\n"
         "key back\n"},
        {"back key beside the skip button",
         "waituntil objects.newRecordSkipButton.active == true timeout 60\n"
         "key back\n"},
        {"back key as the result panel opens",
         "waituntil objects.newRecordSkipButton.active == true timeout 60\n"
         "click newRecordSkipButton\nframes 3\nkey back\n"},
        {"the result panel's home button",
         "waituntil objects.newRecordSkipButton.active == true timeout 60\n"
         "click newRecordSkipButton\n"
         "waituntil objects.skipButton.active == true timeout 60\n"
         "click skipButton\n"},
    };
    // The label of each case also names its data folder. With a shared folder the second game
    // would start with the first one's coins and best score, so neither the sum from 200 nor the
    // wait for the new-record panel would be certain to hold.
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        const ScriptRun run = Play(std::string(AT_START) +
                                       "click normalPlayButton\n"
                                       "waituntil controller.gameStartCheck == true timeout 5\n"
                                       "autoplay 600\n" +
                                       w.leave +
                                       "waituntil objects.startPanel.active == true timeout 10\n"
                                       // Nothing of the results still running pays again later.
                                       "wait 8\n"
                                       "expect objects.playHeaderPanel.active == false\n"
                                       "expect objects.playFooterPanel.active == false\n"
                                       "expect objects.pauseButton.active == false\n"
                                       "expect objects.startLine.active == false\n"
                                       "expect objects.newRecordPanel.active == false\n"
                                       "expect objects.gameoverPanel.active == false\n"
                                       "print controller.gameCoinNumber\nprint controller.coinNumber\n"
                                       "print savefile.CoinNumber\n",
                                   // A first game of its own each time: a new record.
                                   {"--data-dir", TempPath(w.way)});
        // Read in the order the script prints them: the game's coins, the wallet in memory, the
        // wallet in the save file. The last two must agree, or the payment would be lost at the
        // next launch.
        std::istringstream lines(run.out);
        int gameCoins = -1, coins = -1, saved = -1;
        lines >> gameCoins >> coins >> saved;
        EXPECT_GT(gameCoins, 0);
        EXPECT_EQ(coins, 200 + 2 * gameCoins);
        EXPECT_EQ(saved, coins);
    }
}

// The game's coins are set to 7, so quitting must give 200 + 2 × 7 = 214. Wallet and save file are
// checked right after the click, before the start panel is back, and the number of games played
// stays 0.
TEST_F(WholeGame, LeavingFromPausePaysTwiceTheCoinsAndCountsNothing) {
    Play(std::string(AT_START) + R"(click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
call GameProbe.SetGameCoins 7
key back
expect objects.pausePanel.active == true
expect timeScale == 0
expect objects.pauseGameModeTitleText.text == "Normal Mode"
click pauseQuitButton
expect controller.coinNumber == 214
expect savefile.CoinNumber == 214
waituntil objects.startPanel.active == true timeout 10
expect controller.playNumber_n == 0
expect savefile.PlayNumber_N == 0
expect controller.ballPool.length == 0
expect objects.playHeaderPanel.active == false
)");
}

// gameStartCheck is false for as long as the pause lasts, and time stands at 0. Resuming must
// bring back 1.25, the speed of play, and not 1. Coming back from the background leaves the game
// paused until the player resumes it.
TEST_F(WholeGame, TheBackKeyPausesAndResumesAndTheBackgroundPausesOnReturn) {
    Play(std::string(AT_START) + R"(click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
key back
expect controller.gameStartCheck == false
key back
expect controller.gameStartCheck == true
expect objects.pausePanel.active == false
expect timeScale == 1.25
app background
app foreground
expect objects.pausePanel.active == true
expect controller.gameStartCheck == false
expect timeScale == 0
click pauseResumeButton
expect controller.gameStartCheck == true
)");
}

// The clock is cut from 5:00 to 6 seconds, so it runs out during the autoplay. In this mode
// running out of time is the proper end: cause 1, no play-again offer, and the game is counted.
TEST_F(WholeGame, MinModeRunningOutOfTimeEndsWithTheBonusAndCounts) {
    Play(std::string(AT_START) + R"(call ResetGame 3
waituntil controller.gameStartCheck == true timeout 5
expect objects.leftTimeText3.text == "5:00"
call GameProbe.SetModeTime 6
autoplay 30
expect controller.gameoverCause == 1
expect objects.playAgainPanel.active == false
waituntil objects.newRecordSkipButton.active == true timeout 60
click newRecordSkipButton
waituntil objects.skipButton.active == true timeout 60
expect controller.playNumber_m == 1
expect savefile.PlayNumber_M == 1
expect objects.gameoverMinText.active == true
)");
}

// The counterpart of the timed end above: here the box overflows before the five minutes are over.
// The cause is 3, the result says so, and the game count stays 0 in memory and in the save. No
// new-record step comes first, so the script waits straight for the skip button.
TEST_F(WholeGame, MinModeOverflowFailsAndIsNotCounted) {
    Play(std::string(AT_START) + R"(call ResetGame 3
waituntil controller.gameStartCheck == true timeout 5
autoplay 600
expect controller.gameoverCause == 3
waituntil objects.skipButton.active == true timeout 90
expect objects.gameoverScoreText2.text == "Overflow!"
expect controller.playNumber_m == 0
expect savefile.PlayNumber_M == 0
)");
}

// With the goal lowered to 20, the first finished game sets the record, so the last and the best
// time must be the same. Before it the header shows "TOP -", as there is no time to beat.
TEST_F(WholeGame, ScoreModeRecordsTheWholeSecondsToItsGoal) {
    const ScriptRun run = Play(std::string(AT_START) + R"(call ResetGame 4
waituntil controller.gameStartCheck == true timeout 5
expect objects.ingameScoreText2.text == "0:00"
expect objects.ingameTopScoreText2.text == "TOP -"
call GameProbe.SetGoal 20
autoplay 120
expect controller.gameoverCause == 1
print controller.playTime
waituntil objects.newRecordSkipButton.active == true timeout 60
click newRecordSkipButton
waituntil objects.skipButton.active == true timeout 60
print controller.lastTimeNumber_s
print controller.bestTimeNumber_s
expect controller.playNumber_s == 1
expect controller.newRecordCheck == true
)");
    // playTime is printed with its fraction while the recorded times are whole seconds. The
    // fraction is cut and not rounded: 41.9 seconds would count as 41.
    std::istringstream lines(run.out);
    double playTime = 0;
    int last = -1, best = -1;
    lines >> playTime >> last >> best;
    EXPECT_EQ(last, int(std::trunc(playTime)));
    EXPECT_EQ(best, last);
}

// Keeps the goal at 1000, unlike the test before it. The score is set to 990 and the placed pair
// adds 10 as it merges, so the game has to end at exactly 1000/1000. The box is prepared and not
// played, so the recorded time stays under a minute.
TEST_F(WholeGame, ScoreModeEndsAtItsRealGoalOfAThousandPoints) {
    // A box prepared 10 points short of the goal, with two level-9 cats about to merge (10 points).
    Play(std::string(AT_START) + R"(call ResetGame 4
waituntil controller.gameStartCheck == true timeout 5
expect controller.scoreModeGoalScore == 1000
call GameProbe.SetScore 990
call GameProbe.PlacePair 9
waituntil controller.gameoverStartCheck == true timeout 5
expect controller.gameoverCause == 1
expect controller.scoreNumber == 1000
expect objects.ingameScoreScoreText2.text == "1000/1000"
waituntil objects.newRecordSkipButton.active == true timeout 60
click newRecordSkipButton
waituntil objects.skipButton.active == true timeout 60
expect controller.playNumber_s == 1
expect controller.bestTimeNumber_s < 60
)");
}

// speedModeBallDropCheck is false until the first drop, and must be false again after the
// play-again, so that the returned ball waits without a running clock. The score is set to 300
// because a low score gets no offer. The offer costs 900 coins here: 1000 before, 100 after.
TEST_F(WholeGame, SpeedModeTimeOutGivesTheSameBallBackWithoutClockAfterAPlayAgain) {
    const ScriptRun run = Play(std::string(AT_START) + R"(call ResetGame 2
waituntil controller.gameStartCheck == true timeout 5
expect controller.speedModeBallDropCheck == false
drop 0
waituntil controller.speedModeBallDropCheck == true timeout 3
call GameProbe.SetScore 300
waituntil controller.gameoverStartCheck == true timeout 4
expect controller.gameoverCause == 2
print controller.currentBall
waituntil controller.playAgainCheck == true timeout 5
expect objects.playAgainCountText.text == "6"
call GameProbe.SetCoins 1000
click playAgainCoinButton
expect controller.coinNumber == 100
expect controller.playAgainNumber == 1
waituntil controller.gameStartCheck == true timeout 10
print controller.currentBall
expect controller.speedModeBallDropCheck == false
expect controller.gameoverStartCheck == false
)");
    // The two lines are the current ball at the time-out and after the play-again. Two empty
    // strings would compare equal, so the first is checked for content.
    std::istringstream lines(run.out);
    std::string before, after;
    lines >> before >> after;
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(before, after) << "the ball that timed out waits again";
}

// Cats are counted from 0, so a MaxBallNumber of 9 reads as 10 of the 11 needed, and 10 opens the
// speed mode. The min mode adds up the games of the other three modes: 20 + 19 + 10 = 49 of 50,
// its own 30 left out. Later 20 + 0 + 30 = 50 opens it. The speed mode's "new" mark shows for one
// launch only.
TEST_F(WholeGame, ModeLocksShowTheirProgress) {
    Play(R"(frames 2
savefile set MaxBallNumber int 9
savefile set PlayNumber_N int 20
savefile set PlayNumber_H int 19
savefile set PlayNumber_S int 10
savefile set PlayNumber_M int 30
restart
waituntil objects.startButtonPanel.active == true timeout 8
call PlayModeButton 2
expect objects.speedModeLockPanel.active == true
expect objects.speedModeLockConditionText.text == "10/11"
call PlayModeButton 3
expect objects.minModeLockPanel.active == true
expect objects.minModeLockConditionText.text == "49/50"
expect objects.speedModeLockPanel.active == false
savefile set MaxBallNumber int 10
savefile set PlayNumber_H int 0
savefile set PlayNumber_S int 30
restart
waituntil objects.startButtonPanel.active == true timeout 8
expect objects.speedNewImage.active == true
expect controller.speedModeOpenCheck == true
expect savefile.PlayOpenCheck_M == true
expect objects.minNewImage.active == false
call PlayModeButton 3
expect objects.minModeInnerPanel.active == true
restart
waituntil objects.startButtonPanel.active == true timeout 8
expect objects.speedNewImage.active == false
)");
}

// The statistics arithmetic, through the controller of a running app.
TEST_F(WholeGame, StatisticsAverageAndTruncate) {
    struct Game {
        int mode;
        int score;
        float playTime;
        int cause;
    };
    // The script only brings up an app; the checks run in the callback, which fills in the end
    // state of a game by hand and calls UpdateStatistics directly.
    RunScript("frames 1\n", {}, [](App&) {
        MainController& c = *MainController::instance;
        StatisticsController& tally = *c.Object().GetComponent<StatisticsController>();
        for (const Game& g : {Game{1, 850, 95.6f, 1}, Game{1, 400, 60.9f, 1}, Game{1, 400, 10.0f, 1}}) {
            c.play.gameModeNumber = ModeFromNumber(g.mode);
            c.play.scoreNumber = g.score;
            c.play.playTime = g.playTime;
            c.play.gameoverCause = GameOverCause(g.cause);
            // Cleared before each update, so that the value read after the loop comes from the
            // last game alone: its 400 points do not beat the 850 of the first.
            c.play.newRecordCheck = false;
            tally.UpdateStatistics();
        }
        EXPECT_EQ(c.statistics[GameMode::Normal].playNumber, 3);
        EXPECT_EQ(c.statistics[GameMode::Normal].bestScoreNumber, 850);
        EXPECT_FALSE(c.play.newRecordCheck) << "a score equal to or below the best is no record";
        EXPECT_EQ(c.statistics[GameMode::Normal].lastScoreNumber, 400);
        // After two games: trunc(1250 / 2) = 625 and trunc((60.9 + 95) / 2) = 77; then (400 + 2 × 625) / 3.
        EXPECT_EQ(c.statistics[GameMode::Normal].averageScoreNumber, 550);
        // Play time is cut to whole seconds at each step too: 95, then 77, then (10 + 2 × 77) / 3
        // = 54.67, kept as 54.
        EXPECT_EQ(c.statistics[GameMode::Normal].averagePlayTime, 54);

        // The score mode keeps a time instead of points: 312.7 seconds are stored as 312 and shown
        // as 5:12. The first time recorded is a record.
        c.play.gameModeNumber = GameMode::Score;
        c.play.playTime = 312.7f;
        c.play.gameoverCause = GameOverCause::Ended;
        tally.UpdateStatistics();
        EXPECT_EQ(c.statistics[GameMode::Score].bestTimeNumber, 312);
        EXPECT_TRUE(c.play.newRecordCheck);
        EXPECT_EQ(c.topScoreTexts[GameMode::Score][1]->text, "TOP 5:12");

        // An overflow in the min mode leaves no trace, not even with 5000 points: no count, no
        // best score, no record. The record flag is cleared first because the score-mode game
        // above left it true.
        c.play.gameModeNumber = GameMode::Min;
        c.play.scoreNumber = 5000;
        c.play.gameoverCause = GameOverCause::Overflow;
        c.play.newRecordCheck = false;
        tally.UpdateStatistics();
        EXPECT_EQ(c.statistics[GameMode::Min].playNumber, 0);
        EXPECT_EQ(c.statistics[GameMode::Min].bestScoreNumber, 0);
        EXPECT_FALSE(c.play.newRecordCheck);
    });
}

TEST_F(WholeGame, PlayAgainIsOfferedOnceAndOnlyForAGoodGame) {
    struct Case {
        int mode, score, cause, playAgains;
        bool offered;
    };
    // The score must be above 200 (201 is offered, 200 is not) and no play-again may have been
    // used yet. In modes 3 and 4 an end with cause 1 is final, and only cause 3 brings the offer.
    const Case cases[] = {
        {1, 201, 1, 0, true},  {1, 200, 1, 0, false}, {1, 5000, 1, 1, false}, {2, 300, 2, 0, true},
        {3, 300, 1, 0, false}, {3, 300, 3, 0, true},  {4, 1000, 1, 0, false}, {4, 300, 3, 0, true},
    };
    // OffersPlayAgain is asked directly after the play state is set, so no game has to be played
    // for any case.
    RunScript("frames 1\n", {}, [&](App& app) {
        PlayState& play = GameControllerPart<GameData>(app.GetEngine())->play;
        const GameLifecycle& lifecycle = *GameControllerPart<GameLifecycle>(app.GetEngine());
        for (const Case& k : cases) {
            play.gameModeNumber = ModeFromNumber(k.mode);
            play.scoreNumber = k.score;
            play.gameoverCause = GameOverCause(k.cause);
            play.playAgainNumber = k.playAgains;
            EXPECT_EQ(lifecycle.OffersPlayAgain(), k.offered)
                << "mode " << k.mode << " score " << k.score << " cause " << k.cause;
        }
    });
}

// The start line's stay rule with the real physics: a body held in the line, out for one frame, back.
TEST(StartLine, TwoSecondsWithoutABreakEndTheGame) {
    Engine engine;
    // The line counts real seconds, not scaled ones: 114 frames are 1.9 s, but 2.375 s at this
    // speed, which would already have ended the game in the first check.
    engine.SetTimeScale(1.25f);
    GameObject& line = engine.CreateObject("startLine");
    line.AddComponent<BoxCollider2D>().SetSize({1080, 24});
    // As a trigger the line notices the ball without pushing it away.
    line.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto& watcher = line.AddComponent<StartLineController>();
    GameObject& ball = engine.CreateObject("ball");
    auto& body = ball.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0.0f);
    ball.AddComponent<CircleCollider2D>().SetRadius(40);
    auto hold = [&](bool inside, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Position and velocity are set again before each frame, so the physics cannot carry
            // the ball off. At y = 500 it is far outside: the line reaches 12 up from its centre
            // and the ball 40 down from its own.
            ball.SetPosition({0, inside ? 0.0f : 500.0f});
            body.SetVelocity({0, 0});
            engine.RunFrame(1.0 / 60.0);
        }
    };
    hold(true, 114);  // 1.9 s
    EXPECT_FALSE(watcher.gameoverCheck);
    // Two frames outside are enough to set the count back to zero; it does not merely pause.
    hold(false, 2);
    EXPECT_EQ(watcher.stayTime, 0.0f);
    hold(true, 114);
    EXPECT_FALSE(watcher.gameoverCheck) << "the count started again";
    // 114 + 8 frames are 122, or 2.03 s without a break, just past the limit.
    hold(true, 8);
    EXPECT_TRUE(watcher.gameoverCheck);
}

}  // namespace
}  // namespace purrfall::test
