// The software rasteriser's pixel work, shared by its files (private to render/): pixels are premultiplied
// or straight ARGB in a u32; the blends, the bilinear filter, the clip of a command to a band of rows, and
// the drawing of one band of a draw list (RasterCommands.cpp) with the fastest sampling the processor has
// (RasterSampling.cpp).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "render/DrawList.h"
#include "render/RenderImage.h"

namespace purrfall::raster {

using u32 = std::uint32_t;

// The pixels a band is drawn into: the game area's rows on the target surface.
struct Target {
    Uint8* pixels;
    int pitch;
    int x, y;  // the area's corner on the surface
    u32* Row(int row) const { return reinterpret_cast<u32*>(pixels + std::size_t(row + y) * pitch) + x; }
};

struct Span {
    int x0, x1, y0, y1;  // half-open
};

// Internal to each file that includes it, as the helpers of one file would be: the compiler sees every
// caller and inlines and specialises freely in the drawing loops.
namespace {

// Rows of a band: the piece of a frame one thread draws at a time.
constexpr int BAND_ROWS = 32;

// x / 255, rounded, in both 16-bit lanes of x (each at most 255 × 255).
inline u32 Div255Lanes(u32 x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// Premultiplied source over the destination.
inline u32 Over(u32 s, u32 d) {
    const u32 ia = 255 - (s >> 24);
    if (ia == 0) return s;
    return s + (Div255Lanes((d & 0x00ff00ffu) * ia) | Div255Lanes(((d >> 8) & 0x00ff00ffu) * ia) << 8);
}

// a + (b - a) × f / 256 in every channel.
inline u32 Lerp(u32 a, u32 b, u32 f) {
    const u32 g = 256 - f;
    const u32 rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
    const u32 ag = (((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
    return rb | ag;
}

inline u32 Premultiply(u32 p) {
    const u32 a = p >> 24;
    auto mul = [a](u32 c) { return (c * a + 127) / 255; };
    return a << 24 | mul(p >> 16 & 0xff) << 16 | mul(p >> 8 & 0xff) << 8 | mul(p & 0xff);
}

#if defined(__SSE2__)
// Four pixels at a time, with exactly the arithmetic of the single-pixel forms above.
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i Over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    __m128i ia = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
    ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
    const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(ia, ia)));
    const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(ia, ia)));
    return _mm_add_epi8(_mm_packus_epi16(lo, hi), s);
}

inline __m128i Scale4(__m128i p, __m128i factor16) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), factor16));
    const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), factor16));
    return _mm_packus_epi16(lo, hi);
}

inline bool AllZero(__m128i v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_setzero_si128())) == 0xffff;
}
inline bool AllOpaque(__m128i v) {
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, alpha), alpha)) == 0xffff;
}
#endif

// The four texels q[0], q[1], q[stride], q[stride + 1] filtered at (wx, wy) / 256.
inline u32 Bilinear(const u32* q, int stride, u32 wx, u32 wy) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)), zero);
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + stride)), zero);
    const __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - wy))),
                                                   _mm_mullo_epi16(bottom, _mm_set1_epi16(short(wy)))),
                                     8);
    const __m128i h =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, _mm_set1_epi16(short(256 - wx))),
                                     _mm_mullo_epi16(_mm_srli_si128(v, 8), _mm_set1_epi16(short(wx)))),
                       8);
    return u32(_mm_cvtsi128_si32(_mm_packus_epi16(h, h)));
#else
    return Lerp(Lerp(q[0], q[1], wx), Lerp(q[stride], q[stride + 1], wx), wy);
#endif
}

#if defined(__SSE2__)
// Bilinear filtering of four pixels at once, with exactly the arithmetic of Bilinear. Down: one pixel's two
// texel columns filtered down its two rows (eight lanes); Across: two pixels' columns filtered across.
// wy: the pixel's row weight in every lane; wr: the column weights of the two pixels (four lanes each).
inline __m128i Down(const u32* q, int stride, __m128i wy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)), zero);
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + stride)), zero);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_sub_epi16(_mm_set1_epi16(256), wy)),
                                        _mm_mullo_epi16(bottom, wy)),
                          8);
}
inline __m128i Across(__m128i a, __m128i b, __m128i wr) {
    const __m128i left = _mm_unpacklo_epi64(a, b), right = _mm_unpackhi_epi64(a, b);
    const __m128i wl = _mm_sub_epi16(_mm_set1_epi16(256), wr);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, wl), _mm_mullo_epi16(right, wr)), 8);
}
// The weights of four pixels (32-bit lanes, 0..255) as two registers of 16-bit lanes, four lanes each
// pixel: pixels 0 and 1, pixels 2 and 3.
inline void Spread(__m128i w, __m128i& first, __m128i& second) {
    const __m128i w16 = _mm_packs_epi32(w, w);           // 0 1 2 3 0 1 2 3
    const __m128i pairs = _mm_unpacklo_epi16(w16, w16);  // 0 0 1 1 2 2 3 3
    first = _mm_unpacklo_epi32(pairs, pairs), second = _mm_unpackhi_epi32(pairs, pairs);
}
#endif

// The indices i of a row's pixels, from <= i < to (narrowed), whose source position f0 + i * d lies in
// lo <= f < hi.
inline void Narrow(long long f0, long long d, long long lo, long long hi, long long& from, long long& to) {
    if (d == 0) {
        if (f0 < lo || f0 >= hi) to = from;
        return;
    }
    auto ceilDiv = [](long long a, long long b) { return a / b + ((a % b != 0) && ((a < 0) == (b < 0))); };
    long long first, last;
    if (d > 0)
        first = ceilDiv(lo - f0, d), last = ceilDiv(hi - f0, d);
    else
        first = ceilDiv(f0 - hi + 1, -d), last = ceilDiv(f0 - lo + 1, -d);
    from = std::max(from, first), to = std::min(to, last);
}

// Colour and opacity modulation of premultiplied pixels: each channel times its factor / 255.
struct Modulation {
    bool none = true;  // white and opaque
    bool alphaOnly = false;
    u32 alpha = 255;
    u32 r = 255, g = 255, b = 255;
    explicit Modulation(DrawColor c) {
        alpha = c.a;
        none = c.White() && c.a == 255;
        alphaOnly = c.White() && !none;
        r = (u32(c.r) * c.a + 127) / 255, g = (u32(c.g) * c.a + 127) / 255, b = (u32(c.b) * c.a + 127) / 255;
    }
    inline u32 Apply(u32 p) const {
        if (none) return p;
        if (alphaOnly)
            return Div255Lanes((p & 0x00ff00ffu) * alpha) | Div255Lanes(((p >> 8) & 0x00ff00ffu) * alpha)
                                                                << 8;
        const u32 pr = (p >> 16 & 0xff) * r, pg = (p >> 8 & 0xff) * g, pb = (p & 0xff) * b,
                  pa = (p >> 24) * alpha;
        const u32 ar = Div255Lanes(pa << 16 | pr), gb = Div255Lanes(pg << 16 | pb);
        return (ar & 0x00ff0000u) << 8 | (ar & 0xff) << 16 | (gb >> 16) << 8 | (gb & 0xff);
    }
};

inline Span Clip(const SDL_Rect& bounds, int bandTop, int bandBottom) {
    return {bounds.x, bounds.x + bounds.w, std::max(bounds.y, bandTop),
            std::min(bounds.y + bounds.h, bandBottom)};
}

}  // namespace

// Draws the commands of the list that fall in rows top..bottom and columns left..right of the target.
void DrawBand(const DrawList& list, const Target& t, int top, int bottom, int left, int right);

#if defined(__SSE2__)
// Filters a run of pixels whose four texels all lie inside the picture, four or eight at a time; returns
// the first pixel left for the caller.
using SampleRun = int (*)(u32*, int, int, int&, int&, const u32*, int, int, int, bool);
extern const SampleRun sampleRun;
#endif

}  // namespace purrfall::raster
