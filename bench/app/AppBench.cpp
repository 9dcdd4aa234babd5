// What the player waits for around the window: closing it (from the close request to the process's
// window and game gone, everything saved), on the start panel and in a game; and the cloud buttons'
// no-internet notice against a server that does not answer.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/App.h"
#include "app/Options.h"
#include "economy/TimeController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/GameControllerObject.h"
#include "game/GameData.h"
#include "game/GameLifecycle.h"
#include "game/MainController.h"
#include "persistence/CloudSaveController.h"
#include "services/DriverGameHooks.h"

namespace purrfall {
namespace {

// Times two things a player waits for, each on a fresh App with its own data folder under the temp
// directory. Both benchmarks bring the app to a known screen with StepFrame, which is called back
// to back with no waiting for real time, then take the steady clock around the one action of
// interest. They add up these times themselves and report the mean as a counter, so the set-up
// stays out of that figure. The log's echo is off while an app lives and is turned back on
// afterwards. The process id in the folder name keeps runs side by side apart.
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
        // Each pass starts from an empty folder, or it would launch on what the previous pass had
        // saved.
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
        // Range 2 leaves tutorialCheck alone, unlike range 1, and closes half a second (30 drawn
        // frames) after the reset.
        if (state.range(0) == 2) {
            GameControllerPart<GameLifecycle>(app->GetEngine())
                ->ResetGame(1);  // the first game: its tutorial
            for (int i = 0; i < 30; ++i) app->StepFrame(App::FRAME_SECONDS, true);
        }
        if (state.range(0) == 1) {
            GameData& c = *GameControllerPart<GameData>(app->GetEngine());
            c.player.tutorialCheck = true;
            GameControllerPart<GameLifecycle>(app->GetEngine())->ResetGame(1);
            // At most 600 steps, so a game that fails to start cannot hang the benchmark.
            for (int i = 0; i < 600 && !c.play.gameStartCheck; ++i) app->StepFrame(App::FRAME_SECONDS, false);
            if (DriverGameHooks* hooks = DriverGameHooks::Find(app->GetEngine()))
                for (int i = 0; i < 24; ++i)
                    hooks->PlaceBall(1 + i % 6,
                                     Vec2{-400.0f + float(i % 8) * 110.0f, -600.0f + float(i / 8) * 150.0f});
            // Every fourth step is drawn, 300 of the 1200.
            for (int i = 0; i < 20 * 60; ++i) app->StepFrame(App::FRAME_SECONDS, i % 4 == 0);
        }
        if (state.range(0) != 2) app->RunWindowFor(0.5);
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        // The request goes through SDL's event queue, as a click on the window's close button
        // does, so it has to be queued before the loop runs.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        app->RunWindowFor(10.0);
        // Destroying the app belongs to the wait, so it comes before the clock is read.
        app.reset();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        Log::SetEcho(true);
    }
    std::filesystem::remove_all(folder);
    state.counters["closeMs"] = 1000.0 * total / double(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "start panel" : "in a game");
}
// The count is fixed because each pass needs a whole launch and, for range 1, a game. Real time is
// used since a close may wait without using the CPU.
BENCHMARK(BM_CloseWindow)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A services server that takes connections and never answers, and a player pressing the cloud save and
// then the cloud load: how long until the no-internet notice shows (wall-clock), with the shipped time-outs.
void BM_CloudOfflineNotice(benchmark::State& state) {
    const std::filesystem::path folder = Folder("cloud");
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port lets the system pick a free one, which getsockname reads back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Nothing ever calls accept: the kernel completes connections into the backlog, so a client
    // connects and then waits for a reply until its own time-out.
    listen(listener, 64);
    socklen_t size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    double saveMs = 0, loadMs = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the App is built.
        std::ofstream(folder / "data" / "config.json") << R"({"adverts": {"askConsent": false}})";
        Options options;
        options.headless = true;
        options.dataDir = (folder / "data").string();
        options.servicesUrl = url;
        options.seed = 3;
        Log::SetEcho(false);
        auto app = std::make_unique<App>(options);
        Engine& engine = app->GetEngine();
        auto shown = [&engine](const char* name) {
            const GameObject* o = engine.FindByName(name);
            return o && o->ActiveInHierarchy();
        };
        // Past the opening and the launch's own check.
        for (int i = 0; i < 20000 && !(shown("startButtonPanel") && TimeController::instance &&
                                       TimeController::instance->connectionCheckNumber > 0);
             ++i)
            app->StepFrame(App::FRAME_SECONDS, false);
        CloudSaveController& c = *engine.FindByName("GameController")->GetComponent<CloudSaveController>();
        // Steps frames until the notice is active, giving up after 30 seconds of real time; a
        // result near 30000 ms therefore means it never showed.
        auto timeUntilNotice = [&](auto press) {
            const auto begin = std::chrono::steady_clock::now();
            press();
            while (!shown("internetErrorPanel") &&
                   std::chrono::steady_clock::now() - begin < std::chrono::seconds(30))
                app->StepFrame(App::FRAME_SECONDS, false);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            // Hidden again, or the load's measurement would find the save's notice still up and
            // end at once.
            if (GameObject* notice = engine.FindByName("internetErrorPanel")) notice->SetActive(false);
            return ms;
        };
        saveMs += timeUntilNotice([&c] {
            c.SaveDataToCloudManual();
            c.ClickSaveData();
        });
        loadMs += timeUntilNotice([&c] { c.ClickLoadData(); });
        app.reset();
        Log::SetEcho(true);
    }
    // Closed only after the last app is gone, since without the listener connections would be
    // refused at once instead of left unanswered.
    close(listener);
    std::filesystem::remove_all(folder);
    state.counters["saveNoticeMs"] = saveMs / double(state.iterations());
    state.counters["loadNoticeMs"] = loadMs / double(state.iterations());
}
BENCHMARK(BM_CloudOfflineNotice)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace purrfall
