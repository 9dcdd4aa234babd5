// Watching a recorded game: the replay played back in the game's own view at the pace of the clock, with
// pause (Space) and speed (Left slower, Right faster: a quarter to eight times), Escape or closing the
// window to leave. The window's title says how it plays. Headless, --frames N plays N frames of the clock
// and --watch-screenshot keeps the last one as a picture.
#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/App.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "services/Configuration.h"
#include "services/DeviceClock.h"
#include "storage/SaveFile.h"
#include "storage/SettingsStore.h"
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
}  // namespace

int WatchReplay(const Options& options, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::ifstream file(options.watch, std::ios::binary);
    std::error_code ec;
    if (!file || fs::is_directory(options.watch, ec)) {
        err << "purrfall: cannot read the replay " << options.watch << std::endl;
        return 2;
    }
    std::stringstream bytes;
    bytes << file.rdbuf();
    Replay replay;
    std::string error;
    if (!Replay::Decode(bytes.str(), replay, error)) {
        err << "purrfall: " << options.watch << " is no replay this game plays: " << error << std::endl;
        return 2;
    }
    for (const auto& [name, content] : replay.files)
        if (name != SaveFile::FILE_NAME && name != Configuration::USER_FILE &&
            name != SettingsStore::FILE_NAME) {
            err << "purrfall: " << options.watch << " brings a file no run starts from: " << name
                << std::endl;
            return 2;
        }
    if (replay.gameVersion != PURRFALL_VERSION) {
        err << "purrfall: " << options.watch << " was recorded by version " << replay.gameVersion
            << "; this is " << PURRFALL_VERSION << std::endl;
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "purrfall-watch-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        err << "purrfall: cannot make a folder for the replay" << std::endl;
        return 1;
    }
    const fs::path folder = pattern;
    for (const auto& [name, content] : replay.files)
        std::ofstream(folder / name, std::ios::binary) << content;
    Options play;
    play.headless = options.headless;
    play.playback = true;
    play.dataDir = folder.string();
    play.seed = replay.seed;
    play.lang = replay.lang;
    play.screenWidth = replay.screenWidth;
    play.screenHeight = replay.screenHeight;
    DeviceClock::UseSystemClock();
    if (const auto clock = DeviceClock::Parse(replay.clock)) DeviceClock::Set(*clock);

    int status = 0;
    {
        App app(play);
        std::size_t speedAt = 2;
        for (std::size_t i = 0; i < std::size(SPEEDS); ++i)
            if (SPEEDS[i] == options.watchSpeed) speedAt = i;
        bool paused = false, leave = false;
        auto key = [&](SDL_Keycode code) {
            if (code == SDLK_SPACE) paused = !paused;
            if (code == SDLK_RIGHT && speedAt + 1 < std::size(SPEEDS)) ++speedAt;
            if (code == SDLK_LEFT && speedAt > 0) --speedAt;
            if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) leave = true;
        };
        // The watcher's keys are the watch's, never the game's: each frame plays the recorded input.
        app.AddEventListener([&key](const SDL_Event& event) {
            if (event.type == SDL_KEYDOWN && !event.key.repeat) key(event.key.keysym.sym);
        });
        const ReplayFrame* frame = nullptr;
        app.SetFrameFeed([&app, &frame] {
            if (frame->notes & Replay::NOTE_BACKGROUND) app.GoToBackground();
            if (frame->notes & Replay::NOTE_FOREGROUND) app.ComeToForeground();
            Input::Of(app.GetEngine()).Restore(frame->input);
        });
        std::size_t next = 0;
        double credit = 0;
        std::string shownTitle;
        int width = play.screenWidth, height = play.screenHeight;
        for (std::uint64_t clockFrame = 0; !leave && !app.QuitRequested(); ++clockFrame) {
            if (options.frames && clockFrame >= *options.frames) break;
            const auto began = std::chrono::steady_clock::now();
            const bool ended = next >= replay.frames.size();
            if (app.Window()) {
                const std::string title = Title(SPEEDS[speedAt], paused, ended);
                if (title != shownTitle) SDL_SetWindowTitle(app.Window(), title.c_str());
                shownTitle = title;
            }
            if (!paused && !ended) credit += SPEEDS[speedAt];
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
            if (steps == 0) {
                // Paused, between slow frames, or at the end: the window stays as it is, its keys still
                // heard.
                SDL_Event event;
                while (SDL_PollEvent(&event)) {
                    if (event.type == SDL_KEYDOWN && !event.key.repeat) key(event.key.keysym.sym);
                    if (event.type == SDL_QUIT ||
                        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
                        leave = true;
                }
            }
            if (!app.IsHeadless())
                std::this_thread::sleep_until(began + std::chrono::duration<double>(App::FRAME_SECONDS));
        }
        if (!options.watchScreenshot.empty()) {
            const Picture picture = Screen::Of(app.GetEngine()).CaptureFrame();
            std::string problem;
            if (!WritePng(picture, options.watchScreenshot, &problem)) {
                err << "purrfall: cannot write " << options.watchScreenshot << ": " << problem << std::endl;
                status = 1;
            }
        }
        out << nlohmann::json{{"watched", next}, {"frames", replay.frames.size()}}.dump() << std::endl;
        app.RequestQuit();
    }
    fs::remove_all(folder, ec);
    return status;
}

}  // namespace purrfall
