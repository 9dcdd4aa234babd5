#include "ui/PictureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "render/SdlPixelFormats.h"

namespace purrfall {

namespace {
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

#ifdef __EMSCRIPTEN__
// In a page a thread starts only from the pool the page was made with, and one asked for beyond it starts
// once the page's thread is idle again, which a frame waiting for its pictures never is. Pictures are
// rasterised by a fixed few threads, taking their jobs in turn, instead of one thread per picture.
class RasterThreads {
public:
    static constexpr int COUNT = 4;
    static RasterThreads& Shared() {
        static RasterThreads* shared = new RasterThreads;  // lives as long as the page
        return *shared;
    }
    void Add(std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

private:
    RasterThreads() {
        for (int i = 0; i < COUNT; ++i) std::thread([this] { Work(); }).detach();
    }
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return !jobs.empty(); });
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
        }
    }
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
};
#endif

SDL_Surface* RasteriseSvg(const std::string& text, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    if (!rw) return nullptr;
    // IMG_LoadSizedSVG_RW leaves the stream open: it is ours to close.
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return surface;
}

// The width or height attribute of the <svg> element, in plain pixels; 0 when absent or in other units.
float SvgLength(const std::string& text, const char* name) {
    const std::size_t open = text.find("<svg");
    if (open == std::string::npos) return 0.0f;
    const std::size_t close = text.find('>', open);
    const std::string tag = text.substr(open, close == std::string::npos ? std::string::npos : close - open);
    const std::string key = std::string(" ") + name + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string::npos) return 0.0f;
    const std::size_t begin = at + key.size(), end = tag.find('"', begin);
    if (end == std::string::npos) return 0.0f;
    std::string value = tag.substr(begin, end - begin);
    if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
    if (value.empty() || value.find_first_not_of("0123456789.") != std::string::npos) return 0.0f;
    return std::ceil(std::stof(value));
}
}  // namespace

// The formats the background rasterising shares are made here, on the main thread, before any of it.
PictureCache::PictureCache(Engine& e) : engine(e) {
    ShareSdlPixelFormats();
}

PictureCache::~PictureCache() {
    Clear();
}

void PictureCache::SetRenderer(SDL_Renderer* r) {
    renderer = r;
}

void PictureCache::BeginFrame(bool waitForDue) {
    ++frame;
    waitedFor.clear();
    // The budgets are looked at once a second, and at once when pictures were made or asked for ahead.
    if (grew || frame % 60 == 0) ReleaseUnused(frame % 60 == 0);
    grew = false;
    StartAhead(1.0);
    for (auto it = pending.begin(); it != pending.end();) {
        const bool ready = it->second.image.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (it->second.dueFrame > frame || !(ready || waitForDue)) {
            ++it;
            continue;
        }
        Collect(it->second);
        it = pending.erase(it);
    }
}

void PictureCache::BeginRecording(const std::uint64_t* listCovers) {
    covers = listCovers;
}

bool PictureCache::FinishFirstSights() {
    const std::uint64_t finalCovers = covers ? *covers : 0;
    covers = nullptr;
    // Pictures that something opaque covered since they were asked for are not waited for: they go on
    // rasterising in the background until a frame shows them.
    bool any = false;
    for (auto it = firstSights.begin(); it != firstSights.end();) {
        if (it->second.covers != finalCovers) {
            ++it;
            continue;
        }
        if (it->second.image.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            waitedFor.push_back(it->first);
        Collect(it->second);
        it = firstSights.erase(it);
        any = true;
    }
    return any;
}

std::future<std::unique_ptr<RenderImage>> PictureCache::Rasterise(const std::string& bytes, int width,
                                                                  int height) {
    ShareSdlPixelFormats();
    auto make = [bytes, width, height] {
        ShareSdlPixelFormats();
        return RenderImage::Adopt(RasteriseSvg(bytes, width, height));
    };
#ifdef __EMSCRIPTEN__
    auto task = std::make_shared<std::packaged_task<std::unique_ptr<RenderImage>()>>(std::move(make));
    std::future<std::unique_ptr<RenderImage>> made = task->get_future();
    RasterThreads::Shared().Add([task] { (*task)(); });
    return made;
#else
    // A thread of its own that owns everything it uses: the cache can let go of the answer (the game
    // quitting) without waiting for a picture nobody will draw.
    std::packaged_task<std::unique_ptr<RenderImage>()> task(std::move(make));
    std::future<std::unique_ptr<RenderImage>> made = task.get_future();
    std::thread(std::move(task)).detach();
    return made;
#endif
}

void PictureCache::Collect(Pending& job) {
    const std::string key = job.path + "@" + std::to_string(job.step);
    if (RenderImage* image = Keep(key, job.image.get())) {
        Source& source = sources[job.path];
        source.steps[job.step] = image;
        source.drawn[job.step] = frame;  // made to be drawn: not let go before a frame had the chance
    }
}

void PictureCache::Release(const std::string& path, Source& source, int step) {
    rasters.erase(path + "@" + std::to_string(step));
    source.drawn.erase(step);
    source.steps.erase(step);
    ++releasedCount;
}

void PictureCache::ReleaseUnused(bool stale) {
    struct Held {
        std::uint64_t drawn;
        std::size_t bytes;
        const std::string* path;
        Source* source;
        int step;  // 0: the picture at every size
    };
    std::vector<Held> spares, idle;
    std::size_t spareBytes = 0, allBytes = 0;
    for (auto& [path, source] : sources) {
        if (source.steps.empty()) continue;
        int last = source.steps.begin()->first;
        for (const auto& [step, when] : source.drawn)
            if (source.steps.count(step) && when > source.drawn[last]) last = step;
        std::size_t pictureBytes = 0;
        for (auto it = source.steps.begin(); it != source.steps.end();) {
            const int step = it->first;
            const std::uint64_t when = source.drawn[step];
            const std::size_t bytes = it->second ? it->second->Bytes() : 0;
            ++it;
            if (step != last && stale && frame - when > KEEP_FRAMES) {
                Release(path, source, step);
                continue;
            }
            pictureBytes += bytes;
            if (step == last) continue;
            spareBytes += bytes;
            if (when + 1 < frame) spares.push_back({when, bytes, &path, &source, step});
        }
        allBytes += pictureBytes;
        // Only a big picture goes for want of room (the small ones a screen shares with another are worth
        // their bytes), and one of half a screen or more (a background) soonest.
        const std::uint64_t idleFor = pictureBytes >= budget / 8 ? BIG_IDLE_FRAMES : IDLE_FRAMES;
        if (source.shown && !source.kept && frame - source.drawn[last] > idleFor &&
            pictureBytes >= budget / 32)
            idle.push_back({source.drawn[last], pictureBytes, &path, &source, 0});
    }
    // Pictures made ahead for a screen about to show take their share of the budget too.
    for (const auto& [path, job] : firstSights) allBytes += job.bytes;
    auto oldestFirst = [](const Held& a, const Held& b) { return a.drawn < b.drawn; };
    if (spareBytes > spareBudget) {
        std::sort(spares.begin(), spares.end(), oldestFirst);
        for (const Held& spare : spares) {
            if (spareBytes <= spareBudget) break;
            Release(*spare.path, *spare.source, spare.step);
            spareBytes -= spare.bytes, allBytes -= spare.bytes;
        }
    }
    if (allBytes > budget) {
        std::sort(idle.begin(), idle.end(), oldestFirst);
        for (const Held& picture : idle) {
            if (allBytes <= budget) break;
            std::size_t bytes = 0;
            for (const auto& [step, image] : picture.source->steps)
                if (image) bytes += image->Bytes();
            while (!picture.source->steps.empty())
                Release(*picture.path, *picture.source, picture.source->steps.begin()->first);
            picture.source->shown = false;
            picture.source->letGo = true;
            allBytes -= bytes;
        }
    }
}

std::size_t PictureCache::HeldBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, image] : rasters)
        if (image) bytes += std::size_t(image->Width()) * std::size_t(image->Height()) * 4;
    for (const auto& [path, source] : sources)
        if (source.image)
            bytes += std::size_t(source.image->Width()) * std::size_t(source.image->Height()) * 4;
    return bytes;
}

RenderImage* PictureCache::Keep(const std::string& key, std::unique_ptr<RenderImage> image) {
    if (!image) {
        Log::Error("Picture " + key + " could not be rasterised: " + SDL_GetError());
        rasters[key] = nullptr;
        return nullptr;
    }
    ++rasterCount;
    grew = true;
    RenderImage* kept = image.get();
    rasters[key] = std::move(image);
    return kept;
}

void PictureCache::Clear() {
    ahead.clear();
#ifdef __EMSCRIPTEN__
    for (auto* jobs : {&pending, &firstSights}) {
        for (auto& [key, job] : *jobs) job.image.wait();
        jobs->clear();
    }
#else
    // Pictures still being made finish on their own threads, and their answers are dropped there.
    pending.clear();
    firstSights.clear();
#endif
    rasters.clear();
    sources.clear();
}

std::string PictureCache::Resolve(const std::string& path) const {
    if (path.empty() || path.front() == '/') return path;
    return AssetPath::Of(path);
}

int PictureCache::SizeStep(int pixels) {
    // Steps of a quarter octave: a picture is never drawn more than 19 % smaller than it was rasterised.
    if (pixels <= 16) return 16;
    const int k = int(std::ceil(4.0 * std::log2(pixels / 16.0) - 1e-9));
    return std::min(4096, int(std::ceil(16.0 * std::pow(2.0, k / 4.0))));
}

PictureCache::Source& PictureCache::Load(const std::string& path) {
    auto it = sources.find(path);
    if (it != sources.end()) return it->second;
    Source& source = sources[path];
    const std::string file = Resolve(path);
    auto missing = [&](const std::string& why) -> Source& {
        source.missing = true;
        Log::Error("Picture " + file + " cannot be drawn: " + why);
        return source;
    };
    if (EndsWith(path, ".svg")) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return missing("no such file");
        std::ostringstream text;
        text << in.rdbuf();
        source.svg = true;
        source.bytes = text.str();
        // The size is in the file; rasterising it at its own size only to read that is the costly way.
        const float width = SvgLength(source.bytes, "width"), height = SvgLength(source.bytes, "height");
        if (width > 0 && height > 0 && source.bytes.find("<svg") != std::string::npos) {
            source.natural = {width, height};
            return source;
        }
        SDL_Surface* natural = RasteriseSvg(source.bytes, 0, 0);
        if (!natural || natural->w <= 0) {
            if (natural) SDL_FreeSurface(natural);
            return missing("not a picture SDL_image can read");
        }
        source.natural = {float(natural->w), float(natural->h)};
        SDL_FreeSurface(natural);
        return source;
    }
    if (!std::filesystem::exists(file)) return missing("no such file");
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) return missing(IMG_GetError());
    source.natural = {float(surface->w), float(surface->h)};
    source.image = RenderImage::FromSurface(surface);
    SDL_FreeSurface(surface);
    if (!source.image) return missing("not a picture SDL can convert");
    return source;
}

bool PictureCache::Exists(const std::string& path) {
    return !path.empty() && !Load(path).missing;
}

Vec2 PictureCache::NaturalSize(const std::string& path) {
    if (path.empty()) return {};
    const Source& source = Load(path);
    return source.missing ? Vec2{} : source.natural;
}

RenderImage* PictureCache::Image(const std::string& path, int pixelWidth, int pixelHeight) {
    if (path.empty()) return nullptr;
    Source& source = Load(path);
    if (source.missing) return nullptr;
    if (!source.svg) return source.image.get();
    const auto [step, width, height] = StepFor(source, pixelWidth, pixelHeight);
    if (auto it = source.steps.find(step); it != source.steps.end()) {
        source.drawn[step] = frame;
        source.shown = true;
        return it->second;
    }
    const std::string key = path + "@" + std::to_string(step);
    if (auto it = rasters.find(key); it != rasters.end()) return it->second.get();  // could not be made
    if (source.steps.empty()) {
        // Let go for want of room and shown again: a picture still in use, kept from now on.
        if (source.letGo) source.kept = true;
        auto sight = firstSights.find(path);
        if (covers) {
            // Recorded: rasterised with the frame's other first sights, all at once.
            if (sight != firstSights.end() &&
                sight->second.image.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                // Made ahead: drawn in this frame without recording it again.
                Collect(sight->second);
                firstSights.erase(sight);
                return Image(path, pixelWidth, pixelHeight);
            }
            if (sight == firstSights.end()) {
                Pending& job = firstSights[path];
                job.path = path;
                job.step = step;
                job.bytes = std::size_t(width) * std::size_t(height) * 4;
                grew = true;
                job.image = Rasterise(source.bytes, width, height);
                sight = firstSights.find(path);
            }
            sight->second.covers = *covers;
            return nullptr;
        }
        if (sight != firstSights.end()) {
            // Rasterised in the background since a frame first asked for it under a cover.
            Collect(sight->second);
            firstSights.erase(sight);
            return Image(path, pixelWidth, pixelHeight);
        }
        RenderImage* image = Keep(key, RenderImage::Adopt(RasteriseSvg(source.bytes, width, height)));
        if (image) {
            source.steps[step] = image;
            source.drawn[step] = frame;
            source.shown = true;
        }
        return image;
    }
    // One size of a picture is made at a time (a panel popping in passes through a few in as many
    // frames): the size asked for once that one is made is made next.
    const auto making = pending.lower_bound(path + "@");
    if (making == pending.end() || making->first.compare(0, path.size() + 1, path + "@") != 0) {
        Pending& job = pending[key];
        job.path = path;
        job.step = step;
        job.dueFrame = frame + 2;
        job.image = Rasterise(source.bytes, width, height);
    }
    // The nearest size already made stands in: the next larger one, or else the largest.
    auto near = source.steps.lower_bound(step);
    if (near == source.steps.end()) --near;
    source.drawn[near->first] = frame;
    source.shown = true;
    return near->second;
}

void PictureCache::Prefetch(const std::string& path, int pixelWidth, int pixelHeight) {
    if (path.empty() || pixelWidth <= 0 || pixelHeight <= 0) return;
    if (auto it = sources.find(path);
        it != sources.end() && (!it->second.steps.empty() || it->second.missing)) {
        it->second.kept = true;  // made already: kept for the screen that asks for it ahead
        return;
    }
    if (firstSights.count(path)) return;
    ahead.push_back({path, pixelWidth, pixelHeight});
}

void PictureCache::StartAhead(double budgetMs) {
    if (ahead.empty()) return;
    const auto begin = std::chrono::steady_clock::now();
    while (!ahead.empty()) {
        const Ahead next = std::move(ahead.front());
        ahead.pop_front();
        Source& source = Load(next.path);
        source.kept = true;
        if (!source.missing && source.svg && source.steps.empty() && !firstSights.count(next.path)) {
            const auto [step, width, height] = StepFor(source, next.width, next.height);
            if (!rasters.count(next.path + "@" + std::to_string(step))) {  // else: could not be made
                Pending& job = firstSights[next.path];
                job.path = next.path;
                job.step = step;
                // No frame's count of covers: a frame waits for it only once it asks for it.
                job.covers = UINT64_MAX;
                job.bytes = std::size_t(width) * std::size_t(height) * 4;
                grew = true;
                job.image = Rasterise(source.bytes, width, height);
            }
        }
        if (budgetMs > 0 &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count() >=
                budgetMs)
            break;
    }
}

void PictureCache::WaitForPrefetches() {
    StartAhead(0);
    for (auto& [path, job] : firstSights) job.image.wait();
}

PictureCache::Step PictureCache::StepFor(const Source& source, int pixelWidth, int pixelHeight) {
    // Rasterised at the step above the larger of the two scales the drawing needs; drawing then only ever
    // shrinks a little or stretches one axis.
    const float longest = std::max(source.natural.x, source.natural.y);
    const float scale = std::max(pixelWidth / source.natural.x, pixelHeight / source.natural.y);
    const int step = SizeStep(std::max(1, int(std::ceil(scale * longest))));
    const float stepScale = float(step) / longest;
    return {step, std::max(1, int(std::lround(source.natural.x * stepScale))),
            std::max(1, int(std::lround(source.natural.y * stepScale)))};
}

RenderImage* PictureCache::RoundedCorner(int radius) {
    radius = std::clamp(radius, 1, 512);
    const std::string key = "#corner@" + std::to_string(radius);
    if (auto it = rasters.find(key); it != rasters.end()) return it->second.get();
    const int side = 2 * radius + 2;
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(side) +
                            "\" height=\"" + std::to_string(side) + "\"><rect width=\"" +
                            std::to_string(side) + "\" height=\"" + std::to_string(side) + "\" rx=\"" +
                            std::to_string(radius) + "\" fill=\"#ffffff\"/></svg>";
    return Keep(key, RenderImage::Adopt(RasteriseSvg(svg, side, side)));
}

}  // namespace purrfall
