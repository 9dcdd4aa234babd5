// The two backends of the game services: in process on a SQLite file, or a purrfall-services server.
#include <deque>
#include <exception>

#include "engine/Log.h"
#include "gameservices/EmbeddedServices.h"
#include "gameservices/GameServices.h"
#include "gameservices/ServicesClient.h"
#include "gameservices/Storage.h"
#include "services/GameServices.h"

namespace purrfall {

namespace gs = gameservices;

namespace {

// Both backends speak the services' asynchronous interface: EmbeddedServices runs the calls on a worker
// of its own against a SQLite file, ServicesClient sends them to a server; either hands the answers to Poll.
class ApiBackend : public GameServicesBackend {
public:
    // The name is more than a label: GameServices stores it with the player's token and compares
    // it at the next sign-in. Changing it makes the stored token count as foreign, and a new
    // player is created.
    ApiBackend(std::string name, std::unique_ptr<gs::ServicesApi> api)
        : name(std::move(name)), api(std::move(api)) {}

    std::string Name() const override { return name; }
    void SetCredentials(const gs::PlayerCredentials& c) override { api->SetCredentials(c); }
    // Callbacks are passed straight through, here and below; counting open requests and reacting
    // to an Unauthorized answer are left to GameServices::Track and the sign-in code.
    void CreatePlayer(Done<gs::PlayerCredentials> done) override { api->CreatePlayer(std::move(done)); }
    void GetPlayer(Done<gs::Player> done) override { api->GetPlayer(std::move(done)); }
    void ReportScore(const std::string& board, std::int64_t score, Done<gs::ScoreResult> done) override {
        api->ReportScore(board, score, std::move(done));
    }
    void GetRank(const std::string& board, Done<gs::RankInfo> done) override {
        api->GetRank(board, "", std::move(done));
    }
    void GetTop(const std::string& board, std::int64_t count,
                Done<std::vector<gs::BoardEntry>> done) override {
        api->GetTop(board, count, std::move(done));
    }
    void GetAround(const std::string& board, std::int64_t count,
                   Done<std::vector<gs::BoardEntry>> done) override {
        api->GetAround(board, count, std::move(done));
    }
    void OpenSlot(const std::string& slot, Done<gs::SlotInfo> done) override {
        api->OpenSlot(slot, std::move(done));
    }
    void ReadSlot(const std::string& slot, Done<gs::Slot> done) override {
        api->ReadSlot(slot, std::move(done));
    }
    void WriteSlot(const gs::SlotWrite& write, Done<gs::SlotInfo> done) override {
        api->WriteSlot(write, std::move(done));
    }
    // GameServices calls this once in each AfterLateUpdate, which is where the game receives its
    // answers.
    int Poll() override { return api->Poll(); }

private:
    std::string name;
    std::unique_ptr<gs::ServicesApi> api;
};

// The database could not be opened: every call answers Unavailable (in a later frame), as an unreachable
// server would, and the game plays on.
class UnavailableBackend : public GameServicesBackend {
public:
    // Shares the name of the working in-process backend, so Remote stays false and a token stored
    // by that backend still matches. Sign-in then asks GetPlayer, gets Unavailable and ends with
    // false, and the token is kept for a run in which the database opens.
    std::string Name() const override { return "embedded"; }
    // No call here reaches a player, so there is nothing to identify.
    void SetCredentials(const gs::PlayerCredentials&) override {}
    void CreatePlayer(Done<gs::PlayerCredentials> done) override { Fail(std::move(done)); }
    void GetPlayer(Done<gs::Player> done) override { Fail(std::move(done)); }
    void ReportScore(const std::string&, std::int64_t, Done<gs::ScoreResult> done) override {
        Fail(std::move(done));
    }
    void GetRank(const std::string&, Done<gs::RankInfo> done) override { Fail(std::move(done)); }
    void GetTop(const std::string&, std::int64_t, Done<std::vector<gs::BoardEntry>> done) override {
        Fail(std::move(done));
    }
    void GetAround(const std::string&, std::int64_t, Done<std::vector<gs::BoardEntry>> done) override {
        Fail(std::move(done));
    }
    void OpenSlot(const std::string&, Done<gs::SlotInfo> done) override { Fail(std::move(done)); }
    void ReadSlot(const std::string&, Done<gs::Slot> done) override { Fail(std::move(done)); }
    void WriteSlot(const gs::SlotWrite&, Done<gs::SlotInfo> done) override { Fail(std::move(done)); }
    int Poll() override {
        std::deque<std::function<void()>> due;
        // The queue is emptied before the answers run, since an answer may make another call,
        // which would change the deque being walked. Such a call waits for the next Poll: with two
        // answers queued, one of which asks again, this Poll returns 2 and the next returns 1.
        due.swap(answers);
        for (auto& answer : due) answer();
        return int(due.size());
    }

private:
    // Queues the failure instead of calling back at once, so a caller's function never runs inside
    // the call that passed it. Code that finishes its own bookkeeping after the call works the
    // same with either backend.
    template <class T>
    void Fail(Done<T> done) {
        answers.push_back([done = std::move(done)] {
            if (done) done(gs::Fail<T>(gs::Status::Unavailable, "", "no database"));
        });
    }
    // Answers leave in the order of their calls, and each holds its callback until Poll runs it.
    std::deque<std::function<void()>> answers;
};

}  // namespace

std::unique_ptr<GameServicesBackend> MakeEmbeddedServices(const std::string& databasePath) {
    // A standard exception from building the services is logged and turned into
    // UnavailableBackend, so the caller gets a backend either way and needs no null test.
    try {
        gs::ServicesConfig config;
        config.boards = gs::DefaultBoards();
        // The storage address is "sqlite:" followed by the path, so the in-memory database is
        // asked for as "sqlite::memory:". The services sit on that storage, EmbeddedServices gives
        // them the asynchronous interface, and ApiBackend fits that to the game.
        auto services =
            std::make_shared<gs::GameServices>(gs::OpenStorage("sqlite:" + databasePath, databasePath == ":memory:" ? 1 : 2), config);
        return std::make_unique<ApiBackend>("embedded", std::make_unique<gs::EmbeddedServices>(services));
    } catch (const std::exception& error) {
        Log::Error(std::string("The game services could not open their database: ") + error.what());
        return std::make_unique<UnavailableBackend>();
    }
}

std::unique_ptr<GameServicesBackend> MakeRemoteServices(const RemoteServicesOptions& options) {
    gs::ClientOptions client;
    client.baseUrl = options.url;
    client.connectTimeoutMs = options.connectTimeoutMs;
    client.requestTimeoutMs = options.requestTimeoutMs;
    client.maxAttempts = options.maxAttempts;
    client.caFile = options.caFile;
    // The URL doubles as the backend's name. Pointing the game at another server therefore makes
    // the stored token foreign, and sign-in creates a player there. Only one token is stored, so
    // that player's token replaces the earlier one.
    return std::make_unique<ApiBackend>(options.url, std::make_unique<gs::ServicesClient>(client));
}

}  // namespace purrfall
