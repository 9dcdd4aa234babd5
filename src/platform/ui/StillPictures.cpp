// The pictures that stay as they are from one frame to the next, turned or sized once and kept.
#include "ui/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "render/Rasterizer.h"

namespace purrfall {

// Mixes in the owner too, so one picture drawn alike by two objects gets separate entries in
// Still.
std::size_t StillPictures::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.image);
    for (int v : {k.width, k.height, k.quarterDegrees, k.flip, int(k.tint)})
        h = h * 1000003u ^ std::size_t(v);
    h = h * 1000003u ^ std::size_t(k.owner);
    return h;
}

StillPictures::StillPictures() = default;

// Drops the jobs still queued, but a copy already being made is finished before the join returns.
// The lock must be released first, since the worker takes it again to hand over its result.
StillPictures::~StillPictures() {
    {
        std::lock_guard lock(mutex);
        stop = true;
        queue.clear();
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

// Rounds to the nearest quarter degree in 0 to 359.75: -90 becomes 270, and 359.9 rounds to 1440
// quarters, which the remainder brings back to 0.
float StillPictures::CopyAngle(float angle) {
    angle = std::fmod(angle, 360.0f);
    if (angle < 0) angle += 360.0f;
    return float(int(std::lround(angle * 4.0f)) % 1440) / 4.0f;
}

// Runs on the worker thread. The mutex is held except while a picture is being made, so requests
// and collecting do not wait for the pixel work.
void StillPictures::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stop || !queue.empty(); });
        if (stop) return;
        Job job = std::move(queue.front());
        queue.pop_front();
        // Counted before the lock is released: otherwise a waiting Collect could see an empty
        // queue and take this job for finished.
        ++working;
        lock.unlock();
        if (job.turned) {
            job.made = TurnedCopy(*job.source, job.key.width, job.key.height, job.key.quarterDegrees / 4.0f,
                                  job.key.flip & 1, job.key.flip & 2);
        } else {
            job.made = RenderImage::Resized(*job.source, job.key.width, job.key.height);
        }
        // Lets go of the source now, so a finished job waiting to be collected no longer holds on
        // to it.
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
        // The thread starts with the first request. It cannot look at the queue until this lock is
        // released.
        if (!worker.joinable()) worker = std::thread([this] { Work(); });
    }
    wake.notify_one();
}

// Moves finished copies into their entries. The worker never touches the maps, so only the swap
// needs the lock; with wait set, this first blocks until nothing is queued or being made.
void StillPictures::Collect(bool wait) {
    std::vector<Job> ready;
    {
        std::unique_lock lock(mutex);
        if (wait) finished.wait(lock, [this] { return queue.empty() && working == 0; });
        ready.swap(done);
    }
    for (Job& job : ready) {
        SizedEntry* entry = nullptr;
        if (job.turned) {
            if (auto it = turned.find(job.key); it != turned.end()) entry = &it->second;
        } else if (auto it = sized.find({job.key.image, job.key.width, job.key.height}); it != sized.end()) {
            entry = &it->second;
        }
        if (!entry) continue;
        if (job.made) heldBytes += job.made->Bytes();
        entry->copy = std::move(job.made);
        // Set even when no copy could be made. The entry then stays with a null copy, which keeps
        // the same request from being queued again every frame.
        entry->done = true;
    }
}

// Drops the least recently used copies until the total fits. Copies used in the last frame are
// spared, so the total may stay above the budget: at frame 10 an entry last used in 9 stays, one
// from 8 may go.
void StillPictures::KeepToBudget() {
    if (heldBytes <= budget) return;
    struct Held {
        std::uint64_t lastUsed;
        bool turned;
        const void* key;
    };
    // The keys point into the maps, so erasing one entry must leave the others in place.
    std::vector<Held> held;
    for (const auto& [key, entry] : turned)
        if (entry.copy && entry.lastUsed + 1 < frame) held.push_back({entry.lastUsed, true, &key});
    for (const auto& [key, entry] : sized)
        if (entry.copy && entry.lastUsed + 1 < frame) held.push_back({entry.lastUsed, false, &key});
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.lastUsed < b.lastUsed; });
    for (const Held& one : held) {
        if (heldBytes <= budget) break;
        if (one.turned) {
            auto it = turned.find(*static_cast<const Key*>(one.key));
            // Subtracted before the erase, which destroys the copy and its size with it.
            heldBytes -= it->second.copy->Bytes();
            turned.erase(it);
        } else {
            auto it = sized.find(*static_cast<const Key0*>(one.key));
            heldBytes -= it->second.copy->Bytes();
            sized.erase(it);
        }
    }
}

// Must run once per frame before the pictures are asked for, since the repeat checks compare frame
// numbers. New copies are collected first so that the budget counts them.
void StillPictures::BeginFrame(bool waitForCopies) {
    ++frame;
    Collect(waitForCopies);
    KeepToBudget();
    // Once a second: forget pictures no frame drew lately, and requests that did not repeat. A copy still
    // being made stays until it is collected; one that could not be made is not asked for again until then.
    if (frame % 60 != 0) return;
    std::erase_if(settled, [this](const auto& entry) { return frame - entry.second > 60; });
    // A first request counts only if the very next frame repeats it, so older ones can no longer
    // lead to anything.
    std::erase_if(askedOnce, [this](const auto& entry) { return frame - entry.second > 1; });
    // The test also lowers heldBytes, relying on erase_if testing each entry exactly once.
    auto stale = [this](const auto& e) {
        if (!e.second.done || frame - e.second.lastUsed <= 60) return false;
        if (e.second.copy) heldBytes -= e.second.copy->Bytes();
        return true;
    };
    std::erase_if(sized, stale);
    std::erase_if(turned, stale);
    std::erase_if(sizedAskedOnce, [this](const auto& entry) { return frame - entry.second > 1; });
}

// Returns null while the copy is being made or if making it failed. Ask again each frame instead
// of keeping the pointer: an entry that goes unused can be dropped.
RenderImage* StillPictures::Turned(RenderImage& image, int width, int height, float angle, bool flipX,
                                   bool flipY) {
    const int quarterDegrees = int(std::lround(CopyAngle(angle) * 4.0f));
    const Key key{image.Id(), width, height, quarterDegrees, (flipX ? 1 : 0) | (flipY ? 2 : 0), 0};
    if (auto it = turned.find(key); it != turned.end()) {
        it->second.lastUsed = frame;
        return it->second.copy.get();
    }
    // The entry is made before the request: it stops later frames from asking twice, and Collect
    // looks it up by key to store the copy.
    turned[key].lastUsed = frame;
    Ask(true, key, image);
    return nullptr;
}

// Never returns null: the original stands in until a copy is ready, or for good when the size is
// out of range, unchanged or too costly.
RenderImage* StillPictures::Sized(RenderImage& image, int width, int height) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return &image;
    if (width == image.Width() && height == image.Height()) return &image;
    // A copy that would take a third of the budget (a whole screen's background) is not worth its bytes:
    // the picture is scaled as it is drawn.
    if (std::size_t(width) * std::size_t(height) * 4 > budget / 3) return &image;
    const Key0 key{image.Id(), width, height};
    if (auto it = sized.find(key); it != sized.end()) {
        it->second.lastUsed = frame;
        return it->second.copy ? it->second.copy.get() : &image;
    }
    // Something that grows asks for a new size every frame: never worth a copy.
    auto asked = sizedAskedOnce.find(key);
    // Asked first in frame 7, a size is queued only if asked again in frame 8. A second call
    // within frame 7 just stamps 7 again, so two uses in one frame do not count as a repeat.
    if (asked == sizedAskedOnce.end() || asked->second + 1 != frame) {
        sizedAskedOnce[key] = frame;
        return &image;
    }
    sizedAskedOnce.erase(asked);
    sized[key].lastUsed = frame;
    Ask(false, {image.Id(), width, height, 0, 0, 0}, image);
    return &image;
}

// True from the second consecutive frame in which the same owner draws the same picture with equal
// size, angle, flip and tint. The tint's alpha is not part of the key, so a fade does not start
// the count over.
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
    // Once settled, a key survives skipped frames until BeginFrame forgets it.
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

}  // namespace purrfall
