// Pixels that a draw list copies from: a picture rasterised at one size, a rendered text, a rounded corner.
//
// An image holds one copy of its pixels, premultiplied (ARGB8888, the colour multiplied by alpha: what the
// CPU rasteriser draws from), and makes a texture of them for an SDL renderer on first use. Its id is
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
    // Takes the surface's pixels (any format, straight alpha; converted to premultiplied ARGB8888). Null
    // when there is no surface.
    static std::unique_ptr<RenderImage> FromSurface(SDL_Surface* surface);
    // The same, and the surface is the image's to free: one of 32-bit pixels becomes the image's pixels
    // where it lies, without a copy of them.
    static std::unique_ptr<RenderImage> Adopt(SDL_Surface* surface);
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
    // ARGB8888 with the colour multiplied by alpha, rows of Width() pixels (for an opaque image, the
    // pixels as they are).
    const std::uint32_t* Premultiplied() const { return store->data; }
    // The pixels with straight alpha, as a texture takes them (made anew at each call).
    std::vector<std::uint32_t> Straight() const;
    // The bytes the image's pixels take.
    std::size_t Bytes() const { return store->count * sizeof(std::uint32_t); }
    // An image holding the same pixels, which stay valid for as long as the share lives even when this
    // image is freed: what a worker thread makes a copy from.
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
    // The premultiplied pixels: in a vector, or in the surface they were made in.
    struct Store {
        std::uint32_t* data = nullptr;
        std::size_t count = 0;
        std::vector<std::uint32_t> pixels;
        SDL_Surface* surface = nullptr;
        void Keep(std::vector<std::uint32_t> kept);
        ~Store();
    };
    std::shared_ptr<Store> store = std::make_shared<Store>();
    SDL_Texture* texture = nullptr;
    SDL_Renderer* textureOwner = nullptr;
};

}  // namespace purrfall
