/*
 * Turns each logged event or crash report into a JSON entry on the calling thread, then queues a
 * job that writes it. Open chooses the folder and whether jobs run on one worker or inline, so it
 * must come before any logging that should reach the disk. WriteEntry appends events to the log,
 * and entries meant for upload to the outbox, which SendQueued drains in order. The mutex guards
 * only the job queue and its flags; the uploader belongs to the jobs, which run one at a time.
 */
#include "services/Analytics.h"

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/Log.h"
#include "services/DeviceClock.h"

namespace purrfall {

namespace {
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Replaces the file with the lines, all at once: a kill in the middle leaves the old outbox.
bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines, std::size_t from) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (std::size_t i = from; i < lines.size(); ++i) out << lines[i] << '\n';
        out.flush();
        // Returning before the rename leaves the old outbox untouched when the disk is full; the
        // flush above brings such an error out in time.
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}
}  // namespace

Analytics::Analytics(Engine&) {}

Analytics::~Analytics() {
    {
        // Set under the mutex, so the worker cannot miss the wake-up between testing its condition
        // and going to sleep.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

void Analytics::Open(const std::filesystem::path& dataFolder, Limits newLimits, bool useThread) {
    folder = dataFolder / FOLDER;
    limits = newLimits;
    threaded = useThread;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Log::Error("Analytics: cannot make " + folder.string() + ": " + error.message());
    std::random_device device;
    runId = fmt::format("{:08x}{:08x}", device(), device());
    // A second Open keeps the running worker: assigning over a joinable std::thread would
    // terminate the process.
    if (threaded && !worker.joinable()) worker = std::thread([this] { Work(); });
}

void Analytics::Post(std::function<void()> job) {
    if (!threaded) {
        job();
        return;
    }
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void Analytics::Work() {
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        // Stops only once the queue is empty, so jobs posted before destruction still run while
        // the destructor waits in join.
        if (jobs.empty() && stopping) break;
        auto job = std::move(jobs.front());
        jobs.pop_front();
        // Covers the time when the job has left the queue but is not finished; without it Flush
        // could return before the write.
        busy = true;
        lock.unlock();
        job();
        lock.lock();
        busy = false;
        if (jobs.empty()) idle.notify_all();
    }
    idle.notify_all();
}

void Analytics::Flush() {
    if (!threaded) return;
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return jobs.empty() && !busy; });
}

void Analytics::CheckDependencies(std::function<void(const std::string& status)> answer) {
    // The local log needs nothing but its folder; the answer still comes from the worker, as a real
    // service's would.
    const bool usable = !folder.empty() && std::filesystem::is_directory(folder);
    Post([answer = std::move(answer), usable] {
        answer(usable ? "available" : "unavailable: no data folder");
    });
}

// The random run part keeps ids apart between launches, the counter within one: the first ends in
// "-1", the next in "-2".
std::string Analytics::NewId() {
    return runId + "-" + std::to_string(++sequence);
}

void Analytics::LogEvent(const std::string& name, int value) {
    nlohmann::json entry{{"id", NewId()},
                         {"kind", "event"},
                         {"time", DeviceClock::Format(DeviceClock::Now())},
                         {"name", name},
                         {PARAMETER, value}};
    // Recorded before the folder check, so events show in EventsThisRun even when the service was
    // never opened.
    thisRun.push_back({{"name", name}, {"value", value}});
    if (folder.empty()) return;
    Post([this, entry = std::move(entry)] { WriteEntry(entry); });
}

void Analytics::QueueCrashReport(const std::string& text) {
    if (folder.empty()) return;
    nlohmann::json entry{{"id", NewId()},
                         {"kind", "crash"},
                         {"time", DeviceClock::Format(DeviceClock::Now())},
                         {"report", text}};
    Post([this, entry = std::move(entry)] { WriteEntry(entry); });
}

void Analytics::SetUploader(Uploader newUploader) {
    Post([this, newUploader = std::move(newUploader)] {
        // Assigned inside the job, so it cannot change during a send; entries left by earlier runs
        // go out at once.
        uploader = newUploader;
        SendQueued();
    });
}

void Analytics::WriteEntry(const nlohmann::json& entry) {
    // Invalid UTF-8 is replaced; the default handler would throw, and an exception leaving the
    // worker ends the process.
    const std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (entry.value("kind", "") == "event") {
        Rotate();
        std::ofstream log(LogPath(), std::ios::binary | std::ios::app);
        log << line << '\n';
        if (!log) Log::Error("Analytics: cannot write " + LogPath().string());
    }
    // Crash reports are kept even with no uploader, to wait for a later one; events then need
    // limits.queue.
    if (limits.queue || uploader || entry.value("kind", "") == "crash") {
        std::ofstream outbox(OutboxPath(), std::ios::binary | std::ios::app);
        outbox << line << '\n';
    }
    if (uploader) SendQueued();
}

void Analytics::Rotate() {
    std::error_code error;
    const auto size = std::filesystem::file_size(LogPath(), error);
    if (error || size < limits.logBytes) return;
    auto numbered = [this](int i) { return folder / ("events." + std::to_string(i) + ".jsonl"); };
    std::filesystem::remove(numbered(limits.logFiles), error);
    // Highest number first, so no rename overwrites a file still to be moved. With logFiles = 3:
    // events.3 is removed, 2 becomes 3, 1 becomes 2, and the current log becomes 1.
    for (int i = limits.logFiles - 1; i >= 1; --i)
        std::filesystem::rename(numbered(i), numbered(i + 1), error);
    if (limits.logFiles >= 1)
        std::filesystem::rename(LogPath(), numbered(1), error);
    else
        std::filesystem::remove(LogPath(), error);
}

void Analytics::SendQueued() {
    std::vector<std::string> lines = ReadLines(OutboxPath());
    std::size_t sent = 0;
    // An outbox left to grow while offline keeps its newest events.
    std::uintmax_t bytes = 0;
    // The extra byte is the newline. Four lines of 99 characters count 400 bytes; with a limit of
    // 250 the two oldest are skipped, leaving 200.
    for (const auto& l : lines) bytes += l.size() + 1;
    while (bytes > limits.outboxBytes && sent < lines.size()) bytes -= lines[sent++].size() + 1;
    while (sent < lines.size()) {
        std::vector<nlohmann::json> batch;
        for (std::size_t i = sent; i < lines.size() && batch.size() < limits.batchSize; ++i) {
            nlohmann::json entry = nlohmann::json::parse(lines[i], nullptr, false);
            if (!entry.is_discarded()) batch.push_back(std::move(entry));
        }
        const std::size_t taken = std::min(lines.size() - sent, limits.batchSize);
        // A refused batch ends the pass and stays in the outbox for the next one. When nothing
        // left can be parsed, the uploader is not called and those lines are dropped.
        if (!batch.empty() && !uploader(batch)) break;
        sent += taken;
        // Out of the outbox as soon as it was accepted: a restart after this point sends only the rest.
        if (!WriteLines(OutboxPath(), lines, sent)) break;
    }
    // Needed when trimming alone used up every line: the loop above never ran, so the file is
    // emptied here.
    if (sent > 0 && sent == lines.size()) WriteLines(OutboxPath(), lines, sent);
}

}  // namespace purrfall
