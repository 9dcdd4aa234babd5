// The draw commands of one band of rows: fills, pictures (exact, scaled, turned, flipped) and triangles;
// and a picture turned once into a copy of its own.
#include "RasterPixels.h"
#include "render/Rasterizer.h"

namespace purrfall {

namespace raster {

namespace {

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
            std::memcpy(row + s.x0, image.Premultiplied() + std::size_t(sy) * w + sx0,
                        std::size_t(s.x1 - s.x0) * 4);
            continue;
        }
        if (!c.blend) {
            const u32* src = image.Premultiplied() + std::size_t(sy) * w + sx0;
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

// Where the pixels of a scaled, turned or flipped picture come from: the source position of a screen point
// (in 16.16 texels, relative to the source rect's corner, at texel centres), and its steps along a row.
struct SourceMap {
    bool turned;
    float cx, cy;                      // the centre turned about, on the screen
    float dsxdx, dsydx, dsxdy, dsydy;  // source texels per screen pixel across and down
    float sx00, sy00;                  // the source position of the centre
    int sw, sh;                        // the source rect's size
    int stepX, stepY;                  // 16.16 steps along a row
    int minF, maxXF, maxYF;            // 16.16 bounds of texel centres inside the source

    explicit SourceMap(const DrawCommand& c) : turned(c.angle != 0.0f), sw(c.source.w), sh(c.source.h) {
        float bx, by, bw, bh;
        if (turned) {
            bx = c.box.x, by = c.box.y, bw = c.box.w, bh = c.box.h;
        } else {
            const SDL_Rect r = PixelBox(c.box);
            bx = float(r.x), by = float(r.y), bw = float(r.w), bh = float(r.h);
        }
        // Turned about the pivot (the untrimmed box's centre); unturned, about the pixel box's centre.
        cx = turned ? c.pivot.x : bx + bw * 0.5f, cy = turned ? c.pivot.y : by + bh * 0.5f;
        const float rad = c.angle * 3.14159265358979f / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const float kx = float(c.source.w) / bw, ky = float(c.source.h) / bh;
        const float fx = c.flipX ? -1.0f : 1.0f, fy = c.flipY ? -1.0f : 1.0f;
        // box-local: lx = dx cos + dy sin, ly = -dx sin + dy cos; then flipped, then scaled.
        dsxdx = fx * cs * kx, dsydx = -fy * sn * ky;
        dsxdy = fx * sn * kx, dsydy = fy * cs * ky;
        const float ux0 = c.flipX ? bw - (cx - bx) : cx - bx, vy0 = c.flipY ? bh - (cy - by) : cy - by;
        sx00 = ux0 * kx - 0.5f, sy00 = vy0 * ky - 0.5f;
        stepX = int(std::lround(dsxdx * 65536.0f)), stepY = int(std::lround(dsydx * 65536.0f));
        minF = -32768, maxXF = sw * 65536 - 32768, maxYF = sh * 65536 - 32768;
    }
};

// Scaled, turned or flipped: each pixel's centre maps back into the picture and is filtered from its four
// nearest texels. Unturned, the edges clamp (as a stretch does); turned, outside the picture is clear, which
// smooths the turned edge.
[[gnu::noinline]] void DrawTransformed(const DrawCommand& c, const Target& t, const Span& s) {
    const RenderImage& image = *c.image;
    const Modulation mod(c.color);
    const int iw = image.Width();
    const u32* texels = image.Premultiplied();
    const SourceMap m(c);
    const bool turned = m.turned;
    const int sw = m.sw, sh = m.sh, stepX = m.stepX, stepY = m.stepY;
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
        const float dx = float(s.x0) + 0.5f - m.cx, dy = float(y) + 0.5f - m.cy;
        int sxF = int(std::lround((m.sx00 + dx * m.dsxdx + dy * m.dsxdy) * 65536.0f));
        int syF = int(std::lround((m.sy00 + dx * m.dsydx + dy * m.dsydy) * 65536.0f));
        int first = s.x0, last = s.x1;  // half-open
        if (turned) {
            // Only the pixels whose centres fall inside the picture.
            long long t0 = 0, t1 = s.x1 - s.x0;
            Narrow(sxF, stepX, m.minF, m.maxXF, t0, t1);
            Narrow(syF, stepY, m.minF, m.maxYF, t0, t1);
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

}  // namespace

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

}  // namespace raster

using namespace raster;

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
    std::vector<u32> pixels(std::size_t(bw) * bh, 0);
    const Target t{reinterpret_cast<Uint8*>(pixels.data()), bw * 4, 0, 0};
    // Onto clear pixels, drawn as it is (opaque pictures too keep their clear corners).
    if (list.Commands().empty()) return RenderImage::FromPremultiplied(std::move(pixels), bw, bh);
    DrawCommand copy = list.Commands().front();
    copy.blend = true;
    DrawCopy(copy, t, Clip(copy.bounds, 0, bh));
    return RenderImage::FromPremultiplied(std::move(pixels), bw, bh);
}

}  // namespace purrfall
