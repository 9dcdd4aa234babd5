/*
 * Checks the command line at two depths: ParseOptions is called directly with lists of arguments,
 * and the built game is run through a shell for its exit status and what it prints. The direct
 * tests look at the parsed fields or at the error text, while the shell tests see only what a
 * player's terminal would. Each test stands alone, sharing no state with the others.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Options.h"

namespace purrfall {
namespace {

TEST(CommandLine, GoodOptionsAreRead) {
    const ParseResult r = ParseOptions({"--headless", "--frames", "600", "--seed", "7", "--size", "720x1280",
                                        "--data-dir", "/tmp/x", "--clock", "2026-12-29 23:59:58", "--stats",
                                        "--services", "https://services.example:8787"});
    // An empty error is how a successful parse shows itself. The assertion ends the test here, so
    // a refused command line is reported once with its message and not again for each field.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 600u);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.screenWidth, 720);
    EXPECT_EQ(r.options.screenHeight, 1280);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.clock, "2026-12-29 23:59:58");
    EXPECT_EQ(r.options.servicesUrl, "https://services.example:8787");
}

TEST(CommandLine, BadOptionsNameTheirFault) {
    // Each mentions is only a fragment looked for anywhere in the error, so the words around it
    // can change freely, but the option's name and the complaint cannot.
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-3"}, "--seed needs a whole number"},
        {{"--seed", "12abc"}, "--seed needs a whole number"},
        {{"--headless", "--frames", "many"}, "--frames needs a whole number"},
        {{"--headless", "--size", "1080by1920"}, "--size needs WIDTHxHEIGHT"},
        {{"--headless", "--clock", "tomorrow"}, "--clock needs"},
        {{"--frames", "10"}, "need --headless"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--lang", "xx"}, "--lang needs one of en, ko, ja, zh-tw, zh-sc, es, pt, not 'xx'"},
        {{"--lang", "JA"}, "--lang needs one of"},
        {{"--lang"}, "--lang needs a value"},
        {{"--services", "ftp://x"}, "--services needs an http:// or https:// address"},
        {{"--replay", "game.pfr"}, "need --headless"},
        {{"--headless", "--replay", "a.pfr", "--script", "s.txt"}, "no --script or --record with it"},
        {{"--record"}, "--record needs a value"},
    };
    for (const auto& c : cases) {
        const ParseResult r = ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << "got: " << r.error;
    }
}

int RunGame(const std::string& args) {
    // The arguments pass through the shell as one string, so a value with spaces needs its own
    // quotes.
    const int status = std::system((std::string(PURRFALL_BINARY) + " " + args + " >/dev/null 2>&1").c_str());
    // std::system gives a wait status, not an exit code: an exit with 2 has to be unpacked first.
    // -1 lies outside 0 to 255, so an abnormal end matches no expected status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLine, TheGameExitsWithTheRightStatus) {
    EXPECT_EQ(RunGame("--bogus"), 2);
    EXPECT_EQ(RunGame("--seed x"), 2);
    EXPECT_EQ(RunGame("--headless --frames 1 --lang xx"), 2);
    EXPECT_EQ(RunGame("--help"), 0);
    EXPECT_EQ(RunGame("--version"), 0);
    EXPECT_EQ(RunGame("--headless --frames 600"), 0);
}

// The windowed game where no window can be seen: one line naming the cause and --headless, status 1 (and
// not a game playing on unseen), and nothing else on the terminal (Wayland's complaint about a missing
// XDG_RUNTIME_DIR included). SDL_VIDEODRIVER is cleared, as a player's shell has it.
TEST(CommandLine, WithoutADisplayTheWindowedGameSaysSoAndExits1) {
    const struct {
        const char* display;
        const char* cause;
    } cases[] = {
        {"-u DISPLAY", "there is no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
        {"DISPLAY=:97", "the display :97 cannot be opened"},
    };
    for (const auto& c : cases) {
        const std::string err = ::testing::TempDir() + "purrfall-nodisplay.txt";
        // c.display sits after the -u options and before the assignments because env accepts
        // either form there. If the game did open a window and play on, timeout would end it after
        // 20 seconds with status 124, failing the check for 1 instead of hanging the test.
        const std::string command = std::string("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR ") +
                                    c.display + " ALSOFT_DRIVERS=null timeout 20 " + PURRFALL_BINARY + " --data-dir " + ::testing::TempDir() +
                                    "purrfall-nodisplay >/dev/null 2>" + err;
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.display;
        std::ifstream in(err);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The whole text is compared, so one extra line from a library fails the case.
        EXPECT_EQ(text, std::string("purrfall: cannot open a window: ") + c.cause +
                            "; use --headless to run the game without a window\n");
    }
}

}  // namespace
}  // namespace purrfall
