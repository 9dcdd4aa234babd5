#include "ui/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "BackBufferCopy.h"
#include "LabelCache.h"
#include "UiTree.h"
#include "engine/GameObject.h"
#include "render/Rasterizer.h"
#include "render/SdlBackend.h"
#include "ui/Camera.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/FontLibrary.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ParticleSystem.h"
#include "ui/PictureCache.h"
#include "ui/RectMask.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/SpriteRenderer.h"

#include "Painter.h"

namespace purrfall {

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

void RenderSystem::PrefetchImageUnscaled(const Image& image) {
    const RectTransform* rect = image.Object().GetComponent<RectTransform>();
    if (!rect || image.picture.empty()) return;
    const float canvasScale = CanvasScale();
    PictureCache::Of(engine).Prefetch(image.picture, int(std::abs(rect->Size().x) * canvasScale + 0.5f),
                                      int(std::abs(rect->Size().y) * canvasScale + 0.5f));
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
    const SDL_Rect area = screen.GameArea();
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    Record(renderer, area, force);
    const auto recorded = Clock::now();
    lastRecordMs = std::chrono::duration<double, std::milli>(recorded - begin).count();
    lastDrawMs = 0;
    lastDamagePixels = 0;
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
    for (const SDL_Rect& part : lastDamageParts) lastDamagePixels += long(part.w) * part.h;
    if (surface) {
        if (letterboxed && full)
            SDL_FillRect(surface, nullptr,
                         SDL_MapRGB(surface->format, Byte(letterboxColor.r), Byte(letterboxColor.g),
                                    Byte(letterboxColor.b)));
        if (!rasterizer) rasterizer = std::make_unique<Rasterizer>();
        rasterizer->DrawParts(*recording, surface, area, damage);
    } else {
        PresentWithRenderer(renderer, area, damage, full, letterboxed, outputWidth, outputHeight);
    }
    lastDrawMs = std::chrono::duration<double, std::milli>(Clock::now() - recorded).count();
    std::swap(shown, recording);
}

void RenderSystem::Record(SDL_Renderer* renderer, SDL_Rect area, bool force) {
    drawCount = 0;
    // The fonts open with the first frame (a screen's first), not with the first text of a later one.
    FontLibrary::Of(engine).OpenFaces();
    PictureCache& pictures = PictureCache::Of(engine);
    pictures.SetRenderer(renderer);
    // The pictures keep within four screens' worth of pixels, and the sizes besides the one of each
    // picture drawn last within one.
    const std::size_t screenBytes = std::size_t(area.w) * std::size_t(area.h) * 4;
    pictures.SetBudgets(4 * screenBytes, screenBytes);
    pictures.BeginFrame(force);
    // The still pictures' copies keep within one and a half screens' worth of pixels (what a full box of
    // turned cats draws from, about).
    still.SetBudget(screenBytes * 3 / 2);
    still.BeginFrame(force);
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
}

void RenderSystem::PresentWithRenderer(SDL_Renderer* renderer, SDL_Rect area,
                                       const std::vector<SDL_Rect>& damage, bool full, bool letterboxed,
                                       int outputWidth, int outputHeight) {
    const SDL_Rect whole{0, 0, area.w, area.h};
    Screen& screen = Screen::Of(engine);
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
        kept = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outputWidth,
                                 outputHeight);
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

bool RenderSystem::DrawDamageOnCpu(SDL_Renderer* renderer, SDL_Rect area,
                                   const std::vector<SDL_Rect>& damage) {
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

}  // namespace purrfall
