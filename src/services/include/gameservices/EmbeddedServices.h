// EmbeddedServices answers ServicesApi in process: the calls run on a worker thread of its own against a
// GameServices (typically on "sqlite:<data folder>/services.db"), so a durable write never holds up a
// frame, and the results come back through Poll() like a server's would. Events go straight into the
// local database. Nothing is retried: the local database either answers or is Unavailable.
#pragma once

#include <memory>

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
    void QueueEvents(const std::vector<AnalyticsEvent>& events) override;
    void QueueCrashReports(const std::vector<CrashReport>& reports) override;
    std::size_t QueuedItemCount() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace gameservices
