// Pixels that a draw list copies from: a picture rasterised at one size, a rendered text, a rounded corner.
//
// An image holds its pixels as SDL gave them (straight alpha, ARGB8888) and makes, on first use, what each
// backend draws from: premultiplied pixels for the CPU rasteriser, a texture for an SDL renderer. Its id is
// unique for the life of the process, so two frames that copy the same ids copy the same pixels even when
// an image was freed and another took its address. The pixels never change once made.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace purrfall {

class RenderImage {
public:
    // Takes the surface (any format; converted to ARGB8888). Null when there is no surface.
    static std::unique_ptr<RenderImage> FromSurface(SDL_Surface* surface);
    // An image of premultiplied ARGB8888 pixels (what the rasteriser draws), width × height of them.
    static std::unique_ptr<RenderImage> FromPremultiplied(std::vector<std::uint32_t> pixels, int width,
                                                          int height);
    // The image scaled to width × height with bilinear filtering (as a scaled copy draws it).
    static std::unique_ptr<RenderImage> Resized(const RenderImage& image, int width, int height);
    ~RenderImage();
    RenderImage(const RenderImage&) = delete;
    RenderImage& operator=(const RenderImage&) = delete;

    std::uint64_t Id() const { return id; }
    int Width() const { return width; }
    int Height() const { return height; }
    // No pixel is transparent at all (a background): copies need no blending.
    bool Opaque() const { return opaque; }
    // The smallest rectangle holding every pixel that is not fully clear (empty for a clear image).
    SDL_Rect Content() const { return content; }
    // ARGB8888 with straight alpha, rows of Width() pixels.
    const std::uint32_t* Pixels() const { return store->pixels.data(); }
    // ARGB8888 with the colour multiplied by alpha, made on first use (thread-safe after
    // PreparePremultiplied).
    const std::uint32_t* Premultiplied() const { return store->premultiplied.data(); }
    void PreparePremultiplied();
    // An image holding the same pixels (premultiplied ones made first), which stay valid for as long as
    // the share lives even when this image is freed: what a worker thread makes a copy from.
    std::unique_ptr<RenderImage> Share();
    // A texture of the renderer, made on first use and remade for another renderer.
    SDL_Texture* TextureFor(SDL_Renderer* renderer);

private:
    RenderImage() = default;
    void FindContent();
    std::uint64_t id = 0;
    int width = 0;
    int height = 0;
    bool opaque = false;
    SDL_Rect content{0, 0, 0, 0};
    struct Store {
        std::vector<std::uint32_t> pixels;
        std::vector<std::uint32_t> premultiplied;
    };
    std::shared_ptr<Store> store = std::make_shared<Store>();
    SDL_Texture* texture = nullptr;
    SDL_Renderer* textureOwner = nullptr;
};

}  // namespace purrfall
