// The app's window and what it draws on: the display SDL is sent to, the GPU renderer or the game's own
// CPU renderer when there is none, and showing a frame.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/WindowPlacement.h"
#include "engine/Log.h"
#include "storage/SettingsStore.h"
#include "ui/RenderSystem.h"

namespace purrfall {

namespace {
// SDL falls back to its windowless video drivers when no display opens; a game nobody can see, playing
// on, is no window. Unless asked for by name, they count as the failure they stand for.
std::string NoDisplayProblem() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string current = driver ? driver : "";
    if (current != "offscreen" && current != "dummy") return {};
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && current == asked) return {};
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool none = (!x11 || !*x11) && (!wayland || !*wayland);
    std::string cause =
        none ? "there is no display (DISPLAY and WAYLAND_DISPLAY are not set)"
             : std::string("the display ") + (x11 && *x11 ? x11 : wayland) + " cannot be opened";
    return cause + "; use --headless to run the game without a window";
}

// Before SDL looks: with no display at all, the one line that says so (SDL's Wayland attempt would first
// print its own complaint about XDG_RUNTIME_DIR); with only an X display, SDL is sent straight to it.
std::string PickDisplay() {
#ifdef __EMSCRIPTEN__
    return {};  // in a page the display is the page's canvas
#endif
    if (std::getenv("SDL_VIDEODRIVER")) return {};
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    std::error_code error;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    const bool wayland = (socket && *socket == '/') ||
                         (runtime && *runtime == '/' && std::filesystem::is_directory(runtime, error));
    if (!set("DISPLAY") && !(wayland && set("WAYLAND_DISPLAY")))
        return "there is no display (DISPLAY and WAYLAND_DISPLAY are not set); use --headless to run the "
               "game "
               "without a window";
    if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return {};
}

// Mesa's OpenGL drawn in software (llvmpipe, softpipe) copies the back buffer to the window at a present
// and leaves it as it was. A GPU's swap hands back another buffer, whose pixels are older or undefined.
bool BackBufferOutlivesPresent(const SDL_RendererInfo& info) {
    if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    if (!name) return false;
    const std::string gl(reinterpret_cast<const char*>(name));
    return gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos;
}
}  // namespace

bool App::OpenWindow(std::string& problem) {
    // The window's class is the one the desktop entry names (StartupWMClass), whatever the binary is
    // called: docks and task bars match the window to its launcher by it.
    setenv("SDL_VIDEO_X11_WMCLASS", WINDOW_CLASS, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", WINDOW_CLASS, 0);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Without a GPU renderer the CPU's frame goes to the window as it is (on X11 through shared memory),
    // not through an OpenGL texture that SDL would otherwise put in between: only the changed part is sent.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto fail = [&](std::string why) {
        problem = std::move(why);
        return false;
    };
    if (std::string none = PickDisplay(); !none.empty()) return fail(none);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        // Sent to X alone, SDL fails where it would otherwise have fallen back to a windowless driver.
        const char* x11 = std::getenv("DISPLAY");
        if (const char* only = SDL_GetHint(SDL_HINT_VIDEODRIVER); only && x11 && std::string(only) == "x11")
            return fail(std::string("the display ") + x11 +
                        " cannot be opened; use --headless to run the game without a window");
        return fail(std::string(SDL_GetError()) + "; use --headless to run the game without a window");
    }
    if (std::string none = NoDisplayProblem(); !none.empty()) return fail(none);
    {
        // Read before the game opens its own stores on the folder; written back by the game's store at quit.
        SettingsStore stored(dataDir);
        stored.KeepInMemory();
        placement = WindowPlacement::ForLaunch(stored, WindowPlacement::UsableAreas());
    }
    window = SDL_CreateWindow("Purrfall", placement.rect.x, placement.rect.y, placement.rect.w,
                              placement.rect.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return fail(SDL_GetError());
    SDL_SetWindowMinimumSize(window, WindowPlacement::MIN_WIDTH, WindowPlacement::MIN_HEIGHT);
    if (placement.fullscreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // A GPU renderer where there is one (SDL_RENDER_DRIVER=software asks for none); SDL's own software
    // renderer is slower at the game's pictures than the game's CPU renderer, which takes over then.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (renderer && (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) {
        if (!OpenSoftwareWindow()) return fail(SDL_GetError());
        Log::Info("Drawing on the CPU (no GPU renderer)");
        return true;
    }
    backBufferKept = BackBufferOutlivesPresent(info);
    Log::Info(std::string("Drawing with the GPU renderer ") + info.name +
              (backBufferKept ? " (in software; the back buffer is kept)" : ""));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

bool App::OpenSoftwareWindow() {
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    width = std::max(width, 1), height = std::max(height, 1);
    if (surface && surface->w == width && surface->h == height) return true;
    SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* fresher = fresh ? SDL_CreateSoftwareRenderer(fresh) : nullptr;
    if (!fresher) {
        if (fresh) SDL_FreeSurface(fresh);
        return surface != nullptr;
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    surface = fresh;
    renderer = fresher;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

void App::Present() {
    if (!surface) {
        SDL_RenderPresent(renderer);
        return;
    }
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (!shown) return;
    // Only the parts the frame changed are copied and shown again.
    std::vector<SDL_Rect> changed = RenderSystem::Of(*engine).LastDamageParts();
    if (shown->w != surface->w || shown->h != surface->h || changed.empty())
        changed = {{0, 0, surface->w, surface->h}};
    for (SDL_Rect part : changed) {
        SDL_Rect to = part;
        SDL_BlitSurface(surface, &part, shown, &to);
    }
    SDL_UpdateWindowSurfaceRects(window, changed.data(), int(changed.size()));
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

}  // namespace purrfall
