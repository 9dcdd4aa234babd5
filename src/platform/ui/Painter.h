// How the ui's drawing becomes the frame's draw list: quads in screen pixels, pictures (still ones on
// whole pixels), tints and confetti. Shared by the world pass (RenderSystem.cpp) and the canvas pass
// (CanvasPass.cpp); private to ui/.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "render/DrawList.h"
#include "engine/Math.h"
#include "ui/ParticleSystem.h"
#include "ui/PictureCache.h"
#include "ui/RenderSystem.h"
#include "ui/Screen.h"

namespace purrfall {

// Internal to each file that includes it, as when the passes were one file: the compiler sees every caller
// of the painter and inlines freely.
namespace {

inline Uint8 Byte(float v) {
    return Uint8(std::lround(Clamp01(v) * 255.0f));
}
inline SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}
inline Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// An element's rectangle on the screen: its corners lower-left, upper-left, upper-right, lower-right.
struct Quad {
    Vec2 p[4];
    Vec2 At(float u, float v) const { return p[0] + (p[3] - p[0]) * u + (p[1] - p[0]) * v; }
    bool AxisAligned() const {
        return std::abs(p[0].x - p[1].x) < 0.01f && std::abs(p[0].y - p[3].y) < 0.01f;
    }
    SDL_FRect Box() const {
        float x0 = p[0].x, y0 = p[0].y, x1 = x0, y1 = y0;
        for (const Vec2& q : p) {
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    float Width() const { return (p[3] - p[0]).Length(); }
    float Height() const { return (p[1] - p[0]).Length(); }
    Vec2 Center() const { return (p[0] + p[2]) * 0.5f; }
    // Screen angle in degrees, clockwise (SDL's sense).
    float Angle() const {
        return std::atan2(p[3].y - p[0].y, p[3].x - p[0].x) * 180.0f / std::numbers::pi_v<float>;
    }
};

inline bool Offscreen(const SDL_FRect& r, const SDL_Rect& area) {
    return r.x > area.w || r.y > area.h || r.x + r.w < 0 || r.y + r.h < 0;
}

inline DrawColor ToDraw(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// Turns the ui's drawing (quads in screen pixels, pictures, tints) into the frame's draw list.
class Painter {
public:
    Painter(Engine& e, DrawList& l, StillPictures& s, std::size_t& count)
        : engine(e), list(l), pictures(PictureCache::Of(e)), still(s), draws(count) {
        area = Screen::Of(e).GameArea();
    }

    void FillBox(const SDL_FRect& box, Color c) { list.Fill(box, ToDraw(c)); }

    void Fill(const Quad& q, Color c) {
        if (c.a <= 0.0f) return;
        if (q.AxisAligned()) {
            FillBox(q.Box(), c);
        } else {
            const SDL_Color col = ToSdl(c);
            SDL_Vertex v[6];
            int n = 0;
            for (int i : {0, 1, 2, 0, 2, 3}) v[n++] = {{q.p[i].x, q.p[i].y}, col, {0, 0}};
            list.Triangles(nullptr, v, 6);
        }
        ++draws;
    }

    // Draws the image over the quad, turned with it and flipped as asked. A picture (settles) that stays
    // as it is from one frame to the next sits on whole pixels, its centre rounded; one that moves or
    // grows is placed where its quad says.
    void Copy(RenderImage* image, const Quad& q, Color c, bool flipX = false, bool flipY = false,
              bool settles = false, const void* owner = nullptr) {
        if (!image || c.a <= 0.0f) return;
        if (Offscreen(q.Box(), area)) return;
        const Vec2 center = q.Center();
        const float w = q.Width(), h = q.Height();
        SDL_FRect dst{center.x - w * 0.5f, center.y - h * 0.5f, w, h};
        float angle = q.AxisAligned() ? 0.0f : q.Angle();
        const int iw = int(std::lround(w)), ih = int(std::lround(h));
        const int tw = image->Width(), th = image->Height();
        ++draws;
        const DrawColor tint = ToDraw(c);
        RenderImage& picture = *image;
        // Drawn at another size than its raster's: from its copy at that size, once it has one.
        if (settles) image = still.Sized(*image, iw, ih);
        if (angle == 0.0f && !flipX && !flipY && iw == tw && ih == th && (tint.White() || !settles)) {
            // A picture drawn at its own size: a plain 1:1 copy on whole pixels.
            dst = {float(std::lround(dst.x)), float(std::lround(dst.y)), float(tw), float(th)};
        } else if (settles && still.Still(owner, picture, iw, ih, angle, flipX, flipY, tint)) {
            if (angle == 0.0f) {
                dst = {float(std::lround(center.x - iw * 0.5f)), float(std::lround(center.y - ih * 0.5f)),
                       float(iw), float(ih)};
            } else if (RenderImage* copy = still.Turned(*image, iw, ih, angle, flipX, flipY)) {
                // Turned and still: its turned copy, copied 1:1 with its bounding box on whole pixels.
                const int bw = copy->Width(), bh = copy->Height();
                list.Copy(copy, nullptr,
                          {float(std::lround(center.x - bw * 0.5f)), float(std::lround(center.y - bh * 0.5f)),
                           float(bw), float(bh)},
                          tint);
                return;
            } else {
                // The bounding box of the turned picture lands on whole pixels, at the angle its copy will
                // have: drawn so until the copy is made, the same pixels.
                angle = StillPictures::CopyAngle(angle);
                const double rad = double(angle) * std::numbers::pi / 180.0;
                const double cs = std::abs(std::cos(rad)), sn = std::abs(std::sin(rad));
                const int bw = int(std::ceil(iw * cs + ih * sn - 1e-6)),
                          bh = int(std::ceil(iw * sn + ih * cs - 1e-6));
                const float left = float(std::lround(center.x - bw * 0.5f)),
                            top = float(std::lround(center.y - bh * 0.5f));
                dst = {left + (bw - iw) * 0.5f, top + (bh - ih) * 0.5f, float(iw), float(ih)};
            }
        } else if (angle != 0.0f || flipX || flipY) {
            // Moving and turned: on the whole pixels the corner falls in.
            dst = {std::trunc(dst.x), std::trunc(dst.y), std::trunc(dst.w), std::trunc(dst.h)};
        }
        list.Copy(image, nullptr, dst, tint, angle, flipX, flipY);
    }

    void CopyPart(RenderImage* image, const SDL_Rect& src, const SDL_FRect& dst, Color c) {
        list.Copy(image, &src, dst, ToDraw(c));
    }

    // A plain rounded rectangle: four 1:1 corners and three fills between them.
    void RoundedBox(const SDL_FRect& box, int radius, Color c) {
        RenderImage* corner = pictures.RoundedCorner(radius);
        if (!corner || c.a <= 0.0f || Offscreen(box, area)) return;
        const int x0 = int(std::lround(box.x)), y0 = int(std::lround(box.y));
        const int x1 = int(std::lround(box.x + box.w)), y1 = int(std::lround(box.y + box.h));
        const int r = std::min({radius + 1, (x1 - x0) / 2, (y1 - y0) / 2});
        if (r <= 0) return;
        const int side = corner->Width();
        const SDL_Rect src[4] = {
            {0, 0, r, r}, {side - r, 0, r, r}, {0, side - r, r, r}, {side - r, side - r, r, r}};
        const SDL_Rect dst[4] = {
            {x0, y0, r, r}, {x1 - r, y0, r, r}, {x0, y1 - r, r, r}, {x1 - r, y1 - r, r, r}};
        for (int i = 0; i < 4; ++i)
            CopyPart(corner, src[i], {float(dst[i].x), float(dst[i].y), float(dst[i].w), float(dst[i].h)}, c);
        FillBox({float(x0 + r), float(y0), float(x1 - x0 - 2 * r), float(y1 - y0)}, c);
        FillBox({float(x0), float(y0 + r), float(r), float(y1 - y0 - 2 * r)}, c);
        FillBox({float(x1 - r), float(y0 + r), float(r), float(y1 - y0 - 2 * r)}, c);
        ++draws;
    }

    // Nine pieces: the corners keep their size, the edges stretch one way, the middle both.
    void Sliced(RenderImage* image, const SDL_FRect& dst, const float texBorder[4], const float dstBorder[4],
                Color c) {
        if (!image || c.a <= 0.0f || Offscreen(dst, area)) return;
        const int tw = image->Width(), th = image->Height();
        // left, bottom, right, top; shrink the borders evenly when the rect is smaller than they are
        float db[4] = {dstBorder[0], dstBorder[1], dstBorder[2], dstBorder[3]};
        const float fitX = db[0] + db[2] > dst.w && db[0] + db[2] > 0 ? dst.w / (db[0] + db[2]) : 1.0f;
        const float fitY = db[1] + db[3] > dst.h && db[1] + db[3] > 0 ? dst.h / (db[1] + db[3]) : 1.0f;
        db[0] *= fitX, db[2] *= fitX, db[1] *= fitY, db[3] *= fitY;
        const float sx[4] = {0, texBorder[0], tw - texBorder[2], float(tw)};
        const float sy[4] = {0, texBorder[3], th - texBorder[1], float(th)};
        const float dx[4] = {dst.x, dst.x + db[0], dst.x + dst.w - db[2], dst.x + dst.w};
        const float dy[4] = {dst.y, dst.y + db[3], dst.y + dst.h - db[1], dst.y + dst.h};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const SDL_FRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
                if (d.w <= 0 || d.h <= 0) continue;
                SDL_Rect s{int(sx[col]), int(sy[row]), std::max(1, int(sx[col + 1] - sx[col])),
                           std::max(1, int(sy[row + 1] - sy[row]))};
                // A stretched piece keeps a texel away from its neighbours, or the filtering smears the
                // border into the middle.
                if (col == 1 && s.w > 2) s.x += 1, s.w -= 2;
                if (row == 1 && s.h > 2) s.y += 1, s.h -= 2;
                // Whole pixels, so the pieces meet without hairline seams.
                const float left = std::floor(d.x), top = std::floor(d.y);
                CopyPart(image, s, {left, top, std::ceil(d.x + d.w) - left, std::ceil(d.y + d.h) - top}, c);
            }
        ++draws;
    }

    // The radial part of the quad from the top, clockwise or not; image may be null (a plain colour).
    void Radial(RenderImage* image, const Quad& q, Color c, float fill, bool clockwise) {
        fill = Clamp01(fill);
        if (fill <= 0.0f || c.a <= 0.0f) return;
        const float end = fill * 360.0f;
        float from = 0.0f;
        if (q.AxisAligned()) {
            // Whole quarters are plain copies (or fills); only the quarter the fill ends in is a fan.
            const SDL_FRect box = q.Box();
            const int tw = image ? image->Width() : 0, th = image ? image->Height() : 0;
            for (; from + 90.0f <= end + 1e-3f; from += 90.0f) {
                const int quarter =
                    int(from / 90.0f);  // 0 upper right, 1 lower right, 2 lower left, 3 upper left
                const bool right = (quarter < 2) == clockwise;
                const bool upper = quarter == 0 || quarter == 3;
                const SDL_FRect dst{box.x + (right ? box.w * 0.5f : 0.0f),
                                    box.y + (upper ? 0.0f : box.h * 0.5f), box.w * 0.5f, box.h * 0.5f};
                if (!image) {
                    FillBox(dst, c);
                    continue;
                }
                const SDL_Rect src{right ? tw / 2 : 0, upper ? 0 : th / 2, right ? tw - tw / 2 : tw / 2,
                                   upper ? th / 2 : th - th / 2};
                CopyPart(image, src, dst, c);
            }
            if (from >= end - 1e-3f) {
                ++draws;
                return;
            }
        }
        std::vector<float> angles{from};
        // The corners of the rect lie at 45°, 135°, 225°, 315° of the unit square; between two breaks
        // the edge is straight, so one triangle covers it exactly.
        for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
            if (corner > from && corner < end) angles.push_back(corner);
        angles.push_back(end);
        const SDL_Color col = ToSdl(c);
        std::vector<SDL_Vertex> v;
        auto vertex = [&](float u, float w) {
            const Vec2 p = q.At(u, w);
            v.push_back({{p.x, p.y}, col, {u, 1.0f - w}});
        };
        for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
            vertex(0.5f, 0.5f);
            for (float a : {angles[i], angles[i + 1]}) {
                const float rad = a * std::numbers::pi_v<float> / 180.0f;
                const float dx = (clockwise ? 1.0f : -1.0f) * std::sin(rad), dy = std::cos(rad);
                const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
                vertex(0.5f + dx * t, 0.5f + dy * t);
            }
        }
        list.Triangles(image, v.data(), int(v.size()));
        ++draws;
    }

    void Triangles(const std::vector<SDL_Vertex>& v) {
        if (v.empty()) return;
        list.Triangles(nullptr, v.data(), int(v.size()));
        ++draws;
    }

    void SetClip(const SDL_Rect* clip) { list.SetClip(clip); }

    Engine& engine;
    DrawList& list;
    PictureCache& pictures;
    StillPictures& still;
    std::size_t& draws;
    SDL_Rect area;
};

// Confetti: each particle a small spinning rectangle, or its picture.
inline void DrawParticles(Painter& painter, const ParticleSystem& system, float pixelsPerUnit,
                   const std::function<Vec2(Vec3)>& toScreen) {
    const GameObject& o = system.Object();
    const float scale = std::abs(o.LossyScale().x) * pixelsPerUnit;
    std::vector<SDL_Vertex> v;
    for (const ParticleSystem::Particle& p : system.Particles()) {
        const float fade = Clamp01((p.life - p.age) / (0.35f * p.life));
        Color c = p.color;
        c.a *= fade;
        const Vec2 center = toScreen(o.TransformPoint(Vec3(p.position)));
        const float w = p.size * scale * 0.5f, h = p.size * scale * 0.3f;
        const float rad = p.rotation * std::numbers::pi_v<float> / 180.0f;
        const Vec2 ax{std::cos(rad) * w, std::sin(rad) * w}, ay{-std::sin(rad) * h, std::cos(rad) * h};
        if (!system.picture.empty()) {
            const Vec2 up{-std::sin(rad) * w, std::cos(rad) * w};
            const Quad q{{center - ax - up, center - ax + up, center + ax + up, center + ax - up}};
            painter.Copy(painter.pictures.Image(system.picture, int(w * 2), int(w * 2)), q, c);
            continue;
        }
        const SDL_Color col = ToSdl(c);
        const Vec2 corners[4] = {center - ax - ay, center - ax + ay, center + ax + ay, center + ax - ay};
        for (int i : {0, 1, 2, 0, 2, 3}) v.push_back({{corners[i].x, corners[i].y}, col, {0, 0}});
    }
    painter.Triangles(v);
}

}  // namespace

}  // namespace purrfall
