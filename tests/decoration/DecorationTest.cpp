// Decoration played headless through the driver: the accessory panel and the background list through
// their buttons, purchases as one durable change, the dressing of the balls and the painting of the play
// background at a game's start, and the data's rules under long random runs of panel operations.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DecoProbe.h"
#include "DriverFixture.h"
#include "app/App.h"
#include "shared/SaveDataStore.h"
#include "storage/FileLayer.h"
#include "storage/IntGrid.h"
#include "storage/SaveFile.h"

namespace purrfall::test {
namespace {

using nlohmann::json;

// From the start panel into the accessory panel, with the coins and discovered cats given.
std::string OpenPanel(int coins, int maxBall = 4) {
    // The values go into the save before the restart, so the start panel loads them as it would a
    // player's own. The script ends on the click, so callers append their own wait for the panel's
    // opening. maxBall is the highest discovered cat index: with the default 4, cats 0 to 4 can be
    // picked and cat 5 is locked.
    return "savefile set TutorialCheck bool true\nsavefile set CoinNumber int " + std::to_string(coins) +
           "\nsavefile set MaxBallNumber int " + std::to_string(maxBall) +
           "\nrestart\nwaituntil objects.startButtonPanel.active == true timeout 8\nwait 1\n"
           "click footerDecoButton\n";
}

// Begins with a restart, so what a script did in the panel before it must come back from the save.
// It does not set TutorialCheck: callers that don't come through OpenPanel set it first. As a
// plain pointer it needs a std::string beside it before a literal can be added.
const char* const PLAY =
    "restart\nwaituntil objects.startButtonPanel.active == true timeout 8\n"
    "click normalPlayButton\nwaituntil controller.gameStartCheck == true timeout 5\n";

// Storage that refuses every write as full, as a device out of space does.
class FullStorage : public FileLayer {
public:
    // Fails the way POSIX write does, with -1 and the reason in errno. The rest of FileLayer is
    // inherited, so a save already on the disk can still be read through this layer.
    ssize_t Write(int, const void*, std::size_t) override {
        errno = ENOSPC;
        return -1;
    }
};

// Runs of one test share the fixture's data folder, so what one run saves is what the next one
// loads. Tests rely on this to prepare a save, or to look at it once the game has ended.
class Decoration : public DriverFixture {
protected:
    // The fixed seed makes a run repeatable. A failed script is recorded but does not end the
    // test, so callers that index the output check its size first. Passing another hook replaces
    // the default one: it must call AddDecoProbe itself, or the script's deco expectations have no
    // section to read.
    ScriptRun Play(const std::string& script, AppStartHook hook = AddDecoProbe) {
        ScriptRun run = RunScript(script, {"--seed", "5"}, std::move(hook));
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return run;
    }
    // Built anew on the data folder for each call, for use between runs, when no game holds the
    // save open.
    SaveFile File() const { return SaveFile(DataDir()); }
    // The JSON lines a run printed, in order.
    static std::vector<json> Printed(const ScriptRun& run) {
        // Lines that are not JSON are skipped. A bare number is valid JSON, so a printed coin
        // count of 800 becomes the number 800, and the result can be indexed by the order of the
        // script's print commands.
        std::vector<json> lines;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);)
            if (json::accept(line)) lines.push_back(json::parse(line));
        return lines;
    }
};

// Four steps right lead from cat 0 to cat 4, the last one discovered. The fifth step and a direct
// pick of cat 9 both leave the pick at 4, and the step also brings up the lock effect. Names on
// screen count from 1, so index 4 reads "Cat #5".
TEST_F(Decoration, OpeningShowsTheFirstCatAndUndiscoveredCatsStayLocked) {
    // The scale is read twice because the cat grows in: near 0 after four frames, exactly 1 after
    // a further 0.6 seconds.
    Play(OpenPanel(200) + R"(frames 4
expect objects.catBallButton0.scale < 0.05
wait 0.6
expect objects.catBallButton0.scale == 1
expect deco.catPickNumber == 0
expect objects.catNameText.text == "Mochi"
expect objects.nthcatText.text == "Cat #1"
expect objects.catLeftButton.interactable == false
expect objects.catRightButton.interactable == true
expect objects.catLockImage4.active == false
expect objects.catLockImage5.active == true
expect objects.catLockImage10.active == true
click catRightButton
click catRightButton
click catRightButton
click catRightButton
frames 1
expect deco.catPickNumber == 4
expect objects.nthcatText.text == "Cat #5"
expect objects.LockButtonEffectPanel.active == false
click catRightButton
expect deco.catPickNumber == 4
expect objects.LockButtonEffectPanel.active == true
click catPickButton9
expect deco.catPickNumber == 4
click catPickButton2
wait 0.5
expect deco.catPickNumber == 2
expect objects.catBallButton2.scale == 1
expect objects.catBallButton4.scale == 0
expect deco.violations == []
)");
}

// The first click on an unowned piece tries it on, the second buys it, and a click on a worn piece
// takes it off. In the saved row 0 means not owned, 1 owned and 2 worn, and column 0 holds 2 while
// the slot is empty. Buying item 3 therefore makes column 3 go from 0 to 2, and taking it off
// makes it 1 with column 0 at 2.
TEST_F(Decoration, TryOnThenBuyThenTakeOffInTheNecklaceSlot) {
    // A piece of slot 2 costs 200, so 199 coins fall short by 1: the caution opens, nothing is
    // saved and the try-on stays. After the restart with 200 coins the same two clicks leave 0.
    // The slot's icon changes with the purchase, not with the try-on, and the later take-off adds
    // no analytics event.
    Play(OpenPanel(199) + R"(wait 0.5
click catAccSlotButton2
wait 1.5
click catAcc2Button3
frames 20
expect deco.layers.acc2 == "art/acc/slot2/acc2_03.svg"
expect deco.highlighted contains "catAcc2Button3"
expect objects.catAcc2Button3.scale > 1.01
expect objects.catAcc2Cancel3.active == true
expect objects.catAcc2Cancel3.scale > 0.9
expect deco.icons.1.picture == "art/acc/null.svg"
expect controller.coinNumber == 199
click catAcc2Button3
frames 1
expect objects.outGameCautionPanel.active == true
expect deco.lackCoinNumber == 1
expect objects.outgameMinusCatFishText.text == "You need 1 more fish."
expect savefile.CoinNumber == 199
expect savefile.CatAcc2Data.0.3 == 0
click outGameCautionOkButton
expect objects.outGameCautionPanel.active == false
expect deco.highlighted contains "catAcc2Button3"
savefile set CoinNumber int 200
restart
waituntil objects.startButtonPanel.active == true timeout 8
wait 1
click footerDecoButton
wait 0.5
click catAccSlotButton2
wait 1.5
click catAcc2Button3
click catAcc2Button3
expect controller.coinNumber == 0
expect savefile.CoinNumber == 0
expect savefile.CatAcc2Data.0.3 == 2
expect deco.picks.1 == 3
expect objects.catAcc2CheckImage3.active == true
expect objects.catAcc2Price3.active == false
expect deco.highlighted contains "catAcc2Button3"
expect deco.icons.1.picture == "art/acc/icons/acc2_03.svg"
frames 30
expect objects.catAcc2Button3.scale == 1
expect objects.catAcc2Cancel3.active == false
click catAcc2Button3
expect deco.picks.1 == 0
expect deco.layers.acc2 == null
expect deco.icons.1.picture == "art/acc/null.svg"
expect savefile.CatAcc2Data.0.3 == 1
expect savefile.CatAcc2Data.0.0 == 2
expect deco.violations == []
expect analytics.events == [{"name": "Cat1Deco", "value": 2}]
)");
}

// One try-on exists at a time across the slots, so trying a piece in slot 3 clears the one in slot
// 1 without charge. Slot 3 draws a left and a right layer, and item 2 has a picture for the right
// one alone.
TEST_F(Decoration, ANewTryOnEndsTheLastAndARightOnlyPieceDrawsOneSide) {
    // Buying item 2 takes 1000 coins to 800. Buying item 3 in the same slot then moves the worn
    // mark: column 2 drops to 1, still owned, and column 3 becomes 2. Taking everything off leaves
    // column 3 at 1, so nothing bought is lost.
    Play(OpenPanel(1000) + R"(wait 0.5
click catAcc1Button4
expect deco.layers.acc1 == "art/acc/slot1/acc1_04.svg"
click catAccSlotButton3
wait 1.5
click catAcc3Button2
expect deco.layers.acc1 == null
expect objects.catAcc1Cancel4.active == false
expect objects.catAcc3Cancel2.active == true
expect deco.layers.acc3Left == null
expect deco.layers.acc3Right == "art/acc/slot3/acc3_02_right.svg"
expect deco.icons.2.scale == 1
click catAcc3Button2
expect controller.coinNumber == 800
expect deco.icons.2.picture == "art/acc/icons/acc3_02.svg"
expect deco.icons.2.scale == 2
click catAcc3Button3
click catAcc3Button3
expect savefile.CatAcc3Data.0.2 == 1
expect savefile.CatAcc3Data.0.3 == 2
expect deco.layers.acc3Left == "art/acc/slot3/acc3_03_left.svg"
click decoTakeOffAllButton
expect deco.layers.acc3Right == null
expect savefile.CatAcc3Data.0.3 == 1
expect deco.icons.2.picture == "art/acc/null.svg"
expect deco.violations == []
)");
}

// List position 1 is the top, where slot 1 lies, and 0 the bottom, where slot 4 lies. A slot
// button starts a glide between them, and autoScrollCheck is true while it runs.
TEST_F(Decoration, DraggingTheListEndsATryOnAndAGlideStopsUnderAFinger) {
    // The finger moves 180 units up in two steps, with frames between them so that the list sees a
    // drag and not a tap. The last press comes four frames into the glide from top to bottom, so a
    // position still above 0.5 shows that the glide stopped where it was touched.
    Play(OpenPanel(1000) + R"(wait 0.5
click catAcc1Button2
expect objects.catAcc1Cancel2.active == true
press 540 1330
frames 2
move 540 1250
frames 2
move 540 1150
frames 2
release
frames 2
expect objects.catAcc1Cancel2.active == false
expect deco.layers.acc1 == null
expect deco.highlighted == ["backgroundNullButton"]
expect controller.coinNumber == 1000
click catAccSlotButton4
wait 2
expect deco.autoScrollCheck == false
expect deco.listPosition < 0.2
click catAccSlotButton1
wait 2
expect deco.autoScrollCheck == false
expect deco.listPosition > 0.995
click catAccSlotButton4
frames 4
expect deco.autoScrollCheck == true
press 540 560
frames 1
expect deco.autoScrollCheck == false
release
frames 1
expect deco.listPosition > 0.5
)");
}

// Unlike a finger's drag, the wheel leaves a try-on in place. The three prints give the position
// after the first scroll, after three half notches, and after a scroll with the pointer above the
// list.
TEST_F(Decoration, TheWheelScrollsTheListKeepsATryOnAndStopsAGlide) {
    // The three seconds before the second print let the list come to rest. Otherwise leftover
    // motion could show up in the third print and look like the effect of the wheel over the
    // stage.
    const ScriptRun run = Play(OpenPanel(1000) + R"(wait 0.5
click catAcc1Button2
expect deco.listPosition > 0.999
wheel 540 1330 -2
wait 0.5
expect deco.listPosition < 0.99
expect objects.catAcc1Cancel2.active == true
expect deco.layers.acc1 == "art/acc/slot1/acc1_02.svg"
print deco.listPosition
wheel 540 1330 -0.5
wheel 540 1330 -0.5
wheel 540 1330 -0.5
wait 3
print deco.listPosition
wheel 540 300 -3
wait 0.5
print deco.listPosition
click catAccSlotButton4
frames 3
expect deco.autoScrollCheck == true
wheel 540 1330 1
expect deco.autoScrollCheck == false
)");
    // A touchpad's scroll goes on down the list; a wheel over the cat's stage leaves the list alone.
    const auto printed = Printed(run);
    // An assertion rather than an expectation, since the lines below index the three values.
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_LT(printed[1].get<float>(), printed[0].get<float>());
    // If the stage passed the wheel on, three notches would move the list by about 0.18, far
    // beyond the tolerance of 0.002.
    EXPECT_NEAR(printed[2].get<float>(), printed[1].get<float>(), 0.002f);  // a notch is 0.06 here
}

// A colour is saved as code 100 plus its index, so colour 3 is 103 and colour 5 is 105, while 0
// means no background. The marks in BackgroundColorData go with it: 2 for the chosen colour, 1 for
// one owned but not chosen.
TEST_F(Decoration, BackgroundColoursAreMarkedBoughtChosenAndUnchosen) {
    // Colour 3 sits in the middle of the second row of the list, colour 5 at the left of the third.
    Play(OpenPanel(1999) + R"(wait 0.5
click decoBackgroundTabButton
expect deco.highlighted contains "backgroundNullButton"
expect objects.BackgroundImage0.active == false
expect deco.colours.3.price == true
expect deco.colours.3.check == false
tap 540 895
frames 20
expect deco.colours.3.cancel == true
expect deco.colours.3.scale > 1.01
expect deco.highlighted contains "BackgroundColorImage3"
expect controller.coinNumber == 1999
tap 540 895
expect objects.outGameCautionPanel.active == true
expect deco.lackCoinNumber == 1
expect savefile.BackgroundPickNumber == 0
click outGameCautionOkButton
press 540 895
frames 2
move 540 800
frames 2
move 540 700
frames 2
release
frames 2
expect deco.colours.3.cancel == false
expect deco.colours.3.scale == 1
savefile set CoinNumber int 4000
restart
waituntil objects.startButtonPanel.active == true timeout 8
wait 1
click footerDecoButton
wait 0.3
click decoBackgroundTabButton
tap 540 895
tap 540 895
expect controller.coinNumber == 2000
expect savefile.CoinNumber == 2000
expect savefile.BackgroundPickNumber == 103
expect savefile.BackgroundColorData.3 == 2
expect deco.colours.3.check == true
expect deco.highlighted contains "BackgroundColorImage3"
tap 210 1265
tap 210 1265
expect savefile.BackgroundPickNumber == 105
expect savefile.BackgroundColorData.3 == 1
tap 540 895
expect controller.coinNumber == 0
expect savefile.BackgroundPickNumber == 103
expect savefile.BackgroundColorData.5 == 1
expect savefile.BackgroundColorData.3 == 2
tap 540 895
expect savefile.BackgroundPickNumber == 0
expect savefile.BackgroundColorData.3 == 1
expect deco.highlighted contains "backgroundNullButton"
tap 210 1265
expect savefile.BackgroundPickNumber == 105
expect deco.violations == []
expect analytics.events == [{"name": "Background", "value": 103}, {"name": "Background", "value": 105}]
)" + PLAY +
         R"(expect deco.background.picture == ""
expect deco.background.color255 == [210, 244, 226, 255]
)");
}

TEST_F(Decoration, NoBackgroundUnchoosesAPictureFromTheSave) {
    // A first short run leaves a save behind, so the writes below change the save of a game that
    // has been launched before.
    Play("frames 1\n");
    std::vector<int> pictures(10, 0);
    // The code and the mark have to agree: a picture is code 200 plus its index, so 202 goes with
    // a 2 at index 2. Unchoosing it in the panel must update both, the code to 0 and the mark to
    // 1, which keeps the picture owned.
    pictures[2] = 2;
    File().WriteIntArray("BackgroundData", pictures);
    File().WriteInt("BackgroundPickNumber", 202);
    Play(R"(savefile set TutorialCheck bool true
)" + std::string(PLAY) +
         R"(expect deco.background.picture == "art/backgrounds/bg02_yarn.svg"
restart
waituntil objects.startButtonPanel.active == true timeout 8
wait 1
click footerDecoButton
click decoBackgroundTabButton
expect objects.BackgroundImage2.active == false
click backgroundNullButton
expect savefile.BackgroundPickNumber == 0
expect savefile.BackgroundData.2 == 1
expect deco.highlighted contains "backgroundNullButton"
expect deco.violations == []
)");
}

// The worn arrays and the play background at a game's start, from the stored data.
TEST_F(Decoration, AGameStartRebuildsTheWornAccessoriesAndPaintsTheBackground) {
    // The first half of a case is what gets stored, the second half what the play background must
    // then show. An empty picture name means that a flat colour is expected.
    struct Case {
        const char* name;
        // 0 for none, 100 plus an index for a colour, 200 plus an index for a picture. Some cases
        // hold values outside these ranges on purpose.
        int code;
        int pictureMarked;  // index of backgroundData holding 2, or -1
        int colourMarked;   // index of backgroundColorData holding 2, or -1
        const char* picture;
        std::vector<float> color;
    };
    // The colour shown when nothing valid is chosen, 253, 243, 231 out of 255.
    const std::vector<float> plain{0.99215686f, 0.9529412f, 0.90588236f, 1.0f};
    // For pictures the mark decides: 205 without a marked picture falls back to plain, while 215,
    // which is past the ten pictures, still shows picture 7 because index 7 holds the 2. Expected
    // colours are white beside a picture.
    const Case cases[] = {
        {"nothing chosen", 0, -1, -1, "", plain},
        {"colour 3", 103, -1, 3, "", {230 / 255.0f, 222 / 255.0f, 1.0f, 1.0f}},
        {"picture 5", 205, 5, -1, "art/backgrounds/bg05_gingham.svg", {1, 1, 1, 1}},
        {"a picture code without its picture", 205, -1, -1, "", plain},
        {"a code past the pictures, found by its mark",
         215,
         7,
         -1,
         "art/backgrounds/bg07_sakura.svg",
         {1, 1, 1, 1}},
        {"a code that names nothing", 50, -1, -1, "", plain},
        {"a colour code past the colours", 150, -1, -1, "", plain},
    };
    // The cases share one data folder, so each has to write every key it depends on. A key left
    // out would keep the value of the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play("frames 1\n");
        SaveFile file = File();
        // Cat 0 has two hats marked worn (a damaged save): the later one is worn. Cat 1 wears nothing.
        IntGrid hats(11, 21);
        hats.Set(0, 3, 2);
        hats.Set(0, 5, 2);
        // Leaves cat 1 without the 2 in column 0 that marks an empty slot, so the game start has
        // to put it back.
        hats.Set(1, 0, 0);
        file.WriteIntGrid("CatAcc1Data", hats);
        std::vector<int> pictures(10, 0), colours(11, 0);
        if (c.pictureMarked >= 0) pictures[std::size_t(c.pictureMarked)] = 2;
        if (c.colourMarked >= 0) colours[std::size_t(c.colourMarked)] = 2;
        file.WriteIntArray("BackgroundData", pictures);
        file.WriteIntArray("BackgroundColorData", colours);
        file.WriteInt("BackgroundPickNumber", c.code);
        // The accessory arrays are rebuilt at a game's start, so the script goes through PLAY
        // before it prints. The order of the prints fixes the indices used below.
        const ScriptRun run = Play("savefile set TutorialCheck bool true\n" + std::string(PLAY) +
                                   "print controller.catAcc1NowNumber\nprint controller.catAcc1Data\n"
                                   "print deco.background\n");
        const auto printed = Printed(run);
        ASSERT_EQ(printed.size(), 3u);
        EXPECT_EQ(printed[0][0], 5);
        EXPECT_EQ(printed[0][1], 0);
        EXPECT_EQ(printed[1][1][0], 2);  // an empty slot gets its column 0 back
        EXPECT_EQ(printed[2]["picture"], c.picture);
        // The tolerance of 0.0001 allows for float rounding, yet one step of an 8-bit colour,
        // about 0.0039, would still fail.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(printed[2]["color"][i].get<float>(), c.color[i], 1e-4f);
    }
}

// Both halves play on the same folder. The second sets its coins over the first run's save, buys
// for 300, and then starts a new game, since balls take what was worn at its start.
TEST_F(Decoration, BallsWearWhatTheirCatWoreWhenTheGameStarted) {
    // On a fresh save no ball wears anything; then cat index 3 buys a crown in the panel.
    const ScriptRun fresh = Play("savefile set TutorialCheck bool true\n" + std::string(PLAY) +
                                 "autoplay 20\nprint deco.balls\n");
    const json freshBalls = Printed(fresh).back();
    // Four slots make five layers, because slot 3 has a left and a right one. An undressed layer
    // is an empty string.
    for (const json& ball : freshBalls) EXPECT_EQ(ball["layers"], json::array({"", "", "", "", ""})) << ball;
    const ScriptRun dressed = Play(OpenPanel(1000) + R"(wait 0.5
click catPickButton3
click catAcc1Button2
click catAcc1Button2
expect savefile.CatAcc1Data.3.2 == 2
)" + PLAY + "autoplay 40\nprint deco.balls\n");
    const json dressedBalls = Printed(dressed).back();
    int fours = 0;
    for (const json& ball : dressedBalls) {
        // Levels count from 1 and cats from 0, so the cat at index 3 is the ball of level 4. Balls
        // of other levels must show nothing in the first layer, which proves that the hat is not
        // shared between cats.
        const bool four = ball["level"] == 4;
        fours += four;
        EXPECT_EQ(ball["layers"][0], four ? "art/acc/slot1/acc1_02.svg" : "") << ball;
    }
    // Without a ball of level 4 on the board the loop would pass with the crown never seen, so at
    // least one is required.
    EXPECT_GT(fours, 0) << "no cat of level 4 came up";
}

// The first run saves 5000 coins through ordinary storage. The second must not write before its
// purchases, so its script leaves out the savefile commands of OpenPanel and goes straight to the
// panel.
TEST_F(Decoration, AFullStorageRefusesAPurchaseAndTheDiskKeepsItsCoins) {
    Play(OpenPanel(5000) + "wait 0.5\n");
    // Handed to the data store by reference, so it has to outlive the run below.
    FullStorage full;
    const std::string dataDir = DataDir();
    Play(R"(waituntil objects.startButtonPanel.active == true timeout 8
wait 1
click footerDecoButton
wait 0.5
click catAcc1Button2
click catAcc1Button2
expect objects.diskFullPanel.active == true
expect controller.coinNumber == 5000
expect controller.catAcc1Data.0.2 == 0
expect deco.picks.0 == 0
click diskFullPanelOkButton
click decoBackgroundTabButton
tap 540 895
tap 540 895
expect objects.diskFullPanel.active == true
expect controller.coinNumber == 5000
expect controller.backgroundPickNumber == 0
expect controller.backgroundColorData.3 == 0
)",
         [&](App& app) {
             // This hook takes the place of the default one, so it registers the probe itself
             // before it opens the store on the refusing layer.
             AddDecoProbe(app);
             SaveDataStore::Of(app.GetEngine()).Open(dataDir, full);
         });
    // The script has checked that memory went back to the state before the purchase: 5000 coins,
    // not 4700, and no hat. This checks the same on the disk, so neither half of a purchase was
    // kept.
    SaveFile file = File();
    EXPECT_EQ(file.ReadInt("CoinNumber"), 5000);
    EXPECT_EQ(file.ReadIntGrid("CatAcc1Data").At(0, 2), 0);
    EXPECT_EQ(file.ReadInt("BackgroundPickNumber"), 0);
}

// Long random runs of panel operations from many seeds (a few seeds one after another in each run of
// the game): after every operation the rules of the decoration data hold and the file matches memory,
// and at the end the coins spent are exactly the prices of what is owned.
TEST_F(Decoration, TheRulesHoldAfterAnyRunOfPanelOperations) {
    // 6 runs of 4 seeds with 100 steps make 2400 operations, and the violations are checked after
    // each of them.
    constexpr int RUNS = 6;
    constexpr int SEEDS_PER_RUN = 4;
    constexpr int STEPS = 100;
    // Widths of the four accessory grids, counting column 0, which stands for the empty slot. Slot
    // 1 thus offers items 1 to 20 and slot 4 items 1 to 9.
    const int columns[4] = {21, 19, 19, 10};
    for (int run = 0; run < RUNS; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Pieces owned from an earlier run would be counted as spending of this one and break the
        // sum at the end.
        std::filesystem::remove_all(DataDir());  // each run starts from a first launch
        // Coins and discovered cats have a generator of their own, so changing how they are drawn
        // does not shift the steps of the seeds.
        std::mt19937 setup{std::uint32_t(1000 + run)};
        const int coins = std::uniform_int_distribution<int>(0, 12000)(setup);
        std::string script =
            OpenPanel(coins, std::uniform_int_distribution<int>(0, 10)(setup)) + "wait 0.4\n";
        // Run 0 takes seeds 1 to 4 and run 5 takes 21 to 24. Within a run there is no restart, so
        // a later seed starts from whatever the earlier ones bought and wore.
        for (int seed = run * SEEDS_PER_RUN + 1; seed <= (run + 1) * SEEDS_PER_RUN; ++seed) {
            std::mt19937 random{std::uint32_t(seed)};
            // Both bounds are included. The standard leaves the distribution's method open, so
            // another standard library may draw a different sequence from the same seed.
            auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
            for (int step = 0; step < STEPS; ++step) {
                const int slot = pick(1, 4);
                const std::string s = std::to_string(slot);
                const std::string item = std::to_string(pick(1, columns[slot - 1] - 1));
                std::string call;
                // Sixteen equally likely values, where shared cases give weight: a quarter of the
                // steps press an accessory, an eighth a colour. Cats are drawn from 0 to 10
                // whatever the discovered number is, so locked cats are asked for too.
                switch (pick(0, 15)) {
                    case 0:
                        call = "CatBallButton " + std::to_string(pick(0, 10));
                        break;
                    case 1:
                        call = pick(0, 1) ? "CatLeftButton" : "CatRightButton";
                        break;
                    case 2:
                    case 3:
                    case 4:
                    case 5:
                        call = "Acc" + s + "Button " + item;
                        break;
                    case 6:
                        call = "Acc" + s + "ApplyButton " + item;
                        break;
                    case 7:
                        call = "Acc" + s + "ApplyCancelButton";
                        break;
                    case 8:
                        call = "AccAllApplyCancelButton";
                        break;
                    case 9:
                        call = "AccNullButton";
                        break;
                    case 10:
                        call = "CatAccDirectGoButton " + s;
                        break;
                    case 11:
                    case 12:
                        call = "BackgroundColorButton " + std::to_string(pick(0, 10));
                        break;
                    case 13:
                        call = "BackgroundButton " + std::to_string(pick(0, 9));
                        break;
                    case 14:
                        call = pick(0, 1) ? "BackgroundNullButton" : "ResetBackgroundPanel";
                        break;
                    default:
                        call = pick(0, 2) ? "DecoTabButton " + std::to_string(pick(0, 1)) : "ResetDecoPanel";
                        break;
                }
                script += "call DecoPanelController." + call + "\nexpect deco.violations == []\n";
                // Lets frames pass now and then, so operations meet animations at different
                // stages, not just the state right after a call.
                if (step % 10 == 0) script += "frames 2\n";
            }
        }
        script +=
            "print controller.coinNumber\nprint controller.catAcc1Data\nprint controller.catAcc2Data\n"
            "print controller.catAcc3Data\nprint controller.catAcc4Data\nprint "
            "controller.backgroundColorData\n"
            "print controller.backgroundData\n";
        const ScriptRun ran = Play(script);
        // Play has already recorded the failure, and a script that stopped early may not have
        // reached its prints.
        if (ran.exitCode != 0) return;
        const auto printed = Printed(ran);
        ASSERT_GE(printed.size(), 7u);
        // The seven prints that close the script: coins first, then the grids of slots 1 to 4,
        // then colours, then pictures.
        const std::vector<json> last(printed.end() - 7, printed.end());
        int spent = 0;
        const int prices[4] = {300, 200, 200, 200};
        // The count starts at column 1, because column 0 marks an empty slot and is not for sale.
        // Any other value than 0 means owned, worn or not.
        for (int s = 0; s < 4; ++s)
            for (const json& row : last[std::size_t(1 + s)])
                for (std::size_t j = 1; j < row.size(); ++j) spent += row[j].get<int>() != 0 ? prices[s] : 0;
        for (int v : last[5].get<std::vector<int>>()) spent += v != 0 ? 2000 : 0;
        for (int v : last[6].get<std::vector<int>>()) spent += v != 0 ? 3000 : 0;
        // With 12000 coins, two pieces of slot 1 and one colour owned, 600 + 2000 = 2600 must be
        // gone and 9400 left. A double charge or a free piece would upset the sum.
        EXPECT_EQ(coins - last[0].get<int>(), spent);
    }
}

}  // namespace
}  // namespace purrfall::test
