// What the player waits for around the window: closing it (from the close request to the process's
// window and game gone, everything saved), on the start panel and in a game.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/App.h"
#include "app/Options.h"
#include "engine/Log.h"
#include "game/MainController.h"
#include "services/DriverGameHooks.h"

namespace purrfall {
namespace {

std::filesystem::path Folder(const char* what) {
    return std::filesystem::temp_directory_path() /
           ("purrfall-bench-" + std::string(what) + "-" + std::to_string(getpid()));
}

// Range 0: on the start panel; 1: twenty seconds into a game, cats in the box.
void BM_CloseWindow(benchmark::State& state) {
    const std::filesystem::path folder = Folder("close");
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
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
            return;
        }
        for (int i = 0; i < 420; ++i) app->StepFrame(App::FRAME_SECONDS, false);
        if (state.range(0) == 2) {
            MainController& c = *MainController::instance;
            c.ResetGame(1);  // the first game: its tutorial
            for (int i = 0; i < 30; ++i) app->StepFrame(App::FRAME_SECONDS, true);
        }
        if (state.range(0) == 1) {
            MainController& c = *MainController::instance;
            c.player.tutorialCheck = true;
            c.ResetGame(1);
            for (int i = 0; i < 600 && !c.play.gameStartCheck; ++i) app->StepFrame(App::FRAME_SECONDS, false);
            if (DriverGameHooks* hooks = DriverGameHooks::Find(app->GetEngine()))
                for (int i = 0; i < 24; ++i)
                    hooks->PlaceBall(1 + i % 6, Vec2{-400.0f + float(i % 8) * 110.0f, -600.0f + float(i / 8) * 150.0f});
            for (int i = 0; i < 20 * 60; ++i) app->StepFrame(App::FRAME_SECONDS, i % 4 == 0);
        }
        if (state.range(0) != 2) app->RunWindowFor(0.5);
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        app->RunWindowFor(10.0);
        app.reset();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        Log::SetEcho(true);
    }
    std::filesystem::remove_all(folder);
    state.counters["closeMs"] = 1000.0 * total / double(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "start panel" : "in a game");
}
BENCHMARK(BM_CloseWindow)->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->Repetitions(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace purrfall
