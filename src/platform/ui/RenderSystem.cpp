#include "ui/RenderSystem.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <numbers>
#include <vector>

#include "BackBufferCopy.h"
#include "ui/FontLibrary.h"
#include "LabelCache.h"
#include "UiTree.h"
#include "engine/GameObject.h"
#include "render/Rasterizer.h"
#include "render/SdlBackend.h"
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

}  // namespace

std::size_t StillPictures::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.image);
    for (int v : {k.width, k.height, k.quarterDegrees, k.flip, int(k.tint)})
        h = h * 1000003u ^ std::size_t(v);
    h = h * 1000003u ^ std::size_t(k.owner);
    return h;
}

StillPictures::StillPictures() = default;

StillPictures::~StillPictures() {
    {
        std::lock_guard lock(mutex);
        stop = true;
        queue.clear();
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

float StillPictures::CopyAngle(float angle) {
    angle = std::fmod(angle, 360.0f);
    if (angle < 0) angle += 360.0f;
    return float(int(std::lround(angle * 4.0f)) % 1440) / 4.0f;
}

void StillPictures::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stop || !queue.empty(); });
        if (stop) return;
        Job job = std::move(queue.front());
        queue.pop_front();
        ++working;
        lock.unlock();
        if (job.turned) {
            job.made = TurnedCopy(*job.source, job.key.width, job.key.height, job.key.quarterDegrees / 4.0f,
                                  job.key.flip & 1, job.key.flip & 2);
        } else {
            job.made = RenderImage::Resized(*job.source, job.key.width, job.key.height);
            if (job.made) job.made->PreparePremultiplied();
        }
        job.source.reset();
        lock.lock();
        --working;
        done.push_back(std::move(job));
        finished.notify_all();
    }
}

void StillPictures::Ask(bool turnedCopy, const Key& key, RenderImage& image) {
    Job job;
    job.turned = turnedCopy;
    job.key = key;
    job.source = image.Share();
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(job));
        if (!worker.joinable()) worker = std::thread([this] { Work(); });
    }
    wake.notify_one();
}

void StillPictures::Collect(bool wait) {
    std::vector<Job> ready;
    {
        std::unique_lock lock(mutex);
        if (wait) finished.wait(lock, [this] { return queue.empty() && working == 0; });
        ready.swap(done);
    }
    for (Job& job : ready) {
        if (job.turned) {
            auto it = turned.find(job.key);
            if (it == turned.end()) continue;
            it->second.copy = std::move(job.made);
            it->second.done = true;
        } else {
            auto it = sized.find({job.key.image, job.key.width, job.key.height});
            if (it == sized.end()) continue;
            it->second.copy = std::move(job.made);
            it->second.done = true;
        }
    }
}

void StillPictures::BeginFrame(bool waitForCopies) {
    ++frame;
    Collect(waitForCopies);
    // Once a second: forget pictures no frame drew lately, and requests that did not repeat. A copy still
    // being made stays until it is collected; one that could not be made is not asked for again until then.
    if (frame % 60 != 0) return;
    std::erase_if(settled, [this](const auto& entry) { return frame - entry.second > 60; });
    std::erase_if(askedOnce, [this](const auto& entry) { return frame - entry.second > 1; });
    std::erase_if(sized, [this](const auto& e) { return e.second.done && frame - e.second.lastUsed > 60; });
    std::erase_if(turned, [this](const auto& e) { return e.second.done && frame - e.second.lastUsed > 60; });
    std::erase_if(sizedAskedOnce, [this](const auto& entry) { return frame - entry.second > 1; });
}

RenderImage* StillPictures::Turned(RenderImage& image, int width, int height, float angle, bool flipX,
                                   bool flipY) {
    const int quarterDegrees = int(std::lround(CopyAngle(angle) * 4.0f));
    const Key key{image.Id(), width, height, quarterDegrees, (flipX ? 1 : 0) | (flipY ? 2 : 0), 0};
    if (auto it = turned.find(key); it != turned.end()) {
        it->second.lastUsed = frame;
        return it->second.copy.get();
    }
    turned[key].lastUsed = frame;
    Ask(true, key, image);
    return nullptr;
}

RenderImage* StillPictures::Sized(RenderImage& image, int width, int height) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return &image;
    if (width == image.Width() && height == image.Height()) return &image;
    const Key0 key{image.Id(), width, height};
    if (auto it = sized.find(key); it != sized.end()) {
        it->second.lastUsed = frame;
        return it->second.copy ? it->second.copy.get() : &image;
    }
    // Something that grows asks for a new size every frame: never worth a copy.
    auto asked = sizedAskedOnce.find(key);
    if (asked == sizedAskedOnce.end() || asked->second + 1 != frame) {
        sizedAskedOnce[key] = frame;
        return &image;
    }
    sizedAskedOnce.erase(asked);
    sized[key].lastUsed = frame;
    Ask(false, {image.Id(), width, height, 0, 0, 0}, image);
    return &image;
}

bool StillPictures::Still(const void* owner, const RenderImage& image, int width, int height, float angle,
                          bool flipX, bool flipY, DrawColor tint) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
    angle = std::fmod(angle, 360.0f);
    if (angle < 0) angle += 360.0f;
    const Key key{image.Id(),
                  width,
                  height,
                  int(std::lround(angle * 4.0f)) % 1440,
                  (flipX ? 1 : 0) | (flipY ? 2 : 0),
                  std::uint32_t(tint.r) << 16 | std::uint32_t(tint.g) << 8 | tint.b,
                  reinterpret_cast<std::uintptr_t>(owner)};
    if (auto it = settled.find(key); it != settled.end()) {
        it->second = frame;
        return true;
    }
    auto asked = askedOnce.find(key);
    if (asked == askedOnce.end() || asked->second + 1 != frame) {
        askedOnce[key] = frame;
        return false;
    }
    askedOnce.erase(asked);
    settled[key] = frame;
    return true;
}

namespace {

DrawColor ToDraw(Color c) {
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

RenderSystem::RenderSystem(Engine& e) : engine(e) {
    engine.AddSystem(this);
}

RenderSystem::~RenderSystem() {
    engine.RemoveSystem(this);
    if (kept && keptRenderer == Screen::Of(engine).Renderer()) SDL_DestroyTexture(kept);
    if (damageTexture && damageRenderer == Screen::Of(engine).Renderer()) SDL_DestroyTexture(damageTexture);
    if (damagePixels) SDL_FreeSurface(damagePixels);
}

void RenderSystem::Render() {
    Draw();
}

void RenderSystem::PrefetchSprite(const SpriteRenderer& sprite, const std::string& picture) {
    Camera* camera = Camera::Main(engine);
    if (!camera || picture.empty()) return;
    const Vec3 scale = sprite.Object().LossyScale();
    const float ppu = camera->PixelsPerUnit();
    PictureCache::Of(engine).Prefetch(picture, int(std::abs(sprite.size.x * scale.x) * ppu + 0.5f),
                                      int(std::abs(sprite.size.y * scale.y) * ppu + 0.5f));
}

void RenderSystem::PrefetchImage(const Image& image, const std::string& picture) {
    PrefetchImage(image, picture, CanvasScale());
}

float RenderSystem::CanvasScale() {
    const std::vector<Canvas*> canvases = uitree::RootCanvases(engine);
    return canvases.empty() ? 1.0f : canvases.front()->ScaleFactor();
}

void RenderSystem::PrefetchImage(const Image& image, const std::string& picture, float canvasScale) {
    const GameObject& o = image.Object();
    const RectTransform* rect = o.GetComponent<RectTransform>();
    if (!rect || picture.empty()) return;
    const Vec3 scale = o.LossyScale();
    PictureCache::Of(engine).Prefetch(picture, int(std::abs(rect->Size().x * scale.x) * canvasScale + 0.5f),
                                      int(std::abs(rect->Size().y * scale.y) * canvasScale + 0.5f));
}

void RenderSystem::Prefetch(const GameObject& root) {
    const float canvasScale = CanvasScale();
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        for (const auto& c : o.Components()) {
            if (auto* sprite = dynamic_cast<const SpriteRenderer*>(c.get()))
                PrefetchSprite(*sprite, sprite->picture);
            else if (auto* image = dynamic_cast<const Image*>(c.get()))
                PrefetchImage(*image, image->picture, canvasScale);
        }
        for (ObjectHandle h : o.Children())
            if (const GameObject* child = engine.Get(h)) visit(*child);
    };
    visit(root);
}

void RenderSystem::Invalidate() {
    shown.reset();
}

void RenderSystem::Draw(bool force) {
    Screen& screen = Screen::Of(engine);
    SDL_Renderer* renderer = screen.Renderer();
    SDL_Surface* surface = screen.SoftwareTarget();
    lastFrameDrawn = false;
    lastFrameFirstSights = false;
    if (!renderer && !surface) return;
    drawCount = 0;
    // The fonts open with the first frame (a screen's first), not with the first text of a later one.
    FontLibrary::Of(engine).OpenFaces();
    PictureCache& pictures = PictureCache::Of(engine);
    pictures.SetRenderer(renderer);
    pictures.BeginFrame(force);
    still.BeginFrame(force);
    const SDL_Rect area = screen.GameArea();
    if (!recording || recording->Width() != area.w || recording->Height() != area.h)
        recording = std::make_unique<DrawList>(area.w, area.h);
    // Pictures seen for the first time rasterise together on worker threads; the frame is then recorded
    // again with them.
    for (int pass = 0; pass < 2; ++pass) {
        recording->Clear();
        drawCount = 0;
        pictures.BeginRecording(&recording->Covers());
        DrawWorld();
        if (pass == 0) uitree::LayoutAll(engine);
        DrawCanvases();
        if (!pictures.FinishFirstSights()) break;
        lastFrameFirstSights = true;
    }
    // A frame like the one on the screen is neither drawn nor shown again; otherwise only the part where
    // its commands differ from the last frame's is drawn again.
    const SDL_Rect whole{0, 0, area.w, area.h};
    std::vector<SDL_Rect> damage = force ? std::vector<SDL_Rect>{whole} : Damage(shown.get(), *recording);
    if (damage.empty()) {
        if (!force && shown && *shown == *recording) return;
        damage = {whole};  // the same pixels by another way: drawn in full to be sure
    }
    lastFrameDrawn = true;
    ++framesDrawn;
    int outputWidth = 0, outputHeight = 0;
    if (surface)
        outputWidth = surface->w, outputHeight = surface->h;
    else
        SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const SDL_Rect& first = damage.front();
    const bool full =
        damage.size() == 1 && first.x == 0 && first.y == 0 && first.w == area.w && first.h == area.h;
    // The letterbox shows only where the game area leaves room (never headless).
    const bool letterboxed = area.x > 0 || area.y > 0 || area.w < outputWidth || area.h < outputHeight;
    lastDamageParts.clear();
    if (full && letterboxed)
        lastDamageParts.push_back({0, 0, outputWidth, outputHeight});
    else
        for (const SDL_Rect& part : damage)
            lastDamageParts.push_back({part.x + area.x, part.y + area.y, part.w, part.h});
    lastDamage = Bounds(lastDamageParts);
    if (surface) {
        if (letterboxed && full)
            SDL_FillRect(surface, nullptr,
                         SDL_MapRGB(surface->format, Byte(letterboxColor.r), Byte(letterboxColor.g),
                                    Byte(letterboxColor.b)));
        if (!rasterizer) rasterizer = std::make_unique<Rasterizer>();
        rasterizer->DrawParts(*recording, surface, area, damage);
    } else {
        SDL_RenderSetViewport(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, nullptr);
        // Where the back buffer outlives a present, the changed part is drawn straight into it. Elsewhere
        // the frame is kept in a texture of the output's size, so that a later frame draws only its
        // changed part into it; the texture is then copied to the screen.
        const bool onBackBuffer = screen.KeepsBackBuffer();
        if (kept && (onBackBuffer || keptRenderer != renderer || keptWidth != outputWidth ||
                     keptHeight != outputHeight)) {
            if (keptRenderer == renderer) SDL_DestroyTexture(kept);
            kept = nullptr;
        }
        bool fresh = false;
        if (!kept && !onBackBuffer && SDL_RenderTargetSupported(renderer)) {
            kept = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     outputWidth, outputHeight);
            keptRenderer = renderer, keptWidth = outputWidth, keptHeight = outputHeight;
            // Copied 1:1: no filtering to pay for on every present.
            if (kept) SDL_SetTextureScaleMode(kept, SDL_ScaleModeNearest);
            fresh = true;
        }
        const bool toKept = kept && SDL_SetRenderTarget(renderer, kept) == 0;
        const bool drawAll = full || fresh || (!toKept && !onBackBuffer);
        if (letterboxed && drawAll) {
            SDL_SetRenderDrawColor(renderer, Byte(letterboxColor.r), Byte(letterboxColor.g),
                                   Byte(letterboxColor.b), 255);
            SDL_RenderClear(renderer);
        }
        // On the kept back buffer every frame, whole or in part, is drawn by the CPU: a part drawn by one
        // rasteriser beside pixels another drew would differ from the whole frame at every filtered or
        // fractional edge, and leave those differences behind on the screen.
        if (!(onBackBuffer && DrawDamageOnCpu(renderer, area, drawAll ? std::vector<SDL_Rect>{whole} : damage))) {
            if (drawAll)
                DrawWithRenderer(*recording, renderer, area);
            else
                for (const SDL_Rect& part : damage) DrawWithRenderer(*recording, renderer, area, &part);
        }
        SDL_RenderSetViewport(renderer, nullptr);
        if (toKept) {
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderSetViewport(renderer, nullptr);
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer, kept, nullptr, nullptr);
        }
    }
    std::swap(shown, recording);
}

bool RenderSystem::DrawDamageOnCpu(SDL_Renderer* renderer, SDL_Rect area, const std::vector<SDL_Rect>& damage) {
    // An OpenGL drawn in software blends pictures many times slower than the game's own rasteriser: the
    // changed parts are drawn by the CPU into a picture of the game area's size, and go to the back buffer
    // as opaque copies.
    if (damageTexture && (damageRenderer != renderer || !damagePixels || damagePixels->w != area.w ||
                          damagePixels->h != area.h)) {
        if (damageRenderer == renderer) SDL_DestroyTexture(damageTexture);
        damageTexture = nullptr;
    }
    if (damagePixels && (damagePixels->w != area.w || damagePixels->h != area.h)) {
        SDL_FreeSurface(damagePixels);
        damagePixels = nullptr;
    }
    if (!damagePixels)
        damagePixels = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!damagePixels) return false;
    if (!rasterizer) rasterizer = std::make_unique<Rasterizer>();
    rasterizer->DrawParts(*recording, damagePixels, {0, 0, area.w, area.h}, damage);
    if (!backBufferCopy) backBufferCopy = std::make_unique<BackBufferCopy>();
    std::size_t copied = 0;
    while (copied < damage.size() &&
           backBufferCopy->Copy(renderer, area, damage[copied], damagePixels->pixels, damagePixels->pitch))
        ++copied;
    if (copied == damage.size()) return true;
    if (!damageTexture) {
        damageTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          area.w, area.h);
        damageRenderer = renderer;
        if (damageTexture) {
            SDL_SetTextureBlendMode(damageTexture, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(damageTexture, SDL_ScaleModeNearest);
        }
    }
    if (!damageTexture) return false;
    SDL_RenderSetViewport(renderer, &area);
    SDL_RenderSetClipRect(renderer, nullptr);
    for (; copied < damage.size(); ++copied) {
        const SDL_Rect& part = damage[copied];
        const auto* first = static_cast<const std::uint8_t*>(damagePixels->pixels) +
                            std::size_t(part.y) * damagePixels->pitch + std::size_t(part.x) * 4;
        if (SDL_UpdateTexture(damageTexture, &part, first, damagePixels->pitch) != 0 ||
            SDL_RenderCopy(renderer, damageTexture, &part, &part) != 0)
            return false;
    }
    return true;
}

void RenderSystem::DrawWorld() {
    Screen& screen = Screen::Of(engine);
    Painter painter(engine, *recording, still, drawCount);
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
        RenderImage* image =
            painter.pictures.Image(sprite->picture, int(q.Width() + 0.5f), int(q.Height() + 0.5f));
        painter.Copy(image, q, sprite->color, sprite->flipX != (scale.x < 0), sprite->flipY != (scale.y < 0),
                     true, sprite);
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
                image.picture.empty() ? nullptr : pictures.Image(image.picture, int(box.w), int(box.h)), q, c,
                image.fillAmount, image.fillClockwise);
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
            RenderImage* texture =
                pictures.Image(image.picture, int(natural.x * pixelsPerUnit), int(natural.y * pixelsPerUnit));
            if (!texture) return;
            const int tw = texture->Width();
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
        painter.Copy(pictures.Image(image.picture, int(drawn.Width() + 0.5f), int(drawn.Height() + 0.5f)),
                     drawn, c, false, false, true, &image);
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
        RenderImage* texture = label.Cache().Image(painter.engine, label, scale, wrapPixels);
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
            painter.SetClip(inner);
        }
        const std::vector<ObjectHandle> children = o.Children();
        if (!inner || (inner->w > 0 && inner->h > 0))
            for (ObjectHandle h : children)
                if (GameObject* child = o.GetEngine().Get(h)) Draw(*child, alpha, inner);
        if (inner != clip) painter.SetClip(clip);
    }
};

}  // namespace

void RenderSystem::DrawCanvases() {
    Painter painter(engine, *recording, still, drawCount);
    for (Canvas* canvas : uitree::RootCanvases(engine)) {
        CanvasPass pass{painter, *canvas, canvas->ScaleFactor()};
        pass.Draw(canvas->Object(), 1.0f, nullptr);
    }
}

}  // namespace purrfall
