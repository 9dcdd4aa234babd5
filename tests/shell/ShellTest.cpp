// The frame around a game, played headless: the footer's five panels, the settings panel and the
// language choice (kept across a restart), quitting from the exit question, the loading panel's dots, the
// profile's statistics and its shortcut, and the fitting of the screen (also after a resize).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>

#include "DriverFixture.h"
#include "ShellProbe.h"
#include "game/MainController.h"
#include "social/ProfilePanelController.h"
#include "social/RankText.h"
#include "ui/Screen.h"

namespace purrfall::test {
namespace {

// The save is written before the restart, so the game that the tests then play has started with
// the flag set.
const char* const AT_START =
    "savefile set TutorialCheck bool true\nrestart\nwaituntil objects.startButtonPanel.active == true "
    "timeout 8\n"
    "wait 0.5\n";

class Shell : public DriverFixture {
protected:
    // Each call plays from the start panel, because AT_START goes in front of the script; a test
    // may therefore call it several times. It uses EXPECT because ASSERT cannot be used in a
    // function that returns a value, so a caller that reads the output must check for itself that
    // it is complete.
    ScriptRun Play(const std::string& script, const std::vector<std::string>& options = {}) {
        ScriptRun run = RunScript(AT_START + script, options, ShellProbe::Installer());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run;
    }
};

TEST_F(Shell, TheFooterShowsOneMainPanelAndItsCaption) {
    struct Case {
        const char* button;
        const char* panel;
        const char* caption;
    };
    // PANELS, CAPTIONS and BUTTONS share one index: entry 2 is startPanel, footerHomeSelected and
    // footerHomeButton. A new panel needs an entry at the same place in each list, and the count
    // in onlyShown must follow.
    const char* const PANELS[] = {"shopPanel", "decoPanel", "startPanel", "profilePanel", "settingPanel"};
    const char* const CAPTIONS[] = {"footerShopSelected", "footerDecoSelected", "footerHomeSelected",
                                    "footerProfileSelected", "footerSettingSelected"};
    std::string script;
    // Adds ten expectations to the script. For index 2, startPanel and footerHomeSelected must be
    // active and the other four panels and four captions must not, so a panel left open by the
    // previous click fails too.
    auto onlyShown = [&](int index) {
        for (int i = 0; i < 5; ++i) {
            const std::string shown = i == index ? "true" : "false";
            script += std::string("expect objects.") + PANELS[i] + ".active == " + shown + "\n";
            script += std::string("expect objects.") + CAPTIONS[i] + ".active == " + shown + "\n";
        }
    };
    onlyShown(2);  // the play panel at start
    const char* const BUTTONS[] = {"footerShopButton", "footerDecoButton", "footerHomeButton",
                                   "footerProfileButton", "footerSettingButton"};
    // Home (2) comes last because the game starts there; clicked first, it would change nothing
    // and prove nothing.
    for (int i : {0, 1, 3, 4, 2}) {
        script +=
            std::string("click ") + BUTTONS[i] + "\nexpect sound.channel2.clip == \"sounds/button.wav\"\n";
        onlyShown(i);
    }
    // The header's "+" by the fish goes to the shop.
    script += "click headerCatfishPlusButton\n";
    // The loop ended on the home panel, so the shop can only have been opened by the plus button.
    onlyShown(0);
    Play(script);
}

TEST_F(Shell, SettingsPopOpenAndTheChosenLanguageStaysAfterARestart) {
    // The scale is read right after the click, while the panel is still growing, and again after
    // 0.6 seconds, when it must have reached exactly 1. The "fr" call passes a language that is
    // not accepted: both the controller and the stored setting must stay at "ja", and the restart
    // then shows that "ja" is what was kept.
    Play(R"(click footerSettingButton
expect objects.settingInnerPanel.scale < 0.9
wait 0.6
expect objects.settingInnerPanel.scale == 1
expect objects.versionText.text contains "v "
expect objects.settingLanguageValueText.text == "English"
click guidelineButton
expect controller.guideLineActiveCheck == false
expect objects.guidelineButtonXImage.active == true
expect savefile.GuidelineSetting == false
click guidelineButton
expect controller.guideLineActiveCheck == true
expect objects.guidelineButtonXImage.active == false
click settingLanguageButton
expect objects.languageMark_en.active == true
click languageButton_ja
frames 1
expect objects.languagePanel.active == false
expect settings.language == "ja"
expect controller.languageCode == "ja"
expect objects.settingTitleRibbonText.text == "設定"
expect objects.settingLanguageValueText.text == "日本語"
call LanguageChangeButton "fr"
expect controller.languageCode == "ja"
expect settings.language == "ja"
restart
waituntil objects.startButtonPanel.active == true timeout 8
expect controller.languageCode == "ja"
expect objects.normalPlayButtonText.text == "プレイ"
)");
}

TEST_F(Shell, TheExitQuestionQuitsAndTheSaveIsBackedUp) {
    // The question is opened twice: cancelling must leave quitRequested false, so that the true at
    // the end comes from the quit button alone.
    Play(R"(click footerSettingButton
click settingQuitButton
expect objects.exitPanel.active == true
click exitCancelButton
expect objects.exitPanel.active == false
expect backKey.quitRequested == false
click settingQuitButton
click exitQuitButton
expect backKey.quitRequested == true
)");
    // Looked for on disk after the script has ended, in the data folder the run used.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(DataDir()) / "SaveFile.es3.bac"));
}

TEST_F(Shell, TheLoadingDotsGrowAndShrinkEveryHalfSecondUntilThePanelHides) {
    // The first wait of 0.25 puts every later check midway between two changes of the text. The
    // changes fall at 0.5, 1.0, 1.5 and so on, the checks at 0.75, 1.25, 1.75, so a frame more or
    // less does not matter.
    std::string script =
        "call ShellProbe.Show loadingPanel\nexpect objects.loadingText.text == \"Loading\"\n"
        "wait 0.25\nexpect objects.loadingText.text == \"Loading\"\n";
    // Five dots are reached at 2.75 seconds and one dot again at 4.75. The final ".." shows that
    // the count turns round at one dot and does not go back to the bare word; it is also the text
    // the hidden panel must keep.
    for (const char* dots : {".", "..", "...", "....", ".....", "....", "...", "..", ".", ".."})
        script += std::string("wait 0.5\nexpect objects.loadingText.text == \"Loading") + dots + "\"\n";
    // Hidden, it stops where it is; shown again, it starts over from the word alone.
    script +=
        "call ShellProbe.Hide loadingPanel\nwait 1\nexpect objects.loadingText.text == \"Loading..\"\n"
        "call ShellProbe.Show loadingPanel\nexpect objects.loadingText.text == \"Loading\"\n"
        "wait 0.75\nexpect objects.loadingText.text == \"Loading.\"\n"
        "wait 0.5\nexpect objects.loadingText.text == \"Loading..\"\n";
    Play(script);
}

TEST_F(Shell, TheProfileShowsEachModesStatisticsAndPercentile) {
    // The statistics are written between stop and start, so the game reads them as it starts. 3725
    // seconds are 1 hour, 2 minutes and 5 seconds, shown as "02:05": the hours are dropped. In the
    // s block the top score is a time as well, so 312 becomes "05:12". Nothing is saved for the h
    // block, which must show its defaults: 0, "00:00" and "Top 100%".
    Play(R"(stop
savefile set PlayNumber_N int 2
savefile set TopScore_N int 850
savefile set AverageScore_N int 625
savefile set LastScore_N int 400
savefile set AveragePlayTime_N int 3725
savefile set PlayNumber_S int 1
savefile set TopScore_S int 312
savefile set AveragePlayTime_S int 312
savefile set LastScore_S int 312
savefile set RankNumber_N float 12
start
waituntil objects.startButtonPanel.active == true timeout 8
wait 0.5
click footerProfileButton
expect objects.playNumber_n.text == "2"
expect objects.topScore_n.text == "850"
expect objects.averScore_n.text == "625"
expect objects.lastScore_n.text == "400"
expect objects.averPlayTime_n.text == "02:05"
expect objects.playNumber_h.text == "0"
expect objects.averPlayTime_h.text == "00:00"
expect objects.topScore_s.text == "05:12"
expect objects.averPlayTime_s.text == "05:12"
expect objects.rankText_n.text == "Top 12%"
expect objects.rankText_h.text == "Top 100%"
expect objects.RankButton_Android_n.active == true
expect objects.RankButton_iOS_n.active == false
expect objects.normalModePanel.scale < 1
wait 0.5
expect objects.normalModePanel.scale == 1
)");
}

TEST_F(Shell, AProfileWithoutScoreModeGamesShowsDashes) {
    // With no s values saved the texts are dashes, unlike the h block above, whose average time
    // falls back to "00:00".
    Play(
        "click footerProfileButton\nexpect objects.topScore_s.text == \"-\"\n"
        "expect objects.averPlayTime_s.text == \"-\"\nexpect objects.lastScore_s.text == \"-\"\n");
}

TEST_F(Shell, TheBestLabelShortcutOpensTheProfileAndGlidesToItsMode) {
    // Picks the printed numbers out of the script's output: a line counts if it starts with a
    // digit or a minus sign. The cast is needed because isdigit is undefined for negative char
    // values.
    auto printed = [](const std::string& out) {
        std::vector<double> values;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-'))
                values.push_back(std::stod(line));
        return values;
    };
    // "min" glides the list to its bottom and pops the block.
    const ScriptRun glide = Play(R"(print objects.profileContentPanel.y
click minProfileGoButton
expect objects.profilePanel.active == true
expect objects.footerProfileSelected.active == true
wait 2
expect objects.minModePanel.scale == 1
print objects.profileContentPanel.y
)");
    const std::vector<double> ends = printed(glide.out);
    // Must be an ASSERT, since the next check indexes both values.
    ASSERT_EQ(ends.size(), 2u) << glide.out;
    EXPECT_GT(ends[1], ends[0] + 500) << "the list moved down to the last blocks";
    // A touch during the glide stops it where it is.
    const ScriptRun stopped = Play(R"(click scoreProfileGoButton
frames 4
press 540 60
frames 1
print objects.profileContentPanel.y
release
frames 30
print objects.profileContentPanel.y
)");
    // The first value is taken while the finger is down, the second 30 frames after it is lifted,
    // so a glide that resumes on release would show as a difference.
    const std::vector<double> held = printed(stopped.out);
    ASSERT_EQ(held.size(), 2u) << stopped.out;
    EXPECT_NEAR(held[0], held[1], 0.01);
    // The end of the first run's glide is the yardstick here, although this run heads for another
    // mode's block.
    EXPECT_LT(held[1], ends[1] - 100) << "stopped on its way";
}

// The two shapes lie on either side of the change: 1080 / 1920 is 0.5625 and 1536 / 2048 is 0.75.
// In the resize, 607 is 607.5 cut to whole pixels, a touch narrower than 9:16. With the width
// matched, the camera size becomes 960 * (1080 / 607) / (1920 / 1080), about 960.8, which is why
// that check allows a range.
TEST_F(Shell, TheScreenIsFittedTallOrWideAndAgainAfterAResize) {
    // A phone: matched by width, 960 world units up, white walls. A tablet: by height, 1100, grey walls.
    Play(
        "expect screen.match == 0\nexpect screen.cameraSize == 960\nexpect screen.wallColor == [1, 1, 1, "
        "1]\n",
        {"--size", "1080x1920"});
    Play(
        "expect screen.match == 1\nexpect screen.cameraSize == 1100\n"
        "expect screen.wallColor.0 == 0.5647059\nexpect screen.wallColor.2 == 0.5647059\n",
        {"--size", "1536x2048"});
    // The window's game area changes (a resize, fullscreen): the fit follows at once.
    Play(
        "call ShellProbe.Resize 1536x2048\nframes 1\nexpect screen.match == 1\nexpect screen.cameraSize == "
        "1100\n"
        "call ShellProbe.Resize 607x1080\nframes 1\nexpect screen.match == 0\n"
        "expect screen.cameraSize > 959\nexpect screen.cameraSize < 962\n",
        {"--size", "1080x1920"});
}

TEST(ProfileTexts, RanksRecordsAndPercentsGoIntoTheirTokensInShortestForm) {
    EXPECT_EQ(ShortestDecimal(100.0f), "100");
    EXPECT_EQ(ShortestDecimal(12.0f), "12");
    EXPECT_EQ(ShortestDecimal(0.5f), "0.5");
    EXPECT_EQ(RankTextModule("Rank #{[rank]}", 42), "Rank #42");
    // Every occurrence of the token is replaced, not just the first.
    EXPECT_EQ(RecordTextModule("Top {[record]}% ({[record]}%)", 2.5f), "Top 2.5% (2.5%)");
    EXPECT_EQ(RankTextModule("no token", 3), "no token");
    EXPECT_EQ(ProfilePanelController::MinutesSecondsTwoDigits(3725), "02:05");
    EXPECT_EQ(ProfilePanelController::MinutesSecondsTwoDigits(312), "05:12");
}

TEST(Letterbox, AnyWindowGetsTheLargestCentred9By16Picture) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{540, 960}, Case{1920, 1080}, Case{1000, 1000}, Case{3840, 2160},
                         Case{800, 2000}, Case{181, 320}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // In the wide windows the height is the limit: 1920x1080 leaves room for a picture about
        // 607 wide. In 800x2000 it is the width, giving a height of about 1422.
        const SDL_Rect area = Screen::Letterbox(c.width, c.height);
        EXPECT_LE(area.w, c.width);
        EXPECT_LE(area.h, c.height);
        EXPECT_TRUE(area.w == c.width || area.h == c.height) << "the picture fills one side";
        // 9:16 within the rounding of one pixel.
        EXPECT_NEAR(float(area.w) * 16.0f, float(area.h) * 9.0f, 16.0f);
        // An odd remainder cannot be split evenly, so one pixel is allowed: a picture 180 wide in
        // a window of 181 leaves a single spare column.
        EXPECT_NEAR(area.x * 2 + area.w, c.width, 1);
        EXPECT_NEAR(area.y * 2 + area.h, c.height, 1);
    }
}

}  // namespace
}  // namespace purrfall::test
