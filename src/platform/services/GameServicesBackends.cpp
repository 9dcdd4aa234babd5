// The two backends of the game services: in process on a SQLite file, or a purrfall-services server.
#include <deque>
#include <exception>

#include "engine/Log.h"
#include "gameservices/GameServices.h"
#include "gameservices/ServicesClient.h"
#include "gameservices/Storage.h"
#include "services/GameServices.h"

namespace purrfall {

namespace gs = gameservices;

namespace {

// In process: each call is answered at once, but its callback waits for the next Poll, so the game sees
// the same order of events as with a server (the answer comes in a later frame).
class EmbeddedServices : public GameServicesBackend {
public:
    explicit EmbeddedServices(const std::string& path) {
        try {
            gs::ServicesConfig config;
            config.boards = gs::DefaultBoards();
            services = std::make_unique<gs::GameServices>(gs::OpenStorage("sqlite:" + path, 2), config);
        } catch (const std::exception& error) {
            // Every call then answers Unavailable, as an unreachable server would.
            Log::Error(std::string("The game services could not open their database: ") + error.what());
        }
    }

    std::string Name() const override { return "embedded"; }
    void SetCredentials(const gs::PlayerCredentials& c) override { credentials = c; }

    void CreatePlayer(Done<gs::PlayerCredentials> done) override {
        Answer<gs::PlayerCredentials>(std::move(done), [&] {
            auto result = services->CreatePlayer();
            if (result.IsOk()) credentials = result.value;
            return result;
        });
    }
    void GetPlayer(Done<gs::Player> done) override {
        Answer<gs::Player>(std::move(done),
                           [&] { return services->GetPlayer(credentials.token, credentials.playerId); });
    }
    void ReportScore(const std::string& board, std::int64_t score, Done<gs::ScoreResult> done) override {
        Answer<gs::ScoreResult>(std::move(done), [&] {
            return services->ReportScore(credentials.token, credentials.playerId, board, score);
        });
    }
    void GetRank(const std::string& board, Done<gs::RankInfo> done) override {
        Answer<gs::RankInfo>(std::move(done), [&] {
            return services->GetRank(credentials.token, credentials.playerId, board);
        });
    }
    void GetTop(const std::string& board, std::int64_t count,
                Done<std::vector<gs::BoardEntry>> done) override {
        Answer<std::vector<gs::BoardEntry>>(
            std::move(done), [&] { return services->GetTop(credentials.token, board, count); });
    }
    void GetAround(const std::string& board, std::int64_t count,
                   Done<std::vector<gs::BoardEntry>> done) override {
        Answer<std::vector<gs::BoardEntry>>(std::move(done), [&] {
            return services->GetAround(credentials.token, credentials.playerId, board, count);
        });
    }
    void OpenSlot(const std::string& name, Done<gs::SlotInfo> done) override {
        Answer<gs::SlotInfo>(std::move(done), [&] {
            return services->OpenSlot(credentials.token, credentials.playerId, name);
        });
    }
    void ReadSlot(const std::string& name, Done<gs::Slot> done) override {
        Answer<gs::Slot>(std::move(done),
                         [&] { return services->ReadSlot(credentials.token, credentials.playerId, name); });
    }
    void WriteSlot(const gs::SlotWrite& write, Done<gs::SlotInfo> done) override {
        Answer<gs::SlotInfo>(std::move(done), [&] {
            return services->WriteSlot(credentials.token, credentials.playerId, write);
        });
    }

    int Poll() override {
        // Callbacks may start new calls; those wait for the next frame.
        std::deque<std::function<void()>> due;
        due.swap(answers);
        for (auto& answer : due) answer();
        return int(due.size());
    }

private:
    template <class T, class Call>
    void Answer(Done<T> done, Call&& call) {
        gs::Result<T> result = services ? call() : gs::Fail<T>(gs::Status::Unavailable, "", "no database");
        answers.push_back([done = std::move(done), result = std::move(result)] {
            if (done) done(result);
        });
    }

    std::unique_ptr<gs::GameServices> services;
    gs::PlayerCredentials credentials;
    std::deque<std::function<void()>> answers;
};

// A server: the client library makes the calls on its worker thread and hands the answers to Poll.
class RemoteServices : public GameServicesBackend {
public:
    explicit RemoteServices(const RemoteServicesOptions& options) : url(options.url) {
        gs::ClientOptions client;
        client.baseUrl = options.url;
        client.connectTimeoutMs = options.connectTimeoutMs;
        client.requestTimeoutMs = options.requestTimeoutMs;
        client.maxAttempts = options.maxAttempts;
        client.caFile = options.caFile;
        this->client = std::make_unique<gs::ServicesClient>(client);
    }

    std::string Name() const override { return url; }
    void SetCredentials(const gs::PlayerCredentials& c) override { client->SetCredentials(c); }
    void CreatePlayer(Done<gs::PlayerCredentials> done) override { client->CreatePlayer(std::move(done)); }
    void GetPlayer(Done<gs::Player> done) override { client->GetPlayer(std::move(done)); }
    void ReportScore(const std::string& board, std::int64_t score, Done<gs::ScoreResult> done) override {
        client->ReportScore(board, score, std::move(done));
    }
    void GetRank(const std::string& board, Done<gs::RankInfo> done) override {
        client->GetRank(board, "", std::move(done));
    }
    void GetTop(const std::string& board, std::int64_t count,
                Done<std::vector<gs::BoardEntry>> done) override {
        client->GetTop(board, count, std::move(done));
    }
    void GetAround(const std::string& board, std::int64_t count,
                   Done<std::vector<gs::BoardEntry>> done) override {
        client->GetAround(board, count, std::move(done));
    }
    void OpenSlot(const std::string& name, Done<gs::SlotInfo> done) override {
        client->OpenSlot(name, std::move(done));
    }
    void ReadSlot(const std::string& name, Done<gs::Slot> done) override {
        client->ReadSlot(name, std::move(done));
    }
    void WriteSlot(const gs::SlotWrite& write, Done<gs::SlotInfo> done) override {
        client->WriteSlot(write, std::move(done));
    }
    int Poll() override { return client->Poll(); }

private:
    std::string url;
    std::unique_ptr<gs::ServicesClient> client;
};

}  // namespace

std::unique_ptr<GameServicesBackend> MakeEmbeddedServices(const std::string& databasePath) {
    return std::make_unique<EmbeddedServices>(databasePath);
}

std::unique_ptr<GameServicesBackend> MakeRemoteServices(const RemoteServicesOptions& options) {
    return std::make_unique<RemoteServices>(options);
}

}  // namespace purrfall
