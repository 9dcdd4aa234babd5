// What verifying a game costs: a real autoplayed normal game (about a minute and a half, to its overflow)
// recorded once, then played back headless and checked at every three seconds, as a verifier does; with
// the size of the replay as recorded and as the game sends it (deflated).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Options.h"
#include "app/Replay.h"
#include "driver/Driver.h"
#include "engine/Log.h"

namespace purrfall {
namespace {

class RecordedGame : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        folder =
            std::filesystem::temp_directory_path() / ("purrfall-bench-replay-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "data");
        std::ofstream(folder / "data" / "config.json") << R"({"adverts": {"askConsent": false}})";
        std::ofstream(folder / "game.txt") << "savefile set TutorialCheck bool true\nrestart\n"
                                              "waituntil objects.startButtonPanel.active == true timeout 8\n"
                                              "wait 1\nclick normalPlayButton\n"
                                              "waituntil controller.gameStartCheck == true timeout 5\n"
                                              "autoplay 180\n";
        Options options;
        options.headless = true;
        options.seed = 3;
        options.dataDir = (folder / "data").string();
        options.script = (folder / "game.txt").string();
        options.record = (folder / "game.pfr").string();
        Log::SetEcho(false);
        std::ostringstream out, err;
        RunHeadless(options, out, err);
        replay.headless = true;
        replay.replay = options.record;
    }
    void TearDown(const benchmark::State&) override {
        Log::SetEcho(true);
        std::filesystem::remove_all(folder);
    }

protected:
    std::filesystem::path folder;
    Options replay;
};

BENCHMARK_DEFINE_F(RecordedGame, Verify)(benchmark::State& state) {
    int status = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        status = PlayReplay(replay, out, err);
    }
    if (status != 0) state.SkipWithError("the recorded game did not verify");
    state.counters["bytes"] = double(std::filesystem::file_size(replay.replay));
    // What goes to the services: the replay deflated.
    std::ifstream file(replay.replay, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    state.counters["sentBytes"] = double(Replay::Compress(bytes.str()).size());
}
BENCHMARK_REGISTER_F(RecordedGame, Verify)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace purrfall
