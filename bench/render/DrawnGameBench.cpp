// What drawing costs a player: a whole normal game autoplayed headless and drawn every frame, at three
// screen sizes (the frame's mean, median, 99th percentile and worst, and the worst frame that was not a
// screen's first), and what an idle window costs: the start panel and a paused game in the real frame
// loop, as the share of one core the process uses.
#include <benchmark/benchmark.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "driver/Driver.h"
#include "engine/Log.h"
#include "game/GameControllerObject.h"
#include "game/GameData.h"
#include "game/GameLifecycle.h"
#include "ui/RenderSystem.h"

namespace purrfall {
namespace {

std::filesystem::path Folder(const char* what) {
    return std::filesystem::temp_directory_path() /
           ("purrfall-bench-" + std::string(what) + "-" + std::to_string(getpid()));
}

// The process's peak resident memory starts again from what it holds now, the heap's free pages given
// back first: each game's peakRssMB is its own, not the largest of those run before it in this process.
void ResetPeakMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Range 2: 1 drawn every frame, 0 not drawn at all (the same game, for the memory it takes without
// pictures: peakRssMB of the two at one size is what drawing costs).
void BM_DrawnGame(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    const bool drawn = state.range(2) != 0;
    const std::filesystem::path folder = Folder("drawn");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "game.txt") << "savefile set TutorialCheck bool true\nrestart\n"
                                          "waituntil objects.startButtonPanel.active == true timeout 8\n"
                                          "waituntil objects.adConsentPanel.active == true timeout 8\n"
                                          "click adConsentNonPersonalisedButton\n"
                                          "click normalPlayButton\nautoplay 600\n";
    nlohmann::json stats;
    for (auto _ : state) {
        Options options;
        options.headless = true;
        options.renderEveryFrame = drawn;
        options.stats = true;
        options.seed = 7;
        options.screenWidth = width, options.screenHeight = height;
        options.script = (folder / "game.txt").string();
        options.dataDir = (folder / "data").string();
        std::filesystem::remove_all(folder / "data");
        std::ostringstream out, err;
        Log::SetEcho(false);
        ResetPeakMemory();
        RunHeadless(options, out, err);
        Log::SetEcho(true);
        std::string line, last;
        std::istringstream lines(out.str());
        while (std::getline(lines, line))
            if (!line.empty() && line.front() == '{') last = line;
        stats = nlohmann::json::parse(last, nullptr, false);
    }
    std::filesystem::remove_all(folder);
    if (!stats.is_object()) {
        state.SkipWithError("the game gave no statistics");
        return;
    }
    state.counters["frames"] = stats["frames"].get<double>();
    for (const char* key : {"mean", "p50", "p99", "max"})
        state.counters[std::string("frame_") + key] = stats["frameMs"][key].get<double>();
    state.counters["render_p99"] = drawn ? stats["renderMs"]["p99"].get<double>() : 0.0;
    state.counters["peakRssMB"] = stats["peakRssMB"].get<double>();
    state.counters["laterMax"] = stats.value("laterMaxMs", 0.0);
    state.counters["firstFrame"] = stats.value("firstFrameMs", 0.0);
    state.counters["screenFirsts"] = stats.value("screenFirstFrames", 0.0);
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) +
                   (drawn ? " drawn, ms" : " undrawn, ms"));
}
BENCHMARK(BM_DrawnGame)
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 0})
    ->Args({720, 1280, 1})
    ->Args({720, 1280, 0})
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The windowed game on a fresh data folder, past its opening (run at full speed, undrawn); null, with the
// benchmark skipped, where no window opens. The log stays quiet until the caller turns it back on.
std::unique_ptr<App> OpenWindowedApp(const std::filesystem::path& folder, benchmark::State& state) {
    Options options;
    options.dataDir = (folder / "data").string();
    options.seed = 3;
    Log::SetEcho(false);
    std::unique_ptr<App> app;
    try {
        app = std::make_unique<App>(options);
    } catch (const std::exception& e) {
        Log::SetEcho(true);
        state.SkipWithError(e.what());
        return nullptr;
    }
    for (int i = 0; i < 420; ++i) app->StepFrame(App::FRAME_SECONDS, false);
    return app;
}

// The window's own loop for three seconds on the start panel (range 0) or in a paused game (range 1):
// the share of one core it takes (cpuPercent), and the frames it drew.
void BM_IdleWindow(benchmark::State& state) {
    const std::filesystem::path folder = Folder("idle");
    std::unique_ptr<App> app = OpenWindowedApp(folder, state);
    if (!app) return;  // the opening, at full speed
    if (state.range(0) == 1) {
        GameData& c = *GameControllerPart<GameData>(app->GetEngine());
        c.player.tutorialCheck = true;
        GameControllerPart<GameLifecycle>(app->GetEngine())->ResetGame(1);
        for (int i = 0; i < 600 && !c.play.gameStartCheck; ++i) app->StepFrame(App::FRAME_SECONDS, false);
        for (int i = 0; i < 60; ++i) app->StepFrame(App::FRAME_SECONDS, false);
        GameControllerPart<GameLifecycle>(app->GetEngine())->PauseGame();
        for (int i = 0; i < 90; ++i) app->StepFrame(App::FRAME_SECONDS, false);  // the pause panel settles
    }
    // Drawn for a second first: the screen's first frames rasterise its pictures, which is no idle work.
    app->RunWindowFor(1.0);
    double cpu = 0, wall = 0;
    std::uint64_t drawn = 0, run = 0;
    for (auto _ : state) {
        const std::uint64_t loops = app->LoopFrames();
        const std::uint64_t before = RenderSystem::Of(app->GetEngine()).FramesDrawn();
        const double cpu0 = ProcessSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        app->RunWindowFor(3.0);
        cpu += ProcessSeconds() - cpu0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        drawn += RenderSystem::Of(app->GetEngine()).FramesDrawn() - before;
        run += app->LoopFrames() - loops;
    }
    app.reset();
    Log::SetEcho(true);
    std::filesystem::remove_all(folder);
    state.counters["cpuPercent"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
    state.counters["framesDrawn"] = double(drawn) / double(state.iterations());
    state.counters["framesRun"] = double(run) / double(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "start panel" : "paused game");
}
BENCHMARK(BM_IdleWindow)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// A game playing in the window, every frame drawn and presented (the window's renderer: a GPU's where
// there is one, else the CPU's; SDL_RENDER_DRIVER=software asks for the CPU's): the frame's cost.
void BM_WindowFrame(benchmark::State& state) {
    const std::filesystem::path folder = Folder("window");
    std::unique_ptr<App> app = OpenWindowedApp(folder, state);
    if (!app) return;
    GameData& c = *GameControllerPart<GameData>(app->GetEngine());
    c.player.tutorialCheck = true;
    GameControllerPart<GameLifecycle>(app->GetEngine())->ResetGame(1);
    for (int i = 0; i < 600 && !c.play.gameStartCheck; ++i) app->StepFrame(App::FRAME_SECONDS, false);
    for (int i = 0; i < 30; ++i) app->StepFrame(App::FRAME_SECONDS, true);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        RenderSystem::Of(app->GetEngine()).Invalidate();
        app->StepFrame(App::FRAME_SECONDS, true);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    const bool gpu = app->DrawsOnGpu();
    app.reset();
    Log::SetEcho(true);
    std::filesystem::remove_all(folder);
    std::sort(ms.begin(), ms.end());
    state.counters["frame_p50"] = ms[ms.size() / 2];
    state.counters["frame_p99"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.SetLabel(gpu ? "GPU renderer" : "CPU renderer");
}
BENCHMARK(BM_WindowFrame)->Iterations(300)->Repetitions(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace purrfall
