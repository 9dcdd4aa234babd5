#include "ui/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "LabelCache.h"
#include "UiTree.h"
#include "engine/GameObject.h"
#include "ui/Camera.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ParticleSystem.h"
#include "ui/PictureCache.h"
#include "ui/RectMask.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/SpriteRenderer.h"

namespace purrfall {

namespace {

Uint8 Byte(float v) {
    return Uint8(std::lround(Clamp01(v) * 255.0f));
}
SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}
Color Multiply(Color a, Color b) {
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

bool Offscreen(const SDL_FRect& r, const SDL_Rect& area) {
    return r.x > area.w || r.y > area.h || r.x + r.w < 0 || r.y + r.h < 0;
}

class Painter {
public:
    Painter(Engine& e, SDL_Renderer* r, std::size_t& count)
        : engine(e), renderer(r), pictures(PictureCache::Of(e)), draws(count) {
        area = Screen::Of(e).GameArea();
    }

    // An opaque fill skips blending: twenty times faster in the software renderer.
    void FillBox(const SDL_FRect& box, Color c) {
        const bool opaque = Byte(c.a) == 255;
        if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_RenderFillRectF(renderer, &box);
        if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    void Fill(const Quad& q, Color c) {
        if (c.a <= 0.0f) return;
        if (q.AxisAligned()) {
            FillBox(q.Box(), c);
        } else {
            const SDL_Color col = ToSdl(c);
            SDL_Vertex v[4];
            for (int i = 0; i < 4; ++i) v[i] = {{q.p[i].x, q.p[i].y}, col, {0, 0}};
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer, nullptr, v, 4, idx, 6);
        }
        ++draws;
    }

    // Draws the texture over the quad. A picture (cacheable) that is scaled, turned or flipped the same way
    // frame after frame is drawn from a copy made at that size and angle: a plain 1:1 copy is the one
    // thing the software renderer does fast.
    void Copy(SDL_Texture* texture, const Quad& q, Color c, bool flipX = false, bool flipY = false,
              bool cacheable = false) {
        if (!texture || c.a <= 0.0f) return;
        if (Offscreen(q.Box(), area)) return;
        const Vec2 center = q.Center();
        const float w = q.Width(), h = q.Height();
        const SDL_FRect dst{center.x - w * 0.5f, center.y - h * 0.5f, w, h};
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        const float angle = q.AxisAligned() ? 0.0f : q.Angle();
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        const int iw = int(std::lround(w)), ih = int(std::lround(h));
        ++draws;
        const SDL_Color tint = ToSdl(c);
        const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
        if (angle == 0.0f && !flip && iw == tw && ih == th && (white || !cacheable)) {
            Tint(texture, c);
            const SDL_Rect exact{int(std::lround(dst.x)), int(std::lround(dst.y)), tw, th};
            SDL_RenderCopy(renderer, texture, nullptr, &exact);
            return;
        }
        if (cacheable) {
            if (SDL_Texture* copy = pictures.Transformed(texture, iw, ih, angle, flip, tint)) {
                int cw = 0, ch = 0;
                SDL_QueryTexture(copy, nullptr, nullptr, &cw, &ch);
                // The tint is in the copy; a white colour modulation keeps SDL on its fast blit.
                Tint(copy, {1, 1, 1, c.a});
                const SDL_Rect exact{int(std::lround(center.x - cw * 0.5f)),
                                     int(std::lround(center.y - ch * 0.5f)), cw, ch};
                SDL_RenderCopy(renderer, copy, nullptr, &exact);
                return;
            }
        }
        Tint(texture, c);
        if (angle == 0.0f && !flip)
            SDL_RenderCopyF(renderer, texture, nullptr, &dst);
        else
            SDL_RenderCopyExF(renderer, texture, nullptr, &dst, angle, nullptr, SDL_RendererFlip(flip));
    }

    // A plain rounded rectangle: four 1:1 corners and three fills between them.
    void RoundedBox(const SDL_FRect& box, int radius, Color c) {
        SDL_Texture* corner = pictures.RoundedCorner(radius);
        if (!corner || c.a <= 0.0f || Offscreen(box, area)) return;
        const int x0 = int(std::lround(box.x)), y0 = int(std::lround(box.y));
        const int x1 = int(std::lround(box.x + box.w)), y1 = int(std::lround(box.y + box.h));
        const int r = std::min({radius + 1, (x1 - x0) / 2, (y1 - y0) / 2});
        if (r <= 0) return;
        int side = 0;
        SDL_QueryTexture(corner, nullptr, nullptr, &side, nullptr);
        Tint(corner, c);
        const SDL_Rect src[4] = {
            {0, 0, r, r}, {side - r, 0, r, r}, {0, side - r, r, r}, {side - r, side - r, r, r}};
        const SDL_Rect dst[4] = {
            {x0, y0, r, r}, {x1 - r, y0, r, r}, {x0, y1 - r, r, r}, {x1 - r, y1 - r, r, r}};
        for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer, corner, &src[i], &dst[i]);
        FillBox({float(x0 + r), float(y0), float(x1 - x0 - 2 * r), float(y1 - y0)}, c);
        FillBox({float(x0), float(y0 + r), float(r), float(y1 - y0 - 2 * r)}, c);
        FillBox({float(x1 - r), float(y0 + r), float(r), float(y1 - y0 - 2 * r)}, c);
        ++draws;
    }

    // Nine pieces: the corners keep their size, the edges stretch one way, the middle both.
    void Sliced(SDL_Texture* texture, const SDL_FRect& dst, const float texBorder[4],
                const float dstBorder[4], Color c) {
        if (!texture || c.a <= 0.0f || Offscreen(dst, area)) return;
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        Tint(texture, c);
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
                const SDL_Rect di{int(std::floor(d.x)), int(std::floor(d.y)),
                                  int(std::ceil(d.x + d.w)) - int(std::floor(d.x)),
                                  int(std::ceil(d.y + d.h)) - int(std::floor(d.y))};
                SDL_RenderCopy(renderer, texture, &s, &di);
            }
        ++draws;
    }

    // The radial part of the quad from the top, clockwise or not; texture may be null (a plain colour).
    void Radial(SDL_Texture* texture, const Quad& q, Color c, float fill, bool clockwise) {
        fill = Clamp01(fill);
        if (fill <= 0.0f || c.a <= 0.0f) return;
        const float end = fill * 360.0f;
        float from = 0.0f;
        if (q.AxisAligned()) {
            // Whole quarters are plain copies (or fills), which the software renderer does much faster
            // than textured triangles; only the quarter the fill ends in is a fan.
            const SDL_FRect box = q.Box();
            int tw = 0, th = 0;
            if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th), Tint(texture, c);
            for (; from + 90.0f <= end + 1e-3f; from += 90.0f) {
                const int quarter =
                    int(from / 90.0f);  // 0 upper right, 1 lower right, 2 lower left, 3 upper left
                const bool right = (quarter < 2) == clockwise;
                const bool upper = quarter == 0 || quarter == 3;
                const SDL_FRect dst{box.x + (right ? box.w * 0.5f : 0.0f),
                                    box.y + (upper ? 0.0f : box.h * 0.5f), box.w * 0.5f, box.h * 0.5f};
                if (!texture) {
                    FillBox(dst, c);
                    continue;
                }
                const SDL_Rect src{right ? tw / 2 : 0, upper ? 0 : th / 2, right ? tw - tw / 2 : tw / 2,
                                   upper ? th / 2 : th - th / 2};
                SDL_RenderCopyF(renderer, texture, &src, &dst);
            }
            if (from >= end - 1e-3f) {
                ++draws;
                return;
            }
        }
        if (texture) SDL_SetTextureColorMod(texture, 255, 255, 255), SDL_SetTextureAlphaMod(texture, 255);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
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
        SDL_RenderGeometry(renderer, texture, v.data(), int(v.size()), nullptr, 0);
        ++draws;
    }

    void Triangles(const std::vector<SDL_Vertex>& v) {
        if (v.empty()) return;
        SDL_RenderGeometry(renderer, nullptr, v.data(), int(v.size()), nullptr, 0);
        ++draws;
    }

    // Colour and opacity modulation; an opaque picture drawn fully opaque is copied without blending.
    void Tint(SDL_Texture* texture, Color c) {
        SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
        SDL_SetTextureAlphaMod(texture, Byte(c.a));
        const bool solid = Byte(c.a) == 255 && pictures.IsOpaque(texture);
        SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }

    Engine& engine;
    SDL_Renderer* renderer;
    PictureCache& pictures;
    std::size_t& draws;
    SDL_Rect area;
};

// Confetti: each particle a small spinning rectangle, or its picture.
void DrawParticles(Painter& painter, const ParticleSystem& system, float pixelsPerUnit,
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
            painter.Copy(painter.pictures.Texture(system.picture, int(w * 2), int(w * 2)), q, c);
            continue;
        }
        const SDL_Color col = ToSdl(c);
        const Vec2 corners[4] = {center - ax - ay, center - ax + ay, center + ax + ay, center + ax - ay};
        for (int i : {0, 1, 2, 0, 2, 3}) v.push_back({{corners[i].x, corners[i].y}, col, {0, 0}});
    }
    painter.Triangles(v);
}

}  // namespace

RenderSystem::RenderSystem(Engine& e) : engine(e) {
    engine.AddSystem(this);
}

RenderSystem::~RenderSystem() {
    engine.RemoveSystem(this);
}

void RenderSystem::Render() {
    Draw();
}

void RenderSystem::Draw() {
    Screen& screen = Screen::Of(engine);
    SDL_Renderer* renderer = screen.Renderer();
    if (!renderer) return;
    drawCount = 0;
    PictureCache::Of(engine).SetRenderer(renderer);
    PictureCache::Of(engine).BeginFrame();
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const SDL_Rect area = screen.GameArea();
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    // The letterbox shows only where the game area leaves room (never headless).
    if (area.x > 0 || area.y > 0 || area.w < outputWidth || area.h < outputHeight) {
        SDL_SetRenderDrawColor(renderer, Byte(letterboxColor.r), Byte(letterboxColor.g),
                               Byte(letterboxColor.b), 255);
        SDL_RenderClear(renderer);
    }
    SDL_RenderSetViewport(renderer, &area);
    DrawWorld();
    uitree::LayoutAll(engine);
    DrawCanvases();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderSetViewport(renderer, nullptr);
}

void RenderSystem::DrawWorld() {
    Screen& screen = Screen::Of(engine);
    Painter painter(engine, screen.Renderer(), drawCount);
    Camera* camera = Camera::Main(engine);
    const SDL_Rect area = screen.GameArea();
    Quad whole{{{0, float(area.h)}, {0, 0}, {float(area.w), 0}, {float(area.w), float(area.h)}}};
    Color background = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    background.a = 1.0f;
    painter.Fill(whole, background);
    if (!camera) return;

    struct Item {
        int order;
        const Component* component;
    };
    std::vector<Item> items;
    for (GameObject* root : engine.Roots()) {
        if (root->GetComponent<Canvas>()) continue;
        uitree::Walk(*root, [&](GameObject& o) {
            if (!o.ActiveSelf()) return false;
            for (const auto& c : o.Components()) {
                if (!c->Enabled()) continue;
                if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get()))
                    items.push_back({s->sortingOrder, s});
                else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get()))
                    items.push_back({p->sortingOrder, p});
            }
            return true;
        });
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
    const float ppu = camera->PixelsPerUnit();
    auto toScreen = [camera](Vec3 world) { return camera->WorldToScreen(world); };
    for (const Item& item : items) {
        if (auto* p = dynamic_cast<const ParticleSystem*>(item.component)) {
            DrawParticles(painter, *p, ppu, toScreen);
            continue;
        }
        auto* sprite = static_cast<const SpriteRenderer*>(item.component);
        const GameObject& o = sprite->Object();
        const Vec2 half{sprite->size.x * 0.5f, sprite->size.y * 0.5f};
        Quad q;
        const Vec2 local[4] = {{-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}};
        for (int i = 0; i < 4; ++i) q.p[i] = camera->WorldToScreen(o.TransformPoint(Vec3(local[i])));
        const SDL_FRect box = q.Box();
        if (box.w < 0.5f || box.h < 0.5f || Offscreen(box, area)) continue;
        if (sprite->picture.empty()) {
            painter.Fill(q, sprite->color);
            continue;
        }
        const Vec3 scale = o.LossyScale();
        SDL_Texture* texture =
            painter.pictures.Texture(sprite->picture, int(q.Width() + 0.5f), int(q.Height() + 0.5f));
        painter.Copy(texture, q, sprite->color, sprite->flipX != (scale.x < 0),
                     sprite->flipY != (scale.y < 0), true);
    }
}

namespace {

struct CanvasPass {
    Painter& painter;
    Canvas& canvas;
    float scale;

    Quad QuadOf(const RectTransform& rect) const {
        Quad q;
        const auto corners = rect.WorldCorners();
        for (int i = 0; i < 4; ++i) q.p[i] = canvas.CanvasToScreen(corners[i]);
        return q;
    }

    void DrawImage(const Image& image, const Quad& q, float alpha) {
        Color c = Multiply(image.color, image.stateTint);
        c.a *= alpha;
        if (c.a <= 0.0f) return;
        const SDL_FRect box = q.Box();
        if (box.w < 0.5f || box.h < 0.5f) return;
        PictureCache& pictures = painter.pictures;
        const RectTransform* rect = image.Object().GetComponent<RectTransform>();
        const float pixelsPerUnit = rect && rect->Size().x > 0 ? q.Width() / rect->Size().x : scale;
        if (image.type == ImageType::Filled && image.fillAmount < 0.999f) {
            painter.Radial(
                image.picture.empty() ? nullptr : pictures.Texture(image.picture, int(box.w), int(box.h)), q,
                c, image.fillAmount, image.fillClockwise);
            return;
        }
        if (image.picture.empty()) {
            if (image.cornerRadius <= 0.0f) {
                painter.Fill(q, c);
                return;
            }
            const float radius = std::min(image.cornerRadius * pixelsPerUnit, std::min(box.w, box.h) * 0.5f);
            painter.RoundedBox(box, std::max(1, int(std::lround(radius))), c);
            return;
        }
        if (image.type == ImageType::Sliced) {
            const Vec2 natural = pictures.NaturalSize(image.picture);
            if (natural.x <= 0) return;
            SDL_Texture* texture = pictures.Texture(image.picture, int(natural.x * pixelsPerUnit),
                                                    int(natural.y * pixelsPerUnit));
            if (!texture) return;
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            const float k = tw / natural.x;
            const auto& b = image.sliceBorder;
            const float texBorder[4] = {b[0] * k, b[1] * k, b[2] * k, b[3] * k};
            const float dstBorder[4] = {b[0] * pixelsPerUnit, b[1] * pixelsPerUnit, b[2] * pixelsPerUnit,
                                        b[3] * pixelsPerUnit};
            painter.Sliced(texture, box, texBorder, dstBorder, c);
            return;
        }
        Quad drawn = q;
        if (image.preserveAspect) {
            const Vec2 natural = pictures.NaturalSize(image.picture);
            if (natural.x > 0 && natural.y > 0) {
                const float fit = std::min(q.Width() / natural.x, q.Height() / natural.y);
                const float u = natural.x * fit / q.Width(), v = natural.y * fit / q.Height();
                drawn = {{q.At(0.5f - u / 2, 0.5f - v / 2), q.At(0.5f - u / 2, 0.5f + v / 2),
                          q.At(0.5f + u / 2, 0.5f + v / 2), q.At(0.5f + u / 2, 0.5f - v / 2)}};
            }
        }
        painter.Copy(pictures.Texture(image.picture, int(drawn.Width() + 0.5f), int(drawn.Height() + 0.5f)),
                     drawn, c, false, false, true);
    }

    void DrawLabel(Label& label, const Quad& q, float alpha) {
        // The text is rendered in the label's colour; what is left to apply is the button tint and opacity.
        Color c = label.stateTint;
        c.a *= label.color.a * alpha;
        if (c.a <= 0.0f || label.text.empty()) return;
        const RectTransform* rect = label.Object().GetComponent<RectTransform>();
        if (!rect) return;
        const Vec2 size = rect->Size();
        const float wrapPixels = label.wrap && !label.fitWidth ? size.x * scale : 0.0f;
        SDL_Texture* texture =
            label.Cache().Texture(painter.engine, label, scale, wrapPixels, painter.renderer);
        if (!texture) return;
        const Vec2 textPixels = label.Cache().Measure(painter.engine, label, scale, wrapPixels);
        // The text sits in the rect by its alignment; the rect's own scale (a pop tween) scales the text.
        const float sx = size.x > 0 ? q.Width() / (size.x * scale) : 1.0f;
        const float sy = size.y > 0 ? q.Height() / (size.y * scale) : 1.0f;
        const float tw = textPixels.x * sx / std::max(1e-3f, q.Width()),
                    th = textPixels.y * sy / std::max(1e-3f, q.Height());
        const int a = static_cast<int>(label.alignment);
        const int column = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
        const float u0 = column == 0 ? 0.0f : column == 1 ? 0.5f - tw / 2 : 1.0f - tw;
        const float v1 = row == 0 ? 1.0f : row == 1 ? 0.5f + th / 2 : th;
        const Quad textQuad{{q.At(u0, v1 - th), q.At(u0, v1), q.At(u0 + tw, v1), q.At(u0 + tw, v1 - th)}};
        painter.Copy(texture, textQuad, c);
    }

    void Draw(GameObject& o, float alpha, const SDL_Rect* clip) {
        if (!o.ActiveSelf()) return;
        for (auto* group : o.GetComponents<CanvasGroup>())
            if (group->Enabled()) alpha *= group->alpha;
        // A fully transparent panel hides everything below it, so it costs nothing to draw.
        if (alpha <= 0.002f) return;
        const RectTransform* rect = o.GetComponent<RectTransform>();
        Quad q;
        if (rect) q = QuadOf(*rect);
        for (const auto& c : o.Components()) {
            if (!c->Enabled() || !rect) continue;
            if (auto* image = dynamic_cast<Image*>(c.get()))
                DrawImage(*image, q, alpha);
            else if (auto* label = dynamic_cast<Label*>(c.get()))
                DrawLabel(*label, q, alpha);
            else if (auto* particles = dynamic_cast<ParticleSystem*>(c.get()))
                DrawParticles(painter, *particles, scale,
                              [this](Vec3 p) { return canvas.CanvasToScreen(p.XY()); });
        }
        SDL_Rect childClip;
        const SDL_Rect* inner = clip;
        if (rect && RectMask::Clips(o)) {
            // A mask (a scroll view's viewport) shows its children only inside its own rect.
            const SDL_FRect box = q.Box();
            SDL_Rect own{int(std::floor(box.x)), int(std::floor(box.y)), int(std::ceil(box.w)),
                         int(std::ceil(box.h))};
            if (clip)
                SDL_IntersectRect(&own, clip, &childClip);
            else
                childClip = own;
            inner = &childClip;
            SDL_RenderSetClipRect(painter.renderer, inner);
        }
        const std::vector<ObjectHandle> children = o.Children();
        if (!inner || (inner->w > 0 && inner->h > 0))
            for (ObjectHandle h : children)
                if (GameObject* child = o.GetEngine().Get(h)) Draw(*child, alpha, inner);
        if (inner != clip) SDL_RenderSetClipRect(painter.renderer, clip);
    }
};

}  // namespace

void RenderSystem::DrawCanvases() {
    Painter painter(engine, Screen::Of(engine).Renderer(), drawCount);
    for (Canvas* canvas : uitree::RootCanvases(engine)) {
        CanvasPass pass{painter, *canvas, canvas->ScaleFactor()};
        pass.Draw(canvas->Object(), 1.0f, nullptr);
    }
}

}  // namespace purrfall
