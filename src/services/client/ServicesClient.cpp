/*
 * Runs the game's HTTP calls on one worker thread so that callers never wait for the network. A
 * request method packs its path, body and decoder into a closure through Impl::Call; the worker
 * runs it with retries and posts the callback to the AnswerQueue, which Poll runs. Analytics
 * events and crash reports take a second path: they collect in pendingItems, move to the
 * EventQueue, and go out in batches from SendQueue. Credentials are shared by both paths under
 * Impl's mutex, and the queue is not sent while there is no token.
 */
#include "gameservices/ServicesClient.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "EventQueue.h"
#include "gameservices/ServiceJson.h"

namespace gameservices {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

const std::size_t EVENTS_PER_BATCH = 200;

struct HttpAnswer {
    int status = 0;  // 0 = no answer (network failure)
    std::string body;
};

// curl may call this several times for one body, so it appends. Returning a number other than the
// bytes given would make curl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Turns a value into one path segment: "a/b" becomes "a%2Fb". It needs the curl handle, which
// belongs to the worker, so paths are built inside the request and not by the calling thread. The
// escaped text is curl's memory and must go back through curl_free.
std::string Escape(CURL* curl, const std::string& text) {
    char* escaped = curl_easy_escape(curl, text.c_str(), static_cast<int>(text.size()));
    std::string result = escaped ? escaped : "";
    curl_free(escaped);
    return result;
}

// Failures that may pass with time: no answer, too many requests, or a server error. A 404 or 409
// is final, as repeating the request would not change it.
bool Transient(int status) {
    return status == 0 || status == 429 || status >= 500;
}

template <class T>
Result<T> ErrorFrom(const HttpAnswer& answer) {
    if (answer.status == 0) return Fail<T>(Status::Unavailable, "", "no answer from the server");
    // An error body may be no JSON at all, such as a proxy's page; it then parses to a discarded
    // value and the message stays "HTTP 502" or the like.
    json body = json::parse(answer.body, nullptr, false);
    std::string field, message = "HTTP " + std::to_string(answer.status);
    if (body.is_object()) {
        if (body.contains("field") && body["field"].is_string()) field = body["field"];
        if (body.contains("message") && body["message"].is_string()) message = body["message"];
    }
    return Fail<T>(StatusOfHttp(answer.status), field, message);
}

// Turns an answer into a Result with the caller's read function. A 2xx answer whose body read
// rejects becomes Unavailable, so a successful result holds a value that read accepted.
template <class T, class Read>
Result<T> Decode(const HttpAnswer& answer, Read read) {
    if (answer.status >= 200 && answer.status < 300) {
        json body = json::parse(answer.body, nullptr, false);
        Result<T> result;
        if (!read(body, result.value))
            return Fail<T>(Status::Unavailable, "", "the server's answer was not understood");
        return result;
    }
    Result<T> result = ErrorFrom<T>(answer);
    // A conflict may carry the server's present state under "current". It is decoded into value
    // while the result keeps its error status, so the caller can compare or merge without a second
    // request.
    if (answer.status == 409) {
        json body = json::parse(answer.body, nullptr, false);
        if (body.is_object() && body.contains("current")) read(body["current"], result.value);
    }
    return result;
}

bool ReadEntries(const json& body, std::vector<BoardEntry>& out) {
    if (!body.is_object() || !body.contains("entries") || !body["entries"].is_array()) return false;
    for (const json& item : body["entries"]) {
        BoardEntry entry;
        // One unreadable entry fails the whole list; Decode then returns a fresh failure without
        // the entries read so far.
        if (!FromJson(item, entry)) return false;
        out.push_back(entry);
    }
    return true;
}

}  // namespace

struct ServicesClient::Impl {
    ClientOptions options;
    CURL* curl = nullptr;

    // Guards stopping, credentials, requests, pendingItems, queuedCount and flushSoon, which
    // callers and the worker share. Once the worker has started, curl, queue, the send times and
    // random are used by it alone and need no lock.
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    PlayerCredentials credentials;
    std::deque<std::function<void()>> requests;  // run on the worker
    AnswerQueue& answers;                        // run by Poll
    std::vector<json> pendingItems;              // handed over, not yet in the queue
    std::size_t queuedCount = 0;                 // of the on-disk queue, as last seen by the worker
    // Starts true so that the worker's first round does not wait, and items left by an earlier run
    // are due at once.
    bool flushSoon = true;

    std::unique_ptr<EventQueue> queue;  // worker only
    Clock::time_point nextQueueSend = Clock::now();
    long queueBackoffMs = 0;
    std::mt19937 random{std::random_device{}()};
    std::thread worker;

    // Trailing slashes are cut from baseUrl because the paths begin with one. The worker starts
    // last, when the handle and the queue it uses are ready. curl's global setup must come before
    // any handle and is done once for all clients in the process.
    Impl(ClientOptions opts, AnswerQueue& answers) : options(std::move(opts)), answers(answers) {
        static std::once_flag global;
        std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        while (!options.baseUrl.empty() && options.baseUrl.back() == '/') options.baseUrl.pop_back();
        curl = curl_easy_init();
        queue = std::make_unique<EventQueue>(options.queueDir, options.maxQueuedItems);
        queuedCount = queue->Size();
        worker = std::thread([this] { Run(); });
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        // The join comes before the cleanup because the worker may still be inside curl. An
        // exchange already under way is not cut short, so this can take as long as that exchange;
        // a wait between retries ends at once.
        worker.join();
        curl_easy_cleanup(curl);
    }

    // One HTTP exchange (no retry).
    HttpAnswer Exchange(const std::string& method, const std::string& path, const std::string& body,
                        const std::string& token) {
        HttpAnswer answer;
        // Clears the options of the previous request, such as its method and headers, but keeps
        // open connections for reuse.
        curl_easy_reset(curl);
        std::string url = options.baseUrl + path;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.requestTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
        if (!options.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        std::string authorization = "Authorization: Bearer " + token;
        if (!token.empty()) headers = curl_slist_append(headers, authorization.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        if (method == "GET") {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        } else {
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
            // curl keeps only the pointer, so body must stay alive and unchanged until
            // curl_easy_perform returns. The size is given apart, so the body's length does not
            // depend on a terminating zero.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        }
        CURLcode code = curl_easy_perform(curl);
        long status = 0;
        // Read only on full success: a transfer that breaks off midway keeps status 0 and counts
        // as no answer, even if a status line had arrived.
        if (code == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        answer.status = static_cast<int>(status);
        // The request uses this list while it runs, so it is freed only afterwards.
        curl_slist_free_all(headers);
        return answer;
    }

    // Doubles the ceiling with each attempt up to maxMs, then picks a random wait in its upper
    // half so that clients do not all return together. With a base of 500 and a maximum of 8000,
    // attempt 0 waits 250 to 500 ms, attempt 3 waits 2000 to 4000, and from attempt 4 on it is
    // 4000 to 8000. The shift stops at 16 to limit how large the product can get.
    long Backoff(int attempt, long maxMs) {
        long ceiling = std::min(maxMs, options.backoffBaseMs << std::min(attempt, 16));
        return std::uniform_int_distribution<long>(ceiling / 2, ceiling)(random);
    }

    // Waits ms unless the client is stopping; true when it is.
    bool SleepUnlessStopping(long ms) {
        std::unique_lock lock(mutex);
        return wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    // Tries at least once, even if maxAttempts is 0 or less, and returns the last answer when
    // attempts run out or the client stops. It holds up the worker meanwhile, so later requests
    // and the event queue wait behind it.
    HttpAnswer WithRetries(const std::string& method, const std::string& path, const std::string& body,
                           const std::string& token) {
        HttpAnswer answer;
        for (int attempt = 0; attempt < std::max(1, options.maxAttempts); ++attempt) {
            if (attempt > 0 && SleepUnlessStopping(Backoff(attempt - 1, options.backoffMaxMs))) break;
            answer = Exchange(method, path, body, token);
            if (!Transient(answer.status)) break;
        }
        return answer;
    }

    // Queues a request for the worker. The closure owns copies of all it needs, since the caller's
    // arguments may be gone when it runs.
    template <class T, class Read, class Then>
    void Call(const std::string& method, std::function<std::string(CURL*)> path, std::string body,
              Callback<T> done, Read read, Then then) {
        std::lock_guard lock(mutex);
        requests.push_back([this, method, path, body = std::move(body), done = std::move(done), read, then] {
            // Read when the request runs, not when it was queued, so a request behind CreatePlayer
            // uses the new token.
            std::string token = Credentials().token;
            Result<T> result = Decode<T>(WithRetries(method, path(curl), body, token), read);
            // Runs on the worker before the callback is posted, so state changed by then is in
            // place when done runs.
            then(result);
            if (done) answers.Post([done, result] { done(result); });
        });
        wake.notify_all();
    }

    template <class T, class Read>
    void Call(const std::string& method, std::function<std::string(CURL*)> path, std::string body,
              Callback<T> done, Read read) {
        Call<T>(method, std::move(path), std::move(body), std::move(done), read, [](const Result<T>&) {});
    }

    PlayerCredentials Credentials() const {
        std::lock_guard lock(mutex);
        return credentials;
    }

    // Sends the front of the queue when it is due; false when the server could not take it.
    void SendQueue() {
        std::string token = Credentials().token;
        if (queue->Size() == 0 || token.empty() || Clock::now() < nextQueueSend) return;
        // A batch is a run of items of one kind, at most EVENTS_PER_BATCH and well under the body limit.
        std::vector<json> front = queue->Front(EVENTS_PER_BATCH);
        std::string kind = front[0]["kind"];
        json array = json::array();
        std::size_t taken = 0, bytes = 0;
        for (const json& item : front) {
            if (item["kind"] != kind) break;
            bytes += DumpJson(item["item"]).size() + 1;
            // The first item is taken whatever its size, or a large one would block the queue for
            // good. The 1 added per item covers its comma. If the bound were 1000, items of 400,
            // 400 and 300 bytes would add up to 401, 802 and 1103, so two would go.
            if (taken > 0 && bytes > MAX_EVENT_BATCH_BYTES / 2) break;
            array.push_back(item["item"]);
            ++taken;
        }
        json body = kind == "crash" ? json{{"reports", array}} : json{{"events", array}};
        HttpAnswer answer =
            Exchange("POST", kind == "crash" ? "/v1/crashes" : "/v1/events", DumpJson(body), token);
        if (answer.status >= 200 && answer.status < 300) {
            // Only the worker changes the queue, so its first taken items are still the ones just
            // sent. nextQueueSend stays in the past, so a further batch follows after a short
            // pause.
            queue->Drop(taken);
            queueBackoffMs = 0;
        } else if (Transient(answer.status) || answer.status == 401 || answer.status == 403) {
            // Offline, overloaded or not signed in yet: keep them and try again later.
            queueBackoffMs = queueBackoffMs == 0 ? options.backoffBaseMs
                                                 : std::min(options.queueRetryMaxMs, queueBackoffMs * 2);
            // The random part stays within the base delay while the fixed half grows. With a base
            // of 500 the first failure waits 500 to 750 ms, the second 750 to 1000 and the third
            // 1250 to 1500, until queueRetryMaxMs stops the growth.
            nextQueueSend =
                Clock::now() + std::chrono::milliseconds(Backoff(0, queueBackoffMs) + queueBackoffMs / 2);
        } else {
            // The server refuses the batch as it is (a 4xx): it would never take it; drop it.
            queue->Drop(taken);
        }
    }

    // The worker's loop: each round waits for work, takes at most one request and all pending
    // items under the lock, then does the slow work without it. At most one batch is sent per
    // round, so requests and batches take turns.
    void Run() {
        for (;;) {
            std::function<void()> request;
            std::vector<json> items;
            {
                std::unique_lock lock(mutex);
                auto due = nextQueueSend;
                auto ready = [&] {
                    return stopping || !requests.empty() || !pendingItems.empty() || flushSoon;
                };
                // A timed wait is used only when SendQueue could send something. Without items or
                // a token it would return at once and the loop would spin once the due time had
                // passed. The 5 ms floor sets the pause between batches that are already due.
                if (queuedCount > 0 && !credentials.token.empty())
                    wake.wait_until(lock, std::max(due, Clock::now() + std::chrono::milliseconds(5)), ready);
                else
                    wake.wait(lock, ready);
                if (stopping) return;
                if (!requests.empty()) {
                    request = std::move(requests.front());
                    requests.pop_front();
                }
                items.swap(pendingItems);
                // Raised in the same locked step that empties pendingItems, so QueuedItemCount
                // does not dip: 3 queued and 2 pending give 5 before the swap and 5 after it.
                queuedCount += items.size();
                if (flushSoon) {
                    // Cancels the remaining wait but leaves queueBackoffMs as it is, so another
                    // failure carries on from the longer delay.
                    nextQueueSend = Clock::now();
                    flushSoon = false;
                }
            }
            // Comes before the request, which may retry for a long time, so the items reach the
            // file first.
            if (!items.empty()) queue->Append(items);
            // Must run without the mutex: the request locks it itself through Credentials(), and
            // locking it twice in one thread would deadlock.
            if (request) request();
            SendQueue();
            std::lock_guard lock(mutex);
            // Replaces the estimate with the real size, after the queue has dropped its oldest
            // items or a batch was sent.
            queuedCount = queue->Size();
        }
    }
};

// Impl keeps a reference to answers and its worker posts there until it is joined, so answers must
// outlive that thread.
ServicesClient::ServicesClient(ClientOptions options)
    : impl(std::make_unique<Impl>(std::move(options), answers)) {}
ServicesClient::~ServicesClient() = default;

void ServicesClient::SetCredentials(const PlayerCredentials& credentials) {
    {
        std::lock_guard lock(impl->mutex);
        impl->credentials = credentials;
        // Lets items refused under the old token go out at once with the new one, instead of
        // waiting for their retry time.
        impl->flushSoon = true;
    }
    impl->wake.notify_all();
}

PlayerCredentials ServicesClient::Credentials() const {
    return impl->Credentials();
}

namespace {
// The generic lambda lets the type of value choose the FromJson overload, so one reader serves the
// plain result types.
auto Reader() {
    return [](const json& body, auto& value) { return FromJson(body, value); };
}
// Expects an id that is already escaped; it adds no escaping of its own.
std::string PlayerPath(const std::string& id) {
    return "/v1/players/" + id;
}
}  // namespace

// Stores the new credentials on the worker before done is posted, so the callback can go straight
// on to calls that need the player id. The raw self pointer holds because ~Impl joins the worker
// before the object goes.
void ServicesClient::CreatePlayer(Callback<PlayerCredentials> done) {
    Impl* self = impl.get();
    impl->Call<PlayerCredentials>(
        "POST", [](CURL*) { return std::string("/v1/players"); }, "{}", std::move(done), Reader(),
        [self](const Result<PlayerCredentials>& result) {
            if (!result.IsOk()) return;
            std::lock_guard lock(self->mutex);
            self->credentials = result.value;
            self->flushSoon = true;
        });
}

void ServicesClient::GetPlayer(Callback<Player> done) {
    // The player id is fixed here, at the call, while the token is read when the request runs.
    // Calls for the own player therefore belong after SetCredentials or after CreatePlayer's
    // callback.
    std::string id = Credentials().playerId;
    impl->Call<Player>(
        "GET", [id](CURL* c) { return PlayerPath(Escape(c, id)); }, "", std::move(done), Reader());
}

void ServicesClient::SetDisplayName(const std::string& name, Callback<Player> done) {
    std::string id = Credentials().playerId;
    impl->Call<Player>(
        "PUT", [id](CURL* c) { return PlayerPath(Escape(c, id)) + "/name"; },
        DumpJson(json{{"display_name", name}}), std::move(done), Reader());
}

void ServicesClient::ReportScore(const std::string& board, std::int64_t score, Callback<ScoreResult> done) {
    std::string id = Credentials().playerId;
    impl->Call<ScoreResult>(
        "POST",
        [id, board](CURL* c) {
            return "/v1/boards/" + Escape(c, board) + "/players/" + Escape(c, id) + "/score";
        },
        DumpJson(json{{"score", score}}), std::move(done), Reader());
}

void ServicesClient::GetRank(const std::string& board, const std::string& playerId, Callback<RankInfo> done) {
    // An empty playerId asks for the own rank.
    std::string id = playerId.empty() ? Credentials().playerId : playerId;
    impl->Call<RankInfo>(
        "GET",
        [id, board](CURL* c) {
            return "/v1/boards/" + Escape(c, board) + "/players/" + Escape(c, id) + "/rank";
        },
        "", std::move(done), Reader());
}

// count goes to the server as given, with no range check here; the same holds for GetAround.
void ServicesClient::GetTop(const std::string& board, std::int64_t count,
                            Callback<std::vector<BoardEntry>> done) {
    impl->Call<std::vector<BoardEntry>>(
        "GET",
        [board, count](CURL* c) {
            return "/v1/boards/" + Escape(c, board) + "/top?count=" + std::to_string(count);
        },
        "", std::move(done), ReadEntries);
}

void ServicesClient::GetAround(const std::string& board, std::int64_t count,
                               Callback<std::vector<BoardEntry>> done) {
    std::string id = Credentials().playerId;
    impl->Call<std::vector<BoardEntry>>(
        "GET",
        [id, board, count](CURL* c) {
            return "/v1/boards/" + Escape(c, board) + "/players/" + Escape(c, id) +
                   "/around?count=" + std::to_string(count);
        },
        "", std::move(done), ReadEntries);
}

void ServicesClient::OpenSlot(const std::string& name, Callback<SlotInfo> done) {
    std::string id = Credentials().playerId;
    impl->Call<SlotInfo>(
        "GET", [id, name](CURL* c) { return PlayerPath(Escape(c, id)) + "/slots/" + Escape(c, name); }, "",
        std::move(done), Reader());
}

// Fetches the slot with its content from the "/data" path, while OpenSlot reads only the SlotInfo.
void ServicesClient::ReadSlot(const std::string& name, Callback<Slot> done) {
    std::string id = Credentials().playerId;
    impl->Call<Slot>(
        "GET",
        [id, name](CURL* c) { return PlayerPath(Escape(c, id)) + "/slots/" + Escape(c, name) + "/data"; }, "",
        std::move(done), Reader());
}

// Sends the version the write is based on. If the server answers 409 with a "current" object, done
// gets the error together with that SlotInfo in value, through Decode.
void ServicesClient::WriteSlot(const SlotWrite& write, Callback<SlotInfo> done) {
    std::string id = Credentials().playerId;
    json body = {{"base_version", write.baseVersion},
                 {"description", write.description},
                 {"played_time_ms", write.playedTimeMs},
                 {"data", EncodeBase64(write.data)}};
    std::string name = write.name;
    impl->Call<SlotInfo>(
        "PUT", [id, name](CURL* c) { return PlayerPath(Escape(c, id)) + "/slots/" + Escape(c, name); },
        DumpJson(body), std::move(done), Reader());
}

void ServicesClient::SubmitScore(const ScoreSubmission& submission, Callback<Submission> done) {
    std::string id = Credentials().playerId;
    // A copy for the closure, which runs after submission may be gone.
    const std::string board = submission.board;
    json body = {{"score", submission.score},
                 {"end_cause", submission.endCause},
                 {"game_version", submission.gameVersion},
                 {"replay", EncodeBase64(submission.replay)}};
    impl->Call<Submission>(
        "POST",
        [id, board](CURL* c) {
            return "/v1/boards/" + Escape(c, board) + "/players/" + Escape(c, id) + "/games";
        },
        DumpJson(body), std::move(done), Reader());
}

void ServicesClient::GetSubmission(std::int64_t submission, Callback<Submission> done) {
    std::string id = Credentials().playerId;
    impl->Call<Submission>(
        "GET",
        [id, submission](CURL* c) {
            return PlayerPath(Escape(c, id)) + "/games/" + std::to_string(submission);
        },
        "", std::move(done), Reader());
}

// The server does the filtering through the query; the reader takes every game listed and fails
// the whole list if one cannot be read.
void ServicesClient::PendingSubmissions(const std::string& board, Callback<std::vector<Submission>> done) {
    std::string id = Credentials().playerId;
    impl->Call<std::vector<Submission>>(
        "GET",
        [id, board](CURL* c) {
            return "/v1/boards/" + Escape(c, board) + "/players/" + Escape(c, id) + "/games?state=pending";
        },
        "", std::move(done),
        [](const json& body, std::vector<Submission>& out) {
            if (!body.is_object() || !body.contains("games") || !body["games"].is_array()) return false;
            for (const json& item : body["games"]) {
                Submission game;
                if (!FromJson(item, game)) return false;
                out.push_back(game);
            }
            return true;
        });
}

// Uses playerId as given; unlike GetRank it does not put the own id in place of an empty one.
void ServicesClient::RankedReplay(const std::string& board, const std::string& playerId,
                                  Callback<std::string> done) {
    impl->Call<std::string>(
        "GET",
        [playerId, board](CURL* c) {
            return "/v1/boards/" + Escape(c, board) + "/players/" + Escape(c, playerId) + "/replay";
        },
        "", std::move(done),
        [](const json& body, std::string& out) {
            std::string text;
            if (!body.is_object() || !body.contains("replay") || !body["replay"].is_string()) return false;
            std::optional<std::string> bytes = DecodeBase64(body["replay"].get<std::string>());
            // A replay that is not valid base64 makes the read fail, which Decode reports as
            // Unavailable; out is set only on success.
            if (!bytes) return false;
            out = std::move(*bytes);
            return true;
        });
}

void ServicesClient::Health(Callback<HealthInfo> done) {
    impl->Call<HealthInfo>(
        "GET", [](CURL*) { return std::string("/v1/health"); }, "", std::move(done), Reader());
}

// Only hands the events over in memory; the worker writes them to the queue's file. Each is
// wrapped in the "kind" and "item" form that EventQueue::Load requires when reading them back.
void ServicesClient::QueueEvents(const std::vector<AnalyticsEvent>& events) {
    {
        std::lock_guard lock(impl->mutex);
        for (const auto& event : events)
            impl->pendingItems.push_back({{"kind", "event"}, {"item", ToJson(event)}});
    }
    impl->wake.notify_all();
}

// Shares one queue with the events, so order is kept across kinds. As a batch ends where the kind
// changes, event, event, crash, event goes out as three requests.
void ServicesClient::QueueCrashReports(const std::vector<CrashReport>& reports) {
    {
        std::lock_guard lock(impl->mutex);
        for (const auto& report : reports)
            impl->pendingItems.push_back({{"kind", "crash"}, {"item", ToJson(report)}});
    }
    impl->wake.notify_all();
}

// Counts items not yet sent, including a batch in flight, which leaves the count only after the
// queue drops it.
std::size_t ServicesClient::QueuedItemCount() const {
    std::lock_guard lock(impl->mutex);
    return impl->queuedCount + impl->pendingItems.size();
}

// Returns at once and only makes the queue due; without a token the items still stay where they
// are.
void ServicesClient::FlushQueueSoon() {
    {
        std::lock_guard lock(impl->mutex);
        impl->flushSoon = true;
    }
    impl->wake.notify_all();
}

}  // namespace gameservices
