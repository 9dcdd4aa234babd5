// What the headless driver costs on top of the game: reading a script, and building the part of the
// state that a check reads, which `waituntil` does before every frame (on the game's own scene).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/App.h"
#include "app/Options.h"
#include "driver/DriverUi.h"
#include "driver/Script.h"
#include "engine/Log.h"
#include "services/StateSections.h"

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

// The real app, headless, two seconds into its opening.
class GameScene : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        folder =
            std::filesystem::temp_directory_path() / ("purrfall-bench-driver-" + std::to_string(getpid()));
        Options options;
        options.headless = true;
        options.dataDir = (folder / "data").string();
        Log::SetEcho(false);
        app = std::make_unique<App>(options);
        for (int i = 0; i < 120; ++i) app->StepFrame(App::FRAME_SECONDS, false);
    }
    void TearDown(const benchmark::State&) override {
        app.reset();
        Log::SetEcho(true);
        std::filesystem::remove_all(folder);
    }

protected:
    std::filesystem::path folder;
    std::unique_ptr<App> app;
};

BENCHMARK_F(GameScene, EveryObject)(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DriverUi::Objects(app->GetEngine()));
    state.counters["objects"] = static_cast<double>(DriverUi::Objects(app->GetEngine()).size());
}

BENCHMARK_F(GameScene, OneObject)(benchmark::State& state) {
    const std::string name = DriverUi::Objects(app->GetEngine()).items().begin().key();
    for (auto _ : state) benchmark::DoNotOptimize(DriverUi::Objects(app->GetEngine(), name));
}

BENCHMARK_F(GameScene, GameSections)(benchmark::State& state) {
    const StateSections& sections = app->GetEngine().Service<StateSections>();
    for (auto _ : state) {
        nlohmann::json json;
        sections.WriteInto(json);
        benchmark::DoNotOptimize(json);
    }
}

}  // namespace
}  // namespace purrfall
