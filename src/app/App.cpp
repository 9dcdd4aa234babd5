#include "app/App.h"

#include "app/GameStart.h"
#include "app/WindowPlacement.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "input/Input.h"
#include "localization/Localization.h"
#include "scene/SceneLoader.h"
#include "services/Configuration.h"
#include "services/CrashReporter.h"
#include "services/DeviceClock.h"
#include "services/GameRecording.h"
#include "services/OpenAddress.h"
#include "services/QuitRequest.h"
#include "services/ReplayViewer.h"
#include "services/ServicesSession.h"
#include "services/ShareSheet.h"
#include "services/StateSections.h"
#include "shared/SaveDataStore.h"
#include "storage/SettingsStore.h"
#include "ui/EventSystem.h"
#include "ui/FocusNavigator.h"
#include "ui/PictureCache.h"
#include "ui/RenderSystem.h"
#include "ui/Screen.h"

#include "storage/SaveFile.h"

#include <malloc.h>
#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace purrfall {

namespace {
volatile std::sig_atomic_t signalledQuit = 0;
void OnSignal(int) {
    signalledQuit = 1;
}
}  // namespace

std::string ResolveDataDir(const Options& options) {
    namespace fs = std::filesystem;
    std::string dir;
    if (!options.dataDir.empty()) {
        dir = options.dataDir;
    } else if (options.headless) {
        // A headless run never touches the player's own saves.
        std::string pattern = (fs::temp_directory_path() / "purrfall-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
        dir = pattern;
        Log::Info("Data folder: " + dir);
    } else {
        char* pref = SDL_GetPrefPath("Purrfall", "Purrfall");
        if (!pref) throw std::runtime_error(std::string("no per-user data folder: ") + SDL_GetError());
        dir = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) throw std::runtime_error("cannot use the data folder " + dir);
    return dir;
}

namespace {
// Pictures are big blocks that come and go (a size made, a size let go). glibc serves a block that size
// from its heap once a freed one has raised its threshold, and a heap seldom gives memory back: with a
// fixed threshold every picture of a megabyte or more is a mapping of its own, returned the moment it is
// freed (smaller blocks, a frame's own among them, stay on the heap: a merge's texts, most of a megabyte
// each and made anew as they change, would each cost a mapping and its page faults), and the rasterising
// threads share two heaps instead of one each.
// (glibc's; the browser build's allocator has one heap and no such settings.)
#if defined(__GLIBC__)
const bool PICTURE_BLOCKS_MAPPED = [] {
    return mallopt(M_MMAP_THRESHOLD, 1024 * 1024) == 1 && mallopt(M_ARENA_MAX, 2) == 1;
}();
#endif
}  // namespace

App::App(Options o)
    : options(std::move(o)),
      dataDir(ResolveDataDir(options)),
      folderLock(std::make_unique<DataFolderLock>(dataDir)),
      engine(std::make_unique<Engine>()) {
    // Without its content the game cannot run: one line that says where it looked, before any window.
    if (std::string missing = AssetPath::MissingContent(); !missing.empty())
        throw std::runtime_error(missing);
    // Holding the folder, nothing else writes in it: temporary files there were left by a killed writer.
    // A folder the game may not write is left exactly as it is.
    const bool readOnly = folderLock->ReadOnly();
    if (readOnly)
        Log::Error("The data folder " + dataDir + " may not be written: this run saves nothing");
    else
        SaveFile(dataDir).RemoveAbandonedTemporaries();
    GameRecording::Of(*engine).gameVersion = PURRFALL_VERSION;
    // Every run records itself (a counted game's score goes out with its replay), but a replay's playback.
    if (!options.playback) {
        // A recorded game needs its seed: a run without one gets one of its own, written down.
        if (!options.seed)
            options.seed = std::random_device{}() | std::uint64_t(std::random_device{}()) << 32;
        Replay start;
        start.gameVersion = PURRFALL_VERSION;
        start.seed = options.seed;
        start.screenWidth = options.screenWidth;
        start.screenHeight = options.screenHeight;
        start.lang = options.lang;
        start.clock = DeviceClock::NowText();
        // What play starts from: the save (the cats, items and fish held, the modes open, the tutorial done),
        // the configuration, and the settings store (the advert question answered or not, the first run
        // done), but for the services' sign-in: a replay goes to the services and never carries the token.
        for (const char* name : {SaveFile::FILE_NAME, Configuration::USER_FILE, SettingsStore::FILE_NAME}) {
            // Only a plain file of a sensible size: a link to a device is no start (the game heals it).
            const std::filesystem::path path = std::filesystem::path(dataDir) / name;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec) ||
                std::filesystem::file_size(path, ec) > (4u << 20) || ec)
                continue;
            std::ifstream file(path, std::ios::binary);
            if (!file) continue;
            std::stringstream content;
            content << file.rdbuf();
            std::string text = content.str();
            if (name == std::string(SettingsStore::FILE_NAME)) {
                nlohmann::json settings = nlohmann::json::parse(text, nullptr, false);
                if (!settings.is_object()) continue;  // a damaged store: the game starts as on a new one
                settings.erase(ServicesSession::TOKEN_KEY);
                settings.erase(ServicesSession::BACKEND_KEY);
                text = settings.dump();
            }
            start.files.emplace_back(name, std::move(text));
        }
        recorder = std::make_unique<ReplayRecorder>(options.record, std::move(start));
    }
    if (options.seed) Random::Seed(*options.seed);
    if (!options.headless) {
        std::string problem;
        if (!OpenWindow(problem)) throw std::runtime_error("cannot open a window: " + problem);
    }
    if (options.headless && !OpenSoftwareScreen())
        throw std::runtime_error(std::string("cannot make the headless screen: ") + SDL_GetError());
    Log::Info("Content folder: " + AssetPath::Folder().string());
    if (!readOnly) CrashReporter::Install(dataDir, PURRFALL_VERSION);
    // Headless runs open no outside address; they only note it for the driver.
    OpenAddress::SetRecordOnly(options.headless);
    ShareSheet::SetUseSystemClipboard(!options.headless);
    // A headless run (the driver, the screenshots) keeps its shared pictures with its data, not the player's.
    ShareSheet::SetFallbackFolder(options.headless ? std::filesystem::path(dataDir) / "Pictures"
                                                   : std::filesystem::path());
    StartPlatform();
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

App::~App() {
    FinishRecording();
    engine.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    for (auto& [oldRenderer, oldSurface] : retiredScreens) {
        SDL_DestroyRenderer(oldRenderer);
        SDL_FreeSurface(oldSurface);
    }
    if (window) SDL_DestroyWindow(window);
    if (!options.headless) SDL_Quit();
}

void App::FitGameArea() {
    Screen& screen = Screen::Of(*engine);
    RenderSystem::Of(*engine).Invalidate();
    if (window && surface) {
        OpenSoftwareWindow();  // the CPU's surface follows the window's size
        PictureCache::Of(*engine).SetRenderer(renderer);
    }
    screen.SetSoftwareTarget(surface);
    screen.SetKeepsBackBuffer(window && !surface && backBufferKept);
    if (renderer) SDL_GetRendererOutputSize(renderer, &fittedWidth, &fittedHeight);
    if (!window) {
        screen.Attach(renderer, {0, 0, options.screenWidth, options.screenHeight});
        Input::Of(*engine).SetGameArea({0, 0, options.screenWidth, options.screenHeight}, options.screenWidth,
                                       options.screenHeight);
        return;
    }
    int outputWidth = 0, outputHeight = 0, windowWidth = 0, windowHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    const SDL_Rect area = Screen::Letterbox(outputWidth, outputHeight);
    screen.Attach(renderer, area);
    // Pointer events come in window coordinates, which differ from output pixels on a high-density screen.
    const float toWindow = outputWidth > 0 ? float(windowWidth) / outputWidth : 1.0f;
    const SDL_Rect windowArea{int(area.x * toWindow), int(area.y * toWindow), int(area.w * toWindow),
                              int(area.h * toWindow)};
    Input::Of(*engine).SetGameArea(windowArea, area.w, area.h);
}

void App::StartPlatform() {
    OfferWatching();
    PictureCache::Of(*engine).SetRenderer(renderer);
    FitGameArea();
    RenderSystem::Of(*engine);
    EventSystem::Of(*engine);
    FocusNavigator::Of(*engine);
    Input& input = Input::Of(*engine);
    AddEventListener([&input](const SDL_Event& event) { input.HandleEvent(event); });
    // --lang stands for the device's language before anything in the scene asks for it.
    if (!options.lang.empty()) engine->Service<Localization>().SetDeviceLanguageOverride(options.lang);
    // A broken scene file is reported and the app runs on with what could be made.
    GameStart::Prepare(*engine, options, dataDir, folderLock->ReadOnly());
    GameStart::LoadScene(*engine);
}

void App::OfferWatching() {
    ReplayViewer& viewer = ReplayViewer::Of(*engine);
    engine->Service<StateSections>().Add("watch", [&viewer] {
        return nlohmann::json{{"requests", viewer.requests}};
    });
    const std::filesystem::path folder = dataDir;
    if (options.headless) {
        // Headless: the game to watch is kept beside the data for the driver (`purrfall --watch` plays it).
        viewer.show = [folder](const std::string& replay) {
            std::ofstream(folder / "watched.pfr", std::ios::binary | std::ios::trunc) << replay;
            return true;
        };
        return;
    }
#ifndef __EMSCRIPTEN__
    // A window of the game of its own plays it back; the player's game waits behind it as it was.
    viewer.show = [](const std::string& replay) {
        std::string path = (std::filesystem::temp_directory_path() / "purrfall-watched-XXXXXX").string();
        const int fd = mkstemp(path.data());
        if (fd < 0) return false;
        close(fd);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << replay;
        std::error_code ec;
        std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        std::vector<std::string> args = {program, "--watch", path};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        if (ec || posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            std::filesystem::remove(path, ec);
            return false;
        }
        // Reaped when it closes, and its file with it.
        std::thread([child, path] {
            int status = 0;
            waitpid(child, &status, 0);
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }).detach();
        return true;
    };
#endif
}

void App::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    listeners.push_back(std::move(listener));
}

void App::GoToBackground() {
    if (inBackground) return;
    inBackground = true;
    if (recorder) recorder->Note(Replay::NOTE_BACKGROUND);
    engine->NotifyFocus(false);
    engine->NotifyPause(true);
}

void App::ComeToForeground() {
    if (!inBackground) return;
    inBackground = false;
    if (recorder) recorder->Note(Replay::NOTE_FOREGROUND);
    engine->NotifyPause(false);
    engine->NotifyFocus(true);
}

void App::FinishRecording() {
    if (!recorder) return;
    std::string error;
    if (!recorder->Finish(*engine, error)) Log::Error(error);
}

void App::RequestQuit() {
    quitRequested = true;
    FinishRecording();
    if (!quitNotified) {
        quitNotified = true;
        // The window goes at once; what is saved at quit is then written while nobody waits on the screen.
        if (window) SDL_HideWindow(window);
        engine->NotifyQuit();
        StorePlacement();
    }
}

void App::NoteWindowGeometry() {
    if (!window ||
        (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
        return;
    SDL_GetWindowPosition(window, &placement.rect.x, &placement.rect.y);
    SDL_GetWindowSize(window, &placement.rect.w, &placement.rect.h);
    // SDL tells where the inside of the window is, but a window manager puts the outside of its frame
    // (title bar and border) where a new window asks to be: the stored place is the frame's, or the window
    // would come back a title bar lower at every launch.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
        placement.rect.x -= left;
        placement.rect.y -= top;
    }
}

void App::StorePlacement() {
    if (!window) return;
    auto& store = SaveDataStore::Of(*engine);
    if (!store.IsOpen()) return;
    placement.fullscreen = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    placement.Store(store.Settings());
    store.Settings().Flush();
}

void App::ToggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void App::HandleEvent(const SDL_Event& event) {
    for (auto& l : listeners) l(event);
    switch (event.type) {
        case SDL_QUIT:
            RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    GoToBackground();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    ComeToForeground();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    FitGameArea();
                    NoteWindowGeometry();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    NoteWindowGeometry();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    RenderSystem::Of(*engine).Invalidate();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) ToggleFullscreen();
            break;
        default:
            break;
    }
}

void App::PollEvents() {
    if (signalledQuit) RequestQuit();
    if (options.headless) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

void App::FollowDrawableSize() {
    // Not every change of the drawable comes as a size event (fullscreen and back, a move to a screen of
    // another density): the output size itself is what the layout follows.
    int w = 0, h = 0;
    if (window && surface) {
        SDL_GetWindowSizeInPixels(window, &w, &h);
        if (w > 0 && h > 0 && (w != surface->w || h != surface->h)) FitGameArea();
        return;
    }
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
    if (w != fittedWidth || h != fittedHeight) FitGameArea();
}

bool App::ResizeScreen(int width, int height) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return false;
    if (window) {
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, width, height);
        FollowDrawableSize();
        return true;
    }
    // Headless: a new screen of that size, as if the run had started with --size WxH. The old renderer is
    // kept until the app ends, so that nothing still holding one of its textures frees it twice.
    SDL_Surface* newSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* newRenderer = newSurface ? SDL_CreateSoftwareRenderer(newSurface) : nullptr;
    if (!newRenderer) {
        if (newSurface) SDL_FreeSurface(newSurface);
        return false;
    }
    SDL_SetRenderDrawBlendMode(newRenderer, SDL_BLENDMODE_BLEND);
    PictureCache::Of(*engine).SetRenderer(newRenderer);
    retiredScreens.emplace_back(renderer, surface);
    renderer = newRenderer;
    surface = newSurface;
    options.screenWidth = width;
    options.screenHeight = height;
    FitGameArea();
    return true;
}

void App::StepFrame(double seconds, bool render) {
    PollEvents();
    if (quitRequested) return;
    FollowDrawableSize();
    if (frameFeed) frameFeed();
    if (recorder) {
        // The game area's size in pixels (the window's letterbox removed): a replay plays on a screen of it.
        const SDL_Rect area = Screen::Of(*engine).GameArea();
        recorder->BeforeFrame(*engine, seconds, area.w > 0 ? area.w : options.screenWidth,
                              area.h > 0 ? area.h : options.screenHeight);
    }
    // The render system draws the letterbox, the world and the canvas when the frame is rendered.
    engine->RunFrame(seconds, render);
    if (recorder) recorder->AfterFrame(*engine);
    if (GameRecording& recording = GameRecording::Of(*engine); recording.Requested())
        recording.Deliver(recorder ? Replay::Compress(recorder->Snapshot(*engine)) : std::string());
    // A frame the same as the one on the screen is not presented again.
    if (window && renderer && render && RenderSystem::Of(*engine).LastFrameDrawn()) Present();
    if (QuitRequest::Of(*engine).Requested()) RequestQuit();
}

void App::NoteFrameChange() {
    const RenderSystem& render = RenderSystem::Of(*engine);
    if (!render.LastFrameDrawn()) {
        ++stillFrames;
        if (ambientFrames > 0) ++ambientFrames;
        return;
    }
    stillFrames = 0;
    const SDL_Rect changed = render.LastDamage();
    SDL_Rect all = changed;
    if (ambientFrames > 0) SDL_UnionRect(&ambientPart, &changed, &all);
    const SDL_Rect area = Screen::Of(*engine).GameArea();
    const double limit = AMBIENT_SHARE * double(area.w) * double(area.h);
    if (double(all.w) * double(all.h) <= limit) {
        ambientPart = all;
        ++ambientFrames;
    } else if (double(changed.w) * double(changed.h) <= limit) {
        ambientPart = changed;  // a new small part starts changing
        ambientFrames = 1;
    } else {
        ambientFrames = 0;
    }
}

void App::RunWindowFor(double seconds) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto end =
        seconds < 0
            ? Clock::time_point::max()
            : last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto length = [](double s) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    };
    auto next = last + length(FRAME_SECONDS);
    while (!quitRequested && Clock::now() < end) {
        const auto now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        StepFrame(elapsed, true);
        ++loopFrames;
        NoteFrameChange();
        // At most 60 frames a second, asleep in between; a late frame does not make the next ones hurry.
        // After half a second of a still screen, or of one where only a small part keeps changing, the
        // frames come at 12 a second, until the screen moves again or the player touches anything (an
        // event wakes the loop at once); after three more seconds of a still screen, at 4 a second.
        const double frameSeconds = stillFrames >= RESTING_FRAMES   ? RESTING_FRAME_SECONDS
                                    : stillFrames >= STILL_FRAMES   ? IDLE_FRAME_SECONDS
                                    : ambientFrames >= STILL_FRAMES ? AMBIENT_FRAME_SECONDS
                                                                    : FRAME_SECONDS;
        next = std::max(last + length(frameSeconds), Clock::now());
        // Asleep until the next frame is due or an event comes. SDL waits on the window system's
        // connection itself, unless a game controller is open (then SDL would look every millisecond):
        // asleep a 60th of a second at a time, looking for events in between.
        const bool waitsOnEvents = window && SDL_NumJoysticks() <= 0;
        while (Clock::now() < next && Clock::now() < end) {
            const auto until = std::min(next, end);
            const auto now = Clock::now();
            bool event = false;
            if (waitsOnEvents && until - now >= std::chrono::milliseconds(1)) {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
                event = SDL_WaitEventTimeout(nullptr, int(ms)) == 1;
            } else {
                std::this_thread::sleep_until(std::min(until, now + length(FRAME_SECONDS)));
                if (!window || Clock::now() >= next) break;
                SDL_PumpEvents();
                event = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            }
            if (event) {
                stillFrames = 0;
                ambientFrames = 0;
                break;
            }
        }
    }
}

int App::Run() {
    if (options.headless) {
        for (std::uint64_t frame = 0; !quitRequested; ++frame) {
            if (options.frames && frame >= *options.frames) break;
            StepFrame(FRAME_SECONDS, options.renderEveryFrame);
        }
        RequestQuit();
        return 0;
    }
    RunWindowFor(-1.0);
    return 0;
}

}  // namespace purrfall
