// EmbeddedServices answers ServicesApi in process: the calls run on a worker thread of its own against a
// GameServices (typically on "sqlite:<data folder>/services.db"), so a durable write never holds up a
// frame, and the results come back through Poll() like a server's would. Events go straight into the
// local database. Nothing is retried: the local database either answers or is Unavailable.
//
// Submitted scores are checked in process: with a verifier (StartVerifier, the game's own headless core),
// a thread of its own plays each pending replay and settles it; the replays of earlier runs still pending
// are checked when it starts. Services that nobody verifies are made with ServicesConfig::trustScores.
#pragma once

#include <memory>
#include <string>

#include "gameservices/ReplayVerifier.h"

#include "gameservices/GameServices.h"
#include "gameservices/ServicesApi.h"

namespace gameservices {

class EmbeddedServices : public ServicesApi {
public:
    // The services are shared: several profiles of one machine may each hold an EmbeddedServices on them.
    explicit EmbeddedServices(std::shared_ptr<GameServices> services);
    // Finishes the call running, drops the rest (their callbacks never run).
    ~EmbeddedServices() override;

    void SetCredentials(const PlayerCredentials& credentials) override;
    PlayerCredentials Credentials() const override;
    void CreatePlayer(Callback<PlayerCredentials> done) override;
    void GetPlayer(Callback<Player> done) override;
    void SetDisplayName(const std::string& name, Callback<Player> done) override;
    void ReportScore(const std::string& board, std::int64_t score, Callback<ScoreResult> done) override;
    void GetRank(const std::string& board, const std::string& playerId, Callback<RankInfo> done) override;
    void GetTop(const std::string& board, std::int64_t count,
                Callback<std::vector<BoardEntry>> done) override;
    void GetAround(const std::string& board, std::int64_t count,
                   Callback<std::vector<BoardEntry>> done) override;
    void OpenSlot(const std::string& name, Callback<SlotInfo> done) override;
    void ReadSlot(const std::string& name, Callback<Slot> done) override;
    void WriteSlot(const SlotWrite& write, Callback<SlotInfo> done) override;
    void Health(Callback<HealthInfo> done) override;
    void SubmitScore(const ScoreSubmission& submission, Callback<Submission> done) override;
    void GetSubmission(std::int64_t id, Callback<Submission> done) override;
    void PendingSubmissions(const std::string& board, Callback<std::vector<Submission>> done) override;
    void RankedReplay(const std::string& board, const std::string& playerId,
                      Callback<std::string> done) override;

    // Checks the pending replays of gameVersion with check from now on, on a thread of its own (stopped,
    // the check told to stop, when the services are destroyed).
    void StartVerifier(const std::string& gameVersion, ReplayVerifier::Check check, std::int64_t leaseMs);
    void QueueEvents(const std::vector<AnalyticsEvent>& events) override;
    void QueueCrashReports(const std::vector<CrashReport>& reports) override;
    std::size_t QueuedItemCount() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace gameservices
