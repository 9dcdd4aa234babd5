// The game-services platform as the game sees it: sign-in, the four mode leaderboards and the saved-game
// slot "user_data". Two backends answer the same calls:
//   - embedded (the default, "services.url" empty): the game-services component in process, on a SQLite
//     database "services.db" in the data folder. Works offline, nothing to start.
//   - remote ("services.url" or --services URL): a purrfall-services server over HTTP, through its libcurl
//     client on a worker thread of its own.
// Every call returns at once; its callback runs later on the main thread, inside a frame (the engine's
// after-late-update step polls the backend), never inside the call itself. A failure of any kind (refused,
// unreachable, timed out, a bad answer) reaches the callback as a failed Result, never as a hang or a throw.
//
// Sign-in makes an anonymous player once and keeps its token in the settings store (a 0600 file), so the
// same player comes back after a restart; a token the services no longer know makes a new player.
//
// The backends answer gameservices::ServicesApi, the one asynchronous interface of the services (embedded,
// remote, or a stand-in that answers Unavailable when the database would not open); this session adds the
// player's sign-in and token on top and counts the calls in flight.
//
// One per engine: ServicesSession::Of(engine). The backend is chosen on first use from the configuration.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "gameservices/ReplayVerifier.h"
#include "gameservices/ServiceTypes.h"
#include "gameservices/ServicesApi.h"

namespace purrfall {

class SettingsStore;

class ServicesSession : public EngineSystem {
public:
    template <class T>
    using Done = gameservices::ServicesApi::Callback<T>;

    explicit ServicesSession(Engine& engine);
    ~ServicesSession() override;
    static ServicesSession& Of(Engine& engine);

    // The backend the configuration names, its token kept in settings. Called by the game at start-up;
    // every other call makes it on first use with the engine's stores if it was not called.
    // The store is looked up at each use (it may be reopened on another file layer while the game runs).
    void Configure(std::function<SettingsStore*()> settings);
    // A backend of one's own, by name ("embedded" or the server's address: the token is kept per backend),
    // and the settings the token goes to.
    void UseBackend(std::string name, std::unique_ptr<gameservices::ServicesApi> backend,
                    SettingsStore* settings);
    bool Remote() const;

    bool IsSignedIn() const { return signedIn; }
    const std::string& PlayerId() const { return playerId; }
    // Signs in (at once true when already signed in). Calls made while a sign-in runs share its outcome.
    void SignIn(std::function<void(bool)> done);

    // The board of a mode (1 normal .. 4 score) from the configuration; "" for any other mode.
    std::string BoardOf(int mode) const;

    // The calls of a signed-in player. An answer Unauthorized signs the player out (the next leaderboard
    // or cloud call signs in again).
    void ReportScore(const std::string& board, std::int64_t score, Done<gameservices::ScoreResult> done);
    // A counted game's score with its replay: pending until the services' verifier reproduces it.
    void SubmitScore(const gameservices::ScoreSubmission& submission, Done<gameservices::Submission> done);
    void GetSubmission(std::int64_t id, Done<gameservices::Submission> done);
    void PendingSubmissions(const std::string& board, Done<std::vector<gameservices::Submission>> done);
    // The replay behind a player's entry (any player's).
    void RankedReplay(const std::string& board, const std::string& playerId, Done<std::string> done);
    void GetRank(const std::string& board, Done<gameservices::RankInfo> done);
    void GetTop(const std::string& board, std::int64_t count,
                Done<std::vector<gameservices::BoardEntry>> done);
    void GetAround(const std::string& board, std::int64_t count,
                   Done<std::vector<gameservices::BoardEntry>> done);
    void OpenSlot(const std::string& name, Done<gameservices::SlotInfo> done);
    void ReadSlot(const std::string& name, Done<gameservices::Slot> done);
    void WriteSlot(const gameservices::SlotWrite& write, Done<gameservices::SlotInfo> done);

    // Delivers finished calls, once a frame.
    void AfterLateUpdate() override;
    // Calls sent and not yet answered (the driver's "services" state).
    int Pending() const { return pending; }

    // The settings keys of the sign-in.
    static constexpr const char* TOKEN_KEY = "ServicesToken";
    static constexpr const char* BACKEND_KEY = "ServicesBackend";

private:
    void EnsureBackend();
    void Finish(bool ok);
    void CreateNewPlayer();
    // Sends a call of a signed-in player through send(tracked), counting it until it is answered.
    template <class T, class Send>
    void Track(Done<T> done, Send send);

    Engine& engine;
    std::string backendName;
    std::unique_ptr<gameservices::ServicesApi> backend;
    std::function<SettingsStore*()> settingsOf;
    SettingsStore* Settings() const { return settingsOf ? settingsOf() : nullptr; }
    bool signedIn = false;
    bool signingIn = false;
    std::string playerId;
    std::vector<std::function<void(bool)>> signInWaiters;
    int pending = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// The backends (ServicesBackends.cpp). A database that cannot be opened gives the stand-in that answers
// every call Unavailable, as an unreachable server would, and the game plays on.
std::unique_ptr<gameservices::ServicesApi> MakeEmbeddedServices(const std::string& databasePath);
// The check the embedded services give every submitted replay from now on (the app sets it: the game's own
// headless core) and the game version it plays. Without one they settle scores as they stand.
void SetEmbeddedReplayCheck(std::string gameVersion, gameservices::ReplayVerifier::Check check,
                            std::int64_t leaseMs);
struct RemoteServicesOptions {
    std::string url;
    long connectTimeoutMs = 3000;
    long requestTimeoutMs = 8000;
    int maxAttempts = 2;
    std::string caFile;
};
std::unique_ptr<gameservices::ServicesApi> MakeRemoteServices(const RemoteServicesOptions& options);

}  // namespace purrfall
