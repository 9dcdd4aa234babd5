#include "render/SdlPixelFormats.h"

#include <SDL.h>

#include <mutex>

namespace purrfall {

void ShareSdlPixelFormats() {
    static std::once_flag made;
    std::call_once(made, [] {
        // Every packed and array RGB format SDL caches (indexed formats are made per surface, never shared).
        const Uint32 formats[] = {
            SDL_PIXELFORMAT_RGB332,   SDL_PIXELFORMAT_RGB444,      SDL_PIXELFORMAT_BGR444,
            SDL_PIXELFORMAT_RGB555,   SDL_PIXELFORMAT_BGR555,      SDL_PIXELFORMAT_ARGB4444,
            SDL_PIXELFORMAT_RGBA4444, SDL_PIXELFORMAT_ABGR4444,    SDL_PIXELFORMAT_BGRA4444,
            SDL_PIXELFORMAT_ARGB1555, SDL_PIXELFORMAT_RGBA5551,    SDL_PIXELFORMAT_ABGR1555,
            SDL_PIXELFORMAT_BGRA5551, SDL_PIXELFORMAT_RGB565,      SDL_PIXELFORMAT_BGR565,
            SDL_PIXELFORMAT_RGB24,    SDL_PIXELFORMAT_BGR24,       SDL_PIXELFORMAT_RGB888,
            SDL_PIXELFORMAT_RGBX8888, SDL_PIXELFORMAT_BGR888,      SDL_PIXELFORMAT_BGRX8888,
            SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA8888,    SDL_PIXELFORMAT_ABGR8888,
            SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_ARGB2101010,
        };
        // Kept, never freed: the reference each holds keeps SDL from freeing and making it again.
        for (Uint32 format : formats) SDL_AllocFormat(format);
    });
}

}  // namespace purrfall
