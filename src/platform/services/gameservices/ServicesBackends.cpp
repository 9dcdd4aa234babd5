// The backends of the game services: in process on a SQLite file, or a purrfall-services server; both
// answer ServicesApi themselves. When the database cannot be opened, a stand-in answers instead.
#include <exception>

#include "engine/Log.h"
#include "gameservices/EmbeddedServices.h"
#include "gameservices/GameServices.h"
#include "gameservices/ServicesClient.h"
#include "gameservices/Storage.h"
#include "services/ServicesSession.h"

namespace purrfall {

namespace gs = gameservices;

namespace {

// The database could not be opened: every call answers Unavailable (in a later frame), as an unreachable
// server would, and the game plays on. Events and reports are dropped: there is nowhere to keep them.
class UnavailableServices : public gs::ServicesApi {
public:
    void SetCredentials(const gs::PlayerCredentials& given) override { credentials = given; }
    gs::PlayerCredentials Credentials() const override { return credentials; }
    void CreatePlayer(Callback<gs::PlayerCredentials> done) override { Fail(std::move(done)); }
    void GetPlayer(Callback<gs::Player> done) override { Fail(std::move(done)); }
    void SetDisplayName(const std::string&, Callback<gs::Player> done) override { Fail(std::move(done)); }
    void ReportScore(const std::string&, std::int64_t, Callback<gs::ScoreResult> done) override {
        Fail(std::move(done));
    }
    void GetRank(const std::string&, const std::string&, Callback<gs::RankInfo> done) override {
        Fail(std::move(done));
    }
    void GetTop(const std::string&, std::int64_t, Callback<std::vector<gs::BoardEntry>> done) override {
        Fail(std::move(done));
    }
    void GetAround(const std::string&, std::int64_t, Callback<std::vector<gs::BoardEntry>> done) override {
        Fail(std::move(done));
    }
    void OpenSlot(const std::string&, Callback<gs::SlotInfo> done) override { Fail(std::move(done)); }
    void ReadSlot(const std::string&, Callback<gs::Slot> done) override { Fail(std::move(done)); }
    void WriteSlot(const gs::SlotWrite&, Callback<gs::SlotInfo> done) override { Fail(std::move(done)); }
    void Health(Callback<gs::HealthInfo> done) override { Fail(std::move(done)); }
    void QueueEvents(const std::vector<gs::AnalyticsEvent>&) override {}
    void QueueCrashReports(const std::vector<gs::CrashReport>&) override {}
    std::size_t QueuedItemCount() const override { return 0; }

private:
    template <class T>
    void Fail(Callback<T> done) {
        if (!done) return;
        answers.Post(
            [done = std::move(done)] { done(gs::Fail<T>(gs::Status::Unavailable, "", "no database")); });
    }
    gs::PlayerCredentials credentials;
};

struct EmbeddedCheck {
    std::string gameVersion;
    gs::ReplayVerifier::Check check;
    std::int64_t leaseMs = 0;
};
EmbeddedCheck& TheEmbeddedCheck() {
    static EmbeddedCheck check;
    return check;
}

}  // namespace

void SetEmbeddedReplayCheck(std::string gameVersion, gs::ReplayVerifier::Check check, std::int64_t leaseMs) {
    TheEmbeddedCheck() = {std::move(gameVersion), std::move(check), leaseMs};
}

std::unique_ptr<gs::ServicesApi> MakeEmbeddedServices(const std::string& databasePath) {
    try {
        gs::ServicesConfig config;
        config.boards = gs::DefaultBoards();
        const EmbeddedCheck& check = TheEmbeddedCheck();
        // A game that plays no replays of its own (a test harness in process) ranks its scores as they are.
        config.trustScores = !check.check;
        const int connections = databasePath == ":memory:" ? 1 : 2;
        auto services = std::make_shared<gs::GameServices>(
            gs::OpenStorage("sqlite:" + databasePath, connections), config);
        auto embedded = std::make_unique<gs::EmbeddedServices>(services);
        if (check.check) embedded->StartVerifier(check.gameVersion, check.check, check.leaseMs);
        return embedded;
    } catch (const std::exception& error) {
        Log::Error(std::string("The game services could not open their database: ") + error.what());
        return std::make_unique<UnavailableServices>();
    }
}

std::unique_ptr<gs::ServicesApi> MakeRemoteServices(const RemoteServicesOptions& options) {
    gs::ClientOptions client;
    client.baseUrl = options.url;
    client.connectTimeoutMs = options.connectTimeoutMs;
    client.requestTimeoutMs = options.requestTimeoutMs;
    client.maxAttempts = options.maxAttempts;
    client.caFile = options.caFile;
    return std::make_unique<gs::ServicesClient>(client);
}

}  // namespace purrfall
