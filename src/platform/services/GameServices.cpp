/*
 * Gives the game one front for sign-in, leaderboards and save slots, whichever backend answers.
 * Configure picks the backend from the configuration, and a request that comes earlier gets an
 * in-memory one from EnsureBackend. Board and slot calls pass through Track, which counts them in
 * pending until their answer arrives, and AfterLateUpdate polls the backend for answers. SignIn
 * tries the stored token and falls back to CreateNewPlayer; both end in Finish, which answers
 * everyone who waited.
 */
#include "services/GameServices.h"

#include <filesystem>

#include "engine/Log.h"
#include "services/Configuration.h"
#include "services/StateSections.h"
#include "storage/SettingsStore.h"

namespace purrfall {

namespace gs = gameservices;

namespace {
// Both tables are indexed by mode - 1 and must keep the same order and length.
const char* const MODE_BOARD_KEYS[] = {"services.leaderboards.normal", "services.leaderboards.speed",
                                       "services.leaderboards.min", "services.leaderboards.score"};
const char* const MODE_BOARD_DEFAULTS[] = {"purrfall.normal", "purrfall.speed", "purrfall.min",
                                           "purrfall.score"};
}  // namespace

GameServices::GameServices(Engine& e) : engine(e) {
    engine.AddSystem(this);
    engine.Service<StateSections>().Add("services", [this] {
        return nlohmann::json{{"backend", backend ? backend->Name() : ""},
                              {"signedIn", signedIn},
                              {"playerId", playerId},
                              {"pending", pending}};
    });
}

GameServices::~GameServices() {
    *alive = false;
    engine.RemoveSystem(this);
}

GameServices& GameServices::Of(Engine& engine) {
    return engine.Service<GameServices>();
}

void GameServices::Configure(std::function<SettingsStore*()> store) {
    // The first backend stays, even the in-memory one from EnsureBackend, so this has to run
    // before the first request. When the store is not there yet no backend is made, and a later
    // call can try again.
    if (backend) return;
    settingsOf = std::move(store);
    SettingsStore* settings = Settings();
    if (!settings) return;
    const Configuration& config = Configuration::Of(engine);
    const std::string url = config.GetString("services.url", "");
    if (url.empty()) {
        // A data folder the game may not write keeps this run's players and boards in memory.
        const std::filesystem::path database = settings->Path().parent_path() / "services.db";
        backend = MakeEmbeddedServices(settings->InMemory() ? ":memory:" : database.string());
        return;
    }
    RemoteServicesOptions options;
    options.url = url;
    options.connectTimeoutMs = config.GetInt("services.connectTimeoutMs", 3000);
    options.requestTimeoutMs = config.GetInt("services.requestTimeoutMs", 8000);
    // A configured 0 or a negative number still gives one attempt.
    options.maxAttempts = std::max(1, config.GetInt("services.maxAttempts", 2));
    options.caFile = config.GetString("services.caFile", "");
    backend = MakeRemoteServices(options);
    Log::Info("Game services: " + url);
}

void GameServices::UseBackend(std::unique_ptr<GameServicesBackend> made, SettingsStore* store) {
    backend = std::move(made);
    settingsOf = [store] { return store; };
    // The sign-in belonged to the previous backend; the next SignIn has to identify the player to
    // the new one.
    signedIn = false;
    playerId.clear();
}

bool GameServices::Remote() const {
    return backend && backend->Name() != "embedded";
}

void GameServices::EnsureBackend() {
    if (!backend) backend = MakeEmbeddedServices(":memory:");
}

std::string GameServices::BoardOf(int mode) const {
    // Modes run from 1 to 4: mode 2 reads "services.leaderboards.speed" and falls back to
    // "purrfall.speed". Other modes have no board and give an empty name.
    if (mode < 1 || mode > 4) return "";
    return Configuration::Of(engine).GetString(MODE_BOARD_KEYS[mode - 1], MODE_BOARD_DEFAULTS[mode - 1]);
}

void GameServices::SignIn(std::function<void(bool)> done) {
    EnsureBackend();
    if (signedIn) {
        if (done) done(true);
        return;
    }
    // Queued before the signingIn test, so callers that arrive during a sign-in share its single
    // attempt and its answer.
    signInWaiters.push_back(std::move(done));
    if (signingIn) return;
    signingIn = true;
    SettingsStore* settings = Settings();
    const std::string token = settings ? settings->GetString(TOKEN_KEY, "") : "";
    const std::string owner = settings ? settings->GetString(BACKEND_KEY, "") : "";
    // The player id is the part before the first dot, and the whole text is the credential:
    // "p7.abc" gives id "p7" and token "p7.abc". A token is tried only with the backend whose name
    // was stored beside it.
    const std::size_t dot = token.find('.');
    if (token.empty() || dot == std::string::npos || owner != backend->Name()) {
        CreateNewPlayer();
        return;
    }
    gs::PlayerCredentials credentials{token.substr(0, dot), token};
    backend->SetCredentials(credentials);
    ++pending;
    backend->GetPlayer([this, id = credentials.playerId](const gs::Result<gs::Player>& result) {
        --pending;
        if (result.IsOk()) {
            playerId = id;
            Finish(true);
        } else if (result.status == gs::Status::Unauthorized || result.status == gs::Status::Forbidden ||
                   result.status == gs::Status::NotFound) {
            // The services no longer know this player (a new database): start over as a new one.
            CreateNewPlayer();
        } else {
            // Other failures, such as an unreachable server, leave the stored token alone, so the
            // same player can sign in later.
            Finish(false);
        }
    });
}

void GameServices::CreateNewPlayer() {
    ++pending;
    backend->CreatePlayer([this](const gs::Result<gs::PlayerCredentials>& result) {
        --pending;
        if (!result.IsOk()) {
            Finish(false);
            return;
        }
        // The credentials are in place before Finish, because a waiter may send its first request
        // at once.
        backend->SetCredentials(result.value);
        playerId = result.value.playerId;
        if (SettingsStore* settings = Settings()) {
            settings->SetString(TOKEN_KEY, result.value.token);
            settings->SetString(BACKEND_KEY, backend->Name());
            settings->Flush();
        }
        Finish(true);
    });
}

// The state is set and the list swapped out before any waiter runs: a waiter may call SignIn
// again, which would otherwise see a stale state or grow the vector being walked.
void GameServices::Finish(bool ok) {
    signingIn = false;
    signedIn = ok;
    std::vector<std::function<void(bool)>> waiters;
    waiters.swap(signInWaiters);
    for (auto& waiter : waiters)
        if (waiter) waiter(ok);
}

// Wraps a callback so that pending rises now and falls when the answer comes, before the caller's
// own function runs. An Unauthorized answer also drops signedIn, so the next SignIn checks the
// player again instead of reporting success at once.
template <class T>
GameServices::Done<T> GameServices::Track(Done<T> done) {
    EnsureBackend();
    ++pending;
    return [this, done = std::move(done)](const gs::Result<T>& result) {
        --pending;
        if (result.status == gs::Status::Unauthorized) signedIn = false;
        if (done) done(result);
    };
}

void GameServices::ReportScore(const std::string& board, std::int64_t score, Done<gs::ScoreResult> done) {
    // Track stands in its own statement, here and in the calls below, because it may create the
    // backend that the next line dereferences.
    auto tracked = Track(std::move(done));
    backend->ReportScore(board, score, std::move(tracked));
}

void GameServices::GetRank(const std::string& board, Done<gs::RankInfo> done) {
    auto tracked = Track(std::move(done));
    backend->GetRank(board, std::move(tracked));
}

void GameServices::GetTop(const std::string& board, std::int64_t count,
                          Done<std::vector<gs::BoardEntry>> done) {
    auto tracked = Track(std::move(done));
    backend->GetTop(board, count, std::move(tracked));
}

void GameServices::GetAround(const std::string& board, std::int64_t count,
                             Done<std::vector<gs::BoardEntry>> done) {
    auto tracked = Track(std::move(done));
    backend->GetAround(board, count, std::move(tracked));
}

void GameServices::OpenSlot(const std::string& name, Done<gs::SlotInfo> done) {
    auto tracked = Track(std::move(done));
    backend->OpenSlot(name, std::move(tracked));
}

void GameServices::ReadSlot(const std::string& name, Done<gs::Slot> done) {
    auto tracked = Track(std::move(done));
    backend->ReadSlot(name, std::move(tracked));
}

void GameServices::WriteSlot(const gs::SlotWrite& write, Done<gs::SlotInfo> done) {
    auto tracked = Track(std::move(done));
    backend->WriteSlot(write, std::move(tracked));
}

void GameServices::AfterLateUpdate() {
    if (backend) backend->Poll();
}

}  // namespace purrfall
