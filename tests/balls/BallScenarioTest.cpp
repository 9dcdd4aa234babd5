// The cats as a player meets them: the real game, headless, through the driver. Balls are dropped as a
// player drops them, or put into the box by the probe where a case needs an exact arrangement.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "BallProbe.h"
#include "DriverFixture.h"

namespace purrfall::test {
namespace {

// Floor top at y -700; a level-1 cat (radius 42, drawn 53.76 to either side) rests at y -658.
constexpr float LEVEL1_REST_Y = -658.0f;

class BallGame : public DriverFixture {
protected:
    // Past the opening, into a game (its tutorial seen before) with its first ball waiting.
    static std::string Start(int mode = 1) {
        return "wait 6\ncall ResetGame " + std::to_string(mode) +
               "\nwaituntil controller.gameStartCheck == true\n";
    }
    ScriptRun Play(const std::string& script, int mode = 1) {
        record = {};
        return RunScript("stop\nsavefile set TutorialCheck bool true\nstart\n" + Start(mode) + script,
                         {"--size", "540x960", "--seed", "11"}, BallProbe::Installer(record));
    }
    ProbeRecord record;
};

void ExpectRan(const ScriptRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}
#define EXPECT_RAN(run) ExpectRan(run)

TEST_F(BallGame, NextBallFollowsTheHighestLevelReached) {
    struct Case {
        int reached;  // gameMaxBallNumber
        int highest;  // highest index a spawn may have
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{6, 4}}) {
        SCOPED_TRACE("highest index reached " + std::to_string(c.reached));
        EXPECT_RAN(
            Play("call BallProbe.SetMaxBall " + std::to_string(c.reached) + "\ncall BallProbe.Spawn 150\n"));
        const auto& spawned = record.spawnedIndexes;
        ASSERT_EQ(spawned.size(), 150u);
        std::set<int> seen(spawned.begin(), spawned.end());
        EXPECT_EQ(*seen.begin(), 0);
        EXPECT_EQ(*seen.rbegin(), c.highest);
        EXPECT_EQ(int(seen.size()), c.highest + 1) << "every reachable level comes up";
        if (c.highest > 0) {
            for (std::size_t i = 1; i < spawned.size(); ++i)
                ASSERT_NE(spawned[i], spawned[i - 1]) << "two in a row at spawn " << i;
        }
    }
}

TEST_F(BallGame, TwoLevelOneCatsDroppedAtOneXMergeWhereTheLowerOneLay) {
    EXPECT_RAN(
        Play("drop 0\nwait 1.5\ndrop 0\nwait 1.5\n"
             "expect controller.scoreNumber == 2\nexpect controller.gameCoinNumber == 0\n"
             "expect controller.gameMaxBallNumber == 1\n"));
    ASSERT_EQ(record.births.size(), 1u);
    const MergedBirth& born = record.births[0];
    EXPECT_EQ(born.name.substr(0, 7), "Ball_2_");
    EXPECT_NEAR(born.x, 0.0f, 1.0f);
    EXPECT_NEAR(born.y, LEVEL1_REST_Y, 4.0f);
    EXPECT_NEAR(born.scale, 20.0f, 0.5f) << "born at a fifth of its size";
    EXPECT_LT(born.speed, 100.0f) << "born at rest";
}

TEST_F(BallGame, ComboStepMultipliesPointsAndPaysCoins) {
    struct Case {
        int step, points, coins;
    };
    for (const Case c : {Case{1, 4, 1}, Case{2, 6, 2}, Case{3, 8, 4}, Case{4, 10, 6}}) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        EXPECT_RAN(Play("call BallProbe.Place \"1 -41 -658 " + std::to_string(c.step) +
                        "\"\ncall BallProbe.Place \"1 41 -658 0\"\nwait 0.5\n"
                        "expect controller.scoreNumber == " +
                        std::to_string(c.points) +
                        "\nexpect controller.gameCoinNumber == " + std::to_string(c.coins) +
                        "\nexpect objects.ingameCoinText2.text == \"" + std::to_string(c.coins) + "\"\n"));
    }
}

TEST_F(BallGame, AMergedCatFallingOntoItsEqualChainsAndShowsTheBanner) {
    // Two level-1 cats merge in the air; the level-2 cat falls 0.3 s onto a resting level-2 cat.
    EXPECT_RAN(
        Play("call BallProbe.Place \"2 0 -645\"\n"
             "call BallProbe.Place \"1 -41 -365\"\ncall BallProbe.Place \"1 41 -365\"\nwait 1\n"
             "expect controller.scoreNumber == 8\nexpect controller.gameCoinNumber == 1\n"
             "expect objects.comboText.text == \"1 Combo\"\n"
             "wait 1\nexpect controller.comboNumber == 0\n"));
    ASSERT_EQ(record.births.size(), 2u);
    EXPECT_EQ(record.births[1].name.substr(0, 7), "Ball_3_");
}

TEST_F(BallGame, ThreeEqualCatsTouchingMergeOnce) {
    // The placing order sets the ids, which decide who meets whom first.
    for (const char* order : {"-80 0 80", "0 -80 80", "80 -80 0"}) {
        SCOPED_TRACE(std::string("placed at x ") + order);
        std::string script;
        std::istringstream xs(order);
        for (std::string x; xs >> x;) script += "call BallProbe.Place \"1 " + x + " -658\"\n";
        EXPECT_RAN(Play(script + "wait 1\nexpect controller.scoreNumber == 2\nexpect balls.length == 3\n"));
        EXPECT_EQ(record.births.size(), 1u);
    }
}

TEST_F(BallGame, LevelElevenCatsNeverMerge) {
    EXPECT_RAN(
        Play("call BallProbe.Place \"11 -268 -430\"\ncall BallProbe.Place \"11 268 -430\"\nwait 1\n"
             "expect controller.scoreNumber == 0\nexpect balls.length == 3\n"));
    EXPECT_TRUE(record.births.empty());
}

TEST_F(BallGame, AtOneHeightTheLaterCatSurvivesAndTheNewOneIsBornAtTheOther) {
    EXPECT_RAN(Play("call BallProbe.Place \"1 -41 -658\"\ncall BallProbe.Place \"1 41 -658\"\nwait 0.5\n"));
    ASSERT_EQ(record.births.size(), 1u);
    EXPECT_NEAR(record.births[0].x, -41.0f, 1.0f);
    EXPECT_NEAR(record.births[0].y, LEVEL1_REST_Y, 2.0f);
}

TEST_F(BallGame, ANewlyMergedCatCannotMergeInItsFirstFifthOfASecond) {
    // The level-2 cat on the left touches the new level-2 cat as it grows, well inside 0.2 s.
    EXPECT_RAN(
        Play("call BallProbe.Place \"2 -145 -645\"\n"
             "call BallProbe.Place \"1 -41 -658\"\ncall BallProbe.Place \"1 41 -658\"\n"
             "wait 0.15\nexpect controller.scoreNumber == 2\n"));
    EXPECT_EQ(record.births.size(), 1u);
}

TEST_F(BallGame, AMergeSurprisesTheCatsAroundItButNotAFreshlyMergedOne) {
    // Two level-2 cats merge beside a level-3 cat; then two level-1 cats merge just above the new level 3.
    EXPECT_RAN(
        Play("call BallProbe.Place \"3 -204 -630\"\n"
             "call BallProbe.Place \"2 -54 -645\"\ncall BallProbe.Place \"2 54 -645\"\nwait 0.2\n"
             "expect balls.1.face == 1\nexpect balls.2.level == 3\nexpect balls.2.face == 2\n"
             "call BallProbe.Place \"1 -95 -520\"\ncall BallProbe.Place \"1 -13 -520\"\nwait 0.1\n"
             "expect balls.length == 4\nexpect balls.2.face == 2\n"
             "wait 0.6\nexpect balls.2.face == 0\n"));
}

TEST_F(BallGame, ASeparatingCatPushesOtherLevelsAwayButNotItsOwn) {
    // A level-1 cat with a 150-unit reach between a level-2 cat (120 to its right) and a level-1 cat
    // (110 to its left); none of them touch.
    EXPECT_RAN(
        Play("call BallProbe.Place \"2 120 -645\"\ncall BallProbe.Place \"1 -110 -658\"\n"
             "call BallProbe.Place \"1 0 -658\"\ncall BallProbe.Separate \"150 100\"\nwait 0.6\n"
             "expect balls.1.x > 128\nexpect balls.2.x > -111\nexpect balls.2.x < -109\n"
             "expect balls.3.x > -1\nexpect balls.3.x < 1\n"));
}

TEST_F(BallGame, TheGuideLineSwitchHidesAndSavesAndComesBackUnderTheWaitingCat) {
    EXPECT_RAN(
        Play("expect objects.guideLine.active == true\ncall GuidelineButton\n"
             "expect objects.guideLine.active == false\nexpect savefile.GuidelineSetting == false\n"
             "drop 0\nwait 1.5\nexpect objects.guideLine.active == false\n"
             "call GuidelineButton\nexpect objects.guideLine.active == true\n"
             "expect savefile.GuidelineSetting == true\nexpect objects.guideLine.x == 0\n"
             "drop 300\nwaituntil objects.guideLine.active == false timeout 2\nwait 1.5\n"
             "expect objects.guideLine.active == true\nexpect objects.guideLine.x == 0\n"));
}

TEST_F(BallGame, TheSecondCatBringsTheItemBarExceptInSpeedModeWhereItsClockStarts) {
    struct Case {
        int mode;
        const char* after;
    };
    for (const Case c :
         {Case{1,
               "expect objects.playFooterPanel.active == true\n"
               "expect controller.speedModeBallDropCheck == false\n"},
          Case{2,
               "expect objects.playFooterPanel.active == false\n"
               "expect controller.speedModeBallDropCheck == true\nexpect controller.leftTime > 2\n"}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        EXPECT_RAN(
            Play("expect objects.playFooterPanel.active == false\ndrop 0\nwait 0.9\n"
                 "expect balls.length == 2\n" +
                     std::string(c.after),
                 c.mode));
    }
}

TEST_F(BallGame, ACatJostledByFourNewContactsAtOnceFallsSoftlyForASecond) {
    // A level-1 cat on the floor, then four cats of other levels put against it in the same frame.
    EXPECT_RAN(
        Play("call BallProbe.Place \"1 0 -658\"\nwait 0.5\n"
             "call BallProbe.Place \"2 -90 -645\"\ncall BallProbe.Place \"3 105 -630\"\n"
             "call BallProbe.Place \"4 -60 -555\"\ncall BallProbe.Place \"5 75 -540\"\nwait 1.5\n"));
    const std::string centre = "placed_1";
    EXPECT_EQ(record.heavy.count(centre), 1u);
    EXPECT_EQ(record.gravity.at(centre), 400.0f) << "back to normal after its second";
}

TEST_F(BallGame, APressThatStartsOnTheInterfaceNeverDrops) {
    // Down on the coin counter, dragged deep into the box, lifted there.
    EXPECT_RAN(
        Play("wait 0.5\npress 60 40\nframes 2\nmove 100 480\nframes 40\nrelease\nwait 2\n"
             "expect balls.length == 1\nexpect balls.0.kinematic == true\nexpect balls.0.x < -150\n"));
}

TEST_F(BallGame, ATapDropsAtTheTappedXClampedToTheWall) {
    EXPECT_RAN(
        Play("wait 0.5\ntap 0 480\nwaituntil balls.0.kinematic == false timeout 3\n"
             "expect balls.0.x > -486.3\nexpect balls.0.x < -486.18\nexpect balls.0.face == 1\n"
             "wait 1.5\nexpect balls.0.layer == 8\nexpect balls.0.face == 0\n"));
}

TEST_F(BallGame, SpaceDropsWhereTheArrowsLeftTheCat) {
    EXPECT_RAN(
        Play("wait 0.5\nkeydown left\nwait 2.5\nkeyup left\nexpect balls.0.x < -480\nkey space\n"
             "waituntil balls.0.kinematic == false timeout 1\nexpect balls.0.x < -480\n"));
}

TEST_F(BallGame, ADropAskedBeforeAPauseFollowsOnResumeUnlessTheAppWasLeft) {
    struct Case {
        const char* asked;  // in play, as the pause comes (a finger lifted far from the cat)
        const char* between;
        const char* after;
    };
    const char* const lifted = "press 60 500\nframes 1\nrelease\n";
    for (const Case c : {Case{lifted, "", "false"}, Case{lifted, "app background\napp foreground\n", "true"},
                         // Space on the pause panel is the panel's: it never reaches the cat behind it.
                         Case{"", "", "true"}}) {
        SCOPED_TRACE(std::string(c.asked) + c.between);
        EXPECT_RAN(Play(std::string("wait 0.5\n") + c.asked + "call PauseGame\nkey space\nwait 1\n" +
                        "expect balls.0.kinematic == true\n" + c.between +
                        "call ResumeGame\nwait 0.5\nexpect balls.0.kinematic == " + c.after + "\n"));
    }
}

TEST_F(BallGame, TheFirstLevelSixEverShowsTheNewCatHalfASecondLater) {
    const std::string levelSix =
        "call BallProbe.SetMaxBall 4\n"
        "call BallProbe.Place \"5 -105 -594\"\ncall BallProbe.Place \"5 105 -594\"\n";
    EXPECT_RAN(Play(
        levelSix +
        "wait 0.3\nexpect objects.ballDiscoverPanel.active == false\n"
        "wait 0.2\nexpect objects.ballDiscoverPanel.active == true\n"
        "expect objects.ballDiscoverCatNameText.text == \"Latte\"\n"
        "expect savefile.MaxBallNumber == 5\n"
        "wait 0.6\nclick ballDiscoverButton\nexpect objects.ballDiscoverPanel.active == false\n"
        // Another game, after a restart: level 6 is known and shows nothing.
        "restart\n" +
        Start() + levelSix +
        "wait 1\nexpect controller.maxBallNumber == 5\nexpect objects.ballDiscoverPanel.active == false\n"));
}

}  // namespace
}  // namespace purrfall::test
