#include "render/RenderImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace purrfall {

namespace {
std::atomic<std::uint64_t> nextId{1};

std::uint32_t Premultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255) return p;
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(p >> 16 & 0xff) << 16 | mul(p >> 8 & 0xff) << 8 | mul(p & 0xff);
}
}  // namespace

std::unique_ptr<RenderImage> RenderImage::FromSurface(SDL_Surface* surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return nullptr;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    std::unique_ptr<RenderImage> image(new RenderImage());
    image->id = nextId++;
    image->width = argb->w;
    image->height = argb->h;
    image->store->pixels.resize(std::size_t(argb->w) * argb->h);
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    bool opaque = true;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb->pixels) +
                                                                 std::size_t(y) * argb->pitch);
        std::uint32_t* out = image->store->pixels.data() + std::size_t(y) * argb->w;
        std::memcpy(out, row, std::size_t(argb->w) * 4);
        for (int x = 0; x < argb->w && opaque; ++x) opaque = (row[x] >> 24) == 0xff;
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    image->opaque = opaque;
    if (argb != surface) SDL_FreeSurface(argb);
    image->FindContent();
    return image;
}

std::unique_ptr<RenderImage> RenderImage::Resized(const RenderImage& from, int w, int h) {
    if (w <= 0 || h <= 0 || from.width <= 0 || from.height <= 0) return nullptr;
    std::unique_ptr<RenderImage> image(new RenderImage());
    image->id = nextId++;
    image->width = w;
    image->height = h;
    image->opaque = from.opaque;
    image->store->pixels.resize(std::size_t(w) * h);
    // Texel centres map onto texel centres; the edges clamp.
    auto axis = [](int to, int size, std::vector<int>& first, std::vector<std::uint32_t>& weight) {
        first.resize(std::size_t(to)), weight.resize(std::size_t(to));
        for (int i = 0; i < to; ++i) {
            const double at = std::clamp((i + 0.5) * size / to - 0.5, 0.0, double(size - 1));
            const int i0 = std::min(int(at), std::max(0, size - 2));
            first[std::size_t(i)] = i0;
            weight[std::size_t(i)] = size > 1 ? std::uint32_t(std::lround((at - i0) * 256.0)) : 0;
        }
    };
    std::vector<int> x0, y0;
    std::vector<std::uint32_t> wx, wy;
    axis(w, from.width, x0, wx);
    axis(h, from.height, y0, wy);
    auto lerp = [](std::uint32_t a, std::uint32_t b, std::uint32_t f) {
        const std::uint32_t g = 256 - f;
        const std::uint32_t rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
        const std::uint32_t ag = (((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
        return rb | ag;
    };
    const int nextColumn = from.width > 1 ? 1 : 0;
    const int nextRow = from.height > 1 ? from.width : 0;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = from.store->pixels.data() + std::size_t(y0[std::size_t(y)]) * from.width;
        std::uint32_t* out = image->store->pixels.data() + std::size_t(y) * w;
        const std::uint32_t fy = wy[std::size_t(y)];
        for (int x = 0; x < w; ++x) {
            const std::uint32_t* q = row + x0[std::size_t(x)];
            const std::uint32_t fx = wx[std::size_t(x)];
            out[x] = lerp(lerp(q[0], q[nextColumn], fx), lerp(q[nextRow], q[nextRow + nextColumn], fx), fy);
        }
    }
    image->FindContent();
    return image;
}

std::unique_ptr<RenderImage> RenderImage::FromPremultiplied(std::vector<std::uint32_t> premultiplied, int w,
                                                            int h) {
    if (w <= 0 || h <= 0 || premultiplied.size() != std::size_t(w) * h) return nullptr;
    std::unique_ptr<RenderImage> image(new RenderImage());
    image->id = nextId++;
    image->width = w;
    image->height = h;
    image->store->pixels.resize(premultiplied.size());
    bool opaque = true;
    for (std::size_t i = 0; i < premultiplied.size(); ++i) {
        const std::uint32_t p = premultiplied[i], a = p >> 24;
        opaque = opaque && a == 255;
        if (a == 255 || a == 0) {
            image->store->pixels[i] = a ? p : 0;
            continue;
        }
        auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
        image->store->pixels[i] = a << 24 | un(p >> 16 & 0xff) << 16 | un(p >> 8 & 0xff) << 8 | un(p & 0xff);
    }
    image->opaque = opaque;
    image->store->premultiplied = std::move(premultiplied);
    image->FindContent();
    return image;
}

void RenderImage::FindContent() {
    const std::vector<std::uint32_t>& pixels = store->pixels;
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.data() + std::size_t(y) * width;
        int first = 0;
        while (first < width && (row[first] >> 24) == 0) ++first;
        if (first == width) continue;
        int last = width - 1;
        while ((row[last] >> 24) == 0) --last;
        x0 = std::min(x0, first), x1 = std::max(x1, last), y0 = std::min(y0, y), y1 = y;
    }
    content = x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::unique_ptr<RenderImage> RenderImage::Share() {
    PreparePremultiplied();
    std::unique_ptr<RenderImage> share(new RenderImage());
    share->id = id;
    share->width = width;
    share->height = height;
    share->opaque = opaque;
    share->content = content;
    share->store = store;
    return share;
}

RenderImage::~RenderImage() {
    if (texture) SDL_DestroyTexture(texture);
}

void RenderImage::PreparePremultiplied() {
    const std::vector<std::uint32_t>& pixels = store->pixels;
    std::vector<std::uint32_t>& premultiplied = store->premultiplied;
    if (!premultiplied.empty() || pixels.empty()) return;
    premultiplied.resize(pixels.size());
    // Most pixels of a picture or a text are clear or opaque, and stay as they are (clear ones all zero):
    // four at a time where all four are one or the other.
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    for (; i + 4 <= pixels.size(); i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels.data() + i));
        const __m128i a = _mm_and_si128(p, alpha);
        auto* to = reinterpret_cast<__m128i*>(premultiplied.data() + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xffff) {
            _mm_storeu_si128(to, p);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xffff) {
            _mm_storeu_si128(to, _mm_setzero_si128());
        } else {
            for (std::size_t k = i; k < i + 4; ++k) premultiplied[k] = Premultiply(pixels[k]);
        }
    }
#endif
    for (; i < pixels.size(); ++i) premultiplied[i] = Premultiply(pixels[i]);
}

SDL_Texture* RenderImage::TextureFor(SDL_Renderer* renderer) {
    if (texture && textureOwner == renderer) return texture;
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    textureOwner = renderer;
    if (texture) {
        SDL_UpdateTexture(texture, nullptr, Pixels(), width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

}  // namespace purrfall
