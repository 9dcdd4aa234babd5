// Rewarded adverts played through the real game headless: each purpose pays once after a full view and
// nothing for an advert closed early; the app going to the background during an advert loses nothing; the
// refusals (no network, a failed load, no fill); the five-a-day limit and its reset at midnight; both ways
// of accepting the play-again; the first-run consent question.
#include <gtest/gtest.h>

#include <fstream>

#include "DriverFixture.h"
#include "GameParts.h"
#include "app/App.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace purrfall::test {
namespace {

// Lets a script set game state that would take long play to reach. It is reached by name, as in
// "call AdProbe.SetScore 300", and writes straight into the play state, past the game's own
// scoring.
class AdProbe : public Component {
public:
    AdProbe() {
        RegisterMethod("SetScore", &AdProbe::SetScore);
        RegisterMethod("SetGameCoins", &AdProbe::SetGameCoins);
        RegisterMethod("LoseShowcase", &AdProbe::LoseShowcase);
    }
    // The showcase goes without a word to the network: an advert whose close never comes.
    void LoseShowcase() {
        if (GameObject* showcase = GetEngine().FindByName("houseAdPanel")) showcase->SetActive(false);
    }
    void SetScore(int v) { Data(GetEngine()).play.scoreNumber = v; }
    void SetGameCoins(int v) { Data(GetEngine()).play.gameCoinNumber = v; }
};

// Each test writes its advert settings first and then runs one or more scripts, since the app gets
// its configuration from the file in the data directory. The checks themselves are mostly "expect"
// lines inside the scripts; a failed one reaches the test through the exit code.
class AdScenario : public DriverFixture {
protected:
    // The adverts' configuration for this test's runs (merged over the shipped one).
    void Configure(const std::string& adverts) {
        // The directory has to exist because an output stream does not create it. The stream is a
        // temporary, so the file is flushed and closed at the end of the statement, before an app
        // starts. Extra settings come last: a test that gives countdownSeconds again relies on the
        // parser keeping the later value.
        std::filesystem::create_directories(DataDir());
        std::ofstream(std::filesystem::path(DataDir()) / "config.json")
            << R"({"adverts": {"askConsent": false, "loadDelaySeconds": 0.5, "countdownSeconds": 2)"
            << (adverts.empty() ? "" : ", ") << adverts << "}}";
    }
    ScriptRun Play(const std::string& script, std::vector<std::string> options = {}) {
        // The fixed seed makes the runs repeatable. It is added after the caller's own options.
        options.insert(options.end(), {"--seed", "7"});
        ScriptRun run = RunScript(script, options, [](App& app) {
            app.GetEngine().CreateObject("adProbe").AddComponent<AdProbe>();
        });
        // The script's output goes into the failure message, as the exit code alone does not say
        // which line failed.
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return run;
    }
    // Tests that need other settings call Configure again, which overwrites this file.
    void SetUp() override { Configure(""); }
};

// The tutorial flag is written to the save and only counts after the restart has loaded it. The
// script then waits for both the start panel and a loaded advert, so a click on an advert button
// that follows has something to show.
const char* const AT_START =
    "savefile set TutorialCheck bool true\nrestart\n"
    "waituntil objects.startButtonPanel.active == true timeout 8\n"
    "waituntil adverts.loaded == true timeout 5\nwait 1\n";

// A speed game that ends on its drop clock with the given score (over 200: the play-again offer).
std::string SpeedGameOver(int score) {
    // The score is set only once the drop clock is running, after the game's reset is over, and
    // before the clock ends the game.
    return "call ResetGame 2\nwaituntil controller.gameStartCheck == true timeout 5\ndrop 0\n"
           "waituntil controller.speedModeBallDropCheck == true timeout 3\ncall AdProbe.SetScore " +
           std::to_string(score) + "\nwaituntil controller.gameoverStartCheck == true timeout 4\n";
}

// One view takes the coins from 200 to 240 and the day's count from 5 to 4, in play and in the
// save. The first advert is ended through the overlay, and closing the showcase afterwards must
// not pay again. The second is ended by the showcase's own close button and brings 280 and "3/5",
// so both ways out pay the same.
TEST_F(AdScenario, TheCoinAdvertPaysFortyOnceAfterAFullViewAndShowsTheRewardPanel) {
    Play(std::string(AT_START) + R"(expect objects.shortcutAdCoinButtonText.text == "5/5"
click shortcutAdCoinButton
expect objects.houseAdPanel.active == true
expect objects.adPlayingPanel.active == true
expect adverts.adRewardType == 100
waituntil houseAd.finished == true timeout 3
waituntil adverts.adRewardedCheck == true timeout 10
expect controller.coinNumber == 200
call AdController.ADPlayingPanelCloseButton
frames 2
expect controller.coinNumber == 240
expect controller.adCoinNumber == 4
expect savefile.CoinNumber == 240
expect savefile.ADCoinNumber == 4
expect objects.purchaseSuccessPanel.active == true
expect objects.adPlayingPanel.active == false
click houseAdCloseButton
wait 1
expect controller.coinNumber == 240
expect adverts.adRewardType == 0
expect objects.shortcutAdCoinButtonText.text == "4/5"
click purchaseSuccessOKButton
expect objects.purchaseSuccessPanel.active == false
waituntil adverts.loaded == true timeout 3
click shortcutAdCoinButton
waituntil houseAd.finished == true timeout 3
click houseAdCloseButton
waituntil controller.coinNumber == 280 timeout 10
expect objects.shortcutAdCoinButtonText.text == "3/5"
)");
}

// The stored reset is from the same day, so the restart keeps the one advert left. Watching it
// brings the count to 0 and swaps the number for the used-up mark. The clock starts a minute
// before midnight, which is why the countdown must begin with "00:00:".
TEST_F(AdScenario, TheShopsCoinAdvertBlockCountsDownToTheUsedUpMarkAndTheCountdown) {
    Play(R"(frames 2
savefile set TutorialCheck bool true
savefile set ADCoinNumber int 1
savefile set ResetTime string "2026-03-01 09:00:00"
clock "2026-03-01 23:59:00"
restart
waituntil objects.startButtonPanel.active == true timeout 8
waituntil adverts.loaded == true timeout 5
wait 1
click footerShopButton
wait 1
expect objects.adCoinNumberText.text == "Left today 1/5"
expect objects.adCoinFinished.active == false
click ADCoinButton
waituntil houseAd.finished == true timeout 3
click houseAdCloseButton
waituntil controller.adCoinNumber == 0 timeout 10
expect controller.coinNumber == 240
expect objects.adCoinNumberText.active == false
expect objects.adCoinFinished.active == true
wait 0.5
expect objects.adCoinTimeCountText.text contains "Refills in 00:00:"
)");
}

// The shortcut and the shop share one daily count, so a view in the shop has to reach the start
// panel as well. From 3 left it must read "2/5"; from 1 left the button must be gone. Noon on the
// day of the stored reset keeps midnight out of the run.
TEST_F(AdScenario, TheStartShortcutShowsWhatTheShopLeftWhenThePlayerGoesHome) {
    const struct {
        int left;
        const char* home;  // what Home shows after one advert watched in the shop
    } cases[] = {
        {3,
         "expect objects.shortcutAdCoinButton.active == true\n"
         "expect objects.shortcutAdCoinButtonText.text == \"2/5\"\n"},
        {1, "expect objects.shortcutAdCoinButton.active == false\n"},
    };
    // The shortcut's text is checked before the shop opens too, which shows that a later
    // difference comes from the view in the shop.
    for (const auto& c : cases) {
        Play("frames 2\nsavefile set TutorialCheck bool true\nsavefile set ADCoinNumber int " +
             std::to_string(c.left) +
             "\nsavefile set ResetTime string \"2026-03-01 09:00:00\"\n"
             "clock \"2026-03-01 12:00:00\"\nrestart\n"
             "waituntil objects.startButtonPanel.active == true timeout 8\n"
             "waituntil adverts.loaded == true timeout 5\nwait 1\n"
             "expect objects.shortcutAdCoinButtonText.text == \"" +
             std::to_string(c.left) +
             "/5\"\n"
             "click footerShopButton\nwait 1\nclick ADCoinButton\n"
             "waituntil houseAd.finished == true timeout 3\nclick houseAdCloseButton\n"
             "waituntil controller.adCoinNumber == " +
             std::to_string(c.left - 1) +
             " timeout 10\n"
             "waituntil objects.purchaseSuccessOKButton.active == true timeout 3\n"
             "click purchaseSuccessOKButton\nclick footerHomeButton\nwait 1\n" +
             c.home);
    }
}

// One block serves both the start panel's shop and the shop inside a game. The view made during
// the game lowers the count to 4, and the shop opened later from the start panel must show the
// same number. The last scale check makes sure the block comes back at full size after moving
// between the two.
TEST_F(AdScenario, TheCoinAdvertBlockGoesWithWhicheverShopIsOpen) {
    // The header's "+" leads to it, and its button pops to show the way.
    Play(std::string(AT_START) + R"(click headerCatfishPlusButton
wait 0.8
expect objects.adCoinBlock.active == true
expect objects.ADCoinButton.scale > 1.05
wait 1
expect objects.ADCoinButton.scale == 1
click footerHomeButton
wait 0.5
click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
call InGameShopPanelButton
wait 0.6
expect objects.adCoinBlock.active == true
expect objects.adCoinNumberText.text == "Left today 5/5"
click ADCoinButton
waituntil houseAd.finished == true timeout 3
click houseAdCloseButton
waituntil controller.coinNumber == 240 timeout 10
waituntil objects.purchaseSuccessOKButton.active == true timeout 3
click purchaseSuccessOKButton
expect objects.adCoinNumberText.text == "Left today 4/5"
click ingameShopCloseButton
wait 0.5
expect objects.adCoinBlock.active == false
key back
wait 0.6
click pauseQuitButton
waituntil objects.startButtonPanel.active == true timeout 8
wait 1
click footerShopButton
wait 1
expect objects.adCoinBlock.active == true
expect objects.adCoinBlock.scale == 1
expect objects.adCoinNumberText.text == "Left today 4/5"
)");
}

// The showcase counts down 2 s and is closed after 1 s. Coins stay at 200 and the day's count at
// 5, so a broken-off view does not use up one of the five.
TEST_F(AdScenario, AnAdvertClosedEarlyPaysNothingAndGivesTheButtonsBack) {
    Play(std::string(AT_START) + R"(click shortcutAdCoinButton
wait 1
click houseAdCloseButton
waituntil objects.adPlayingPanel.active == false timeout 10
wait 0.5
expect controller.coinNumber == 200
expect controller.adCoinNumber == 5
expect objects.purchaseSuccessPanel.active == false
expect objects.adPlayingPanel.active == false
expect objects.shortcutAdCoinButton.interactable == true
)");
}

TEST_F(AdScenario, TheOverlaysOwnCloseControlCanBeTappedOverTheAdvertAndPaysOnce) {
    // Early, over the showcase (an advert longer than the control's 3 s): the advert closes unpaid.
    Configure(R"("countdownSeconds": 8)");
    // After 1 s the overlay's control must still be hidden. After 3.5 s it is up while the 8 s
    // advert has 4.5 s to go, so the tap really lands on an unfinished advert.
    Play(std::string(AT_START) + R"(click shortcutAdCoinButton
wait 1
expect objects.adPlayingCloseButton.active == false
wait 2.5
click adPlayingCloseButton
expect objects.houseAdPanel.active == false
waituntil objects.adPlayingPanel.active == false timeout 10
wait 0.5
expect controller.coinNumber == 200
expect controller.adCoinNumber == 5
expect objects.adPlayingCloseButton.active == false
)");
    // After the reward: paid once, and the close that follows pays nothing more.
    Play(std::string(AT_START) + R"(click shortcutAdCoinButton
waituntil houseAd.finished == true timeout 10
waituntil adverts.adRewardedCheck == true timeout 10
waituntil objects.adPlayingCloseButton.active == true timeout 10
click adPlayingCloseButton
waituntil controller.coinNumber == 240 timeout 10
wait 1
expect controller.coinNumber == 240
expect controller.adCoinNumber == 4
expect objects.houseAdPanel.active == false
expect objects.adPlayingPanel.active == false
)");
}

// With the showcase gone, no close event will end the advert, and the overlay's control is the
// only way on. The first back key comes before that control is up and must change nothing.
// Afterwards a tap and the back key have to work alike, without payment and without the key also
// opening the start panel's exit question.
TEST_F(AdScenario, AnAdvertThatStallsIsLeftByPointerOrBackKey) {
    for (const char* leave : {"click adPlayingCloseButton", "key back"}) {
        SCOPED_TRACE(leave);
        Play(std::string(AT_START) + R"(click shortcutAdCoinButton
wait 0.5
call AdProbe.LoseShowcase
key back
expect objects.adPlayingPanel.active == true
waituntil objects.adPlayingCloseButton.active == true timeout 5
)" + leave + R"(
waituntil objects.adPlayingPanel.active == false timeout 5
expect controller.coinNumber == 200
expect objects.exitPanel.active == false
expect objects.shortcutAdCoinButton.interactable == true
)");
    }
}

// The second half presses the key after the countdown has finished, where the same way out has to
// pay: 200 becomes 240.
TEST_F(AdScenario, TheBackKeyClosesAnAdvertAndNothingUnderIt) {
    // Early: the advert closes unpaid and the start panel does not ask to quit.
    Play(std::string(AT_START) + R"(click shortcutAdCoinButton
wait 1
key back
expect backKey.lastRow == 23
expect objects.houseAdPanel.active == false
waituntil objects.adPlayingPanel.active == false timeout 10
wait 0.5
expect controller.coinNumber == 200
expect objects.exitPanel.active == false
waituntil adverts.loaded == true timeout 3
click shortcutAdCoinButton
waituntil houseAd.finished == true timeout 3
key back
waituntil controller.coinNumber == 240 timeout 10
)");
}

// The 2 s countdown has run for 1 s when the app leaves. Three more seconds in the background
// would finish it if they counted, so finished must still be false. The second trip comes after
// the reward was earned but before the advert is closed: the earned flag has to survive it, and
// the coins follow on closing.
TEST_F(AdScenario, TheBackgroundDuringAnAdvertLosesNoReward) {
    Play(std::string(AT_START) + R"(click shortcutAdCoinButton
wait 1
app background
wait 3
expect houseAd.finished == false
app foreground
waituntil houseAd.finished == true timeout 10
app background
wait 1
app foreground
expect adverts.adViewFinishedCheck == false
expect adverts.adRewardedCheck == true
click adPlayingCloseButton
waituntil controller.coinNumber == 240 timeout 10
expect savefile.CoinNumber == 240
)");
}

// A refused click locks the button for a moment and opens no advert. Whether it also starts
// another load depends on the network, which loadCount shows: 1 is the load made at the start, 2
// means the click asked again.
TEST_F(AdScenario, WithNoAdvertReadyTheButtonRefusesAndAsksAgainOnlyWhenOnline) {
    struct Case {
        const char* config;
        const char* network;
        bool errorPanel;
    };
    // A failed load and an empty answer behave the same while online. The offline row expects the
    // error panel instead and no second load.
    for (const Case& c : {Case{R"("loadFailureRate": 1)", "on", false}, Case{R"("fillRate": 0)", "on", false},
                          Case{R"("fillRate": 0)", "off", true}}) {
        SCOPED_TRACE(c.config + std::string(" network ") + c.network);
        Configure(c.config);
        // The shared opening script cannot be used here, since it waits for a loaded advert and
        // none arrives. The network state is set before the restart so that the opening already
        // runs under it.
        Play(std::string("network ") + c.network + R"(
savefile set TutorialCheck bool true
restart
waituntil objects.startButtonPanel.active == true timeout 8
waituntil adverts.loadCount == 1 timeout 3
wait 1
expect adverts.loaded == false
expect time.networkTimeCheck == )" +
             (c.errorPanel ? "false" : "true") + R"(
click shortcutAdCoinButton
expect objects.LockButtonEffectPanel.active == true
expect objects.internetErrorPanel.active == )" +
             (c.errorPanel ? "true" : "false") + R"(
expect adverts.loadCount == )" +
             (c.errorPanel ? "1" : "2") + R"(
expect objects.houseAdPanel.active == false
expect controller.coinNumber == 200
network on
)");
    }
}

// Here the load succeeds and only the showing fails. The rise of loadCount from 1 to 2 shows that
// the spent advert is replaced without another click, and the day's count stays at 5.
TEST_F(AdScenario, AShowThatFailsPaysNothingGivesTheButtonsBackAndLoadsAgain) {
    Configure(R"("showFailureRate": 1)");
    Play(std::string(AT_START) + R"(expect adverts.loadCount == 1
click shortcutAdCoinButton
waituntil adverts.loadCount == 2 timeout 10
expect objects.houseAdPanel.active == false
expect objects.adPlayingPanel.active == false
expect objects.shortcutAdCoinButton.interactable == true
expect controller.coinNumber == 200
expect controller.adCoinNumber == 5
)");
}

// The midnight call counts game time, which runs at 1.25 during play: it fires before midnight and finds
// the same date; the count comes back with the return from the background.
TEST_F(AdScenario, AMidnightCallThatFiresEarlyDuringPlayResetsNothingUntilTheReturnFromTheBackground) {
    // The call is due 30 game seconds after the clock is set. At a speed of 1.25 these pass in 24
    // device seconds, plus a little for the opening at normal speed, so it has fired by 23:59:57.
    // At 00:00:03 the count must still be 0, and only the return to the foreground brings it to 5
    // and sets up the next midnight.
    Play(R"(frames 2
savefile set TutorialCheck bool true
savefile set ADCoinNumber int 0
savefile set ResetTime string "2026-03-01 09:00:00"
clock "2026-03-01 23:59:30"
restart
waituntil objects.startButtonPanel.active == true timeout 8
call ResetGame 1
waituntil controller.gameStartCheck == true timeout 5
expect timeScale == 1.25
waituntil deviceClock == "2026-03-01 23:59:57" timeout 30
expect time.midnightCallNumber == 1
expect controller.adCoinNumber == 0
expect time.midnightCallPending == false
waituntil deviceClock == "2026-03-02 00:00:03" timeout 10
expect controller.adCoinNumber == 0
app background
app foreground
expect controller.adCoinNumber == 5
expect time.midnightCallPending == true
expect time.nextResetTime == "2026-03-03 00:00:00"
)");
}

// The clock starts 10 s before midnight, so the last advert has to be used up and the button seen
// to vanish before the day changes. The direct ShowAd call checks that the limit is kept by the
// controller itself and not just by hiding the button. Midnight then restores the count, the save
// and the button while the app stays open.
TEST_F(AdScenario, FiveCoinAdvertsADayAndTheCountIsBackAfterMidnight) {
    Play(R"(frames 2
savefile set ADCoinNumber int 1
savefile set ResetTime string "2026-03-01 10:00:00"
clock "2026-03-01 23:59:50"
restart
waituntil objects.startButtonPanel.active == true timeout 8
waituntil adverts.loaded == true timeout 5
wait 1
expect objects.shortcutAdCoinButtonText.text == "1/5"
click shortcutAdCoinButton
waituntil houseAd.finished == true timeout 3
click houseAdCloseButton
waituntil controller.adCoinNumber == 0 timeout 10
expect controller.coinNumber == 240
wait 0.6
click purchaseSuccessOKButton
wait 0.5
expect objects.shortcutAdCoinButton.active == false
call AdController.ShowAd 100
expect objects.houseAdPanel.active == false
waituntil controller.adCoinNumber == 5 timeout 10
expect savefile.ADCoinNumber == 5
expect savefile.ResetTime contains "2026-03-02 00:00"
expect time.midnightCallPending == true
expect objects.shortcutAdCoinButton.active == true
)");
}

// Both runs start 5 s before midnight and wait 8 s, so they end about 3 s into 2026-03-05.
TEST_F(AdScenario, MidnightResetsOnlyForANewDayAndHealsABadStoredTime) {
    struct Case {
        const char* stored;
        const char* clock;
        int after;
    };
    // The first stored time already lies on the day that begins at midnight, so no new day is
    // found and the count stays 0. The unreadable time cannot hold the reset back: the count
    // becomes 5 and a proper time replaces it. In both cases the next midnight call must be
    // pending.
    for (const Case& c : {Case{"2026-03-05 10:00:00", "2026-03-04 23:59:55", 0},  // the clock was set back
                          Case{"garbage", "2026-03-04 23:59:55", 5}}) {
        SCOPED_TRACE(c.stored);
        Play(std::string(R"(frames 2
savefile set ADCoinNumber int 0
savefile set ResetTime string ")") +
             c.stored + R"("
clock ")" + c.clock +
             R"("
restart
wait 8
expect controller.adCoinNumber == )" +
             std::to_string(c.after) + R"(
expect savefile.ADCoinNumber == )" +
             std::to_string(c.after) + R"(
expect time.midnightCallPending == true
)" + (c.after == 5 ? "expect savefile.ResetTime contains \"2026-03-05 00:00\"\n" : ""));
    }
}

// The clock jumps to the next morning while the app is in the background, and the count must stay
// at 2 until the return. The save then holds the moment of the return, 07:30, but the next reset
// is still due at midnight and not a full day later.
TEST_F(AdScenario, ReturningFromTheBackgroundAfterMidnightResetsAtOnce) {
    Play(R"(frames 2
savefile set ADCoinNumber int 2
savefile set ResetTime string "2026-03-01 09:00:00"
clock "2026-03-01 20:00:00"
restart
wait 2
app background
clock "2026-03-02 07:30:00"
frames 2
expect controller.adCoinNumber == 2
app foreground
expect controller.adCoinNumber == 5
expect savefile.ResetTime contains "2026-03-02 07:30"
expect time.nextResetTime == "2026-03-03 00:00:00"
)");
}

TEST_F(AdScenario, ThePlayAgainWithCoinsTakesExactly900OrNamesWhatIsMissing) {
    // The two amounts sit on either side of the price: 900 leaves exactly 0 and starts a game,
    // while 899 is one short, is left untouched and is reported as lacking 1.
    for (int coins : {900, 899}) {
        SCOPED_TRACE(coins);
        const bool enough = coins >= 900;
        // The coins are written before the opening script because its restart is what loads them.
        // The score of 300 is above the 200 needed for the offer. In the refused case the panel
        // must still be there 7 s later, so the player can choose another way.
        Play("savefile set CoinNumber int " + std::to_string(coins) + "\n" + AT_START + SpeedGameOver(300) +
             "waituntil controller.playAgainCheck == true timeout 5\n"
             "click playAgainCoinButton\n"
             "expect controller.playAgainCheck == false\n" +
             (enough ? "expect controller.coinNumber == 0\nexpect savefile.CoinNumber == 0\n"
                       "expect controller.playAgainNumber == 1\n"
                       "waituntil controller.gameStartCheck == true timeout 10\n"
                     : "expect controller.lackCoinNumber == 1\nexpect controller.coinNumber == 899\n"
                       "expect controller.playAgainNumber == 0\nwait 7\n"
                       "expect objects.playAgainPanel.active == true\n"));
    }
}

// Five seconds is longer than the 2 s advert, so the view is complete but the overlay is still
// open. The offer has to stand through that time, and the new game starts only once the overlay is
// closed. The coins stay at 200 because the advert is the whole price.
TEST_F(AdScenario, ThePlayAgainByAdvertWaitsForTheAdvertAndStartsOnce) {
    Play(std::string(AT_START) + SpeedGameOver(300) + R"(waituntil controller.playAgainCheck == true timeout 5
expect objects.playAgainADButton.active == true
click playAgainADButton
expect adverts.adRewardType == 300
wait 5
expect controller.playAgainCheck == true
expect objects.playAgainPanel.active == true
click adPlayingCloseButton
waituntil controller.playAgainNumber == 1 timeout 10
expect controller.playAgainCheck == false
waituntil controller.gameStartCheck == true timeout 10
expect controller.gameoverStartCheck == false
expect controller.coinNumber == 200
)");
}

// The stored best of 5000 keeps this game from being a new record. Its 30 coins are first paid
// double, 200 + 60 = 260, and the advert adds the same 60 again for 320. That makes 120 in all,
// four times the 30 collected, hence "x4".
TEST_F(AdScenario, TheResultsAdvertPaysTheGamesCoinsOnceMore) {
    Play("savefile set TopScore_H int 5000\n" + std::string(AT_START) +
         "call ResetGame 2\nwaituntil controller.gameStartCheck == true timeout 5\ndrop 0\n"
         "waituntil controller.speedModeBallDropCheck == true timeout 3\ncall AdProbe.SetGameCoins 30\n"
         "waituntil controller.gameoverStartCheck == true timeout 4\n" +
         R"(waituntil objects.gameoverADPanel1.active == true timeout 20
expect controller.coinNumber == 260
click gameoverADButton1
waituntil houseAd.finished == true timeout 3
click houseAdCloseButton
waituntil controller.coinNumber == 320 timeout 10
waituntil savefile.CoinNumber == 320 timeout 10
expect objects.gameoverDoubleCoinText.text == "x4"
expect objects.gameoverADPanel1.active == false
)");
}

TEST_F(AdScenario, TheFirstRunAsksForConsentKeepsTheAnswerAndTheSettingsChangeIt) {
    std::filesystem::create_directories(DataDir());
    // This replaces the file written by SetUp, because Configure always turns the consent question
    // off.
    std::ofstream(std::filesystem::path(DataDir()) / "config.json")
        << R"({"adverts": {"askConsent": true, "loadDelaySeconds": 0.5}})";
    // Until the question is answered nothing is initialised or loaded, so the shared opening
    // script would wait in vain. The answer must reach the requests: state 2 sends "1" as the npa
    // value and state 1 sends none. It has to outlast a restart, and changing it in the settings
    // must fetch a second advert, since the one already loaded was requested under the old answer.
    Play(R"(wait 1
expect objects.adConsentPanel.active == true
expect adverts.adInitializedCheck == false
expect adverts.loadCount == 0
click adConsentNonPersonalisedButton
waituntil adverts.loaded == true timeout 3
expect adverts.consentState == 2
expect adverts.lastRequestNpa == "1"
restart
wait 1
expect objects.adConsentPanel.active == false
waituntil adverts.loaded == true timeout 3
expect adverts.lastRequestNpa == "1"
waituntil objects.startButtonPanel.active == true timeout 8
wait 1
click footerSettingButton
expect objects.adConsentButtonText.text == "Ads: same for everyone"
click adConsentButton
click adConsentPersonalisedButton
expect adverts.consentState == 1
waituntil adverts.loadCount == 2 timeout 10
expect adverts.lastRequestNpa == ""
frames 1
expect objects.adConsentButtonText.text == "Ads: picked for me"
)");
}

}  // namespace
}  // namespace purrfall::test
