// Draws a frame: the letterbox, the main camera's background, the world's sprite renderers and particle
// systems (by sortingOrder), then every canvas (by sortingOrder) in tree order with
// group alpha, clipping for scroll views and button tints. Layout is brought up to date first. Equal
// sorting orders draw in tree order (roots in creation order, parents before children).
//
// The frame is recorded as a draw list and drawn by the CPU rasteriser into the screen's software target
// (headless, or a window without a GPU), or else through the screen's SDL renderer. A frame whose list is
// the same as the one last drawn is not drawn again (LastFrameDrawn() is false: nothing to present).
//
// One per engine, made by Of(); it takes part in the engine's Render phase.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "render/DrawList.h"
#include "render/Rasterizer.h"

namespace purrfall {

class BackBufferCopy;
class GameObject;
class Image;
class SpriteRenderer;

struct Key0 {
    std::uint64_t image;
    int width;
    int height;
    bool operator==(const Key0&) const = default;
};
struct Key0Hash {
    std::size_t operator()(const Key0& k) const {
        return std::hash<std::uint64_t>()(k.image) * 1000003u ^ std::size_t(k.width) * 7919u ^
               std::size_t(k.height);
    }
};

// Which pictures stay still: a picture that one sprite or image drew at the same size, angle, flip and tint
// two frames running counts as still until no frame has drawn it so for a second. Still pictures are placed
// on whole pixels. A picture drawn at the same size two frames running (moving or turning, or not) gets a
// copy made at exactly that size, which is copied 1:1 (or only turned) from then on, instead of scaled every
// frame.
//
// Copies are made on a background thread, never inside a frame: until a copy is ready the picture is drawn
// as it was before it had one (the same pixels, made the slower way), so a box of cats coming to rest at
// once costs no frame more than the frames before it.
//
// The copies share a budget of bytes (a few screens' worth): beyond it, those drawn longest ago go first.
// The copies the last frame drew always stay, whatever they take.
class StillPictures {
public:
    StillPictures();
    ~StillPictures();
    StillPictures(const StillPictures&) = delete;
    StillPictures& operator=(const StillPictures&) = delete;

    // waitForCopies: the copies asked for so far are waited for and used (a screen capture).
    void BeginFrame(bool waitForCopies = false);
    // The bytes the copies may take; and what they take now.
    void SetBudget(std::size_t bytes) { budget = bytes; }
    std::size_t Budget() const { return budget; }
    std::size_t HeldBytes() const { return heldBytes; }
    // owner: what draws it (a sprite, an image); it is still when that one drew it so last frame too.
    bool Still(const void* owner, const RenderImage& image, int width, int height, float angle, bool flipX,
               bool flipY, DrawColor tint);
    // The copy at that size; the image itself until it has been asked for at that size two frames running
    // and the copy is made.
    RenderImage* Sized(RenderImage& image, int width, int height);
    // A still turned picture's copy, turned and flipped (see TurnedCopy); null while it is being made or
    // when it cannot be made.
    RenderImage* Turned(RenderImage& image, int width, int height, float angle, bool flipX, bool flipY);
    // The angle a turned copy is made at (quarter degrees, in 0..360).
    static float CopyAngle(float angle);

private:
    struct SizedEntry {
        std::unique_ptr<RenderImage> copy;  // null while the worker makes it, or when it could not
        std::uint64_t lastUsed = 0;
        bool done = false;  // the worker is through with it
    };
    struct Key {
        std::uint64_t image;
        int width;
        int height;
        int quarterDegrees;
        int flip;
        std::uint32_t tint;
        std::uintptr_t owner = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Job {
        bool turned = false;
        Key key{};
        std::unique_ptr<RenderImage> source;  // a share of the picture's pixels
        std::unique_ptr<RenderImage> made;
    };
    void Ask(bool turned, const Key& key, RenderImage& image);
    void Work();
    void Collect(bool wait);
    // Lets go of the copies drawn longest ago (none the last frame drew) while they take more than the
    // budget.
    void KeepToBudget();

    std::unordered_map<Key0, SizedEntry, Key0Hash> sized;
    std::unordered_map<Key0, std::uint64_t, Key0Hash> sizedAskedOnce;
    std::unordered_map<Key, std::uint64_t, KeyHash> settled;
    std::unordered_map<Key, std::uint64_t, KeyHash> askedOnce;
    std::unordered_map<Key, SizedEntry, KeyHash> turned;
    std::uint64_t frame = 1;
    std::size_t budget = SIZE_MAX;
    std::size_t heldBytes = 0;

    std::mutex mutex;
    std::condition_variable wake, finished;
    std::deque<Job> queue;
    std::vector<Job> done;
    int working = 0;
    bool stop = false;
    std::thread worker;
};

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    static RenderSystem& Of(Engine& engine) { return engine.Service<RenderSystem>(); }

    void Render() override;
    // Draws the current state into the screen (no present); force: even when it looks as last drawn.
    void Draw(bool force = false);
    // The next frame is drawn whatever it shows (the window lost its pixels).
    void Invalidate();
    // Starts making, on worker threads, the pictures of the tree that no frame has drawn yet (hidden parts
    // and a template's copy included), at about the size they would now be drawn: what a game is about to
    // show appears without a frame waiting for it. A sprite's other looks (a cat's faces) go with it.
    void Prefetch(const GameObject& root);
    void PrefetchSprite(const SpriteRenderer& sprite, const std::string& picture);
    void PrefetchImage(const Image& image, const std::string& picture);
    // For an image that grows in from nothing (scaled 0 now): made ahead at its own size, unscaled.
    void PrefetchImageUnscaled(const Image& image);
    // Whether the last Draw changed the screen's pixels (a frame to present).
    bool LastFrameDrawn() const { return lastFrameDrawn; }
    // Whether the last Draw showed pictures never drawn before (a screen's first frame), rasterising them.
    bool LastFrameFirstSights() const { return lastFrameFirstSights; }
    // Where the last drawn frame's time went: recording its commands (the pictures it waited for
    // included), and drawing them; and how many pixels it drew again.
    double LastRecordMs() const { return lastRecordMs; }
    double LastDrawMs() const { return lastDrawMs; }
    long LastDamagePixels() const { return lastDamagePixels; }
    // The parts of the output the last drawn frame changed (output pixels, not overlapping): what needs to
    // be shown again; and the box around them.
    const std::vector<SDL_Rect>& LastDamageParts() const { return lastDamageParts; }
    SDL_Rect LastDamage() const { return lastDamage; }
    // Frames drawn so far (not counting repeated frames).
    std::uint64_t FramesDrawn() const { return framesDrawn; }
    // The list of the frame on the screen; null before the first.
    const DrawList* ShownList() const { return shown.get(); }

    Color letterboxColor = Color::FromBytes(0x2b, 0x22, 0x33);

    // What the last Draw did: a check for tests and the frame statistics.
    std::size_t LastDrawCount() const { return drawCount; }
    // The copies of still pictures, for a check.
    const StillPictures& Still() const { return still; }

private:
    // Records the frame into `recording` (twice when pictures are seen for the first time).
    void Record(SDL_Renderer* renderer, SDL_Rect area, bool force);
    void DrawWorld();
    void DrawCanvases();
    // Draws the damaged parts of the recording with the renderer (a GPU's, or SDL's own), into the kept
    // texture or back buffer, and copies the kept texture to the screen.
    void PresentWithRenderer(SDL_Renderer* renderer, SDL_Rect area, const std::vector<SDL_Rect>& damage,
                             bool full, bool letterboxed, int outputWidth, int outputHeight);
    // Screen pixels per unit of the first canvas: the scale the interface's pictures are drawn at.
    float CanvasScale();
    void PrefetchImage(const Image& image, const std::string& picture, float canvasScale);
    // Draws the recorded frame's changed part (area coordinates) on the CPU and copies it into the
    // renderer's target; false when it cannot (then the renderer draws it).
    bool DrawDamageOnCpu(SDL_Renderer* renderer, SDL_Rect area, const std::vector<SDL_Rect>& damage);

    Engine& engine;
    std::size_t drawCount = 0;
    bool lastFrameDrawn = false;
    bool lastFrameFirstSights = false;
    double lastRecordMs = 0, lastDrawMs = 0;
    long lastDamagePixels = 0;
    std::uint64_t framesDrawn = 0;
    std::unique_ptr<DrawList> recording, shown;
    std::unique_ptr<Rasterizer> rasterizer;
    SDL_Rect lastDamage{0, 0, 0, 0};
    std::vector<SDL_Rect> lastDamageParts;
    // The GPU path's copy of the frame on the screen (a target texture of the renderer's output size).
    SDL_Texture* kept = nullptr;
    SDL_Renderer* keptRenderer = nullptr;
    int keptWidth = 0, keptHeight = 0;
    // The back-buffer path's CPU-drawn changed parts: the pixels and the texture they go through.
    SDL_Surface* damagePixels = nullptr;
    SDL_Texture* damageTexture = nullptr;
    SDL_Renderer* damageRenderer = nullptr;
    std::unique_ptr<BackBufferCopy> backBufferCopy;
    StillPictures still;
};

}  // namespace purrfall
