// The game in a page: the browser calls one frame of the game in each of its frame callbacks (there is no
// loop of our own to block in), and the page reads the frames' cost through two exported functions.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "driver/DriverUi.h"
#include "driver/FrameStats.h"
#include "engine/GameObject.h"
#include "services/DriverGameHooks.h"
#include "services/StateSections.h"
#include "ui/PictureCache.h"
#include "ui/RenderSystem.h"

namespace purrfall {

namespace {
struct Page {
    std::unique_ptr<App> app;
    std::chrono::steady_clock::time_point last;
    std::chrono::steady_clock::time_point measuredSince;
    FrameStats stats;
    bool announced = false;
    // A probe's hold: the frames stop (the last one stays on the screen) once the named object has been
    // active for that many seconds of real time, as a script's "waituntil ... active" then "wait S" would.
    std::string holdName;
    double holdSeconds = 0;
    double activeSince = -1;
    bool held = false;
    // A probe's fixed clock: each frame is 1/60 s of time however long it really took, as in the headless
    // driver (the desktop's screenshots are taken that way).
    bool fixedClock = false;
    // The frames over the goal's 8 ms since the last reset (the latest SLOW_KEPT of them), each with
    // where its time went, for the page's probes to say what the slow frames are.
    struct Slow {
        std::uint64_t frame;
        double ms, physicsMs, updateMs, renderMs, restMs, recordMs, drawMs;
        long damagePixels;
        bool firstSight;
        std::size_t made, ahead, firstSights;
        std::vector<std::string> waitedFor;
    };
    static constexpr double SLOW_MS = 8.0;
    static constexpr std::size_t SLOW_KEPT = 64;
    std::deque<Slow> slow;
};
Page* page = nullptr;

void WatchHold() {
    if (page->holdName.empty()) return;
    Engine& engine = page->app->GetEngine();
    const double now = engine.GetTime().unscaledTime;
    const GameObject* object = engine.FindByName(page->holdName);
    if (page->activeSince < 0) {
        if (object && object->ActiveInHierarchy()) page->activeSince = now;
        return;
    }
    if (now - page->activeSince >= page->holdSeconds - 1e-6) {
        page->held = true;
        // The held frame as a screenshot of it would be: no picture still standing in at another size.
        page->app->PresentSettledFrame();
    }
}

void Frame(void*) {
    using Clock = std::chrono::steady_clock;
    if (page->held) {
        page->last = Clock::now();  // no time passes while held
        return;
    }
    const auto begin = Clock::now();
    const double elapsed =
        page->fixedClock ? App::FRAME_SECONDS : std::chrono::duration<double>(begin - page->last).count();
    page->last = begin;
    const PictureCache& cache = PictureCache::Of(page->app->GetEngine());
    const std::size_t rastersBefore = cache.RasterCount();
    page->app->StepFrame(elapsed, true);
    WatchHold();
    const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    Engine& engine = page->app->GetEngine();
    const FrameTimings& timings = engine.LastFrameTimings();
    const RenderSystem& render = RenderSystem::Of(engine);
    const bool firstSight = render.LastFrameFirstSights();
    page->stats.Add(frameMs, timings, firstSight);
    if (frameMs > Page::SLOW_MS) {
        // The rest: the events read before the frame and the picture handed to the canvas after it.
        const double rest = frameMs - timings.physicsMs - timings.updateMs - timings.renderMs;
        page->slow.push_back({engine.GetTime().frameCount, frameMs, timings.physicsMs, timings.updateMs,
                              timings.renderMs, rest, render.LastRecordMs(), render.LastDrawMs(),
                              render.LastDamagePixels(), firstSight, cache.RasterCount() - rastersBefore,
                              cache.AheadCount(), cache.FirstSightCount(), cache.WaitedFor()});
        if (page->slow.size() > Page::SLOW_KEPT) page->slow.pop_front();
    }
    if (page->stats.Frames() == 1 && !page->announced) {
        page->announced = true;
        EM_ASM({
            if (Module.purrfallFirstFrame) Module.purrfallFirstFrame();
        });
    }
    if (page->app->QuitRequested()) emscripten_cancel_main_loop();
}
}  // namespace

void App::PresentSettledFrame() {
    RenderSystem::Of(*engine).Draw(true);
    if (renderer) Present();
}

void App::RunInPage(std::unique_ptr<App> app) {
    page = new Page;  // lives as long as the page
    page->app = std::move(app);
    page->last = page->measuredSince = std::chrono::steady_clock::now();
    page->fixedClock =
        EM_ASM_INT({ return new URLSearchParams(location.search).get('clock') == 'fixed' ? 1 : 0; });
    // 0: one frame per browser frame callback (requestAnimationFrame), at the display's rate.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
}

}  // namespace purrfall

extern "C" {
// The frames' cost since the last reset as one JSON line (see FrameStats); the page's own probe.
EMSCRIPTEN_KEEPALIVE const char* purrfall_frame_stats() {
    static std::string line;
    if (!purrfall::page) return "{}";
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - purrfall::page->measuredSince)
            .count();
    line = purrfall::page->stats.Line(wall);
    nlohmann::json slow = nlohmann::json::array();
    auto rounded = [](double ms) { return std::round(ms * 100) / 100; };
    for (const auto& frame : purrfall::page->slow)
        slow.push_back({{"frame", frame.frame},
                        {"ms", rounded(frame.ms)},
                        {"physics", rounded(frame.physicsMs)},
                        {"update", rounded(frame.updateMs)},
                        {"render", rounded(frame.renderMs)},
                        {"rest", rounded(frame.restMs)},
                        {"record", rounded(frame.recordMs)},
                        {"draw", rounded(frame.drawMs)},
                        {"damagePixels", frame.damagePixels},
                        {"firstSight", frame.firstSight},
                        {"made", frame.made},
                        {"ahead", frame.ahead},
                        {"firstSights", frame.firstSights},
                        {"waitedFor", frame.waitedFor}});
    // One more member at the end of the summary's object.
    line.pop_back();
    line += ", \"slowFrames\": " + slow.dump() + "}";
    return line.c_str();
}

// The state the headless driver dumps (see src/app/driver/README.md): the named objects and the game's
// sections, or only the section named ("objects", "controller", "savefile", ...; empty: all).
EMSCRIPTEN_KEEPALIVE const char* purrfall_state(const char* section) {
    static std::string text;
    if (!purrfall::page) return "{}";
    purrfall::Engine& engine = purrfall::page->app->GetEngine();
    const std::string only = section ? section : "";
    nlohmann::json state = nlohmann::json::object();
    state["frame"] = engine.GetTime().frameCount;
    state["realTime"] = engine.GetTime().unscaledTime;
    if (only.rfind("objects.", 0) == 0) {
        state["objects"] = purrfall::DriverUi::Objects(engine, only.substr(8));
        text = state.dump();
        return text.c_str();
    }
    if (only.empty() || only == "objects") state["objects"] = purrfall::DriverUi::Objects(engine);
    engine.Service<purrfall::StateSections>().WriteInto(state, only);
    text = state.dump();
    return text.c_str();
}

// Where a tap reaches the named element, in the game's output pixels: {"x", "y"}, or {"why"} when it
// cannot be tapped now (missing, hidden, covered, not interactable).
EMSCRIPTEN_KEEPALIVE const char* purrfall_click_point(const char* name) {
    static std::string text;
    if (!purrfall::page) return "{}";
    std::string why;
    const auto point =
        purrfall::DriverUi::ClickPoint(purrfall::page->app->GetEngine(), name ? name : "", why);
    nlohmann::json answer =
        point ? nlohmann::json{{"x", point->x}, {"y", point->y}} : nlohmann::json{{"why", why}};
    text = answer.dump();
    return text.c_str();
}

// What a player sees of the game, for a page's probe that plays it: {"game": false} without a game;
// otherwise whether a ball waits, whether the game has ended, where to tap to aim at world x (screen
// pixels), and where to tap a panel that covers the box out of the way (null when none does).
EMSCRIPTEN_KEEPALIVE const char* purrfall_play_hint(float worldX) {
    static std::string text;
    if (!purrfall::page) return "{}";
    purrfall::DriverGameHooks* game = purrfall::DriverGameHooks::Find(purrfall::page->app->GetEngine());
    nlohmann::json answer = {{"game", game != nullptr}};
    if (game) {
        const purrfall::Vec2 aim = game->AimPoint(worldX);
        answer["ballWaiting"] = game->BallWaiting();
        answer["ended"] = game->GameEnded();
        answer["aim"] = {{"x", aim.x}, {"y", aim.y}};
        const auto cover = game->TutorialTapPoint();
        answer["cover"] = cover ? nlohmann::json{{"x", cover->x}, {"y", cover->y}} : nlohmann::json();
    }
    text = answer.dump();
    return text.c_str();
}

// Holds the frames once the named object has been active for seconds (see Page); an empty name lets
// them run again. purrfall_held() says whether the hold has begun.
EMSCRIPTEN_KEEPALIVE void purrfall_hold_after_active(const char* name, double seconds) {
    if (!purrfall::page) return;
    purrfall::page->holdName = name ? name : "";
    purrfall::page->holdSeconds = seconds;
    purrfall::page->activeSince = -1;
    purrfall::page->held = false;
}

EMSCRIPTEN_KEEPALIVE void purrfall_fixed_clock(int on) {
    if (purrfall::page) purrfall::page->fixedClock = on != 0;
}

EMSCRIPTEN_KEEPALIVE int purrfall_held() {
    return purrfall::page && purrfall::page->held ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void purrfall_frame_stats_reset() {
    if (!purrfall::page) return;
    purrfall::page->stats = purrfall::FrameStats();
    purrfall::page->slow.clear();
    purrfall::page->measuredSince = std::chrono::steady_clock::now();
}
}

#endif
