// ServicesClient is how a game reaches a purrfall-services server: ServicesApi over HTTP(S), with libcurl
// on a worker thread of its own, so no call ever blocks a frame. A call returns at once; its callback runs
// later, on the thread that calls Poll() (the game calls it once a frame), with the same Result the
// server's GameServices gave (a network failure is Unavailable). EmbeddedServices is the same API in
// process.
//
// Failures that may pass (no connection, a time-out, 5xx, 429) are retried with exponential back-off and
// jitter, up to ClientOptions::maxAttempts; other answers (4xx) are final. A retried score report is
// harmless (the best is kept); a retried slot write whose first attempt did land answers Conflict with the
// slot as it stands, which then is the caller's own write (same version the caller expected).
//
// Analytics events and crash reports are fire-and-forget: QueueEvents / QueueCrashReports hand them to
// the worker, which appends them to an on-disk queue (ClientOptions::queueDir) and sends them in batches
// whenever the server answers; offline they wait on disk, across restarts, and go out later. The queue
// keeps at most maxQueuedItems (the oldest go first when full).
//
// Thread-safety: every method may be called from any thread; callbacks run only inside Poll().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameservices/ServiceTypes.h"
#include "gameservices/ServicesApi.h"

namespace gameservices {

struct ClientOptions {
    std::string baseUrl;   // "http://host:port" or "https://host:port", without /v1
    std::string queueDir;  // folder of the offline event queue; empty = memory only
    std::string caFile;    // a PEM file of extra trusted certificates (a self-signed server)
    long connectTimeoutMs = 3000;
    long requestTimeoutMs = 10000;
    int maxAttempts = 4;
    long backoffBaseMs = 200;
    long backoffMaxMs = 8000;
    long queueRetryMaxMs = 60000;  // the longest wait between two sends of the queue while offline
    std::size_t maxQueuedItems = 10000;
};

class ServicesClient : public ServicesApi {
public:
    explicit ServicesClient(ClientOptions options);
    // Stops the worker; calls still running are abandoned and their callbacks never run. Queued events
    // already on disk stay there for the next run.
    ~ServicesClient() override;
    ServicesClient(const ServicesClient&) = delete;
    ServicesClient& operator=(const ServicesClient&) = delete;

    // The player the calls are made as. CreatePlayer sets it on success.
    void SetCredentials(const PlayerCredentials& credentials) override;
    PlayerCredentials Credentials() const override;

    void CreatePlayer(Callback<PlayerCredentials> done) override;
    void GetPlayer(Callback<Player> done) override;
    void SetDisplayName(const std::string& name, Callback<Player> done) override;
    void ReportScore(const std::string& board, std::int64_t score, Callback<ScoreResult> done) override;
    // The rank of playerId (empty = the signed-in player).
    void GetRank(const std::string& board, const std::string& playerId, Callback<RankInfo> done) override;
    void GetTop(const std::string& board, std::int64_t count,
                Callback<std::vector<BoardEntry>> done) override;
    void GetAround(const std::string& board, std::int64_t count,
                   Callback<std::vector<BoardEntry>> done) override;
    void OpenSlot(const std::string& name, Callback<SlotInfo> done) override;
    void ReadSlot(const std::string& name, Callback<Slot> done) override;
    // Conflict carries the winning slot's info (see GameServices::WriteSlot).
    void WriteSlot(const SlotWrite& write, Callback<SlotInfo> done) override;
    void SubmitScore(const ScoreSubmission& submission, Callback<Submission> done) override;
    void GetSubmission(std::int64_t id, Callback<Submission> done) override;
    void PendingSubmissions(const std::string& board, Callback<std::vector<Submission>> done) override;
    void RankedReplay(const std::string& board, const std::string& playerId,
                      Callback<std::string> done) override;
    void Health(Callback<HealthInfo> done) override;

    void QueueEvents(const std::vector<AnalyticsEvent>& events) override;
    void QueueCrashReports(const std::vector<CrashReport>& reports) override;
    // Events and reports not yet accepted by the server (waiting in memory or on disk).
    std::size_t QueuedItemCount() const override;
    // Ends a queue back-off early (e.g. the connectivity check just succeeded).
    void FlushQueueSoon();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace gameservices
