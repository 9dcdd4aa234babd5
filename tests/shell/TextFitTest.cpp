// Every panel of the game in all seven languages: no label on show may hold more text than its
// rectangle takes at its font size, nor run into an icon of its own button. Each panel is opened as a player (or, for those that only a game's
// events bring, shown as they would be), the objects are dumped, and every visible overflowing label is
// named with its panel, language and text.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "DriverFixture.h"
#include "ShellProbe.h"

namespace purrfall::test {
namespace {

const char* const LANGUAGES[] = {"en", "ko", "ja", "zh-tw", "zh-sc", "es", "pt"};

class TextFit : public DriverFixture {
protected:
    // The script line that dumps the objects under a panel's name.
    std::string Dump(const std::string& language, const std::string& panel) {
        // The number is the count of dumps before this one is added, so the files run dump0.json,
        // dump1.json and so on without clashing. Naming the file after the push would skip 0.
        const std::string file = TempPath("dump" + std::to_string(dumps.size()) + ".json");
        dumps.push_back({language, panel, file});
        return "dump " + file + "\n";
    }
    // Shows the given objects together, dumps them once after two frames and hides them again, so
    // that they do not turn up as visible in the next panel's dump.
    std::string Shown(const std::string& language, const std::string& panel,
                      std::initializer_list<const char*> show) {
        std::string s;
        for (const char* o : show) s += std::string("call ShellProbe.Show ") + o + "\n";
        s += "frames 2\n" + Dump(language, panel);
        for (const char* o : show) s += std::string("call ShellProbe.Hide ") + o + "\n";
        return s;
    }

    struct DumpFile {
        std::string language, panel, file;
    };
    // Filled while the script is being put together and read after it has run; the files
    // themselves exist only once the script has reached their dump lines.
    std::vector<DumpFile> dumps;
};

TEST_F(TextFit, NoVisibleLabelOverflowsOnAnyPanelInAnyLanguage) {
    std::string script;
    for (const std::string lang : LANGUAGES) {
        // Each language begins with a restart, since the round before it ended inside a game.
        // TutorialCheck is false here so that the play button further down brings up the tutorial
        // pages.
        script +=
            "savefile set TutorialCheck bool false\nrestart\n"
            "waituntil objects.startButtonPanel.active == true timeout 8\n"
            "call LanguageChangeButton \"" +
            lang + "\"\nwait 0.6\n";
        script += Dump(lang, "start");
        script += "click footerShopButton\nframes 2\n" + Dump(lang, "shop");
        script += "click footerDecoButton\nframes 2\n" + Dump(lang, "dress-up");
        script += "click footerProfileButton\nwait 0.6\n" + Dump(lang, "profile");
        script += "click footerSettingButton\nwait 0.6\n" + Dump(lang, "settings");
        // The advert button names the player's choice, the longest of its texts.
        script += "call AdController.ConsentNonPersonalisedButton\nframes 2\n" +
                  Dump(lang, "settings, same adverts for everyone") +
                  "call AdController.ConsentPersonalisedButton\nframes 2\n" +
                  Dump(lang, "settings, adverts by play");
        script += "click settingLanguageButton\nframes 2\n" + Dump(lang, "language") +
                  "click languageCloseButton\n";
        // The question is cancelled, because the quit button would ask the game to end with panels
        // still to visit.
        script += "click settingQuitButton\nframes 2\n" + Dump(lang, "exit") + "click exitCancelButton\n";
        script += Shown(lang, "storage-full notice", {"diskFullPanel"});
        script += Shown(lang, "loading", {"loadingPanel"});
        script += Shown(lang, "lock notice", {"LockButtonEffectPanel"});
        script += Shown(lang, "advert consent", {"adConsentPanel"});
        script += Shown(lang, "advert reward", {"purchaseSuccessPanel"});
        script += Shown(lang, "house advert", {"houseAdPanel"});
        for (const char* cloud : {"saveDataPanel", "saveSuccessPanel", "saveFailPanel", "loadDataPanel",
                                  "loadSuccessPanel", "loadFailPanel", "internetErrorPanel", "leaderboardPanel"})
            script += Shown(lang, cloud, {cloud});
        script +=
            "click footerHomeButton\nclick normalPlayButton\n"
            "waituntil objects.tutorialPanel.active == true timeout 5\n";
        // Each page is dumped before its own next button is clicked; the click on page 5 leads
        // into the game that the following wait expects.
        for (int page = 1; page <= 5; ++page)
            script += "wait 0.6\n" + Dump(lang, "tutorial page " + std::to_string(page)) +
                      "click tutorialNextButton" + std::to_string(page) + "\n";
        script += "waituntil controller.gameStartCheck == true timeout 5\nwait 1\n" + Dump(lang, "play");
        script += "key back\nwait 0.3\n" + Dump(lang, "pause") + "key back\n";
        script += Shown(lang, "new cat", {"ballDiscoverPanel"});
        script += Shown(lang, "play-again", {"playAgainPanel"});
        // These objects are shown at once and share one dump. Panels covering each other do no
        // harm, as the labels are judged one by one.
        script += Shown(lang, "result", {"gameoverPanel", "gameoverSafeAreaPanel", "gameoverADPanel1"});
        script += Shown(lang, "new record", {"newRecordPanel"});
        script += Shown(lang, "item offers in a game",
                        {"itemShopPanel", "item1ShopPanel", "item2ShopPanel", "item3ShopPanel",
                         "item4ShopPanel", "purchaseSuccessPanel1", "purchaseSuccessPanel2",
                         "purchaseSuccessPanel3", "purchaseSuccessPanel4"});
        script += Shown(lang, "item offers",
                        {"outGameItemShopPanel", "outGameItem1ShopPanel", "outGameItem2ShopPanel",
                         "outGameItem3ShopPanel", "outGameItem4ShopPanel", "outGameItem1ShopPurchasePanel",
                         "outGameItem2ShopPurchasePanel", "outGameItem3ShopPurchasePanel",
                         "outGameItem4ShopPurchasePanel"});
        script += Shown(lang, "cautions", {"inGameCautionPanel", "outGameCautionPanel"});
        script += Shown(lang, "in-game shop", {"inGameShopPanel", "ingameShopItemPanel"});
        script += Shown(lang, "armed items",
                        {"item1CoverPanel", "item2CoverPanel", "item3CoverPanel", "item4CoverPanel",
                         "item1CoverButton", "item2CoverButton", "item3CoverButton"});
    }
    const ScriptRun run = RunScript(script, {}, ShellProbe::Installer());
    // A script that stopped early would leave later dump files unwritten, so there is no point in
    // reading on.
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Holds "language label" keys, such as "ja versionText". A label seen on many panels is
    // reported once per language, with the first panel where it fails.
    std::set<std::string> reported;
    int labels = 0;
    for (const DumpFile& d : dumps) {
        std::ifstream in(d.file);
        ASSERT_TRUE(in) << d.file;
        const nlohmann::json state = nlohmann::json::parse(in);
        for (const auto& [name, o] : state["objects"].items()) {
            // Objects without this field are not labels and are passed over.
            if (!o.contains("overflow")) continue;
            // Counted before the visibility check, so hidden labels are included in the total.
            ++labels;
            const bool visible = o["active"].get<bool>() && o["alpha"].get<double>() > 0.0;
            if (!visible) continue;
            const std::string key = d.language + " " + name;
            // The overflow test must come before the insert. The other way round, a label that
            // fits on an early panel would already be in the set and its overflow on a later one
            // would go unreported.
            if (o["overflow"].get<bool>() && reported.insert(key).second)
                ADD_FAILURE() << "panel " << d.panel << ", label " << name << ", language " << d.language
                              << ": \"" << o["text"].get<std::string>() << "\" does not fit";
            // The suffix gives this fault its own key, so a label that both overflows and runs
            // into an icon is reported for each.
            if (o.contains("overlaps") && reported.insert(key + " over").second)
                ADD_FAILURE() << "panel " << d.panel << ", label " << name << ", language " << d.language
                              << ": \"" << o["text"].get<std::string>() << "\" runs into "
                              << o["overlaps"].get<std::string>();
        }
    }
    // Guards against passing on empty dumps. There are 39 dumps per language, 273 in all, so the
    // floor is fewer than four labels per dump.
    EXPECT_GT(labels, 1000) << "the dumps describe the labels";
}

}  // namespace
}  // namespace purrfall::test
