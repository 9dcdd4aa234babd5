// The items and the item shop played headless: each item from its tap to the hand-back of play on a box
// prepared with `place`, cancelling, the refusals, buying in and out of a game (the caution, a double tap,
// a full storage), the back key over the items and the shops, and a game over, a trip to the background or
// a quit in the middle of an item's effect.
#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

#include "DriverFixture.h"
#include "GameParts.h"
#include "app/App.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "shared/SaveDataStore.h"
#include "storage/FileLayer.h"

namespace purrfall::test {
namespace {

// Storage that fills up on cue, as a device running out of space does.
class FillableStorage : public FileLayer {
public:
    // Starts false so that the save store can open and the script can set up its game before the
    // storage fills.
    bool full = false;
    // Fails the way the system call does, with -1 and errno set, so the saving code meets an
    // ordinary out-of-space error. Only writes are affected; the other file operations keep the
    // base behaviour.
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (full) {
            errno = ENOSPC;
            return -1;
        }
        return FileLayer::Write(fd, data, size);
    }
};

// What scripts reach through `call ItemProbe.X`: the wallet, the storage and the end of a game.
class ItemProbe : public Component {
public:
    // The names registered here are the ones scripts use, so renaming one breaks the scripts that
    // call it. The storage is borrowed and has to outlive the component.
    explicit ItemProbe(FillableStorage& storage) : storage(storage) {
        RegisterMethod("SetCoins", &ItemProbe::SetCoins);
        RegisterMethod("Fill", &ItemProbe::Fill);
        RegisterMethod("EndGame", &ItemProbe::EndGame);
        RegisterMethod("SetScore", &ItemProbe::SetScore);
    }
    void SetScore(int v) { Data(GetEngine()).play.scoreNumber = v; }
    // Assigns the balance directly, without going through a purchase or asking for a save; the
    // file catches up when something else saves.
    void SetCoins(int v) { Data(GetEngine()).wallet.coinNumber = v; }
    void Fill(bool full) { storage.full = full; }
    // Ends the game through the same lifecycle object the game uses, so a script can do it at an
    // exact moment, such as halfway through an effect, without having to fill the box.
    void EndGame() { Lifecycle(GetEngine()).GameOver({}, GameOverCause::Ended); }

private:
    // The same object the save store is opened with in Play, which is how Fill reaches the game's
    // own saves.
    FillableStorage& storage;
};

class Items : public DriverFixture {
protected:
    // Runs one script in a new app with a fixed seed, so the cats come in a repeatable order. The
    // start hook opens the save store on the test's storage and adds the probe. The data folder is
    // captured by value, because the hook runs after the local was made and must not depend on it.
    ScriptRun Play(const std::string& script) {
        const std::string dataDir = DataDir();
        ScriptRun run = RunScript(script, {"--seed", "7"}, [this, dataDir](App& app) {
            SaveDataStore::Of(app.GetEngine()).Open(dataDir, storage);
            app.GetEngine().CreateObject("itemProbe").AddComponent<ItemProbe>(storage);
        });
        // The checks inside a script reach the test only through the exit code, so this line is
        // what turns a failed script expectation into a test failure. Tests that ignore the
        // returned run rely on it.
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return run;
    }

    // A normal game whose item bar is in: one cat dropped at the right wall, the second one waiting.
    static std::string InAGame(const std::string& save = "") {
        // The save lines come before the restart so that the app loads them when it starts again;
        // each one passed in must end with a newline. Dropping at the right wall leaves the rest
        // of the box free for `place`. In the ball list the dropped cat is then 0, placed cats
        // follow, and the waiting cat comes last.
        return "savefile set TutorialCheck bool true\n" + save +
               "restart\n"
               "waituntil objects.startButtonPanel.active == true timeout 8\n"
               "click normalPlayButton\n"
               "waituntil controller.gameStartCheck == true timeout 5\n"
               "drop 440\n"
               "wait 1.5\n";
    }

    // Shared by the save store and the probe. GoogleTest builds a new fixture for each test, so a
    // storage left full cannot leak into the next test, but it would stay full for a second Play
    // in the same test.
    FillableStorage storage;
};

TEST_F(Items, TheBarShowsEachCountAndTheBuySignAtZero) {
    // Item 1 is left out of the save lines and shows the starting count of 5. The others sit on
    // the edges of the display: 0 becomes the buy sign while the shop still shows the digit, 99 is
    // the last count written out, and 150 is capped as 99+.
    Play(InAGame("savefile set Item2Number int 0\nsavefile set Item3Number int 150\nsavefile set Item4Number "
                 "int 99\n") +
         R"(expect objects.playFooterPanel.active == true
expect objects.item1ButtonText.text == "5"
expect objects.item2ButtonText.text == "+"
expect objects.item2ShopCountText.text == "0"
expect objects.item3ButtonText.text == "99+"
expect objects.outGameItem3CountText.text == "99+"
expect objects.item4ButtonText.text == "99"
expect items.item1.grey == false
)");
}

TEST_F(Items, RemovingTheBiggestCatSpendsOneAndHandsPlayBack) {
    // Arming the item freezes the cats and costs nothing; the count falls, in memory and in the
    // save file, once the cover is tapped and before the effect ends. The extra `call
    // Item1CoverButton` arrives while the effect runs and must not charge again, so the count is
    // 4, not 3. When the level 6 cat is gone, the level 3 cat moves up from index 2 to index 1.
    // The last tap checks that a refusal neither spends nor stops play.
    Play(InAGame() + R"(place 6 -250 -500
place 3 100 -600
wait 1
expect balls.length == 4
click item1Button
expect objects.item1CoverPanel.active == true
expect objects.playAreaPanel1.active == true
expect controller.gameStartCheck == false
expect balls.0.simulated == false
expect balls.1.simulated == false
wait 0.6
expect objects.item1DescriptionPanel.y == 660
expect controller.item1Number == 5
click item1CoverButton
expect objects.playCoverPanel.active == true
expect objects.item1DescriptionPanel.y == 2000
expect items.running == 1
call Item1CoverButton
expect controller.item1Number == 4
expect savefile.Item1Number == 4
expect objects.item1ButtonText.text == "4"
waituntil items.running == 0 timeout 3
expect balls.length == 3
expect balls.1.level == 3
expect balls.0.simulated == true
expect balls.1.simulated == true
expect balls.2.simulated == true
expect controller.gameStartCheck == true
expect objects.item1CoverPanel.active == false
expect objects.playCoverPanel.active == false
expect items.item1.used == true
expect items.item1.grey == true
click item1Button
expect objects.LockButtonEffectPanel.active == true
expect objects.LockButtonEffectDescription.text == "In Normal Mode, each item can be used once per game."
expect controller.item1Number == 4
expect controller.gameStartCheck == true
drop 0
)");
}

TEST_F(Items, OutsideTheNormalModeAnItemServesAgainAndFindsTheNextBiggestCat) {
    // `call ResetGame 3` starts a game in another mode directly. The box holds levels 1, 5, 3 and
    // 6 plus the waiting cat, five in all. The first use takes the 6 and the second the 5, which
    // leaves 1, 3 and the waiting cat, and the count goes from 5 to 3.
    Play(R"(savefile set TutorialCheck bool true
restart
waituntil objects.startButtonPanel.active == true timeout 8
call ResetGame 3
waituntil controller.gameStartCheck == true timeout 5
drop 440
wait 1.5
place 5 -300 -550
place 3 -40 -620
place 6 200 -500
wait 1
click item1Button
click item1CoverButton
waituntil items.running == 0 timeout 3
expect items.item1.used == false
click item1Button
click item1CoverButton
waituntil items.running == 0 timeout 3
expect balls.length == 3
expect balls.0.level == 1
expect balls.1.level == 3
expect controller.item1Number == 3
)");
}

TEST_F(Items, TheWandRemovesUpToThreeCatsButNeverTheWaitingOne) {
    // The dropped cat counts too: with nothing placed one cat goes, with one placed two go, and
    // with three placed there are four in the box but only three go.
    struct Case {
        std::string placed;
        int removed;
    };
    for (const Case& c : {Case{"", 1}, Case{"place 4 -300 -600\n", 2},
                          Case{"place 4 -300 -600\nplace 2 -80 -650\nplace 5 150 -600\n", 3}}) {
        // The four prints are the only output the test reads, two before the item and two after
        // it, so their order must match the extraction below.
        const ScriptRun run = Play(InAGame() + c.placed + R"(wait 1
print balls.length
print controller.currentBall
click item3Button
click item3CoverButton
waituntil items.running == 0 timeout 3
print balls.length
print controller.currentBall
expect balls.0.simulated == true
expect controller.gameStartCheck == true
)");
        std::istringstream out(run.out);
        // If the output is missing, both numbers end up 0 and the difference cannot match, since
        // every case removes at least one cat.
        int before = 0, after = 0;
        std::string waitingBefore, waitingAfter;
        out >> before >> waitingBefore >> after >> waitingAfter;
        EXPECT_EQ(before - after, c.removed) << c.placed;
        // Comparing the printed name catches a waiting cat that was removed and replaced by a new
        // one, which the count alone might hide.
        EXPECT_EQ(waitingBefore, waitingAfter) << c.placed;
    }
}

TEST_F(Items, TheShakeThrowsTheCatsUnderALidAndPutsTheBoxBack) {
    // While the item is armed the cats in the box fade but the waiting one keeps full alpha.
    // Starting the shake restores the alpha, doubles the time scale from 1.25 to 2.5 and shrinks
    // the cats to 85. The start line and danger area are switched off meanwhile, so cats thrown
    // high do not begin a game over, and the ceiling closes the box. Three frames in, the level 4
    // cat has risen from -600 past -550 while the waiting cat is still at 670. Each of these
    // changes has to be undone at the end.
    Play(InAGame() + R"(place 4 -300 -600
place 6 200 -550
wait 1
click item2Button
expect balls.2.simulated == false
wait 0.2
expect objects.Ball_4_2.alpha < 0.9
expect objects.Ball_1_1.alpha == 1
click item2CoverButton
expect objects.Ball_4_2.alpha == 1
expect timeScale == 2.5
expect objects.startLine.active == false
expect objects.dangerousArea.active == false
expect objects.ceiling.active == true
expect objects.Ball_4_2.scale == 85
frames 3
expect balls.1.y > -550
expect balls.3.y == 670
waituntil items.running == 0 timeout 5
expect timeScale == 1.25
expect objects.startLine.active == true
expect objects.dangerousArea.active == true
expect objects.ceiling.active == false
expect objects.Ball_4_2.scale == 100
expect controller.gameoverStartCheck == false
expect controller.item2Number == 4
)");
}

TEST_F(Items, TheSwapOffersEveryOtherLevelAndKeepsTheNextCat) {
    // Buttons count from 1 but the numbers behind them from 0, so button 3 gives nowBallNumber 2
    // and a level 3 cat. Button 1 is the waiting cat's own level and is disabled; `call
    // Item4CoverButton 0` goes round the disabled button to check that the method itself refuses
    // the same level. The new cat takes the old one's place at height 670, index 1.
    const ScriptRun run = Play(InAGame() + R"(print controller.nextBallNumber
click item4Button
expect objects.item4CoverButton1.interactable == false
expect objects.item4CoverButton3.interactable == true
expect objects.item4CoverButton5.interactable == true
call Item4CoverButton 0
expect items.running == 0
click item4CoverButton3
waituntil items.running == 0 timeout 2
expect controller.nowBallNumber == 2
print controller.nextBallNumber
print controller.currentBall
expect balls.1.level == 3
expect balls.1.y == 670
expect items.item4.grey == true
expect controller.item4Number == 4
expect analytics.events contains {"name": "ItemUseCount", "value": 4}
expect controller.gameStartCheck == true
drop 0
)");
    std::istringstream out(run.out);
    // The two start values differ on purpose: if the script printed nothing, equal ones could pass
    // as an unchanged next cat.
    int nextBefore = -1, nextAfter = -2;
    std::string waiting;
    out >> nextBefore >> nextAfter >> waiting;
    EXPECT_EQ(nextBefore, nextAfter);
    // A printed string keeps its JSON quotes, so the expected prefix starts with one. The number
    // after Ball_ is the level.
    EXPECT_EQ(waiting.rfind("\"Ball_3_", 0), 0u) << waiting;
}

TEST_F(Items, ASecondTapOrTheBackKeyCancelsAndSpendsNothing) {
    // There are three ways out of an armed item: tapping it again, tapping another item, which
    // arms that one instead, and the back key, which must not open the pause panel as well. Once
    // an effect is running the back key does nothing, and the item stays spent. Only the last
    // press, with no item armed or running, pauses the game.
    Play(InAGame() + R"(place 3 -200 -600
wait 1
click item3Button
expect objects.item3CoverPanel.active == true
click item3Button
expect objects.item3CoverPanel.active == false
expect objects.item3DescriptionPanel.y == 2000
expect balls.0.simulated == true
expect controller.gameStartCheck == true
click item2Button
click item4Button
expect objects.item2CoverPanel.active == false
expect objects.item4CoverPanel.active == true
key back
expect objects.item4CoverPanel.active == false
expect objects.pausePanel.active == false
expect controller.gameStartCheck == true
expect controller.item2Number == 5
expect controller.item3Number == 5
expect controller.item4Number == 5
click item1Button
click item1CoverButton
key back
expect items.running == 1
expect objects.pausePanel.active == false
waituntil items.running == 0 timeout 3
expect controller.item1Number == 4
key back
expect objects.pausePanel.active == true
)");
}

TEST_F(Items, WithOnlyTheWaitingCatTheFirstThreeAreRefusedAndTheSwapStillWorks) {
    // The wand first removes the single dropped cat, leaving just the waiting one in the list.
    // Items 1 and 2 then turn grey without having been used, and a tap explains why while play
    // goes on and the count stays at 5. The swap needs no cat in the box, because it acts on the
    // waiting one.
    Play(InAGame() + R"(click item3Button
click item3CoverButton
waituntil items.running == 0 timeout 3
expect balls.length == 1
expect items.item1.cant == true
expect items.item1.grey == true
expect items.item2.grey == true
click item2Button
expect objects.item2CoverPanel.active == false
expect objects.LockButtonEffectDescription.text == "You need more than one cat in the box."
expect controller.gameStartCheck == true
expect controller.item2Number == 5
click item4Button
expect objects.item4CoverPanel.active == true
)");
}

TEST_F(Items, AnEmptyItemOpensItsOfferAndTheCoinsMustCoverThePrice) {
    // One piece costs 200, so 199 coins fall short by 1 and nothing changes. The caution text is
    // read a frame after the panel opens. With 200 coins the first tap buys; the two calls after
    // it stand for further taps before the success panel is dismissed, and must neither take the
    // balance below 0 nor add items. Leaving after a purchase arms the item at once instead of
    // resuming play, so the cats stay frozen.
    Play(InAGame("savefile set Item1Number int 0\nsavefile set CoinNumber int 199\n") + R"(place 3 -200 -600
wait 1
click item1Button
expect objects.itemShopPanel.active == true
expect objects.item1ShopPanel.active == true
expect objects.item1ShopCloseButton.active == true
expect objects.mainHeaderPanel.active == true
expect objects.catfishPlusButton.active == false
expect balls.0.simulated == false
expect controller.gameStartCheck == false
wait 0.5
click item1ShopBuyButton1
expect objects.inGameCautionPanel.active == true
frames 1
expect objects.inGameCautionPanelText.text == "You need 1 more fish."
expect controller.coinNumber == 199
expect savefile.CoinNumber == 199
click inGameCautionPanelOkButton
call ItemProbe.SetCoins 200
click item1ShopBuyButton1
call Item1BuyButton 1
call Item1BuyButton 10
expect controller.coinNumber == 0
expect controller.item1Number == 1
expect savefile.CoinNumber == 0
expect savefile.Item1Number == 1
expect objects.item1ButtonText.text == "1"
expect objects.purchaseSuccessPanel1.active == true
expect objects.item1ShopCloseButton.active == false
key back
expect objects.itemShopPanel.active == false
expect objects.mainHeaderPanel.active == false
expect objects.item1CoverPanel.active == true
expect balls.0.simulated == false
)");
}

TEST_F(Items, ClosingTheOfferWithoutBuyingResumesPlayUnfrozen) {
    // Item 2 starts at 0, so tapping it opens the offer instead of arming it. The close button and
    // the back key must both unfreeze the cats, and the panel returns to scale 0.8, ready for its
    // next opening. In the full shop, the back key closes everything even with the item list
    // unfolded.
    Play(InAGame("savefile set Item2Number int 0\n") + R"(click item2Button
expect objects.item2ShopPanel.active == true
click item2ShopCloseButton
expect objects.itemShopPanel.active == false
expect objects.item2ShopPanel.scale == 0.8
expect balls.0.simulated == true
expect controller.gameStartCheck == true
click item2Button
key back
expect objects.itemShopPanel.active == false
expect controller.gameStartCheck == true
call InGameShopPanelButton
wait 0.6
expect objects.ingameShopInnerPanel.y == 0
expect objects.ingameShopItemPanel.active == false
click ingameShopMoreButton
expect objects.ingameShopItemPanel.active == true
expect objects.ingameShopItem2CountText.text == "0"
key back
wait 0.5
expect objects.inGameShopPanel.active == false
)");
}

TEST_F(Items, TheShopOpenedFromThePlayAgainCautionGivesTheOfferAFreshCountdown) {
    // Two seconds of the countdown are used up before the shop opens, so a count that merely
    // carried on would show less than 6 when the shop closes. The offer itself must survive the
    // detour: playAgainCheck is still true and its panel is back once the shop has slid away.
    Play(InAGame() + R"(call ItemProbe.SetScore 300
call ItemProbe.EndGame
waituntil controller.playAgainCheck == true timeout 5
wait 2
click playAgainCoinButton
expect objects.inGameCautionPanel.active == true
frames 1
expect objects.inGameCautionPanelText.text == "You need 700 more fish."
click inGameCautionPanelShopButton
expect objects.inGameCautionPanel.active == false
wait 0.6
expect objects.ingameShopInnerPanel.y == 0
click ingameShopCloseButton
expect controller.playAgainCheck == true
expect objects.playAgainCountText.text == "6"
wait 0.5
expect objects.inGameShopPanel.active == false
expect objects.playAgainPanel.active == true
)");
}

// The four-second wait behind the shop would be long enough for the drop clock to end the game, as
// the last step shows by ending it within four seconds of play. The space key pressed behind the
// shop must drop nothing, then or later: there are still two balls, and after closing the second
// is still kinematic, waiting to be dropped.
TEST_F(Items, ThePlusBesideTheGamesCoinsOpensTheInGameShopAndPlayWaitsBehindIt) {
    // A speed game, its drop clock running: the shop holds it, and closing the shop lets it run on.
    Play(R"(savefile set TutorialCheck bool true
restart
waituntil objects.startButtonPanel.active == true timeout 8
call ResetGame 2
waituntil controller.gameStartCheck == true timeout 5
expect objects.headerCatfishPlusButton.active == false
drop 300
waituntil controller.speedModeBallDropCheck == true timeout 3
expect objects.catfishPlusButton.active == true
click catfishPlusButton
expect objects.inGameShopPanel.active == true
expect controller.gameStartCheck == false
expect objects.pauseButton.interactable == false
wait 0.8
expect objects.ingameShopInnerPanel.y == 0
expect objects.mainHeaderPanel.active == true
expect objects.catfishPlusButton.active == false
expect objects.headerCatfishPlusButton.active == false
wait 4
expect controller.gameoverStartCheck == false
expect balls.0.simulated == false
key space
wait 0.5
expect balls.length == 2
click ingameShopCloseButton
frames 1
expect controller.gameStartCheck == true
expect balls.1.kinematic == true
expect objects.mainHeaderPanel.active == false
expect objects.catfishPlusButton.active == true
expect balls.0.simulated == true
waituntil controller.gameoverStartCheck == true timeout 4
expect controller.gameoverCause == 2
)");
}

TEST_F(Items, TheShopOutOfAGameSellsPacksAndAFullStorageRefusesThemWhole) {
    // Ten of item 2 cost 2250, so 3000 coins become 750 and 5 pieces become 15. With the storage
    // full the same tap must change neither side: coins and items keep their values in memory and
    // in the file, so nobody pays without receiving. Repeating the tap with space available proves
    // that the refusal left nothing blocked. Five of item 3 then cost 800, which is 50 more than
    // the 750 left, and the back key closes only that caution, not the shop.
    Play(R"(savefile set TutorialCheck bool true
savefile set CoinNumber int 3000
restart
waituntil objects.startButtonPanel.active == true timeout 8
wait 0.5
expect items.shopOpenCheck == false
click headerCatfishPlusButton
expect objects.shopPanel.active == true
expect objects.specialItemPanel.scale == 0.8
wait 0.8
expect objects.specialItemPanel.scale == 1
click footerHomeButton
expect objects.shopPanel.active == false
expect items.shopOpenCheck == false
click footerShopButton
expect objects.shopPanel.active == true
expect items.shopOpenCheck == true
wait 0.8
click outGameItem2Button
wait 0.4
call ItemProbe.Fill true
click outGameItem2ShopBuyButton10
expect objects.diskFullPanel.active == true
expect controller.coinNumber == 3000
expect controller.item2Number == 5
expect savefile.CoinNumber == 3000
expect savefile.Item2Number == 5
expect objects.outGameItem2ShopPurchasePanel.active == false
call ItemProbe.Fill false
click diskFullPanelOkButton
click outGameItem2ShopBuyButton10
expect controller.coinNumber == 750
expect controller.item2Number == 15
expect savefile.CoinNumber == 750
expect savefile.Item2Number == 15
expect objects.outGameItem2CountText.text == "15"
expect objects.outGameItem2ShopPurchasePanel.active == true
click outGameItem2ShopPurchaseButton
expect objects.outGameItemShopPanel.active == false
click outGameItem3Button
click outGameItem3ShopBuyButton5
expect objects.outGameCautionPanel.active == true
frames 1
expect objects.outgameMinusCatFishText.text == "You need 50 more fish."
key back
expect objects.outGameCautionPanel.active == false
expect controller.coinNumber == 750
click outGameItem3ShopCloseButton
click footerHomeButton
expect items.shopOpenCheck == false
)");
}

TEST_F(Items, TheCoinShortcutGlidesToTheSpecialOffersUntilAFingerStopsIt) {
    // The finger moves in steps with frames between them, so the list sees a drag and not a jump.
    // After ten frames the glide is under way but not finished. The press must stop it: a full
    // second later the list is still above 50. Only a second tap on the shortcut, after the
    // release, brings it to the top.
    Play(R"(savefile set TutorialCheck bool true
restart
waituntil objects.startButtonPanel.active == true timeout 8
wait 0.5
click footerShopButton
wait 0.8
press 540 1300
frames 2
move 540 1000
frames 2
move 540 700
frames 2
release
wait 1
expect objects.shopContentPanel.y > 400
click headerCatfishPlusButton
frames 10
expect objects.shopContentPanel.y < 400
press 100 1000
frames 1
expect objects.shopContentPanel.y > 50
wait 1
expect objects.shopContentPanel.y > 50
release
click headerCatfishPlusButton
waituntil objects.shopContentPanel.y < 5 timeout 3
)");
}

TEST_F(Items, AGameOverDuringAnEffectOrAnArmedItemLeavesNothingBehind) {
    // The game ends ten frames into the shake, while time scale, ceiling, cover and cat size are
    // all altered. Each must be restored at once, as the effect will not reach its own ending. The
    // item stays spent, because it was charged when the effect began.
    Play(InAGame() + R"(place 4 -300 -600
place 6 200 -550
wait 1
click item2Button
click item2CoverButton
frames 10
call ItemProbe.EndGame
expect items.running == 0
expect timeScale == 1.25
expect objects.ceiling.active == false
expect objects.playCoverPanel.active == false
expect objects.item2CoverPanel.active == false
expect objects.Ball_4_2.scale == 100
expect controller.item2Number == 4
expect savefile.Item2Number == 4
waituntil controller.ballPool.length == 0 timeout 30
wait 0.6
expect timeScale == 1
expect controller.item2Number == 4
)");
    // Here the item is only armed when the game ends, so its cover and description go away and the
    // count stays at 5.
    Play(InAGame() + R"(click item1Button
call ItemProbe.EndGame
expect objects.item1CoverPanel.active == false
expect objects.item1DescriptionPanel.y == 2000
expect controller.item1Number == 5
waituntil controller.ballPool.length == 0 timeout 30
)");
}

TEST_F(Items, TheBackgroundDuringAnEffectPausesAtItsEndAndAQuitChargesOnce) {
    // Going to the background during an effect does not pause at once; the pause waits until the
    // effect has finished, so no cat is left half removed. In the second half the app restarts
    // five frames into the wand's effect. The charge was saved when the effect began, so the
    // restarted app loads 4: the item is neither given back nor charged twice.
    Play(InAGame() + R"(place 3 -200 -600
wait 1
click item1Button
click item1CoverButton
app background
frames 2
app foreground
expect objects.pausePanel.active == false
waituntil items.running == 0 timeout 3
expect objects.pausePanel.active == true
expect timeScale == 0
click pauseResumeButton
expect controller.gameStartCheck == true
click item3Button
click item3CoverButton
frames 5
restart
frames 2
expect controller.item3Number == 4
expect savefile.Item3Number == 4
expect controller.item1Number == 4
)");
}

}  // namespace
}  // namespace purrfall::test
