// The back key's table, one case per row (and per branch of a row): each sets up the row's condition in
// the running game, presses the key and checks what the row did. Panels that the scene does not have yet
// get empty stand-ins of their name, so the table's order and actions are checked now; the test names the
// rows that still run on stand-ins, and they use the real panels as soon as the scene has them. Every press
// plays the button cue.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DriverFixture.h"
#include "ShellProbe.h"

namespace purrfall::test {
namespace {

// Every object name of the game's scene files.
std::set<std::string> SceneNames() {
    std::set<std::string> names;
    // A std::function, because the lambda calls itself by name. It collects an object's name and
    // then descends into its nested lists; an object without a name is still searched for named
    // children.
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& o) {
        if (o.contains("name")) names.insert(o["name"].get<std::string>());
        for (const char* key : {"objects", "children", "templates"})
            if (o.contains(key))
                for (const auto& child : o[key]) visit(child);
    };
    for (const char* file : {"main.json", "play.json"}) {
        std::ifstream in(std::string(PURRFALL_ASSET_DIR) + "/scene/" + file);
        // A missing or malformed scene file makes parse throw, so the test fails here instead of
        // taking every panel for absent.
        visit(nlohmann::json::parse(in));
    }
    return names;
}

// Panels of the table that other parts of the game bring; missing ones are stood in for.
const char* const LATER_PANELS[] = {
    "internetErrorPanel",   "ratingPanel",           "ratingPanel1",          "ratingPanel2",
    "ratingPanel3",         "ratingPanel4",          "purchaseSuccessPanel",  "saveSuccessPanel",
    "saveFailPanel",        "saveDataPanel",         "loadSuccessPanel",      "loadFailPanel",
    "loadDataPanel",        "outGameCautionPanel",   "inGameShopPanel",       "inGameCautionPanel",
    "itemShopPanel",        "item1ShopPanel",        "item2ShopPanel",        "item3ShopPanel",
    "item4ShopPanel",       "item1CoverPanel",       "item2CoverPanel",       "item3CoverPanel",
    "item4CoverPanel",      "purchaseSuccessPanel1", "purchaseSuccessPanel2", "purchaseSuccessPanel3",
    "purchaseSuccessPanel4"};

// One press of the back key. The test builds a script from it in this order: common start, setUp,
// the press, the checks of row and cue, then check. setUp and check are pasted in as they are, so
// each must be empty or end with a line break.
struct RowCase {
    // The number backKey.lastRow must hold after the press. Cases may share it when a row has
    // several branches, as 4, 14 and 21 do.
    int row;
    const char* what;
    std::vector<std::string> panels;  // the panels the row's condition reads
    std::string setUp;                // script lines after the start panel has come
    std::string check;                // script lines after the press
    // The last cue of the effects channel: the key's button cue, unless the row's action plays its own
    // right after it.
    std::string cue = "sounds/button.wav";
};

std::string Show(std::initializer_list<const char*> names) {
    std::string s;
    for (const char* n : names) s += std::string("call ShellProbe.Show ") + n + "\n";
    return s;
}

// The start panel is up after every restart and is itself a condition of row 14. Cases for later
// rows hide it first, or row 14 would take the press; rows 1 to 13 win over it and can leave it
// shown.
const std::string OFF_START = "call ShellProbe.Hide startPanel\n";
// Starts a real game and waits until it runs, for at most 5 seconds. The game leaves the start
// panel by itself here, so cases that use this do not need OFF_START.
const std::string PLAYING = "click normalPlayButton\nwaituntil controller.gameStartCheck == true timeout 5\n";
// The counterpart of Show for the checks: one expectation per name that the object is inactive.
std::string Hidden(std::initializer_list<const char*> names) {
    std::string s;
    for (const char* n : names) s += std::string("expect objects.") + n + ".active == false\n";
    return s;
}

class BackKey : public DriverFixture {};

// Runs every case as a script of its own that begins with a restart, so panels left open by one
// case do not reach the next. A script stops being a success as soon as one of its expectations
// fails, and its error text then names the cause.
TEST_F(BackKey, EveryRowOfTheTableActsOnItsCondition) {
    // Some cases need more than a shown panel. Row 16 presses the key once in setUp to pause, so
    // that the tested press resumes. Row 17 clears TutorialCheck and restarts again, because the
    // common start has switched the tutorial off. Row 22 places the first item page at 2000 and
    // the second at 0, and expects the call for item 2, the page in place. The first case of row
    // 14 presses again in its check and then expects row 1.
    const std::vector<RowCase> cases = {
        {1, "the exit question closes", {"exitPanel"}, Show({"exitPanel"}), Hidden({"exitPanel"})},
        {2,
         "no-internet notice closes with the loading panel",
         {"internetErrorPanel"},
         Show({"internetErrorPanel", "loadingPanel"}),
         Hidden({"internetErrorPanel", "loadingPanel"})},
        {3,
         "storage-full notice ends the app",
         {"diskFullPanel"},
         Show({"diskFullPanel"}),
         "expect backKey.lastCall == \"QuitButton\"\nexpect backKey.quitRequested == true\n"},
        {4,
         "an early rating page jumps to the last",
         {"ratingPanel", "ratingPanel2", "ratingPanel4"},
         // The prompt opens on its first page; the player has moved on to the second.
         Show({"ratingPanel", "ratingPanel2"}) + "call ShellProbe.Hide ratingPanel1\n",
         "expect objects.ratingPanel2.active == false\nexpect objects.ratingPanel4.active == true\n"
         "expect objects.ratingPanel.active == true\n"},
        {4,
         "the last rating page closes the prompt",
         {"ratingPanel", "ratingPanel4"},
         Show({"ratingPanel", "ratingPanel4"}) + "call ShellProbe.Hide ratingPanel1\n",
         Hidden({"ratingPanel4", "ratingPanel"})},
        {5,
         "reward notice closes",
         {"purchaseSuccessPanel"},
         Show({"purchaseSuccessPanel"}),
         Hidden({"purchaseSuccessPanel"})},
        {6,
         "cloud-save success closes",
         {"saveSuccessPanel"},
         Show({"saveSuccessPanel", "loadingPanel"}),
         Hidden({"saveSuccessPanel", "loadingPanel"})},
        {7,
         "cloud-save failure closes",
         {"saveFailPanel"},
         Show({"saveFailPanel", "loadingPanel"}),
         Hidden({"saveFailPanel", "loadingPanel"})},
        {8,
         "the cloud-save question is cancelled",
         {"saveDataPanel"},
         Show({"saveDataPanel", "loadingPanel"}),
         Hidden({"saveDataPanel", "loadingPanel"}) +
             "expect backKey.lastCall == \"SaveDataToCloudCancel\"\n"},
        {9,
         "cloud-load success ends the app",
         {"loadSuccessPanel"},
         Show({"loadSuccessPanel"}),
         "expect backKey.quitRequested == true\n"},
        {10,
         "cloud-load failure closes",
         {"loadFailPanel"},
         Show({"loadFailPanel", "loadingPanel"}),
         Hidden({"loadFailPanel", "loadingPanel"})},
        {11,
         "the cloud-load question closes",
         {"loadDataPanel"},
         Show({"loadDataPanel", "loadingPanel"}),
         Hidden({"loadDataPanel", "loadingPanel"})},
        {12,
         "the language panel closes",
         {"languagePanel"},
         "click footerSettingButton\nclick settingLanguageButton\n",
         Hidden({"languagePanel"}) + "expect objects.settingPanel.active == true\n"},
        {13,
         "the out-of-game caution closes",
         {"outGameCautionPanel"},
         Show({"outGameCautionPanel"}),
         Hidden({"outGameCautionPanel"})},
        {14,
         "the start panel asks whether to quit; again closes the question",
         {"startPanel"},
         "",
         "expect objects.exitPanel.active == true\nkey back\nexpect backKey.lastRow == 1\n" +
             Hidden({"exitPanel"})},
        {14,
         "the settings panel asks whether to quit",
         {"settingPanel"},
         "click footerSettingButton\n",
         "expect objects.exitPanel.active == true\n"},
        {14,
         "the shop asks whether to quit",
         {"shopPanel"},
         "click footerShopButton\n",
         "expect objects.exitPanel.active == true\n"},
        {15,
         "the result panel returns to the start panel",
         {"gameoverPanel"},
         OFF_START + Show({"gameoverPanel"}),
         "expect backKey.lastCall == \"ReturnToStartPanel\"\nwait 0.5\n" + Hidden({"gameoverPanel"}) +
             "expect objects.startPanel.active == true\n"},
        {16,
         "the pause panel resumes",
         {"pausePanel"},
         PLAYING + "key back\nexpect objects.pausePanel.active == true\n",
         Hidden({"pausePanel"}) + "expect controller.gameStartCheck == true\n"},
        {17,
         "the tutorial turns its page",
         {"tutorialPanel"},
         "savefile set TutorialCheck bool false\nrestart\nwaituntil objects.startButtonPanel.active == true "
         "timeout 8\n"
         "click normalPlayButton\nwaituntil objects.tutorialPanel.active == true timeout 5\nwait 1\n",
         "expect backKey.lastCall == \"ShowTutorialMiddle(int 1)\"\nwait 1\nexpect "
         "objects.tutorialPanel2.scale > 0.5\n"},
        {18,
         "the new-cat panel completes",
         {"ballDiscoverPanel"},
         OFF_START + Show({"ballDiscoverPanel"}),
         Hidden({"ballDiscoverPanel"})},
        {19,
         "the in-game shop closes",
         {"inGameShopPanel"},
         OFF_START + Show({"inGameShopPanel"}),
         "expect backKey.lastCall == \"InGameShopCloseButton\"\n",
         "sounds/paneldrop.wav"},
        {20,
         "the in-game caution closes",
         {"inGameCautionPanel"},
         OFF_START + Show({"inGameCautionPanel"}),
         Hidden({"inGameCautionPanel"})},
        {21,
         "play with nothing open pauses",
         {},
         PLAYING,
         "expect backKey.lastCall == \"PauseGame\"\nexpect objects.pausePanel.active == true\n"
         "expect timeScale == 0\n"},
        {21,
         "an armed item is put back instead",
         {"item3CoverPanel"},
         PLAYING + Show({"item3CoverPanel"}),
         "expect backKey.lastCall == \"Item3ButtonCancel\"\n" + Hidden({"pausePanel"})},
        {22,
         "the item shop confirms the page in place with its notice",
         {"itemShopPanel", "item2ShopPanel"},
         OFF_START + Show({"itemShopPanel", "item2ShopPanel", "purchaseSuccessPanel2"}) +
             "call ShellProbe.AnchorY \"item1ShopPanel 2000\"\ncall ShellProbe.AnchorY \"item2ShopPanel "
             "0\"\n",
         "expect backKey.lastCall == \"Item2BuyFinishButton(bool true)\"\n"},
    };

    // Read from the scene files and not from the running game, so a panel that only code creates
    // counts as missing.
    const std::set<std::string> scene = SceneNames();
    std::string standIns;
    for (const char* panel : LATER_PANELS)
        if (!scene.count(panel)) standIns += std::string("call ShellProbe.StandIn ") + panel + "\n";

    // A set, so a row is listed once and in ascending order, however many of its panels or cases
    // are missing something. Row 4 without its rating pages still adds a single 4.
    std::set<int> waiting;
    for (const RowCase& c : cases) {
        // Names the row in every failure inside the loop, since all cases share the same
        // expectation line.
        SCOPED_TRACE("row " + std::to_string(c.row) + ": " + c.what);
        for (const std::string& panel : c.panels)
            if (!scene.count(panel)) waiting.insert(c.row);
        const std::string script = "savefile set TutorialCheck bool true\nrestart\n" + standIns +
                                   "waituntil objects.startButtonPanel.active == true timeout 8\nwait 0.5\n" +
                                   c.setUp + "key back\nexpect backKey.lastRow == " + std::to_string(c.row) +
                                   "\n" +
                                   // The button cue plays whatever the row did.
                                   "expect sound.channel2.clip == \"" + c.cue + "\"\n" + c.check;
        const ScriptRun run = RunScript(script, {}, ShellProbe::Installer());
        // An EXPECT, so one failing row does not keep the rows after it from running.
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    std::ostringstream note;
    for (int row : waiting) note << row << " ";
    RecordProperty("rowsOnStandIns", note.str());
    std::cout << "[ back key ] rows still on stand-in panels: " << note.str() << "\n";
}

}  // namespace
}  // namespace purrfall::test
