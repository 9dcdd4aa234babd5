#include "render/Rasterizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace purrfall {

namespace {

using u32 = std::uint32_t;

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

struct Target {
    Uint8* pixels;
    int pitch;
    int x, y;  // the area's corner on the surface
    u32* Row(int row) const { return reinterpret_cast<u32*>(pixels + std::size_t(row + y) * pitch) + x; }
};

struct Span {
    int x0, x1, y0, y1;  // half-open
};

Span Clip(const SDL_Rect& bounds, int bandTop, int bandBottom) {
    return {bounds.x, bounds.x + bounds.w, std::max(bounds.y, bandTop),
            std::min(bounds.y + bounds.h, bandBottom)};
}

[[gnu::noinline]] void DrawFill(const DrawCommand& c, const Target& t, const Span& s) {
    const u32 straight = u32(c.color.a) << 24 | u32(c.color.r) << 16 | u32(c.color.g) << 8 | c.color.b;
    if (!c.blend) {
        for (int y = s.y0; y < s.y1; ++y) std::fill(t.Row(y) + s.x0, t.Row(y) + s.x1, straight);
        return;
    }
    const u32 p = Premultiply(straight);
    for (int y = s.y0; y < s.y1; ++y) {
        u32* row = t.Row(y);
        int x = s.x0;
#if defined(__SSE2__)
        const __m128i p4 = _mm_set1_epi32(int(p));
        for (; x + 4 <= s.x1; x += 4) {
            __m128i* at = reinterpret_cast<__m128i*>(row + x);
            _mm_storeu_si128(at, Over4(p4, _mm_loadu_si128(at)));
        }
#endif
        for (; x < s.x1; ++x) row[x] = Over(p, row[x]);
    }
}

// A picture copied at its own size, neither turned nor flipped.
[[gnu::noinline]] void DrawExact(const DrawCommand& c, const Target& t, const Span& s, int left, int top) {
    const RenderImage& image = *c.image;
    const Modulation mod(c.color);
    const int w = image.Width();
    for (int y = s.y0; y < s.y1; ++y) {
        u32* row = t.Row(y);
        const int sy = c.source.y + (y - top);
        const int sx0 = c.source.x + (s.x0 - left);
        if (!c.blend && mod.none) {
            std::memcpy(row + s.x0, image.Pixels() + std::size_t(sy) * w + sx0, std::size_t(s.x1 - s.x0) * 4);
            continue;
        }
        if (!c.blend) {
            const u32* src = image.Pixels() + std::size_t(sy) * w + sx0;
            for (int x = s.x0; x < s.x1; ++x, ++src) row[x] = mod.Apply(*src);
            continue;
        }
        const u32* src = image.Premultiplied() + std::size_t(sy) * w + sx0;
        int x = s.x0;
#if defined(__SSE2__)
        if (mod.none || mod.alphaOnly) {
            const __m128i factor = _mm_set1_epi16(short(mod.alpha));
            for (; x + 4 <= s.x1; x += 4, src += 4) {
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
                if (AllZero(p)) continue;
                if (!mod.none) p = Scale4(p, factor);
                __m128i* at = reinterpret_cast<__m128i*>(row + x);
                _mm_storeu_si128(at, AllOpaque(p) ? p : Over4(p, _mm_loadu_si128(at)));
            }
        }
#endif
        for (; x < s.x1; ++x, ++src) {
            const u32 p = *src;
            if (p == 0) continue;
            row[x] = Over(mod.Apply(p), row[x]);
        }
    }
}

#if defined(__SSE2__)
// Pixels x up to end of a row whose four texels all lie inside the picture (rows and columns below 32768,
// so y0 * width + x0 is one multiply-add of 16-bit lanes), filtered unmodulated and four at a time; sxF and
// syF step along. Returns the first pixel left for the caller (fewer than four remain).
int SampleRun4(u32* row, int x, int end, int& sxF, int& syF, const u32* base, int iw, int stepX, int stepY,
               bool blend) {
    __m128i fx = _mm_add_epi32(_mm_set1_epi32(sxF), _mm_set_epi32(3 * stepX, 2 * stepX, stepX, 0));
    __m128i fy = _mm_add_epi32(_mm_set1_epi32(syF), _mm_set_epi32(3 * stepY, 2 * stepY, stepY, 0));
    const __m128i stepX4 = _mm_set1_epi32(4 * stepX), stepY4 = _mm_set1_epi32(4 * stepY);
    const __m128i width = _mm_set1_epi32(iw), byte = _mm_set1_epi32(0xff);
    for (; x + 4 <= end; x += 4, sxF += 4 * stepX, syF += 4 * stepY) {
        alignas(16) int at4[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at4),
                        _mm_add_epi32(_mm_madd_epi16(_mm_srai_epi32(fy, 16), width), _mm_srai_epi32(fx, 16)));
        __m128i wx01, wx23, wy01, wy23;
        Spread(_mm_and_si128(_mm_srli_epi32(fx, 8), byte), wx01, wx23);
        Spread(_mm_and_si128(_mm_srli_epi32(fy, 8), byte), wy01, wy23);
        fx = _mm_add_epi32(fx, stepX4), fy = _mm_add_epi32(fy, stepY4);
        const __m128i p =
            _mm_packus_epi16(Across(Down(base + at4[0], iw, _mm_unpacklo_epi64(wy01, wy01)),
                                    Down(base + at4[1], iw, _mm_unpackhi_epi64(wy01, wy01)), wx01),
                             Across(Down(base + at4[2], iw, _mm_unpacklo_epi64(wy23, wy23)),
                                    Down(base + at4[3], iw, _mm_unpackhi_epi64(wy23, wy23)), wx23));
        __m128i* at = reinterpret_cast<__m128i*>(row + x);
        if (!blend)
            _mm_storeu_si128(at, p);
        else if (!AllZero(p))
            _mm_storeu_si128(at, AllOpaque(p) ? p : Over4(p, _mm_loadu_si128(at)));
    }
    return x;
}

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define PURRFALL_AVX2 1
#define AVX2_FN __attribute__((target("avx2")))

AVX2_FN inline __m256i Div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

AVX2_FN inline __m256i Over8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i ia = _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(s, 24));
    ia = _mm256_or_si256(ia, _mm256_slli_epi32(ia, 16));
    const __m256i lo =
        Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi32(ia, ia)));
    const __m256i hi =
        Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi32(ia, ia)));
    return _mm256_add_epi8(_mm256_packus_epi16(lo, hi), s);
}

// (a × (256 - w) + b × w) / 256 in 16-bit lanes, as Down and Across do.
AVX2_FN inline __m256i Mix(__m256i a, __m256i b, __m256i w) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(_mm256_set1_epi16(256), w)),
                         _mm256_mullo_epi16(b, w)),
        8);
}

// Four pixels filtered (16-bit lanes: pixels 0 and 1 | 2 and 3), from their texel pairs top and bottom
// (64 bits a pixel: 0 1 | 2 3) and weights (32-bit lanes 0 1 x x | 2 3 x x).
AVX2_FN inline __m256i Filter4(__m256i top, __m256i bottom, __m256i wx, __m256i wy) {
    const __m256i zero = _mm256_setzero_si256();
    // A pixel's weight in the eight lanes of its two texels, and in the four lanes of its filtered column.
    const __m256i even = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0,
                                          -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1);
    const __m256i odd = _mm256_setr_epi8(4, -1, 4, -1, 4, -1, 4, -1, 4, -1, 4, -1, 4, -1, 4, -1, 4, -1, 4, -1,
                                         4, -1, 4, -1, 4, -1, 4, -1, 4, -1, 4, -1);
    const __m256i pairs = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1, 0, -1, 0,
                                           -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1);
    const __m256i a = Mix(_mm256_unpacklo_epi8(top, zero), _mm256_unpacklo_epi8(bottom, zero),
                          _mm256_shuffle_epi8(wy, even));  // pixels 0 | 2
    const __m256i b = Mix(_mm256_unpackhi_epi8(top, zero), _mm256_unpackhi_epi8(bottom, zero),
                          _mm256_shuffle_epi8(wy, odd));  // pixels 1 | 3
    return Mix(_mm256_unpacklo_epi64(a, b), _mm256_unpackhi_epi64(a, b), _mm256_shuffle_epi8(wx, pairs));
}

AVX2_FN inline bool AllZero8(__m256i v) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(v, _mm256_setzero_si256())) == -1;
}
AVX2_FN inline bool AllOpaque8(__m256i v) {
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(v, alpha), alpha)) == -1;
}

// The texel pairs q[i[k]], q[i[k] + 1] of four pixels, 64 bits each.
AVX2_FN inline __m256i Pairs(const u32* q, const int* i) {
    const __m128i lo = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + i[0])),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + i[1])));
    const __m128i hi = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + i[2])),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + i[3])));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// SampleRun4 eight pixels at a time, with its arithmetic, to the end of the run.
AVX2_FN int SampleRun8(u32* row, int x, int end, int& sxF, int& syF, const u32* base, int iw, int stepX,
                       int stepY, bool blend) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i fx =
        _mm256_add_epi32(_mm256_set1_epi32(sxF), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(stepX)));
    __m256i fy =
        _mm256_add_epi32(_mm256_set1_epi32(syF), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(stepY)));
    const __m256i stepX8 = _mm256_set1_epi32(8 * stepX), stepY8 = _mm256_set1_epi32(8 * stepY);
    const __m256i width = _mm256_set1_epi32(iw), byte = _mm256_set1_epi32(0xff);
    const __m256i first = _mm256_setr_epi32(0, 1, 0, 1, 2, 3, 2, 3),
                  second = _mm256_setr_epi32(4, 5, 4, 5, 6, 7, 6, 7);
    // The last pixels (fewer than eight) are done the same way, masked: the lanes past the run read the
    // first pixel's texels and are neither read from nor written to the row.
    for (; x < end; x += 8, sxF += 8 * stepX, syF += 8 * stepY) {
        const int n = std::min(8, end - x);
        __m256i at =
            _mm256_add_epi32(_mm256_madd_epi16(_mm256_srai_epi32(fy, 16), width), _mm256_srai_epi32(fx, 16));
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), lanes);
        if (n < 8) at = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(at, _mm256_setzero_si256()), at, mask);
        const __m256i wx = _mm256_and_si256(_mm256_srli_epi32(fx, 8), byte);
        const __m256i wy = _mm256_and_si256(_mm256_srli_epi32(fy, 8), byte);
        fx = _mm256_add_epi32(fx, stepX8), fy = _mm256_add_epi32(fy, stepY8);
        alignas(32) int at8[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at8), at);
        const __m256i h0 =
            Filter4(Pairs(base, at8), Pairs(base + iw, at8), _mm256_permutevar8x32_epi32(wx, first),
                    _mm256_permutevar8x32_epi32(wy, first));
        const __m256i h1 =
            Filter4(Pairs(base, at8 + 4), Pairs(base + iw, at8 + 4), _mm256_permutevar8x32_epi32(wx, second),
                    _mm256_permutevar8x32_epi32(wy, second));
        // 0 1 4 5 | 2 3 6 7 in 64-bit lanes, put in order.
        const __m256i p = _mm256_permute4x64_epi64(_mm256_packus_epi16(h0, h1), 0xd8);
        if (n < 8) {
            int* to = reinterpret_cast<int*>(row + x);
            _mm256_maskstore_epi32(to, mask, blend ? Over8(p, _mm256_maskload_epi32(to, mask)) : p);
            sxF += n * stepX - 8 * stepX, syF += n * stepY - 8 * stepY;
            x += n - 8;
            continue;
        }
        __m256i* to = reinterpret_cast<__m256i*>(row + x);
        if (!blend)
            _mm256_storeu_si256(to, p);
        else if (!AllZero8(p))
            _mm256_storeu_si256(to, AllOpaque8(p) ? p : Over8(p, _mm256_loadu_si256(to)));
    }
    return x;
}
#endif

using SampleRun = int (*)(u32*, int, int, int&, int&, const u32*, int, int, int, bool);

// Eight pixels at a time where the processor can.
SampleRun ChooseSampleRun() {
#if defined(PURRFALL_AVX2)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && !std::getenv("PURRFALL_NO_AVX2")) return SampleRun8;
#endif
    return SampleRun4;
}

const SampleRun sampleRun = ChooseSampleRun();
#endif

// Scaled, turned or flipped: each pixel's centre maps back into the picture and is filtered from its four
// nearest texels. Unturned, the edges clamp (as a stretch does); turned, outside the picture is clear, which
// smooths the turned edge.
[[gnu::noinline]] void DrawTransformed(const DrawCommand& c, const Target& t, const Span& s) {
    const RenderImage& image = *c.image;
    const Modulation mod(c.color);
    const int iw = image.Width();
    const u32* texels = c.blend ? image.Premultiplied() : image.Pixels();
    const bool turned = c.angle != 0.0f;
    float bx, by, bw, bh;
    if (turned) {
        bx = c.box.x, by = c.box.y, bw = c.box.w, bh = c.box.h;
    } else {
        const SDL_Rect r = PixelBox(c.box);
        bx = float(r.x), by = float(r.y), bw = float(r.w), bh = float(r.h);
    }
    // Turned about the pivot (the untrimmed box's centre); unturned, about the pixel box's centre.
    const float cx = turned ? c.pivot.x : bx + bw * 0.5f, cy = turned ? c.pivot.y : by + bh * 0.5f;
    const float rad = c.angle * 3.14159265358979f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float kx = float(c.source.w) / bw, ky = float(c.source.h) / bh;
    const float fx = c.flipX ? -1.0f : 1.0f, fy = c.flipY ? -1.0f : 1.0f;
    // Source position (in texels, relative to the source rect's corner, at texel centres) of a screen point.
    // box-local: lx = dx cos + dy sin, ly = -dx sin + dy cos; then flipped, then scaled.
    const float dsxdx = fx * cs * kx, dsydx = -fy * sn * ky;
    const float dsxdy = fx * sn * kx, dsydy = fy * cs * ky;
    const float ux0 = c.flipX ? bw - (cx - bx) : cx - bx, vy0 = c.flipY ? bh - (cy - by) : cy - by;
    const float sx00 = ux0 * kx - 0.5f, sy00 = vy0 * ky - 0.5f;
    const int sw = c.source.w, sh = c.source.h;
    const int stepX = int(std::lround(dsxdx * 65536.0f)), stepY = int(std::lround(dsydx * 65536.0f));
    const int minF = -32768, maxXF = sw * 65536 - 32768, maxYF = sh * 65536 - 32768;
    const u32* base = texels + std::size_t(c.source.y) * iw + c.source.x;
    auto texel = [&](int x, int y) -> u32 {
        if (turned) {
            if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
        } else {
            x = std::clamp(x, 0, sw - 1), y = std::clamp(y, 0, sh - 1);
        }
        return base[std::size_t(y) * iw + x];
    };
    // Unmodulated: where the four texels are opaque the result replaces the pixel.
    const bool opaqueSource = mod.none;
    for (int y = s.y0; y < s.y1; ++y) {
        u32* row = t.Row(y);
        const float dx = float(s.x0) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        int sxF = int(std::lround((sx00 + dx * dsxdx + dy * dsxdy) * 65536.0f));
        int syF = int(std::lround((sy00 + dx * dsydx + dy * dsydy) * 65536.0f));
        int first = s.x0, last = s.x1;  // half-open
        if (turned) {
            // Only the pixels whose centres fall inside the picture.
            long long t0 = 0, t1 = s.x1 - s.x0;
            Narrow(sxF, stepX, minF, maxXF, t0, t1);
            Narrow(syF, stepY, minF, maxYF, t0, t1);
            if (t0 >= t1) continue;
            first = s.x0 + int(t0), last = s.x0 + int(t1);
            sxF += int(t0) * stepX, syF += int(t0) * stepY;
        }
        // The run of pixels whose four texels all lie inside the picture, drawn four or eight at a time.
        int inside = last, insideEnd = last;
#if defined(__SSE2__)
        if (mod.none && sw > 1 && sh > 1 && iw < 32768 && c.source.y + sh < 32768) {
            long long t0 = 0, t1 = last - first;
            Narrow(sxF, stepX, 0, (long long)(sw - 1) * 65536, t0, t1);
            Narrow(syF, stepY, 0, (long long)(sh - 1) * 65536, t0, t1);
            if (t1 - t0 >= 4) inside = first + int(t0), insideEnd = first + int(t1);
        }
#endif
        for (int x = first; x < last; ++x, sxF += stepX, syF += stepY) {
#if defined(__SSE2__)
            if (x == inside) {
                x = sampleRun(row, x, insideEnd, sxF, syF, base, iw, stepX, stepY, c.blend);
                if (x >= last) break;
            }
#endif
            const int x0 = sxF >> 16, y0 = syF >> 16;
            const u32 wx = u32(sxF >> 8) & 0xff, wy = u32(syF >> 8) & 0xff;
            u32 p;
            if (x0 >= 0 && y0 >= 0 && x0 + 1 < sw && y0 + 1 < sh) {
                const u32* q = base + std::size_t(y0) * iw + x0;
                const u32 a = q[0], b = q[1], c2 = q[iw], d = q[iw + 1];
                if ((a | b | c2 | d) == 0) continue;  // clear all round: most of a turned accessory's box
                p = Bilinear(q, iw, wx, wy);
                if (opaqueSource && (a & b & c2 & d) >= 0xff000000u) {
                    // Opaque all round (the inside of a cat): the filtered pixel is opaque, nothing to blend.
                    row[x] = p;
                    continue;
                }
            } else {
                p = Lerp(Lerp(texel(x0, y0), texel(x0 + 1, y0), wx),
                         Lerp(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), wx), wy);
            }
            if (!c.blend) {
                row[x] = mod.Apply(p);
                continue;
            }
            if (p == 0) continue;
            row[x] = Over(mod.Apply(p), row[x]);
        }
    }
}

void DrawCopy(const DrawCommand& c, const Target& t, const Span& s) {
    if (c.angle == 0.0f && !c.flipX && !c.flipY) {
        const SDL_Rect r = PixelBox(c.box);
        if (r.w == c.source.w && r.h == c.source.h) {
            DrawExact(c, t, s, r.x, r.y);
            return;
        }
    }
    DrawTransformed(c, t, s);
}

[[gnu::noinline]] void DrawTriangles(const DrawCommand& c, const std::vector<SDL_Vertex>& vertices,
                                     const Target& t, const Span& band) {
    const RenderImage* image = c.image;
    const u32 solid =
        Premultiply(u32(c.color.a) << 24 | u32(c.color.r) << 16 | u32(c.color.g) << 8 | c.color.b);
    const Modulation mod(c.color);
    for (int i = c.firstVertex; i + 2 < c.firstVertex + c.vertexCount; i += 3) {
        const SDL_Vertex* v = &vertices[std::size_t(i)];
        float ax = v[0].position.x, ay = v[0].position.y;
        float bx = v[1].position.x, by = v[1].position.y;
        float qx = v[2].position.x, qy = v[2].position.y;
        const float area = (bx - ax) * (qy - ay) - (by - ay) * (qx - ax);
        if (std::abs(area) < 1e-6f) continue;
        const float sign = area > 0 ? 1.0f : -1.0f;
        const int x0 = std::max(band.x0, int(std::floor(std::min({ax, bx, qx}))));
        const int x1 = std::min(band.x1, int(std::ceil(std::max({ax, bx, qx}))) + 1);
        const int y0 = std::max(band.y0, int(std::floor(std::min({ay, by, qy}))));
        const int y1 = std::min(band.y1, int(std::ceil(std::max({ay, by, qy}))) + 1);
        // Edge functions at pixel centres; a pixel on a shared edge belongs to one triangle only (top-left).
        auto edge = [sign](float px, float py, float x0_, float y0_, float x1_, float y1_) {
            return sign * ((x1_ - x0_) * (py - y0_) - (y1_ - y0_) * (px - x0_));
        };
        auto topLeft = [sign](float x0_, float y0_, float x1_, float y1_) {
            const float ex = (x1_ - x0_) * sign, ey = (y1_ - y0_) * sign;
            return (ey == 0 && ex > 0) || ey < 0;
        };
        const bool tl0 = topLeft(bx, by, qx, qy), tl1 = topLeft(qx, qy, ax, ay),
                   tl2 = topLeft(ax, ay, bx, by);
        const float inv = 1.0f / std::abs(area);
        for (int y = y0; y < y1; ++y) {
            u32* row = t.Row(y);
            const float py = float(y) + 0.5f;
            for (int x = x0; x < x1; ++x) {
                const float px = float(x) + 0.5f;
                const float w0 = edge(px, py, bx, by, qx, qy), w1 = edge(px, py, qx, qy, ax, ay),
                            w2 = edge(px, py, ax, ay, bx, by);
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
                u32 p = solid;
                if (image) {
                    const float u =
                        (w0 * v[0].tex_coord.x + w1 * v[1].tex_coord.x + w2 * v[2].tex_coord.x) * inv;
                    const float w =
                        (w0 * v[0].tex_coord.y + w1 * v[1].tex_coord.y + w2 * v[2].tex_coord.y) * inv;
                    const int tx = std::clamp(int(u * float(image->Width())), 0, image->Width() - 1);
                    const int ty = std::clamp(int(w * float(image->Height())), 0, image->Height() - 1);
                    p = mod.Apply(image->Premultiplied()[std::size_t(ty) * image->Width() + tx]);
                }
                if (p) row[x] = Over(p, row[x]);
            }
        }
    }
}

void DrawBand(const DrawList& list, const Target& t, int top, int bottom, int left, int right) {
    for (const DrawCommand& c : list.Commands()) {
        Span s = Clip(c.bounds, top, bottom);
        s.x0 = std::max(s.x0, left), s.x1 = std::min(s.x1, right);
        if (s.y0 >= s.y1 || s.x0 >= s.x1) continue;
        switch (c.kind) {
            case DrawCommand::Kind::Fill:
                DrawFill(c, t, s);
                break;
            case DrawCommand::Kind::Copy:
                DrawCopy(c, t, s);
                break;
            case DrawCommand::Kind::Triangles:
                DrawTriangles(c, list.Vertices(), t, s);
                break;
        }
    }
}

int ThreadsWanted(int asked) {
    if (const char* env = std::getenv("PURRFALL_RENDER_THREADS")) asked = std::atoi(env);
    if (asked <= 0) asked = int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    return std::clamp(asked, 1, 16);
}

}  // namespace

struct Rasterizer::Pool {
    explicit Pool(int threads) {
        for (int i = 1; i < threads; ++i) workers.emplace_back([this] { Work(); });
    }
    ~Pool() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        start.notify_all();
        for (auto& w : workers) w.join();
    }
    void Work() {
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex);
                start.wait(lock, [&] { return stop || generation != seen; });
                if (stop) return;
                seen = generation;
            }
            job();
            std::lock_guard lock(mutex);
            if (--busy == 0) done.notify_one();
        }
    }
    // Runs the job on every thread, the caller's included, and returns when all are through.
    void Run(std::function<void()> work) {
        if (workers.empty()) {
            work();
            return;
        }
        {
            std::lock_guard lock(mutex);
            job = std::move(work);
            busy = int(workers.size());
            ++generation;
        }
        start.notify_all();
        job();
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return busy == 0; });
    }

    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable start, done;
    std::function<void()> job;
    std::uint64_t generation = 0;
    int busy = 0;
    bool stop = false;
};

std::unique_ptr<RenderImage> TurnedCopy(RenderImage& image, int width, int height, float angle, bool flipX,
                                        bool flipY) {
    if (width <= 0 || height <= 0) return nullptr;
    const double rad = double(angle) * 3.14159265358979 / 180.0;
    const double cs = std::abs(std::cos(rad)), sn = std::abs(std::sin(rad));
    const int bw = int(std::ceil(width * cs + height * sn - 1e-6)),
              bh = int(std::ceil(width * sn + height * cs - 1e-6));
    if (bw <= 0 || bh <= 0 || bw > 8192 || bh > 8192) return nullptr;
    DrawList list(bw, bh);
    list.Copy(&image, nullptr, {(bw - width) * 0.5f, (bh - height) * 0.5f, float(width), float(height)}, {},
              angle, flipX, flipY);
    image.PreparePremultiplied();
    std::vector<u32> pixels(std::size_t(bw) * bh, 0);
    const Target t{reinterpret_cast<Uint8*>(pixels.data()), bw * 4, 0, 0};
    // Onto clear pixels, drawn as it is (opaque pictures too keep their clear corners).
    if (list.Commands().empty()) return RenderImage::FromPremultiplied(std::move(pixels), bw, bh);
    DrawCommand copy = list.Commands().front();
    copy.blend = true;
    DrawCopy(copy, t, Clip(copy.bounds, 0, bh));
    return RenderImage::FromPremultiplied(std::move(pixels), bw, bh);
}

Rasterizer::Rasterizer(int threads) : pool(std::make_unique<Pool>(ThreadsWanted(threads))) {}

Rasterizer::~Rasterizer() = default;

int Rasterizer::Threads() const {
    return int(pool->workers.size()) + 1;
}

void Rasterizer::Draw(const DrawList& list, SDL_Surface* target, SDL_Rect area, const SDL_Rect* only) {
    const SDL_Rect all = only ? *only : SDL_Rect{0, 0, list.Width(), list.Height()};
    DrawParts(list, target, area, {&all, 1});
}

void Rasterizer::DrawParts(const DrawList& list, SDL_Surface* target, SDL_Rect area,
                           std::span<const SDL_Rect> parts) {
    if (!target || target->format->format != SDL_PIXELFORMAT_ARGB8888 || parts.empty()) return;
    SDL_Rect whole{0, 0, target->w, target->h};
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&area, &whole, &inside)) return;
    const int width = std::min(list.Width(), inside.w), height = std::min(list.Height(), inside.h);
    // Each part is cut into the bands it crosses (bands stay on the same rows whatever part is drawn).
    struct Piece {
        int top, bottom, left, right;
    };
    std::vector<Piece> pieces;
    std::int64_t pixels = 0;
    for (const SDL_Rect& part : parts) {
        const int left = std::max(0, part.x), right = std::min(width, part.x + part.w);
        const int top = std::max(0, part.y), bottom = std::min(height, part.y + part.h);
        if (left >= right || top >= bottom) continue;
        pixels += std::int64_t(right - left) * (bottom - top);
        for (int band = top / BAND_ROWS; band * BAND_ROWS < bottom; ++band)
            pieces.push_back({std::max(top, band * BAND_ROWS), std::min(bottom, (band + 1) * BAND_ROWS), left,
                              right});
    }
    if (pieces.empty()) return;
    // Pixels are made before the threads share them.
    for (const DrawCommand& c : list.Commands())
        if (c.image && c.blend) c.image->PreparePremultiplied();
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    const Target t{static_cast<Uint8*>(target->pixels), target->pitch, inside.x, inside.y};
    auto drawPieces = [&](std::atomic<std::size_t>& next) {
        for (std::size_t k = next++; k < pieces.size(); k = next++)
            DrawBand(list, t, pieces[k].top, pieces[k].bottom, pieces[k].left, pieces[k].right);
    };
    std::atomic<std::size_t> next{0};
    // A small change runs on the caller's thread alone.
    if (pieces.size() <= 1 || pixels < 64 * 1024)
        drawPieces(next);
    else
        pool->Run([&] { drawPieces(next); });
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

}  // namespace purrfall
