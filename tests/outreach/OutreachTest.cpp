// The rating prompt, sharing a result, the outside links, the promotion icons and the crash reporter, as
// a player meets them: through the buttons of the real game played headless.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DriverFixture.h"
#include "shell/OutreachController.h"
#include "ui/Picture.h"

namespace purrfall::test {
namespace {

namespace fs = std::filesystem;

// Goes after any savefile set lines a test adds, so that its restart starts the game again with
// those keys already in the save. Waiting for startButtonPanel means the lines that follow can
// click start buttons at once.
const char* const AT_START =
    "savefile set TutorialCheck bool true\nrestart\n"
    "waituntil objects.startButtonPanel.active == true timeout 8\n";

// A normal game played to its result panel (a first game: always a new record).
const char* const TO_RESULT = R"(click normalPlayButton
waituntil controller.gameStartCheck == true timeout 5
autoplay 600
waituntil objects.newRecordSkipButton.active == true timeout 90
click newRecordSkipButton
waituntil objects.skipButton.active == true timeout 60
)";

class Outreach : public DriverFixture {
protected:
    // Runs a script with a fixed seed, so repeated runs play the same game. A non-zero exit code
    // fails the test and prints both output streams. The check is an EXPECT, so the run is still
    // returned and the caller's own checks on its output go on. The options are taken by value
    // because the seed is appended to them.
    ScriptRun Play(const std::string& script, std::vector<std::string> options = {}) {
        options.insert(options.end(), {"--seed", "7"});
        ScriptRun run = RunScript(script, options);
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return run;
    }
};

TEST(MailEscaping, SpacesBecomePercentTwentyAndEverythingElseIsEncoded) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"a b", "a%20b"},
        {"1+1=2 & more", "1%2B1%3D2%20%26%20more"},
        {"Hi\n\nthere", "Hi%0A%0Athere"},
        {"고양이 cat", "%EA%B3%A0%EC%96%91%EC%9D%B4%20cat"},
        {"safe-_.~AZaz09", "safe-_.~AZaz09"},
        {"", ""},
    };
    // Letters, digits and "-_.~" pass unchanged, while other bytes become a percent sign and two
    // hex digits. Encoding works on UTF-8 bytes, not characters: the three Korean syllables take
    // three bytes each and give nine escapes. In "1+1=2" the plus becomes %2B, so it cannot be
    // taken for a space.
    for (const auto& c : cases) EXPECT_EQ(OutreachController::EscapeForMail(c.text), c.escaped) << c.text;
}

// Refusing on ratingPanel1 must swap it for ratingPanel4, and accepting there closes the whole
// prompt and opens the mail address.
TEST_F(Outreach, TheThirdRatingRequestOpensThePromptAndNoLeadsToTheMail) {
    // Two requests were made in earlier games; this game's record makes the third.
    const ScriptRun run =
        Play(std::string("savefile set RatingCheck int 2\n") + AT_START + TO_RESULT + R"(click skipButton
waituntil objects.ratingPanel.active == true timeout 5
expect savefile.RatingCheck == 3
expect objects.ratingPanel1.active == true
click ratingPanel1CancelButton
expect objects.ratingPanel4.active == true
expect objects.ratingPanel1.active == false
click ratingPanel4OkButton
expect objects.ratingPanel.active == false
print urls
)");
    // Cuts the output down to the last printed list that starts with a mail address, so the
    // searches below cannot match earlier output. If no such list was printed, rfind gives npos
    // and substr throws, which fails the test.
    const std::string urls = run.out.substr(run.out.rfind("[\"mailto:"));
    EXPECT_NE(urls.find("mailto:support@purrfall.example?subject=Purrfall%20feedback&body="),
              std::string::npos);
    EXPECT_NE(urls.find("Device%20Model%20%3A%20"), std::string::npos) << urls;
    EXPECT_NE(urls.find("App%20Version%20%3A%200.1.0"), std::string::npos) << urls;
    // A mail address takes a plus literally, so a space encoded as "+" would show up as a plus in
    // the player's mail.
    EXPECT_EQ(urls.find('+'), std::string::npos) << urls;
}

// Starting from 2, the finished game raises RatingCheck to 3 and the prompt opens. The direct call
// to RatingPanelButton then raises it to 4, and the panel must stay closed.
TEST_F(Outreach, TwoYesAnswersLeadToTheStorePageAndTheFourthRequestShowsNothing) {
    const ScriptRun run =
        Play(std::string("savefile set RatingCheck int 2\n") + AT_START + TO_RESULT + R"(click skipButton
waituntil objects.ratingPanel.active == true timeout 5
click ratingPanel1OkButton
click ratingPanel2OkButton
expect objects.ratingPanel3.active == true
click ratingPanel3OkButton
expect objects.ratingPanel.active == false
print urls
call RatingPanelButton
expect savefile.RatingCheck == 4
expect objects.ratingPanel.active == false
)");
    // The brackets are part of the match, so the store page has to be the only address in the
    // list.
    EXPECT_NE(run.out.find(R"(["https://flathub.org/apps/io.github.purrfall.Purrfall"])"), std::string::npos)
        << run.out;
}

TEST_F(Outreach, ShareSavesTheLastScreenAndPutsTheTextOnTheClipboard) {
    const std::string pictures = TempPath("Pictures");
    // Must be set before Play, because the game started there looks up the pictures folder. The
    // last argument replaces a value the machine may already have.
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    // The script checks the picture's width before sharing, and checks that the picture is dropped
    // once the start panel is back.
    const ScriptRun run = Play(std::string(AT_START) + TO_RESULT + R"(expect share.image.0 == 1080
click shareButton
expect objects.shareNoticePanel.active == true
print share.clipboard
print objects.shareNoticeText.text
click shareNoticeOkButton
expect objects.shareNoticePanel.active == false
click skipButton
waituntil objects.startPanel.active == true timeout 5
wait 1
expect share.image == null
)");
    // Cleared before the first ASSERT, since a failed ASSERT leaves the test at once and would
    // pass the folder on to later tests.
    unsetenv("XDG_PICTURES_DIR");
    std::vector<fs::path> saved;
    // The iterator throws when the folder does not exist, so a share that saved nothing fails here
    // or at the count below.
    for (const auto& entry : fs::directory_iterator(fs::path(pictures) / "Purrfall"))
        saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".png");
    // With a start position of 0, rfind can match only at the beginning, which makes this a
    // "starts with" check.
    EXPECT_EQ(saved[0].filename().string().rfind("Image-", 0), 0u);
    const Picture picture = ReadPicture(saved[0].string());
    EXPECT_EQ(picture.width, 1080);
    EXPECT_EQ(picture.height, 1920);
    // The doubled backslashes look for a backslash followed by n, because the printed clipboard
    // text shows its line breaks escaped.
    EXPECT_NE(run.out.find("#Purrfall\\n\\n⌛Normal Mode\\n🏆"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(saved[0].string()), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("Share result: Saved, selected app: " + saved[0].string()), std::string::npos);
}

TEST_F(Outreach, AShareThatCannotBeSavedSaysSoAndTheGameGoesOn) {
    // A file where the pictures folder should be: no folder can be made there, not even by root.
    const std::string blocked = TempPath("not-a-folder");
    std::ofstream(blocked) << "x";
    // The folder named here lies below a regular file, so creating it fails whatever the user's
    // rights.
    setenv("XDG_PICTURES_DIR", (blocked + "/Pictures").c_str(), 1);
    const ScriptRun run = Play(std::string(AT_START) + TO_RESULT + R"(click shareButton
expect objects.shareNoticePanel.active == true
print objects.shareNoticeText.text
click shareNoticeOkButton
click skipButton
waituntil objects.startPanel.active == true timeout 5
)");
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_NE(run.out.find("The picture could not be saved."), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("Share result: Failed"), std::string::npos) << run.err;
}

// The list is compared whole, so the four addresses must appear in click order with nothing
// between them. The sticker address ends in the language given by --lang.
TEST_F(Outreach, TheLinksOfTheSettingsPanelOpenTheConfiguredAddresses) {
    const ScriptRun run =
        Play(std::string(AT_START) + R"(waituntil objects.mainFooterPanel.active == true timeout 5
wait 1
click footerSettingButton
click settingLinksButton
click linksPrivacyPolicyButton
click linksInstagramButton
click linksQuillberryButton
click linksStickerButton
print urls
)",
             {"--lang", "ja"});
    EXPECT_NE(run.out.find(R"(["https://purrfall.example/privacy","https://www.instagram.com/purrfall.game",)"
                           R"("https://flathub.org/apps/io.github.purrfall.Quillberry",)"
                           R"("https://store.line.me/stickershop/author/purrfall/ja"])"),
              std::string::npos)
        << run.out;
}

TEST_F(Outreach, PromotionIconsFollowThePlaysAndTheLanguage) {
    const struct {
        const char* lang;
        int plays;
        bool sticker, moreGames;
        // The expected LINESticker value. With nullptr the script checks instead that PlayNumber_N
        // is still 20. The two "ja" rows sit on either side of the limit: 20 plays show no icon,
        // 21 plays show it and write 0.
        const char* stickerKey;
    } cases[] = {
        {"en", 21, false, false, "1"},
        {"ja", 21, true, false, "0"},
        {"ja", 20, false, false, nullptr},  // not yet offered: no key either
        {"ko", 41, false, true, "1"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case on a save of its own: the keys it writes must not reach the next case.
        const std::string data = TempPath("promotion" + std::to_string(n++));
        // The play count is set ahead of AT_START, whose restart lets the start panel choose its
        // icons by that count.
        Play("savefile set PlayNumber_N int " + std::to_string(c.plays) + "\n" + AT_START +
                 "expect objects.promotionLINEStickerIconButton.active == " + (c.sticker ? "true" : "false") +
                 "\nexpect objects.promotionQBYIconButton.active == " + (c.moreGames ? "true" : "false") +
                 (c.stickerKey ? std::string("\nexpect savefile.LINESticker == ") + c.stickerKey
                               : std::string("\nexpect savefile.PlayNumber_N == 20")) +
                 "\n",
             {"--lang", c.lang, "--data-dir", data});
    }
    // A tap on the icon opens the shop and the icon never shows again.
    Play(
        std::string("savefile set PlayNumber_N int 30\n") + AT_START + R"(click promotionLINEStickerIconButton
expect objects.promotionLINEStickerIconButton.active == false
expect savefile.LINESticker == 1
expect urls.0 == "https://store.line.me/stickershop/author/purrfall/ja"
restart
waituntil objects.startButtonPanel.active == true timeout 8
expect objects.promotionLINEStickerIconButton.active == false
)",
        {"--lang", "ja"});
}

// ---- the crash reporter

struct Death {
    // Stays 0 when the game ended by itself, whatever its exit code.
    int signal = 0;
    std::string err;
};

// Runs the game through the shell and waits for it to end, then returns the signal that killed it
// and what it wrote to stderr. The arguments are not quoted, so paths in them must hold no spaces
// or shell characters.
Death RunToDeath(const std::string& args) {
    // The process id keeps test programs running side by side apart. Calls within one program
    // share the name, which works because each call removes the file before it returns.
    const std::string errFile =
        fs::temp_directory_path() / ("purrfall-crash-" + std::to_string(getpid()) + ".err");
    const int status =
        std::system((std::string(PURRFALL_BINARY) + " " + args + " >/dev/null 2>" + errFile).c_str());
    // Exit status 139 gives 139 - 128 = 11, SIGSEGV on Linux. The second branch covers a shell
    // that replaced itself with the game, where the signal is reported directly.
    Death d;
    // system() reports a child killed by a signal as the shell's 128 + signal.
    if (WIFEXITED(status) && WEXITSTATUS(status) > 128)
        d.signal = WEXITSTATUS(status) - 128;
    else if (WIFSIGNALED(status))
        d.signal = WTERMSIG(status);
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    d.err = text.str();
    fs::remove(errFile);
    return d;
}

std::vector<fs::path> Reports(const fs::path& data, const std::string& extension) {
    std::vector<fs::path> files;
    // A run that never crashed may have no crashes folder, and the iterator would throw on a
    // missing one. The files come back in no particular order.
    if (!fs::is_directory(data / "crashes")) return files;
    for (const auto& entry : fs::directory_iterator(data / "crashes"))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    return files;
}

// The script first hands over an advert response id, so the report can be checked for state
// gathered before the crash.
TEST_F(Outreach, AKilledGameLeavesAReportThatTheNextLaunchCollects) {
    const fs::path data = TempPath("crashing");
    const std::string script = TempPath("crash.txt");
    std::ofstream(script) << "waituntil analytics.ready == true timeout 5\n"
                             "call AnalyticsController.AdErrorCheck response-42\n";
    const Death death =
        RunToDeath("--headless --script " + script + " --crash-test segv --data-dir " + data.string());
    EXPECT_EQ(death.signal, SIGSEGV) << death.err;
    const auto reports = Reports(data, ".txt");
    // An ASSERT, because reports[0] is read next.
    ASSERT_EQ(reports.size(), 1u);
    std::ifstream in(reports[0]);
    std::stringstream text;
    text << in.rdbuf();
    const std::string report = text.str();
    EXPECT_EQ(report.rfind("signal SIGSEGV\n", 0), 0u) << report;
    EXPECT_NE(report.find("version: 0.1.0"), std::string::npos);
    EXPECT_NE(report.find("ad_response_id = response-42"), std::string::npos) << report;
    EXPECT_NE(report.find("CrashForTest"), std::string::npos) << report;  // the backtrace names functions
    // The closing line shows that the report was written to its end and not cut off by the dying
    // process.
    EXPECT_NE(report.find("\nend\n"), std::string::npos);

    // Same data folder, but without --crash-test: this launch must print the earlier report and
    // live.
    const Death next = RunToDeath("--headless --frames 5 --data-dir " + data.string());
    EXPECT_EQ(next.signal, 0);
    EXPECT_NE(next.err.find("Crash report of an earlier run"), std::string::npos) << next.err;
    EXPECT_NE(next.err.find("signal SIGSEGV"), std::string::npos);
    // Collecting a report takes it from .txt to .reported, which is why the third launch below
    // finds nothing to print.
    EXPECT_EQ(Reports(data, ".txt").size(), 0u);
    EXPECT_EQ(Reports(data, ".reported").size(), 1u);
    EXPECT_EQ(RunToDeath("--headless --frames 5 --data-dir " + data.string()).err.find("Crash report"),
              std::string::npos);
}

// An uncaught exception ends in std::terminate, which aborts, hence SIGABRT. The report has to
// open with the exception's text instead of a signal name.
TEST_F(Outreach, AnExceptionNobodyCaughtIsReportedWithItsText) {
    const fs::path data = TempPath("throwing");
    const Death death =
        RunToDeath("--headless --frames 5 --crash-test exception --data-dir " + data.string());
    EXPECT_EQ(death.signal, SIGABRT);
    const auto reports = Reports(data, ".txt");
    ASSERT_EQ(reports.size(), 1u);
    std::ifstream in(reports[0]);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "exception: crash test: an exception nobody caught");
}

}  // namespace
}  // namespace purrfall::test
