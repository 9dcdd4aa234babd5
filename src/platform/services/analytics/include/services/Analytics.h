// The analytics and crash-report service: events with one integer parameter, the crash reporter's custom
// keys, and a dependency check that answers on a worker.
//
// Every event is appended, one JSON object a line, to "analytics/events.jsonl" in the data folder; the file
// rotates at a size limit into events.1.jsonl .. events.N.jsonl and the oldest is dropped, so the log never
// grows without bound. When an uploader is attached (a services server is configured), events and crash
// reports are also kept in "analytics/outbox.jsonl" until the uploader accepts them in batches; each carries
// an id of its own, so a batch sent again after a restart is recognised by the receiver, and a batch is
// taken out of the outbox only after it was accepted: none is lost, none counted twice.
//
// Writing happens on a worker thread of the service (or inline, where threads are not wanted): the frame
// that logs an event never waits for a disk. One per engine: Analytics::Of(engine).
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace purrfall {

class Analytics {
public:
    // The standard item-identifier parameter every event carries.
    static constexpr const char* PARAMETER = "item_id";
    static constexpr const char* FOLDER = "analytics";

    struct Limits {
        std::uintmax_t logBytes = 1 << 20;     // rotate the log beyond this size
        int logFiles = 3;                      // rotated files kept besides the current one
        std::size_t batchSize = 100;           // events per upload
        std::uintmax_t outboxBytes = 8 << 20;  // beyond this, the oldest queued events give way
        bool queue = false;  // keep events in the outbox for an uploader (a services server is configured)
    };
    // Sends one batch (JSON lines); true when the receiver accepted it. Runs on the service's worker.
    using Uploader = std::function<bool(const std::vector<nlohmann::json>& batch)>;

    explicit Analytics(Engine& engine);
    ~Analytics();
    static Analytics& Of(Engine& engine) { return engine.Service<Analytics>(); }

    // Opens the service on the data folder and starts its worker (threaded = false: everything inline).
    void Open(const std::filesystem::path& dataFolder, Limits limits, bool threaded = true);
    bool IsOpen() const { return !folder.empty(); }

    // The dependency check: answers "available" on the worker (or a failure status).
    void CheckDependencies(std::function<void(const std::string& status)> answer);

    // Records the event (main thread). Fire and forget.
    void LogEvent(const std::string& name, int value);
    // A crash report of an earlier run, queued for the uploader.
    void QueueCrashReport(const std::string& text);
    // The events logged in this run, oldest first (the driver's view).
    const std::vector<nlohmann::json>& EventsThisRun() const { return thisRun; }

    // Attaches the uploader; queued events go out from the worker, now and after every new event.
    void SetUploader(Uploader uploader);
    // Waits until the worker has written (and, with an uploader, tried to send) everything so far.
    void Flush();

    std::filesystem::path LogPath() const { return folder / "events.jsonl"; }
    std::filesystem::path OutboxPath() const { return folder / "outbox.jsonl"; }

private:
    void Work();
    void WriteEntry(const nlohmann::json& entry);
    void Rotate();
    void SendQueued();
    void Post(std::function<void()> job);
    std::string NewId();

    std::filesystem::path folder;
    Limits limits;
    std::vector<nlohmann::json> thisRun;
    std::uint64_t sequence = 0;
    std::string runId;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    bool busy = false;
    bool stopping = false;
    bool threaded = true;
    Uploader uploader;  // worker side
    std::thread worker;
};

}  // namespace purrfall
