/*
 * Finds the regular and bold CJK faces and hands out fonts at a requested pixel size. Each weight
 * has one shared face that is resized on demand; a size that keeps coming back gets its own face,
 * opened on a worker thread. Font drives this: it opens the shared face, adopts what the worker
 * has finished, looks for an exact size, and otherwise queues or resizes. The worker sees only its
 * queues, so the font lists need no lock but must stay on one thread.
 */
#include "ui/FontLibrary.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/Log.h"

namespace purrfall {

// The worker thread and its two queues: jobs go in through waiting and come back through done,
// with a null font if opening failed. The locks are separate so that a slow opening does not hold
// up anyone using the queues.
struct FontLibrary::Opener {
    struct Job {
        bool bold;
        int size;
        std::string file;
        int index;
        TTF_Font* font = nullptr;
    };
    std::mutex mutex;  // the queues
    // FreeType requires that making and closing faces of one library instance do not overlap, so
    // both threads take this lock around them.
    std::mutex faces;  // making and closing faces
    std::condition_variable wake, finished;
    std::deque<Job> waiting;
    std::vector<Job> done;
    int busy = 0;
    bool stop = false;
    // Declared last, so the locks and queues the thread uses exist before it starts.
    std::thread worker;

    Opener() : worker([this] { Work(); }) {}
    // Jobs still waiting are dropped, but one already being opened is finished before the join.
    // Fonts that were never adopted belong to this object and are closed here.
    ~Opener() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        worker.join();
        for (Job& job : done)
            if (job.font) TTF_CloseFont(job.font);
    }
    void Work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stop || !waiting.empty(); });
                if (stop) return;
                job = std::move(waiting.front());
                waiting.pop_front();
                // Raised under the same lock that takes the job out; otherwise WaitForFaces could
                // see an empty queue and nobody busy while a font is still to come.
                ++busy;
            }
            {
                std::lock_guard lock(faces);
                job.font = TTF_OpenFontIndex(job.file.c_str(), job.size, job.index);
            }
            std::lock_guard lock(mutex);
            done.push_back(std::move(job));
            --busy;
            finished.notify_all();
        }
    }
};

FontLibrary::FontLibrary(Engine&) {
    ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready) Log::Error(std::string("Text cannot be drawn: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // The worker has to be joined first, since it may be opening a face, which must not happen
    // during or after TTF_Quit.
    opener.reset();
    for (Opened& opened : fonts) {
        for (const Sized& one : opened.sized) TTF_CloseFont(one.font);
        if (opened.font) TTF_CloseFont(opened.font);
    }
    if (ready) TTF_Quit();
}

FontLibrary::Face& FontLibrary::Find(bool bold) {
    Face& face = faces[bold ? 1 : 0];
    if (face.looked) return face;
    // Set before the search, so a failed search is remembered too and not repeated.
    face.looked = true;
    // One face covers Latin, Hangul, kana and both Chinese scripts.
#ifdef __EMSCRIPTEN__
    // A page has no fontconfig and no system fonts: the faces come with it, cut down to the glyphs of the
    // game's texts in its seven languages (scripts/build-web).
    face.file = bold ? "/fonts/NotoSansCJKjp-Bold.otf" : "/fonts/NotoSansCJKjp-Regular.otf";
    face.index = 0;
    if (!std::filesystem::exists(face.file)) face.file.clear();
#else
    if (FcInit()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(
            bold ? "Noto Sans CJK JP:style=Bold" : "Noto Sans CJK JP:style=Regular"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        // Fontconfig answers with its closest match even when the wanted family is not installed,
        // so the family name is checked for CJK before the file is accepted.
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                std::string(reinterpret_cast<char*>(family)).find("CJK") != std::string::npos) {
                // The strings belong to match, so the path is copied before the pattern is
                // destroyed.
                face.file = reinterpret_cast<char*>(file);
                // A font collection holds several faces in one file, and the index picks the one
                // that matched.
                FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
#endif
    if (face.file.empty() && bold) face = Find(false);  // bold falls back to regular
    return face;
}

void FontLibrary::Open(bool bold, int pixelSize) {
    Opened& opened = fonts[bold ? 1 : 0];
    // The shared face is opened once per weight, and a failure is final. A later call with another
    // size changes nothing here; Font does the resizing.
    if (opened.font || opened.failed) return;
    const Face& face = Find(bold);
    std::unique_lock<std::mutex> making;
    // Until the opener exists there is no second thread to keep out. The lock lasts to the end of
    // the function.
    if (opener) making = std::unique_lock(opener->faces);
    opened.font = face.file.empty() ? nullptr : TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    opened.size = pixelSize;
    opened.failed = !opened.font;
    if (!opened.font && !reported) {
        reported = true;
        Log::Error(
            face.file.empty()
                ? "Text cannot be drawn: fontconfig finds no Noto Sans CJK font (package fonts-noto-cjk)"
                : "Text cannot be drawn: cannot open " + face.file + ": " + TTF_GetError());
    }
}

void FontLibrary::OpenFaces() {
    if (!ready) return;
    Open(false, 16);
    Open(true, 16);
}

void FontLibrary::OpenInBackground(bool bold, int pixelSize) {
    const Face& face = Find(bold);
    if (!opener) opener = std::make_unique<Opener>();
    {
        std::lock_guard lock(opener->mutex);
        opener->waiting.push_back({bold, pixelSize, face.file, face.index});
    }
    opener->wake.notify_one();
    // Marks the size as under way, so Font does not queue it again before Adopt removes it.
    fonts[bold ? 1 : 0].opening.push_back(pixelSize);
}

void FontLibrary::Adopt() {
    if (!opener) return;
    std::vector<Opener::Job> done;
    {
        std::lock_guard lock(opener->mutex);
        // Only the swap happens under the lock; closing old faces below does not block the queue.
        done.swap(opener->done);
    }
    for (Opener::Job& job : done) {
        Opened& opened = fonts[job.bold ? 1 : 0];
        std::erase(opened.opening, job.size);
        if (!job.font) continue;  // the face that takes any size goes on drawing it
        if (int(opened.sized.size()) >= MAX_SIZED) {
            // At the limit, the face unused for longest makes room. Pointers that Font returned
            // for it end here, so callers must not keep them across calls.
            auto oldest = std::min_element(opened.sized.begin(), opened.sized.end(),
                                           [](const Sized& a, const Sized& b) { return a.used < b.used; });
            {
                std::lock_guard lock(opener->faces);
                TTF_CloseFont(oldest->font);
            }
            opened.sized.erase(oldest);
        }
        opened.sized.push_back({job.size, job.font, uses});
    }
}

void FontLibrary::WaitForFaces() {
    if (!opener) return;
    {
        std::unique_lock lock(opener->mutex);
        // Both conditions are needed: the queue is already empty while the last job is still being
        // opened.
        opener->finished.wait(lock, [&] { return opener->waiting.empty() && opener->busy == 0; });
    }
    Adopt();
}

TTF_Font* FontLibrary::Font(int pixelSize, bool bold) {
    if (!ready) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 1024);
    Open(bold, pixelSize);
    Opened& opened = fonts[bold ? 1 : 0];
    if (!opened.font) return nullptr;
    // A counter that serves as the clock for finding the least recently used face.
    ++uses;
    Adopt();
    if (opened.size == pixelSize) return opened.font;
    for (Sized& one : opened.sized)
        if (one.size == pixelSize) {
            one.used = uses;
            return one.font;
        }
    // A size the shared face was set to before, and left for another, recurs: it gets a face of its own
    // that keeps its glyphs, and the shared face draws it until that is open.
    const bool opening =
        std::find(opened.opening.begin(), opened.opening.end(), pixelSize) != opened.opening.end();
    // If the shared face was first opened at 20 and the requests run 20, 30, 20, 30, the second
    // and third only resize it and note 30 and 20. The fourth finds 30 noted and queues a face for
    // it.
    if (!opening && std::find(opened.asked.begin(), opened.asked.end(), pixelSize) != opened.asked.end()) {
        std::erase(opened.asked, pixelSize);
        OpenInBackground(bold, pixelSize);
    }
    // Another size of the shared face: a few microseconds, where opening a face takes milliseconds.
    if (TTF_SetFontSize(opened.font, pixelSize) != 0) return nullptr;
    // Recorded only after the resize succeeded, so it matches the face's real size. The same
    // pointer serves other sizes later, so it must be used before the next call for this weight.
    opened.size = pixelSize;
    if (!opening) opened.asked.push_back(pixelSize);
    // Keeps the list short by forgetting the oldest size, which then has to come up twice again to
    // earn a face.
    if (opened.asked.size() > 64) opened.asked.erase(opened.asked.begin());
    return opened.font;
}

}  // namespace purrfall
