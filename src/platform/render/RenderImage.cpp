/*
 * Builds pictures of premultiplied ARGB pixels from surfaces, pixel vectors or a resized picture,
 * and turns them back to straight alpha when a renderer needs a texture. A maker of new pixels
 * fills the store first and calls FindContent last, since that reads the size and the finished
 * pixels. Shared pictures use one store and one id, while a texture belongs to the picture that
 * created it.
 */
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

// Scales each colour by alpha over 255, the 127 rounding to nearest: red 200 at alpha 128 becomes
// (25600 + 127) / 255 = 100. Alpha 0 gives a pixel of all zeros.
std::uint32_t Premultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255) return p;
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(p >> 16 & 0xff) << 16 | mul(p >> 8 & 0xff) << 8 | mul(p & 0xff);
}

// A row of straight pixels premultiplied. Most pixels of a picture or a text are clear or opaque, and stay
// as they are (clear ones all zero): four at a time where all four are one or the other. Whether every one
// is opaque comes back.
bool PremultiplyRow(const std::uint32_t* in, std::uint32_t* out, std::size_t count) {
    bool opaque = true;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    for (; i + 4 <= count; i += 4) {
        // The four pixels are loaded before anything is written, so in and out may be the same
        // row, as both callers that swap red and blue rely on.
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i a = _mm_and_si128(p, alpha);
        auto* to = reinterpret_cast<__m128i*>(out + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xffff) {
            _mm_storeu_si128(to, p);
            continue;
        }
        opaque = false;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xffff) {
            // Zeros are written, not the input, because a clear pixel may still carry colour,
            // which premultiplied must be zero.
            _mm_storeu_si128(to, _mm_setzero_si128());
        } else {
            for (std::size_t k = i; k < i + 4; ++k) out[k] = Premultiply(in[k]);
        }
    }
#endif
    // Takes the last one to three pixels, or the whole row where there is no SSE2.
    for (; i < count; ++i) {
        opaque = opaque && (in[i] >> 24) == 0xff;
        out[i] = Premultiply(in[i]);
    }
    return opaque;
}
}  // namespace

void RenderImage::Store::Keep(std::vector<std::uint32_t> kept) {
    pixels = std::move(kept);
    // Read after the move, so that data points into the vector the store now owns.
    data = pixels.data();
    count = pixels.size();
}

RenderImage::Store::~Store() {
    if (surface) SDL_FreeSurface(surface);
}

// Takes over the surface whatever the outcome: it is either kept in the store or freed here after
// FromSurface has copied it. The caller must not free it, even when null comes back.
std::unique_ptr<RenderImage> RenderImage::Adopt(SDL_Surface* surface) {
    if (!surface) return nullptr;
    const Uint32 format = surface->format->format;
    // Working in place needs 32-bit pixels in one of the two known orders, no locking, and rows
    // without padding, since the pixels are then walked as one run of width times height.
    if ((format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) || SDL_MUSTLOCK(surface) ||
        surface->w <= 0 || surface->h <= 0 || surface->pitch != surface->w * 4) {
        std::unique_ptr<RenderImage> image = FromSurface(surface);
        SDL_FreeSurface(surface);
        return image;
    }
    std::unique_ptr<RenderImage> image(new RenderImage());
    image->id = nextId++;
    image->width = surface->w;
    image->height = surface->h;
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    const std::size_t count = std::size_t(surface->w) * surface->h;
    if (format == SDL_PIXELFORMAT_ABGR8888)
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t p = pixels[i];
            // Alpha and green stay and the outer colours change places: 0xff112233 becomes
            // 0xff332211.
            pixels[i] = (p & 0xff00ff00u) | (p >> 16 & 0xffu) | (p & 0xffu) << 16;
        }
    image->opaque = PremultiplyRow(pixels, pixels, count);
    // The store must hold the surface as long as data points into its pixels; its destructor frees
    // it.
    image->store->surface = surface;
    image->store->data = pixels;
    image->store->count = count;
    image->FindContent();
    return image;
}

// Copies the pixels and leaves the surface with the caller. Null comes back for a missing or empty
// surface, or when the conversion fails.
std::unique_ptr<RenderImage> RenderImage::FromSurface(SDL_Surface* surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return nullptr;
    // A rasterised picture comes as ABGR8888: its red and blue swap as its rows are taken, where a copy
    // of the whole picture in another format would take as much again for a moment.
    const bool swapRedBlue = surface->format->format == SDL_PIXELFORMAT_ABGR8888;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888 || swapRedBlue
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    std::unique_ptr<RenderImage> image(new RenderImage());
    image->id = nextId++;
    image->width = argb->w;
    image->height = argb->h;
    image->store->Keep(std::vector<std::uint32_t>(std::size_t(argb->w) * argb->h));
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    bool opaque = true;
    for (int y = 0; y < argb->h; ++y) {
        // Rows are found by pitch, as a surface may pad them; the copy is packed without gaps.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb->pixels) +
                                                                 std::size_t(y) * argb->pitch);
        std::uint32_t* out = image->store->data + std::size_t(y) * argb->w;
        if (swapRedBlue) {
            for (int x = 0; x < argb->w; ++x) {
                const std::uint32_t p = row[x];
                out[x] = (p & 0xff00ff00u) | (p >> 16 & 0xffu) | (p & 0xffu) << 16;
            }
            // The swapped pixels are already in the output row, so they are premultiplied there in
            // place.
            row = out;
        }
        // The call stands before the && so that it runs for every row. The other way round, the
        // rows after the first one that is not opaque would be skipped.
        opaque = PremultiplyRow(row, out, std::size_t(argb->w)) && opaque;
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    image->opaque = opaque;
    // Only a converted copy is freed.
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
    // Holds because the two weights add up to 256: alpha 255 mixed with 255 gives 255 × 256 / 256
    // = 255.
    image->opaque = from.opaque;
    image->store->Keep(std::vector<std::uint32_t>(std::size_t(w) * h));
    // Texel centres map onto texel centres; the edges clamp. Premultiplied texels filter as they should (a
    // clear texel's colour weighs nothing).
    auto axis = [](int to, int size, std::vector<int>& first, std::vector<std::uint32_t>& weight) {
        first.resize(std::size_t(to)), weight.resize(std::size_t(to));
        for (int i = 0; i < to; ++i) {
            // Going from 4 texels to 2, pixel 0 lands at 0.5 × 4 / 2 - 0.5 = 0.5, halfway between
            // texels 0 and 1, so its weight is 128.
            const double at = std::clamp((i + 0.5) * size / to - 0.5, 0.0, double(size - 1));
            // Stops one short of the last texel, so that the neighbour read beside it exists. At
            // position 3 of 4 the pair is 2 and 3 with weight 256, which takes texel 3 whole.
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
        // Two channels share each multiplication, 16 bits apart. A sum reaches at most 255 × 256 =
        // 65280, so it never carries into the next channel.
        const std::uint32_t g = 256 - f;
        const std::uint32_t rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
        const std::uint32_t ag = (((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
        return rb | ag;
    };
    // With a single column or row the neighbour is the texel itself, which keeps the reads inside
    // the picture.
    const int nextColumn = from.width > 1 ? 1 : 0;
    const int nextRow = from.height > 1 ? from.width : 0;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = from.store->data + std::size_t(y0[std::size_t(y)]) * from.width;
        std::uint32_t* out = image->store->data + std::size_t(y) * w;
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

// The pixels are taken as already premultiplied and are not converted. A vector whose length is
// not w × h is refused with null.
std::unique_ptr<RenderImage> RenderImage::FromPremultiplied(std::vector<std::uint32_t> premultiplied, int w,
                                                            int h) {
    if (w <= 0 || h <= 0 || premultiplied.size() != std::size_t(w) * h) return nullptr;
    std::unique_ptr<RenderImage> image(new RenderImage());
    image->id = nextId++;
    image->width = w;
    image->height = h;
    image->opaque = std::all_of(premultiplied.begin(), premultiplied.end(),
                                [](std::uint32_t p) { return p >> 24 == 255; });
    // Comes after the opacity test, since the move empties the vector.
    image->store->Keep(std::move(premultiplied));
    image->FindContent();
    return image;
}

// Undoes the premultiplying in a copy; the store is left as it is. An opaque picture needs no
// change.
std::vector<std::uint32_t> RenderImage::Straight() const {
    std::vector<std::uint32_t> straight(store->data, store->data + store->count);
    if (opaque) return straight;
    for (std::uint32_t& p : straight) {
        const std::uint32_t a = p >> 24;
        // Alpha 0 must be skipped, as the next step divides by it.
        if (a == 255 || a == 0) continue;
        // Rounding makes this approximate: 200 at alpha 128 was stored as 100 and returns as
        // (25500 + 64) / 128 = 199. The cap holds a colour larger than its alpha to 255.
        auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
        p = a << 24 | un(p >> 16 & 0xff) << 16 | un(p >> 8 & 0xff) << 8 | un(p & 0xff);
    }
    // A clear pixel takes the colour of the pixels around it that are not: a texture filtered with
    // straight alpha blends it into their edge, which would otherwise darken towards black.
    const std::uint32_t* premultiplied = store->data;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * width + x;
            if (premultiplied[i] >> 24) continue;
            std::uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
                    const std::size_t k = std::size_t(ny) * width + nx;
                    if (!(premultiplied[k] >> 24)) continue;
                    r += straight[k] >> 16 & 0xff, g += straight[k] >> 8 & 0xff, b += straight[k] & 0xff, ++n;
                }
            // Alpha stays 0, so the pixel remains invisible and does not count as a neighbour for
            // the next ones; the colour spreads one pixel only. Neighbours with red 200 and 100
            // give 150.
            if (n) straight[i] = (r / n) << 16 | (g / n) << 8 | b / n;
        }
    return straight;
}

// Finds the smallest rectangle holding every pixel that is not clear. Columns 3 to 6 of rows 2 to
// 4 give x 3, y 2, width 4, height 3; a wholly clear picture gives an empty rectangle at 0, 0.
void RenderImage::FindContent() {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = store->data + std::size_t(y) * width;
        int first = 0;
        while (first < width && (row[first] >> 24) == 0) ++first;
        if (first == width) continue;
        // Needs no lower bound, as the scan from the left has already found a pixel where this one
        // must stop.
        int last = width - 1;
        while ((row[last] >> 24) == 0) --last;
        x0 = std::min(x0, first), x1 = std::max(x1, last), y0 = std::min(y0, y), y1 = y;
    }
    content = x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// No pixels are copied. The texture is not passed on, because each picture's destructor destroys
// the one it holds.
std::unique_ptr<RenderImage> RenderImage::Share() {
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

// Keeps one texture, for the renderer that asked last; a call with another renderer destroys it
// and builds a new one. The picture still owns what is returned. After a failure null comes back
// and the next call tries again.
SDL_Texture* RenderImage::TextureFor(SDL_Renderer* renderer) {
    if (texture && textureOwner == renderer) return texture;
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    textureOwner = renderer;
    if (texture) {
        // Straight alpha is needed because the blend mode set below multiplies colour by alpha
        // itself; premultiplied pixels would come out too dark.
        SDL_UpdateTexture(texture, nullptr, Straight().data(), width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

}  // namespace purrfall
