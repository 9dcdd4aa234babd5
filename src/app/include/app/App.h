// The running application: the window (or none, headless), the frame loop capped at 60 Hz, and the
// translation of window events into the engine's app notifications (background, focus, quit).
//
// Windowed: a resizable portrait window that fits the screen (WindowPlacement) and comes back where it was
// left, the game letterboxed at 9:16; F11 toggles fullscreen. Focus loss or minimising is "the app goes to
// the background" (pause), focus return is "the app comes back" (resume and focus), closing the window is
// "the app quits". Headless: the same loop on a fixed 60 Hz clock, no window and no sound device, as fast as
// the CPU allows; frames are drawn by the software renderer into a picture of the --size screen (only when
// asked).
//
// A second app on the same data folder stops at construction with DataFolderBusyError (main says so in one
// line and exits 1).
//
// The app owns the window and the renderer; the user interface draws with them (Screen, RenderSystem),
// input hears every SDL event, and the game scene is loaded at start-up (GameStart).
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "app/Replay.h"
#include "app/WindowPlacement.h"
#include "engine/Engine.h"
#include "storage/DataFolderLock.h"

namespace purrfall {

class App {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    static constexpr int WINDOW_WIDTH = 540;
    static constexpr int WINDOW_HEIGHT = 960;
    // The window's class (X11 WM_CLASS, Wayland app id): the desktop entry's StartupWMClass.
    static constexpr const char* WINDOW_CLASS = "purrfall";
    // A window whose screen has not changed for this many frames runs at the idle rate.
    static constexpr int STILL_FRAMES = 30;
    static constexpr double IDLE_FRAME_SECONDS = 1.0 / 12.0;
    // After this many still frames at the idle rate the frames come at the resting rate (an event still
    // wakes the loop at once).
    static constexpr int RESTING_FRAMES = STILL_FRAMES + 36;
    static constexpr double RESTING_FRAME_SECONDS = 1.0 / 4.0;
    // A window whose frames for that long changed only one small part of the screen (a button's pulse, a
    // blinking hint: at most AMBIENT_SHARE of it, in all) runs at the ambient rate.
    static constexpr double AMBIENT_FRAME_SECONDS = 1.0 / 12.0;
    static constexpr double AMBIENT_SHARE = 1.0 / 16.0;

    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs until the app quits; returns the process exit status.
    int Run();
#ifdef __EMSCRIPTEN__
    // The browser build: hands the app to the page's frame callback and returns at once (main returns, the
    // page keeps running the frames).
    static void RunInPage(std::unique_ptr<App> app);
    // Draws the frame again with every picture at its final size (what a screenshot shows) and shows it.
    void PresentSettledFrame();
#endif
    // The window's frame loop for that long (or until the app quits): at most 60 frames a second, and
    // asleep between them; a frame that shows what the screen already shows is neither drawn nor presented.
    void RunWindowFor(double seconds);
    // Frames the window's loop has run (drawn or not).
    std::uint64_t LoopFrames() const {
        return loopFrames;
    }

    Engine& GetEngine() {
        return *engine;
    }
    const Options& GetOptions() const {
        return options;
    }
    // The folder of the save file and the settings store: --data-dir, a fresh temporary folder for a
    // headless run without one, or the per-user data folder.
    const std::string& DataDir() const {
        return dataDir;
    }
    SDL_Window* Window() const {
        return window;
    }
    SDL_Renderer* Renderer() const {
        return renderer;
    }
    bool IsHeadless() const {
        return options.headless;
    }
    // The window draws through a GPU renderer (false: the game's CPU renderer, headless or in a window).
    bool DrawsOnGpu() const {
        return window && !surface;
    }

    // Platform pieces (input, the screen) see every SDL event before the app handles it.
    void AddEventListener(std::function<void(const SDL_Event&)> listener);

    // The app notifications, as the window raises them; the headless driver raises them by script.
    void GoToBackground();
    void ComeToForeground();
    void RequestQuit();
    bool QuitRequested() const {
        return quitRequested;
    }
    bool InBackground() const {
        return inBackground;
    }

    // One frame of the loop without the wait: events, engine frame, presentation.
    void StepFrame(double seconds, bool render);
    // Replays: called in each frame after the events, just before the engine's frame, to give the frame
    // its recorded input.
    void SetFrameFeed(std::function<void()> feed) {
        frameFeed = std::move(feed);
    }

    // Gives the drawable a new size in pixels: the window's size, or headless a new screen of that size
    // (as --size WxH would). The game area and the layout follow before the next frame. False when the
    // size cannot be had.
    bool ResizeScreen(int width, int height);

private:
    // False with the cause (no display, no renderer) when no window a player can see opens.
    bool OpenWindow(std::string& problem);
    bool OpenSoftwareScreen();
    // A window without a GPU renderer: the CPU draws into a surface of the window's size that is copied
    // into the window.
    bool OpenSoftwareWindow();
    void Present();
    void StartPlatform();
    // Fits the 9:16 game area into the window's output after a resize.
    void FitGameArea();
    // Refits when the renderer's output no longer has the size the game area was fitted to.
    void FollowDrawableSize();
    void PollEvents();
    void HandleEvent(const SDL_Event& event);
    void ToggleFullscreen();
    // The windowed size and position, noted as the player moves and resizes the window, stored at quit.
    void NoteWindowGeometry();
    void StorePlacement();
    // Counts the frames in a row that were still, or changed only a small part of the screen.
    void NoteFrameChange();

    Options options;
    std::string dataDir;
    // One game per data folder: taken before anything reads or writes in it (DataFolderBusyError).
    std::unique_ptr<DataFolderLock> folderLock;
    std::unique_ptr<Engine> engine;
    SDL_Window* window = nullptr;
    WindowPlacement placement;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless or without a GPU: what the CPU draws into
    bool backBufferKept = false;     // the GPU renderer's back buffer outlives a present (Screen)
    int fittedWidth = 0;             // the output size the game area was last fitted to
    int fittedHeight = 0;
    // Headless screens replaced by ResizeScreen, freed after the engine.
    std::vector<std::pair<SDL_Renderer*, SDL_Surface*>> retiredScreens;
    std::vector<std::function<void(const SDL_Event&)>> listeners;
    bool quitRequested = false;
    bool quitNotified = false;
    bool inBackground = false;
    std::uint64_t loopFrames = 0;
    int stillFrames = 0;               // frames in a row that showed what the screen already showed
    int ambientFrames = 0;             // frames in a row that changed only the ambient part of the screen
    SDL_Rect ambientPart{0, 0, 0, 0};  // what they changed, in all (output pixels)
    // --record FILE: the run as a replay, written when the app quits.
    std::unique_ptr<ReplayRecorder> recorder;
    std::function<void()> frameFeed;
    void FinishRecording();
    // How this run shows a game to watch (ReplayViewer): a window of its own, or kept for the driver.
    void OfferWatching();
};

// The folder a run keeps its files in (see App::DataDir); created when missing. Throws on failure.
std::string ResolveDataDir(const Options& options);

}  // namespace purrfall
