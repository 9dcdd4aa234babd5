// Pictures loaded once and kept as images for drawing. SVG pictures are rasterised at the size they are
// drawn (rounded up to a size step, so a growing sprite does not rasterise every frame); PNG pictures load
// once at their own size and are scaled as they are drawn.
//
// A picture's first size is rasterised as it is first asked for (those of one frame all at once, on worker
// threads). A picture already shown at one size and now asked for at another is rasterised on a worker
// thread while the nearest size it already has stands in for it; the new size takes over two frames later,
// or as soon after as the worker is through, so a growing cat never stalls a frame. One size of a picture
// is made at a time: a panel that pops in asks for a new size every frame or two, and those it has left
// behind before the worker got to them are never made. A screen capture waits
// for the worker, so that captures of a replay are the same every time.
//
// Sizes no frame has drawn for a while are let go (KEEP_FRAMES drawn frames; checked once a second of
// frames), except the one of each picture drawn last: a picture that shows again at another size has that
// one to stand in while its new size is made, so letting go never makes a frame wait. The pictures share
// a budget of bytes, and the sizes besides the last drawn ones a smaller one (a panel that pops in passes
// through five sizes of itself); both are a few screens' worth (SetBudgets). Beyond a budget the sizes
// drawn longest ago go, as soon as a picture is made (else within a second): a spare size the last frame did
// not draw, or a big picture no frame drew for IDLE_FRAMES (the start screen's, once a game is under way; a
// background a few frames after the game covered it), which is rasterised again as the screen that shows it
// next comes up. One let go so and asked for again stays from then on, and so do those asked for ahead (a
// game's pictures, as it starts), which count in the budget.
//
// Paths are relative to the asset folder unless absolute. A missing or unreadable picture is logged once
// as an error naming the file and then draws nothing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "render/RenderImage.h"

namespace purrfall {

class PictureCache {
public:
    explicit PictureCache(Engine& engine);
    ~PictureCache();
    static PictureCache& Of(Engine& engine) { return engine.Service<PictureCache>(); }

    // The renderer the game draws with (images make their textures for it when it is a GPU's).
    void SetRenderer(SDL_Renderer* renderer);

    // An image of the picture for drawing at about pixelWidth × pixelHeight; nullptr when it is missing.
    RenderImage* Image(const std::string& path, int pixelWidth, int pixelHeight);
    // The picture's own size (an SVG's width and height); {0, 0} when it is missing.
    Vec2 NaturalSize(const std::string& path);
    bool Exists(const std::string& path);

    // Asks for a picture no frame has drawn yet to be rasterised ahead, for drawing at about pixelWidth ×
    // pixelHeight, on a worker thread: a frame that then shows it finds it made (or waits for the rest of
    // the work only). The files are read a few at a time as frames begin, a millisecond's worth each. A
    // picture asked for ahead, made already or not, is not let go for want of room.
    void Prefetch(const std::string& path, int pixelWidth, int pixelHeight);
    // Starts every picture asked for ahead and waits until they are made (for a check).
    void WaitForPrefetches();

    // A white rounded square of side 2 × radius + 2 pixels, for sliced rounded panels.
    RenderImage* RoundedCorner(int radiusPixels);

    // Marks a new frame: sizes rasterised on the worker take over, two frames after they were asked for
    // once they are ready, or then at once when waitForDue (waiting for the worker).
    void BeginFrame(bool waitForDue = false);
    // While a frame is recorded (covers: the list's count of opaque covers so far), pictures seen for the
    // first time are rasterised on worker threads, all at once, and Image() gives nullptr for them;
    // FinishFirstSights() waits for those that no cover hid since (true when there were any: the frame
    // is then recorded again).
    void BeginRecording(const std::uint64_t* covers);
    bool FinishFirstSights();

    std::string Resolve(const std::string& path) const;
    // Rasterisations made so far (on the worker too).
    std::size_t RasterCount() const { return rasterCount; }
    // Rasterisations under way on the worker.
    std::size_t PendingCount() const { return pending.size(); }
    // Pictures no frame has drawn yet that are asked for ahead or being made: queued, then rasterising.
    std::size_t AheadCount() const { return ahead.size(); }
    std::size_t FirstSightCount() const { return firstSights.size(); }
    // The pictures the last frame waited for: first seen there, and not made ahead.
    const std::vector<std::string>& WaitedFor() const { return waitedFor; }
    // Pixels the cache holds (what its images take), and how many sizes it has let go so far.
    std::size_t HeldBytes() const;
    std::size_t ReleasedCount() const { return releasedCount; }
    // The bytes the pictures may take, and those that the sizes besides each picture's last drawn one
    // may take together.
    void SetBudgets(std::size_t all, std::size_t spares) { budget = all, spareBudget = spares; }
    void Clear();

    // The size step a picture drawn at this many pixels is rasterised at.
    static int SizeStep(int pixels);
    // A size no frame drew for this many drawn frames is let go (unless it is its picture's last).
    static constexpr std::uint64_t KEEP_FRAMES = 120;
    // Beyond the budget, a picture no frame drew for this many drawn frames is let go at every size; one of
    // half a screen or more after BIG_IDLE_FRAMES.
    static constexpr std::uint64_t IDLE_FRAMES = 600;
    static constexpr std::uint64_t BIG_IDLE_FRAMES = 10;

private:
    struct Source {
        bool missing = false;
        bool svg = false;
        std::string bytes;  // the SVG text
        Vec2 natural;
        std::unique_ptr<RenderImage> image;  // PNG
        std::map<int, RenderImage*> steps;   // SVG: the sizes rasterised so far, by size step
        std::map<int, std::uint64_t> drawn;  // SVG: the frame each of them was last asked for
        bool shown = false;                  // SVG: a frame has drawn it since it was (last) made
        bool kept = false;   // SVG: asked for ahead (for a screen to come), or again after it was let go
        bool letGo = false;  // SVG: let go for want of room
    };
    struct Pending {
        std::string path;
        int step = 0;
        std::uint64_t dueFrame = 0;
        std::uint64_t covers = 0;  // first sights: the list's covers when last asked for
        std::size_t bytes = 0;     // what the picture will take
        std::future<std::unique_ptr<RenderImage>> image;
    };
    struct Step {
        int step, width, height;
    };
    static Step StepFor(const Source& source, int pixelWidth, int pixelHeight);
    struct Ahead {
        std::string path;
        int width, height;
    };
    // Reads and starts rasterising pictures asked for ahead, until the budget is spent (0: all of them).
    void StartAhead(double budgetMs);
    static std::future<std::unique_ptr<RenderImage>> Rasterise(const std::string& bytes, int width,
                                                               int height);
    Source& Load(const std::string& path);
    RenderImage* Keep(const std::string& key, std::unique_ptr<RenderImage> image);
    void Collect(Pending& job);
    // Lets go of the spare sizes no frame drew for KEEP_FRAMES (when stale), and of the sizes drawn
    // longest ago while the pictures take more than their budgets.
    void ReleaseUnused(bool stale);
    void Release(const std::string& path, Source& source, int step);

    Engine& engine;
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<std::string, Source> sources;
    std::unordered_map<std::string, std::unique_ptr<RenderImage>> rasters;
    std::map<std::string, Pending> pending;
    std::map<std::string, Pending> firstSights;  // by path
    std::deque<Ahead> ahead;
    std::vector<std::string> waitedFor;
    const std::uint64_t* covers = nullptr;  // while a frame is recorded
    std::size_t rasterCount = 0;
    std::size_t releasedCount = 0;
    std::size_t budget = SIZE_MAX, spareBudget = SIZE_MAX;
    bool grew = false;  // pictures made or asked for ahead since the budgets were last looked at
    std::uint64_t frame = 1;
};

}  // namespace purrfall
