// Watching a recorded game: the replay played back in the game's own view at the pace of the clock, with
// pause (Space) and speed (Left slower, Right faster: a quarter to eight times), Escape or closing the
// window to leave. The window's title says how it plays. Headless, --frames N plays N frames of the clock
// and --watch-screenshot keeps the last one as a picture.
#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>

#include "app/App.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "services/DeviceClock.h"
#include "ui/Picture.h"
#include "ui/Screen.h"

namespace purrfall {

namespace {
const double SPEEDS[] = {0.25, 0.5, 1, 2, 4, 8};

std::string Title(double speed, bool paused, bool ended) {
    if (ended) return "Purrfall - watching a game: the end (Esc to leave)";
    if (paused) return "Purrfall - watching a game: paused (Space plays on)";
    return fmt::format("Purrfall - watching a game at {:g}x (Space pauses, Left/Right the speed)", speed);
}

// One replay played back to be watched: the watcher's keys, the pace, and how far it has come.
class Watch {
public:
    Watch(const Replay& replay, const Options& options, App& app)
        : replay(replay), options(options), app(app) {
        for (std::size_t i = 0; i < std::size(SPEEDS); ++i)
            if (SPEEDS[i] == options.watchSpeed) speedAt = i;
        // The watcher's keys are the watch's, never the game's: each frame plays the recorded input.
        app.AddEventListener([this](const SDL_Event& event) {
            if (event.type == SDL_KEYDOWN && !event.key.repeat) Key(event.key.keysym.sym);
        });
        FeedRecordedFrames(app, frame);
        width = replay.screenWidth, height = replay.screenHeight;
    }

    void Run() {
        for (std::uint64_t clockFrame = 0; !leave && !app.QuitRequested(); ++clockFrame) {
            if (options.frames && clockFrame >= *options.frames) break;
            const auto began = std::chrono::steady_clock::now();
            const bool ended = next >= replay.frames.size();
            ShowTitle(ended);
            if (!paused && !ended) credit += SPEEDS[speedAt];
            // Paused, between slow frames, or at the end: the window stays as it is, its keys still heard.
            if (StepFrames() == 0) PollWindow();
            if (!app.IsHeadless())
                std::this_thread::sleep_until(began + std::chrono::duration<double>(App::FRAME_SECONDS));
        }
    }

    std::size_t Watched() const { return next; }

private:
    void Key(SDL_Keycode code) {
        if (code == SDLK_SPACE) paused = !paused;
        if (code == SDLK_RIGHT && speedAt + 1 < std::size(SPEEDS)) ++speedAt;
        if (code == SDLK_LEFT && speedAt > 0) --speedAt;
        if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) leave = true;
    }

    void ShowTitle(bool ended) {
        if (!app.Window()) return;
        const std::string title = Title(SPEEDS[speedAt], paused, ended);
        if (title != shownTitle) SDL_SetWindowTitle(app.Window(), title.c_str());
        shownTitle = title;
    }

    // The recorded frames this frame of the clock has credit for; only the last of them is drawn.
    int StepFrames() {
        int steps = 0;
        while (credit >= 1 && next < replay.frames.size()) {
            credit -= 1;
            const ReplayFrame& f = replay.frames[next++];
            if (f.screenWidth != width || f.screenHeight != height) {
                app.ResizeScreen(f.screenWidth, f.screenHeight);
                width = f.screenWidth, height = f.screenHeight;
            }
            frame = &f;
            DeviceClock::Advance(f.seconds);
            const bool last = credit < 1 || next >= replay.frames.size();
            app.StepFrame(f.seconds, last && app.Window());
            ++steps;
        }
        return steps;
    }

    void PollWindow() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_KEYDOWN && !event.key.repeat) Key(event.key.keysym.sym);
            if (event.type == SDL_QUIT ||
                (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
                leave = true;
        }
    }

    const Replay& replay;
    const Options& options;
    App& app;
    std::size_t speedAt = 2;
    bool paused = false, leave = false;
    const ReplayFrame* frame = nullptr;
    std::size_t next = 0;
    double credit = 0;
    std::string shownTitle;
    int width = 0, height = 0;
};

}  // namespace

int WatchReplay(const Options& options, std::ostream& out, std::ostream& err) {
    Replay replay;
    if (!LoadReplay(options.watch, replay, err)) return 2;
    const std::string folder = MakeReplayFolder(replay, "purrfall-watch");
    if (folder.empty()) {
        err << "purrfall: cannot make a folder for the replay" << std::endl;
        return 1;
    }
    int status = 0;
    {
        App app(PlaybackOptions(replay, folder, options.headless));
        Watch watch(replay, options, app);
        watch.Run();
        if (!options.watchScreenshot.empty()) {
            const Picture picture = Screen::Of(app.GetEngine()).CaptureFrame();
            std::string problem;
            if (!WritePng(picture, options.watchScreenshot, &problem)) {
                err << "purrfall: cannot write " << options.watchScreenshot << ": " << problem << std::endl;
                status = 1;
            }
        }
        out << nlohmann::json{{"watched", watch.Watched()}, {"frames", replay.frames.size()}}.dump()
            << std::endl;
        app.RequestQuit();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return status;
}

}  // namespace purrfall
