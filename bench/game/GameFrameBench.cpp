// What one frame of play costs in the real game, headless at 1080x1920 with the software renderer: the
// physics steps, every update and the drawing, with a box of 120 settled cats of mixed levels, and with
// merges going on all the time on top of such a box.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "economy/AdController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/BallController.h"
#include "game/BallSpawner.h"
#include "game/GameControllerObject.h"
#include "game/GameData.h"
#include "game/GameLifecycle.h"
#include "physics/Rigidbody2D.h"

namespace purrfall {
namespace {

class FullBox : public benchmark::Fixture {
public:
    static constexpr int BALLS = 120;

    void SetUp(const benchmark::State&) override {
        folder = std::filesystem::temp_directory_path() / ("purrfall-bench-game-" + std::to_string(getpid()));
        Options options;
        options.headless = true;
        options.dataDir = (folder / "data").string();
        options.seed = 5;
        Log::SetEcho(false);
        app = std::make_unique<App>(options);
        Frames(400);  // past the opening
        // A player who answered the advert question on the first run: no panel covers the box.
        if (AdController::instance) AdController::instance->ConsentNonPersonalisedButton();
        GameData& c = *GameControllerPart<GameData>(app->GetEngine());
        c.player.tutorialCheck = true;  // straight into play
        // A player who has met every cat: a merge never stops the game to show a new one.
        c.player.maxBallNumber = BallController::MAX_LEVEL;
        GameControllerPart<GameLifecycle>(app->GetEngine())->ResetGame(1);
        while (!c.play.gameStartCheck) Frames(1);
        // The box below is fuller than the start line allows: keep the game going regardless.
        for (const char* zone : {"startLine", "dangerousArea"})
            if (GameObject* o = app->GetEngine().FindByName(zone)) o->SetActive(false);
        // Twelve columns of the five dropped levels from the floor up; they may not merge, so the box stays
        // full.
        for (int i = 0; i < BALLS; ++i) {
            const int column = i % 12, row = i / 12;
            Place(1 + (column * 3 + row * 2) % 5, -495.0f + 90.0f * float(column),
                  -640.0f + 95.0f * float(row), false);
        }
        Frames(300);  // settle
        physicsMs = updateMs = renderMs = 0;
        frameMs.clear();
    }
    void TearDown(const benchmark::State&) override {
        app.reset();
        Log::SetEcho(true);
        std::filesystem::remove_all(folder);
    }

protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app->StepFrame(App::FRAME_SECONDS, true);
    }
    // A landed cat at rest, as if dropped there long ago.
    void Place(int level, float x, float y, bool mergeable) {
        GameData& c = *GameControllerPart<GameData>(app->GetEngine());
        const BallSpawner& spawner = *GameControllerPart<BallSpawner>(app->GetEngine());
        GameObject& o =
            app->GetEngine().Instantiate(*spawner.ballPrefab.at(std::size_t(level - 1)), {x, y, 0});
        c.ballPool.push_back(o.Handle());
        auto& ball = *o.GetComponent<BallController>();
        ball.waitCheck = false;
        ball.droppedCheck = ball.landedCheck = true;
        ball.startCollisionCheck = mergeable;
        ball.body->SetType(BodyType::Dynamic);
        ball.SetSettledLayer();
    }
    // One drawn frame, with the engine's own account of where its time went.
    void Frame() {
        const auto begin = std::chrono::steady_clock::now();
        app->StepFrame(App::FRAME_SECONDS, true);
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        const FrameTimings& t = app->GetEngine().LastFrameTimings();
        physicsMs += t.physicsMs, updateMs += t.updateMs, renderMs += t.renderMs;
    }
    void Report(benchmark::State& state) const {
        const double n = double(state.iterations());
        state.counters["physicsMs"] = physicsMs / n;
        state.counters["updateMs"] = updateMs / n;
        state.counters["renderMs"] = renderMs / n;
        state.counters["balls"] = double(GameControllerPart<GameData>(app->GetEngine())->ballPool.size());
        state.counters["score"] = double(GameControllerPart<GameData>(app->GetEngine())->play.scoreNumber);
        // The frame's median, 99th percentile and worst (wall time).
        std::vector<double> sorted = frameMs;
        if (sorted.empty()) return;
        std::sort(sorted.begin(), sorted.end());
        state.counters["frame_p50"] = sorted[sorted.size() / 2];
        state.counters["frame_p99"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        state.counters["frame_max"] = sorted.back();
    }

    std::filesystem::path folder;
    std::unique_ptr<App> app;
    double physicsMs = 0, updateMs = 0, renderMs = 0;
    std::vector<double> frameMs;
};

BENCHMARK_DEFINE_F(FullBox, SettledFrame)(benchmark::State& state) {
    for (auto _ : state) Frame();
    Report(state);
}
BENCHMARK_REGISTER_F(FullBox, SettledFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// The settled box again, its cats lying at all angles, as cats that have rolled come to rest.
BENCHMARK_DEFINE_F(FullBox, SettledTurnedFrame)(benchmark::State& state) {
    int i = 0;
    for (ObjectHandle h : GameControllerPart<GameData>(app->GetEngine())->ballPool)
        if (GameObject* o = app->GetEngine().Get(h)) o->transform.localRotation = float((i++ * 37) % 360);
    for (auto _ : state) Frame();
    Report(state);
}
BENCHMARK_REGISTER_F(FullBox, SettledTurnedFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// Every sixth frame a pair of equal cats meets above the pile: merges, pops, fish and banners run all along.
BENCHMARK_DEFINE_F(FullBox, FrameWhileMerging)(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 6 == 0) {
            const float x = -300.0f + float((frame * 37) % 600);
            Place(1, x - 41.0f, 450.0f, true);
            Place(1, x + 41.0f, 450.0f, true);
        }
        Frame();
    }
    Report(state);
}
BENCHMARK_REGISTER_F(FullBox, FrameWhileMerging)->Unit(benchmark::kMillisecond)->Iterations(300);

// The same, with every cat in the box turning (each frame at a new angle, its accessory layers with it),
// as cats that roll are drawn.
BENCHMARK_DEFINE_F(FullBox, FrameWhileMergingAndTurning)(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 6 == 0) {
            const float x = -300.0f + float((frame * 37) % 600);
            Place(1, x - 41.0f, 450.0f, true);
            Place(1, x + 41.0f, 450.0f, true);
        }
        int i = 0;
        for (ObjectHandle h : GameControllerPart<GameData>(app->GetEngine())->ballPool)
            if (GameObject* o = app->GetEngine().Get(h))
                o->transform.localRotation = float((frame * 7 + i++ * 37) % 360);
        Frame();
    }
    Report(state);
}
BENCHMARK_REGISTER_F(FullBox, FrameWhileMergingAndTurning)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace purrfall
