// What the headless driver costs on top of the game: reading a script, and checking a condition every
// frame of a `waituntil` against plain `frames` (each run starts the real app headless on its scene).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Options.h"
#include "driver/Driver.h"
#include "driver/Script.h"
#include "engine/Log.h"

namespace purrfall {
namespace {

void BM_ParseScript(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 250; ++i)
        text +=
            "tap 540 960\nwaituntil objects.startPanel.active == true timeout 5\n"
            "expect controller.coinNumber >= 10  # coins\ncall PlayModeButton 2\n";
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(Script::Parse(text, error));
    state.SetItemsProcessed(state.iterations() * 1000);  // lines
}
BENCHMARK(BM_ParseScript);

// 600 frames of the app, then how they are driven: 0 plain frames, 1 a check of the clock each frame, 2 a
// check of one object each frame, 3 a check of the whole object list each frame.
void BM_SixHundredFrames(benchmark::State& state) {
    static const char* scripts[] = {
        "frames 600\n",
        "waituntil frame >= 600\n",
        "waituntil objects.nothing-by-this-name.active == true timeout 10\n",
        "waituntil objects contains \"nothing-by-this-name\" timeout 10\n",
    };
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("purrfall-bench-driver-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string script = (folder / "script.txt").string();
    std::ofstream(script) << scripts[state.range(0)];
    Options options;
    options.headless = true;
    options.script = script;
    options.dataDir = (folder / "data").string();
    Log::SetEcho(false);
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        // The last two end by their timeout (exit 1): the checks ran on every frame.
        benchmark::DoNotOptimize(RunHeadless(options, out, err));
    }
    Log::SetEcho(true);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SixHundredFrames)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace purrfall
