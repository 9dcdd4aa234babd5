/*
 * Keeps one player signed in to a services backend and passes the game's calls on to it. Configure
 * or UseBackend picks the backend, and EnsureBackend supplies one in memory if neither did. SignIn
 * tries the stored token first and falls back to CreateNewPlayer; both paths end in Finish, which
 * answers everyone waiting. The other calls go through Track, which counts them and watches for a
 * lost sign-in. Answers come in when AfterLateUpdate polls the backend.
 */
#include "services/ServicesSession.h"

#include <filesystem>

#include "engine/Log.h"
#include "services/Configuration.h"
#include "services/StateSections.h"
#include "storage/SettingsStore.h"

namespace purrfall {

namespace gs = gameservices;

namespace {
// Both arrays are indexed by mode - 1 and must keep the same order: mode 2 reads
// "services.leaderboards.speed" and falls back to "purrfall.speed".
const char* const MODE_BOARD_KEYS[] = {"services.leaderboards.normal", "services.leaderboards.speed",
                                       "services.leaderboards.min", "services.leaderboards.score"};
const char* const MODE_BOARD_DEFAULTS[] = {"purrfall.normal", "purrfall.speed", "purrfall.min",
                                           "purrfall.score"};
}  // namespace

ServicesSession::ServicesSession(Engine& e) : engine(e) {
    engine.AddSystem(this);
    engine.Service<StateSections>().Add("services", [this] {
        return nlohmann::json{
            {"backend", backendName}, {"signedIn", signedIn}, {"playerId", playerId}, {"pending", pending}};
    });
}

ServicesSession::~ServicesSession() {
    *alive = false;
    engine.RemoveSystem(this);
}

ServicesSession& ServicesSession::Of(Engine& engine) {
    return engine.Service<ServicesSession>();
}

void ServicesSession::Configure(std::function<SettingsStore*()> store) {
    // The first backend stays: once one exists, even one made by EnsureBackend, this call changes
    // nothing, not even the settings lookup.
    if (backend) return;
    settingsOf = std::move(store);
    SettingsStore* settings = Settings();
    // Without a store no backend is made yet, so Configure can be called again; the lookup itself
    // is already kept.
    if (!settings) return;
    const Configuration& config = Configuration::Of(engine);
    const std::string url = config.GetString("services.url", "");
    if (url.empty()) {
        // A data folder the game may not write keeps this run's players and boards in memory.
        const std::filesystem::path database = settings->Path().parent_path() / "services.db";
        backendName = "embedded";
        backend = MakeEmbeddedServices(settings->InMemory() ? ":memory:" : database.string());
        return;
    }
    RemoteServicesOptions options;
    options.url = url;
    options.connectTimeoutMs = config.GetInt("services.connectTimeoutMs", 3000);
    options.requestTimeoutMs = config.GetInt("services.requestTimeoutMs", 8000);
    // At least one attempt is made, whatever the configuration says: 0 or -3 becomes 1.
    options.maxAttempts = std::max(1, config.GetInt("services.maxAttempts", 2));
    options.caFile = config.GetString("services.caFile", "");
    backendName = url;
    backend = MakeRemoteServices(options);
    Log::Info("Game services: " + url);
}

void ServicesSession::UseBackend(std::string name, std::unique_ptr<gs::ServicesApi> made,
                                 SettingsStore* store) {
    backendName = std::move(name);
    backend = std::move(made);
    // The store is borrowed, not owned, so it must outlive its use here. It may be null; then no
    // token is read or kept.
    settingsOf = [store] { return store; };
    // The sign-in belonged to the previous backend, so the next SignIn has to start from the
    // stored token again.
    signedIn = false;
    playerId.clear();
}

bool ServicesSession::Remote() const {
    return backend && backendName != "embedded";
}

// The fallback for calls made before Configure or UseBackend. It does not consult "services.url",
// and its players and boards last no longer than the backend.
void ServicesSession::EnsureBackend() {
    if (backend) return;
    backendName = "embedded";
    backend = MakeEmbeddedServices(":memory:");
}

std::string ServicesSession::BoardOf(int mode) const {
    if (mode < 1 || mode > 4) return "";
    return Configuration::Of(engine).GetString(MODE_BOARD_KEYS[mode - 1], MODE_BOARD_DEFAULTS[mode - 1]);
}

void ServicesSession::SignIn(std::function<void(bool)> done) {
    EnsureBackend();
    if (signedIn) {
        if (done) done(true);
        return;
    }
    // Queued before the check below, so a call made during a running sign-in waits for that
    // outcome and sends no second request. An empty callback is queued too and skipped in Finish.
    signInWaiters.push_back(std::move(done));
    if (signingIn) return;
    signingIn = true;
    SettingsStore* settings = Settings();
    const std::string token = settings ? settings->GetString(TOKEN_KEY, "") : "";
    const std::string owner = settings ? settings->GetString(BACKEND_KEY, "") : "";
    const std::size_t dot = token.find('.');
    // A token is used only with the backend that issued it. After a change from "embedded" to a
    // server address the stored name no longer matches, and a new player is made instead of
    // sending the old token there.
    if (token.empty() || dot == std::string::npos || owner != backendName) {
        CreateNewPlayer();
        return;
    }
    // The player's id is the part before the first dot, and the whole string is the token:
    // "p7.abc" gives the id "p7" and the token "p7.abc".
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
            // Any other failure, such as an unreachable server, leaves the stored token alone, so
            // a later SignIn can still bring back the same player. Making a new one here would
            // overwrite it.
            Finish(false);
        }
    });
}

void ServicesSession::CreateNewPlayer() {
    ++pending;
    backend->CreatePlayer([this](const gs::Result<gs::PlayerCredentials>& result) {
        --pending;
        if (!result.IsOk()) {
            Finish(false);
            return;
        }
        // Set before Finish, because a waiting callback may send a player's call straight away.
        backend->SetCredentials(result.value);
        playerId = result.value.playerId;
        // Token and backend name are stored as a pair, as SignIn accepts the token only when the
        // name matches. Without a store the player lasts for this session only.
        if (SettingsStore* settings = Settings()) {
            settings->SetString(TOKEN_KEY, result.value.token);
            settings->SetString(BACKEND_KEY, backendName);
            settings->Flush();
        }
        Finish(true);
    });
}

void ServicesSession::Finish(bool ok) {
    signingIn = false;
    signedIn = ok;
    std::vector<std::function<void(bool)>> waiters;
    // State and list are settled before any callback runs. A callback that calls SignIn again
    // after a failure starts a fresh attempt and adds to the new list, not to the one being
    // walked.
    waiters.swap(signInWaiters);
    for (auto& waiter : waiters)
        if (waiter) waiter(ok);
}

template <class T, class Send>
void ServicesSession::Track(Done<T> done, Send send) {
    // The backend must exist before send runs, since the callers' lambdas use it directly. Those
    // lambdas capture by reference, which holds because send is called before Track returns.
    EnsureBackend();
    ++pending;
    send(Done<T>([this, done = std::move(done)](const gs::Result<T>& result) {
        // Counted down before the callback, so Pending() seen from inside it no longer includes
        // this call. Unauthorized clears the flag but keeps the stored token, which the next
        // SignIn tries again.
        --pending;
        if (result.status == gs::Status::Unauthorized) signedIn = false;
        if (done) done(result);
    }));
}

void ServicesSession::ReportScore(const std::string& board, std::int64_t score, Done<gs::ScoreResult> done) {
    Track(std::move(done), [&](auto tracked) { backend->ReportScore(board, score, std::move(tracked)); });
}

void ServicesSession::SubmitScore(const gs::ScoreSubmission& submission, Done<gs::Submission> done) {
    Track(std::move(done), [&](auto tracked) { backend->SubmitScore(submission, std::move(tracked)); });
}

void ServicesSession::GetSubmission(std::int64_t id, Done<gs::Submission> done) {
    Track(std::move(done), [&](auto tracked) { backend->GetSubmission(id, std::move(tracked)); });
}

void ServicesSession::PendingSubmissions(const std::string& board, Done<std::vector<gs::Submission>> done) {
    Track(std::move(done), [&](auto tracked) { backend->PendingSubmissions(board, std::move(tracked)); });
}

void ServicesSession::RankedReplay(const std::string& board, const std::string& playerId,
                                   Done<std::string> done) {
    // The parameter hides the member of the same name: the id sent is the one asked for, not the
    // signed-in player's.
    Track(std::move(done), [&](auto tracked) { backend->RankedReplay(board, playerId, std::move(tracked)); });
}

void ServicesSession::GetRank(const std::string& board, Done<gs::RankInfo> done) {
    Track(std::move(done), [&](auto tracked) { backend->GetRank(board, "", std::move(tracked)); });
}

void ServicesSession::GetTop(const std::string& board, std::int64_t count,
                             Done<std::vector<gs::BoardEntry>> done) {
    Track(std::move(done), [&](auto tracked) { backend->GetTop(board, count, std::move(tracked)); });
}

void ServicesSession::GetAround(const std::string& board, std::int64_t count,
                                Done<std::vector<gs::BoardEntry>> done) {
    Track(std::move(done), [&](auto tracked) { backend->GetAround(board, count, std::move(tracked)); });
}

void ServicesSession::OpenSlot(const std::string& name, Done<gs::SlotInfo> done) {
    Track(std::move(done), [&](auto tracked) { backend->OpenSlot(name, std::move(tracked)); });
}

void ServicesSession::ReadSlot(const std::string& name, Done<gs::Slot> done) {
    Track(std::move(done), [&](auto tracked) { backend->ReadSlot(name, std::move(tracked)); });
}

void ServicesSession::WriteSlot(const gs::SlotWrite& write, Done<gs::SlotInfo> done) {
    Track(std::move(done), [&](auto tracked) { backend->WriteSlot(write, std::move(tracked)); });
}

void ServicesSession::AfterLateUpdate() {
    // A frame does not make a backend; until something else has, there is nothing to poll.
    if (backend) backend->Poll();
}

}  // namespace purrfall
