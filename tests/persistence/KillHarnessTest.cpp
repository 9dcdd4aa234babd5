// The kill harness: the game binary in a write-heavy autoplay (sound switch, background backups, whole
// games, restarts) on one data folder, killed with SIGKILL at random moments, again and again. After each
// kill it counts a torn file (a save or settings file that is not sound, a first install that is not
// complete, temporary files left over once the next game has started) and every player value that went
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

std::string WriteHeavyScript() {
    std::string script = "frames 1\n";
    for (int game = 0; game < 50; ++game) {
        for (int i = 0; i < 3; ++i)
            script +=
                "call SoundManager.SoundOnOffButton\napp background\nframes 1\napp foreground\nframes 1\n";
        script +=
            "waituntil objects.startButtonPanel.active == true timeout 10\ncall ResetGame 1\n"
            "waituntil controller.gameStartCheck == true timeout 10\nautoplay 600\nwait 8\nrestart\n";
    }
    return script;
}

class KillHarness : public DataFolderTest {};

TEST_F(KillHarness, KilledGamesNeverTearTheSaveNorTakeBackWhatThePlayerHad) {
    Log::SetEcho(false);
    const int kills = FromEnvironment("PURRFALL_KILLS", 6);
    const double longest = FromEnvironment("PURRFALL_KILL_SECONDS", 1);
    const std::filesystem::path data = folder / "data";
    const std::string script = (folder / "heavy.txt").string();
    std::ofstream(script) << WriteHeavyScript();

    // What may only grow, as the player earns it; a value below the last one seen went back.
    const char* const growing[] = {"PlayNumber_N", "TopScore_N", "MaxBallNumber", "CoinNumber"};
    std::map<std::string, int> seen;
    std::mt19937 random(FromEnvironment("PURRFALL_KILL_SEED", 14));
    std::uniform_real_distribution<double> moment(0.0, longest);
    int torn = 0, wentBack = 0, incomplete = 0, leftovers = 0, launches = 0;

    for (int kill = 0; kill < kills; ++kill) {
        const std::string dataArg = data.string(), seed = std::to_string(kill);
        std::vector<std::string> args = {PURRFALL_BINARY, "--headless", "--script", script,
                                         "--data-dir",    dataArg,      "--seed",   seed};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, PURRFALL_BINARY, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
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
              << leftovers << " piles of leftovers; PlayNumber_N reached " << seen["PlayNumber_N"]
              << ", CoinNumber " << seen["CoinNumber"] << std::endl;
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(incomplete, 0);
    EXPECT_EQ(wentBack, 0);
    EXPECT_EQ(leftovers, 0);
    EXPECT_EQ(launches, kills);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace purrfall
