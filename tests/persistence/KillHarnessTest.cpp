// The kill harness: a new player's first run played whole (the advert question answered, one game counted),
// then the game binary in a write-heavy autoplay (sound switch, background backups, whole games to their
// statistics, restarts) on the same data folder, killed with SIGKILL at random moments, again and again.
// After each kill it counts a torn file (a save or settings file that is not sound, a first install that is
// not complete, temporary files left over once the next game has started) and every player value that went
// back from what an earlier kill had left. A few kills run in `make test`; more on request:
//   PURRFALL_KILLS=800 PURRFALL_KILL_SECONDS=3 build/test_persistence --gtest_filter='KillHarness.*'
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "StorageFixture.h"
#include "engine/Log.h"
#include "storage/SaveFile.h"
#include "storage/SettingsStore.h"

extern char** environ;

namespace purrfall {
namespace {

int FromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// One game as a player plays it from the start panel: through the tutorial when it is the first, to the end
// of the box, and on until its statistics are written (the leftover cats pop one by one first).
const char* const ONE_GAME =
    "waituntil objects.startButtonPanel.active == true timeout 10\ncall ResetGame 1\nautoplay 600\n"
    "waituntil controller.gameoverStartCheck == true timeout 5\nwait 30\n";

// A new player's first run: the advert question comes first, then one whole game.
std::string FirstRunScript() {
    return std::string(
               "frames 1\nexpect objects.adConsentPanel.active == true\n"
               "click adConsentNonPersonalisedButton\n") +
           ONE_GAME;
}

std::string WriteHeavyScript() {
    std::string script = "frames 1\n";
    for (int game = 0; game < 50; ++game) {
        for (int i = 0; i < 3; ++i)
            script +=
                "call SoundManager.SoundOnOffButton\napp background\nframes 1\napp foreground\nframes 1\n";
        script += std::string(ONE_GAME) + "restart\n";
    }
    return script;
}

// The game on data with script, its output to /dev/null; the child's id.
pid_t Launch(const std::filesystem::path& data, const std::string& script, int seed) {
    const std::string dataArg = data.string(), seedArg = std::to_string(seed);
    std::vector<std::string> args = {PURRFALL_BINARY, "--headless", "--script", script,
                                     "--data-dir",    dataArg,      "--seed",   seedArg};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (posix_spawn(&child, PURRFALL_BINARY, &actions, nullptr, argv.data(), environ) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

class KillHarness : public DataFolderTest {};

TEST_F(KillHarness, KilledGamesNeverTearTheSaveNorTakeBackWhatThePlayerHad) {
    Log::SetEcho(false);
    const int kills = FromEnvironment("PURRFALL_KILLS", 6);
    const double longest = FromEnvironment("PURRFALL_KILL_SECONDS", 3);
    const std::filesystem::path data = folder / "data";
    const std::string script = (folder / "heavy.txt").string(), first = (folder / "first.txt").string();
    std::ofstream(script) << WriteHeavyScript();
    std::ofstream(first) << FirstRunScript();

    // What may only grow, as the player earns it; a value below the last one seen went back.
    const char* const growing[] = {"PlayNumber_N", "TopScore_N", "MaxBallNumber", "CoinNumber"};
    std::map<std::string, int> seen;

    // The player's first run, whole: a kill can only take back what was counted, so a game is counted
    // before any kill.
    {
        const pid_t child = Launch(data, first, 99);
        ASSERT_GT(child, 0);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first run's script failed";
        SaveFile save(data);
        ASSERT_TRUE(save.FileSound());
        for (const char* key : growing) seen[key] = save.ReadIntOr(key, 0);
        ASSERT_GE(seen["PlayNumber_N"], 1) << "the first run's game was counted";
    }
    const int countedFirst = seen["PlayNumber_N"];
    std::mt19937 random(FromEnvironment("PURRFALL_KILL_SEED", 14));
    std::uniform_real_distribution<double> moment(0.0, longest);
    int torn = 0, wentBack = 0, incomplete = 0, leftovers = 0, launches = 0;

    for (int kill = 0; kill < kills; ++kill) {
        const pid_t child = Launch(data, script, kill);
        ASSERT_GT(child, 0);
        ++launches;
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        SaveFile save(data);
        if (save.FileExists()) {
            if (!save.FileSound())
                ++torn;
            else if (!save.KeyExists("TutorialCheck") || !save.KeyExists("CatAcc4Data"))
                ++incomplete;
            else
                for (const char* key : growing) {
                    const int value = save.ReadIntOr(key, 0);
                    if (seen.count(key) && value < seen[key]) {
                        ++wentBack;
                        ADD_FAILURE() << key << " went back from " << seen[key] << " to " << value;
                    }
                    seen[key] = std::max(seen[key], value);
                }
        }
        {
            std::ifstream in(data / SettingsStore::FILE_NAME);
            std::stringstream text;
            text << in.rdbuf();
            if (in && !nlohmann::json::accept(text.str())) ++torn;
        }
        // A killed writer may leave its temporary file; the next game clears it before it writes.
        if (kill > 0 && TemporaryFilesIn(data) > 1) ++leftovers;
    }
    std::cout << "kill harness: " << kills << " kills (at up to " << longest << " s), " << torn << " torn, "
              << incomplete << " incomplete first installs, " << wentBack << " values went back, "
              << leftovers << " piles of leftovers; PlayNumber_N " << countedFirst << " after the first run, "
              << seen["PlayNumber_N"] << " at the end, CoinNumber " << seen["CoinNumber"] << std::endl;
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(incomplete, 0);
    EXPECT_EQ(wentBack, 0);
    EXPECT_EQ(leftovers, 0);
    EXPECT_EQ(launches, kills);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace purrfall
