/*
 * Cuts the parts of a draw list that need painting into pieces no taller than a band and paints
 * them into an ARGB8888 surface, on several threads when there is enough to do. The threads take
 * pieces from one shared counter, so no piece is painted twice and a slow one does not hold up the
 * rest. The pool's Run returns only when the workers are through, so the caller's locals and the
 * surface lock outlast their use.
 */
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

#include "RasterPixels.h"

namespace purrfall {

using namespace raster;

namespace {

// The environment variable overrides the argument. Zero, a negative number or text that is no
// number means one thread per processor thread, at most 8, while an explicit number may go up to
// 16: 0 on a 12-thread machine gives 8, and 40 gives 16.
int ThreadsWanted(int asked) {
    if (const char* env = std::getenv("PURRFALL_RENDER_THREADS")) asked = std::atoi(env);
    if (asked <= 0) asked = int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    return std::clamp(asked, 1, 16);
}

}  // namespace

struct Rasterizer::Pool {
    explicit Pool(int threads) {
        // Counts from 1 because the thread that calls Run does a share too: 4 threads means 3
        // workers.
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
        // The last generation this worker ran. Comparing it with the current one keeps a stray
        // wake-up from running a job twice, and lets a worker that was not yet waiting at the
        // notify still find the job.
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex);
                start.wait(lock, [&] { return stop || generation != seen; });
                if (stop) return;
                seen = generation;
            }
            // Run without the lock, so that the workers overlap. The job stays unchanged
            // meanwhile, as Run does not return before busy is back to 0.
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
            pieces.push_back(
                {std::max(top, band * BAND_ROWS), std::min(bottom, (band + 1) * BAND_ROWS), left, right});
    }
    if (pieces.empty()) return;
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    const Target t{static_cast<Uint8*>(target->pixels), target->pitch, inside.x, inside.y};
    auto drawPieces = [&](std::atomic<std::size_t>& next) {
        for (std::size_t k = next++; k < pieces.size(); k = next++)
            DrawBand(list, t, pieces[k].top, pieces[k].bottom, pieces[k].left, pieces[k].right);
    };
    // Lives on this stack frame and is shared by reference. Each increment hands out one index,
    // and a thread stops at the first index past the end.
    std::atomic<std::size_t> next{0};
    // A small change runs on the caller's thread alone.
    if (pieces.size() <= 1 || pixels < 64 * 1024)
        drawPieces(next);
    else
        pool->Run([&] { drawPieces(next); });
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

}  // namespace purrfall
