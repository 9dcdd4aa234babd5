// The runs of pixels filtered four at a time (SSE2) or eight (AVX2, chosen at start-up where the processor
// has it; PURRFALL_NO_AVX2 keeps to four).
#include <cstdlib>

#include "RasterPixels.h"

#if defined(__SSE2__)
namespace purrfall::raster {

namespace {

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

// Eight pixels at a time where the processor can.
SampleRun ChooseSampleRun() {
#if defined(PURRFALL_AVX2)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && !std::getenv("PURRFALL_NO_AVX2")) return SampleRun8;
#endif
    return SampleRun4;
}

}  // namespace

const SampleRun sampleRun = ChooseSampleRun();

}  // namespace purrfall::raster
#endif
