#include "app/App.h"

#include "app/GameStart.h"
#include "app/WindowPlacement.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "input/Input.h"
#include "localization/Localization.h"
#include "persistence/SaveDataStore.h"
#include "scene/SceneLoader.h"
#include "services/CrashReporter.h"
#include "services/ShareSheet.h"
#include "services/QuitRequest.h"
#include "storage/SettingsStore.h"
#include "ui/EventSystem.h"
#include "ui/FocusNavigator.h"
#include "ui/PictureCache.h"
#include "ui/RenderSystem.h"
#include "ui/Screen.h"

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

App::App(Options o)
    : options(std::move(o)), dataDir(ResolveDataDir(options)), engine(std::make_unique<Engine>()) {
    if (options.seed) Random::Seed(*options.seed);
    if (!options.headless && !OpenWindow())
        throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    if (options.headless && !OpenSoftwareScreen())
        throw std::runtime_error(std::string("cannot make the headless screen: ") + SDL_GetError());
    Log::Info("Content folder: " + AssetPath::Folder().string());
    CrashReporter::Install(dataDir, PURRFALL_VERSION);
    // Headless runs open no outside address; they only note it for the driver.
    Screen::SetOpenUrlRecordOnly(options.headless);
    ShareSheet::SetUseSystemClipboard(!options.headless);
    StartPlatform();
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

App::~App() {
    engine.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (!options.headless) SDL_Quit();
}

bool App::OpenWindow() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) return false;
    {
        // Read before the game opens its own stores on the folder; written back by the game's store at quit.
        const SettingsStore stored(dataDir);
        placement = WindowPlacement::ForLaunch(stored, WindowPlacement::UsableAreas());
    }
    window = SDL_CreateWindow("Purrfall", placement.rect.x, placement.rect.y, placement.rect.w, placement.rect.h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return false;
    SDL_SetWindowMinimumSize(window, WindowPlacement::MIN_WIDTH, WindowPlacement::MIN_HEIGHT);
    if (placement.fullscreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return false;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

bool App::OpenSoftwareScreen() {
    // The pixel format of the pictures SDL makes: blits between equal formats take SDL's fast path.
    surface = SDL_CreateRGBSurfaceWithFormat(0, options.screenWidth, options.screenHeight, 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) return false;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

void App::FitGameArea() {
    Screen& screen = Screen::Of(*engine);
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
    GameStart::Prepare(*engine, options, dataDir);
    GameStart::LoadScene(*engine);
}

void App::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    listeners.push_back(std::move(listener));
}

void App::GoToBackground() {
    if (inBackground) return;
    inBackground = true;
    engine->NotifyFocus(false);
    engine->NotifyPause(true);
}

void App::ComeToForeground() {
    if (!inBackground) return;
    inBackground = false;
    engine->NotifyPause(false);
    engine->NotifyFocus(true);
}

void App::RequestQuit() {
    quitRequested = true;
    if (!quitNotified) {
        quitNotified = true;
        engine->NotifyQuit();
        StorePlacement();
    }
}

void App::NoteWindowGeometry() {
    if (!window || (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
        return;
    SDL_GetWindowPosition(window, &placement.rect.x, &placement.rect.y);
    SDL_GetWindowSize(window, &placement.rect.w, &placement.rect.h);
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

void App::StepFrame(double seconds, bool render) {
    PollEvents();
    if (quitRequested) return;
    // The render system draws the letterbox, the world and the canvas when the frame is rendered.
    engine->RunFrame(seconds, render);
    if (window && renderer && render) SDL_RenderPresent(renderer);
    if (QuitRequest::Of(*engine).Requested()) RequestQuit();
}

int App::Run() {
    using Clock = std::chrono::steady_clock;
    if (options.headless) {
        for (std::uint64_t frame = 0; !quitRequested; ++frame) {
            if (options.frames && frame >= *options.frames) break;
            StepFrame(FRAME_SECONDS, options.renderEveryFrame);
        }
        RequestQuit();
        return 0;
    }
    auto last = Clock::now();
    const auto frameLength =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FRAME_SECONDS));
    auto next = last + frameLength;
    while (!quitRequested) {
        const auto now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        StepFrame(seconds, true);
        // At most 60 frames a second; a late frame does not make the next ones hurry.
        std::this_thread::sleep_until(next);
        next = std::max(next + frameLength, Clock::now());
    }
    return 0;
}

}  // namespace purrfall
