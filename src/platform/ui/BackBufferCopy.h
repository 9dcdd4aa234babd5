#pragma once

#include <SDL.h>

#include <memory>

namespace purrfall {

// Copies a CPU-drawn part of the game area into the back buffer of SDL's OpenGL renderer by a plain
// framebuffer blit, which OpenGL drawn in software (Mesa's llvmpipe) does as a memory copy on the calling
// thread: unlike a drawn texture, it does not wake every rasteriser thread at the present. Used only where
// the back buffer outlives a present (Mesa in software); SDL's own GL state is left as it was.
class BackBufferCopy {
public:
    BackBufferCopy();
    ~BackBufferCopy();
    BackBufferCopy(const BackBufferCopy&) = delete;
    BackBufferCopy& operator=(const BackBufferCopy&) = delete;

    // pixels: ARGB8888 rows of the game area (pitch bytes apart); damage in area coordinates; area in
    // output pixels. False when it cannot (then nothing was drawn, and the caller draws another way).
    bool Copy(SDL_Renderer* renderer, SDL_Rect area, SDL_Rect damage, const void* pixels, int pitch);

private:
    struct Gl;
    std::unique_ptr<Gl> gl;
    SDL_Renderer* owner = nullptr;
    SDL_GLContext context = nullptr;
    unsigned int texture = 0, framebuffer = 0;
    int width = 0, height = 0;
    bool broken = false;
    void Release();
    bool Ready(SDL_Renderer* renderer);
    bool MakeTexture(SDL_Rect area);
};

}  // namespace purrfall
