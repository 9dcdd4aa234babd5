/*
 * Offers the game services inside the process without blocking the caller. Each call is packed by
 * Submit into a request, which one worker thread runs in the order of submission; the result goes
 * to the answer queue, and the callback runs when that queue is polled, not on the worker. A
 * second thread, started on demand, checks submitted replays. One mutex guards the credentials,
 * the requests, the item count and the wake-up flags, and it is never held during a call to the
 * services, so the public methods return quickly.
 */
#include "gameservices/EmbeddedServices.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace gameservices {

// The state both threads share, kept at a fixed address because they and the queued requests hold
// plain pointers to it. answers is only referred to and must outlive this object.
struct EmbeddedServices::Impl {
    std::shared_ptr<GameServices> services;
    mutable std::mutex mutex;
    std::condition_variable wake;
    // Read and written under the mutex, as the threads wait on it; stopVerifying is atomic instead
    // because Drain is handed it and runs without the mutex.
    bool stopping = false;
    PlayerCredentials credentials;
    std::deque<std::function<void()>> requests;
    AnswerQueue& answers;
    std::size_t queuedItems = 0;
    std::thread worker;
    // The checks of submitted replays, beside the calls so that a check never holds one up.
    std::unique_ptr<ReplayVerifier> verifier;
    std::thread verifierThread;
    std::atomic<bool> stopVerifying{false};
    bool verifyWanted = false;

    Impl(std::shared_ptr<GameServices> shared, AnswerQueue& answers)
        : services(std::move(shared)), answers(answers) {
        // Started in the body and not in the initializer list: by now the members declared after
        // worker exist as well.
        worker = std::thread([this] { Run(); });
    }
    // The request being run is finished, but those still queued are dropped and their callbacks
    // never come. Both threads are joined before any member is destroyed.
    ~Impl() {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex, so that a thread which has just found nothing to do cannot miss
            // the notification before it sleeps.
            stopping = true;
        }
        stopVerifying = true;
        wake.notify_all();
        worker.join();
        // There is a thread to join only if StartVerifier was called.
        if (verifierThread.joinable()) verifierThread.join();
    }

    void Verify() {
        for (;;) {
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || verifyWanted; });
                if (stopping) return;
                // Cleared before draining: a score submitted during the drain sets it again and
                // gets another round. It is a flag, not a count, so three submissions during one
                // drain cause a single further round.
                verifyWanted = false;
            }
            verifier->Drain(stopVerifying);
        }
    }
    void WakeVerifier() {
        std::lock_guard lock(mutex);
        verifyWanted = true;
        // Both threads wait on the same condition, so all are notified; waking just one could
        // reach the worker, which would go back to sleep while the verifier never heard.
        wake.notify_all();
    }

    void Run() {
        for (;;) {
            std::function<void()> request;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !requests.empty(); });
                // Looked at before the queue, so stopping does not first work off what is waiting.
                if (stopping) return;
                request = std::move(requests.front());
                requests.pop_front();
            }
            // Run outside the lock: the request takes the same mutex to read the credentials, and
            // callers can go on queueing meanwhile.
            request();
        }
    }

    std::string Token() const {
        std::lock_guard lock(mutex);
        return credentials.token;
    }
    std::string Id() const {
        std::lock_guard lock(mutex);
        return credentials.playerId;
    }

    // Runs call(token, playerId) on the worker and hands its result to done in Poll.
    template <class T, class CallFn>
    void Submit(Callback<T> done, CallFn call) {
        std::lock_guard lock(mutex);
        requests.push_back([this, done = std::move(done), call = std::move(call)] {
            // The credentials are read when the request runs, not when it is queued. CreatePlayer
            // followed at once by GetPlayer therefore works: by the second request the new token
            // is in place.
            Result<T> result = call(Token(), Id());
            // The result is copied into the answer because the request is gone by the time it is
            // polled. With an empty callback nothing is posted and the result is dropped.
            if (done) answers.Post([done, result] { done(result); });
        });
        wake.notify_all();
    }
};

EmbeddedServices::EmbeddedServices(std::shared_ptr<GameServices> services)
    : impl(std::make_unique<Impl>(std::move(services), answers)) {}
// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
EmbeddedServices::~EmbeddedServices() = default;

// Also applies to requests already queued but not yet begun, since each reads the credentials as
// it starts.
void EmbeddedServices::SetCredentials(const PlayerCredentials& credentials) {
    std::lock_guard lock(impl->mutex);
    impl->credentials = credentials;
}

PlayerCredentials EmbeddedServices::Credentials() const {
    std::lock_guard lock(impl->mutex);
    return impl->credentials;
}

void EmbeddedServices::CreatePlayer(Callback<PlayerCredentials> done) {
    Impl* self = impl.get();
    impl->Submit<PlayerCredentials>(std::move(done), [self](const std::string&, const std::string&) {
        Result<PlayerCredentials> result = self->services->CreatePlayer();
        if (result.IsOk()) {
            // Stored on the worker before the result is posted, so the next request already uses
            // them. A failed call leaves the earlier credentials in force.
            std::lock_guard lock(self->mutex);
            self->credentials = result.value;
        }
        return result;
    });
}

void EmbeddedServices::GetPlayer(Callback<Player> done) {
    // s is a reference, but the lambda captures a copy of the shared pointer, so a queued call
    // keeps the services alive by itself. The methods below do the same.
    auto& s = impl->services;
    impl->Submit<Player>(std::move(done), [s](const std::string& token, const std::string& id) {
        return s->GetPlayer(token, id);
    });
}

void EmbeddedServices::SetDisplayName(const std::string& name, Callback<Player> done) {
    auto& s = impl->services;
    // The name is captured by value: the caller's string may be gone when the worker gets here.
    impl->Submit<Player>(std::move(done), [s, name](const std::string& token, const std::string& id) {
        return s->SetDisplayName(token, id, name);
    });
}

void EmbeddedServices::ReportScore(const std::string& board, std::int64_t score, Callback<ScoreResult> done) {
    auto& s = impl->services;
    impl->Submit<ScoreResult>(std::move(done),
                              [s, board, score](const std::string& token, const std::string& id) {
                                  return s->ReportScore(token, id, board, score);
                              });
}

void EmbeddedServices::GetRank(const std::string& board, const std::string& playerId,
                               Callback<RankInfo> done) {
    auto& s = impl->services;
    impl->Submit<RankInfo>(std::move(done),
                           [s, board, playerId](const std::string& token, const std::string& id) {
                               // An empty playerId asks for the player's own rank; the id is
                               // filled in only now, so it belongs to the credentials in use at
                               // that moment.
                               return s->GetRank(token, playerId.empty() ? id : playerId, board);
                           });
}

void EmbeddedServices::GetTop(const std::string& board, std::int64_t count,
                              Callback<std::vector<BoardEntry>> done) {
    auto& s = impl->services;
    impl->Submit<std::vector<BoardEntry>>(std::move(done),
                                          [s, board, count](const std::string& token, const std::string&) {
                                              // The top of a board is the same for everyone, so no
                                              // player id is passed; GetAround needs it to know
                                              // whose neighbours to fetch.
                                              return s->GetTop(token, board, count);
                                          });
}

void EmbeddedServices::GetAround(const std::string& board, std::int64_t count,
                                 Callback<std::vector<BoardEntry>> done) {
    auto& s = impl->services;
    impl->Submit<std::vector<BoardEntry>>(std::move(done),
                                          [s, board, count](const std::string& token, const std::string& id) {
                                              return s->GetAround(token, id, board, count);
                                          });
}

void EmbeddedServices::OpenSlot(const std::string& name, Callback<SlotInfo> done) {
    auto& s = impl->services;
    impl->Submit<SlotInfo>(std::move(done), [s, name](const std::string& token, const std::string& id) {
        return s->OpenSlot(token, id, name);
    });
}

void EmbeddedServices::ReadSlot(const std::string& name, Callback<Slot> done) {
    auto& s = impl->services;
    impl->Submit<Slot>(std::move(done), [s, name](const std::string& token, const std::string& id) {
        return s->ReadSlot(token, id, name);
    });
}

void EmbeddedServices::WriteSlot(const SlotWrite& write, Callback<SlotInfo> done) {
    auto& s = impl->services;
    // Copies the whole write, data included, so the caller may change or free its own at once.
    // Writes to a slot reach the services in the order they were made.
    impl->Submit<SlotInfo>(std::move(done), [s, write](const std::string& token, const std::string& id) {
        return s->WriteSlot(token, id, write);
    });
}

void EmbeddedServices::Health(Callback<HealthInfo> done) {
    auto& s = impl->services;
    // Passes neither token nor id, so it can be asked before a player exists. It still waits its
    // turn behind earlier requests.
    impl->Submit<HealthInfo>(std::move(done),
                             [s](const std::string&, const std::string&) { return s->Health(); });
}

void EmbeddedServices::QueueEvents(const std::vector<AnalyticsEvent>& events) {
    Impl* self = impl.get();
    {
        std::lock_guard lock(impl->mutex);
        // Counted before Submit: the worker could otherwise finish first and take the unsigned
        // count below zero. The block ends before Submit, which locks the same mutex and would
        // deadlock.
        impl->queuedItems += events.size();
    }
    // No callback, so nothing is posted to the answer queue and the caller does not learn how the
    // batch went.
    impl->Submit<std::int64_t>(nullptr, [self, events](const std::string& token, const std::string&) {
        Result<std::int64_t> result = self->services->PostEvents(token, events);
        std::lock_guard lock(self->mutex);
        // Taken off whether the call succeeded or not, so the count tells what is still to be
        // handled, not what was accepted.
        self->queuedItems -= events.size();
        return result;
    });
}

void EmbeddedServices::QueueCrashReports(const std::vector<CrashReport>& reports) {
    Impl* self = impl.get();
    {
        std::lock_guard lock(impl->mutex);
        // Shares its count with the events: 5 events and 2 reports waiting make 7.
        impl->queuedItems += reports.size();
    }
    impl->Submit<std::int64_t>(nullptr, [self, reports](const std::string& token, const std::string&) {
        Result<std::int64_t> result = self->services->PostCrashReports(token, reports);
        std::lock_guard lock(self->mutex);
        self->queuedItems -= reports.size();
        return result;
    });
}

void EmbeddedServices::SubmitScore(const ScoreSubmission& submission, Callback<Submission> done) {
    Impl* self = impl.get();
    impl->Submit<Submission>(
        std::move(done), [self, submission](const std::string& token, const std::string& id) {
            Result<Submission> result = self->services->SubmitScore(token, id, submission);
            // Only an accepted score wakes the verifier, and only if one was started. The result
            // is already fixed at this point, so the check that follows does not delay the answer
            // or show in it.
            if (result.IsOk() && self->verifier) self->WakeVerifier();
            return result;
        });
}

// Asks again about a submission by its number, which is how a caller learns of a check that ended
// after SubmitScore had answered.
void EmbeddedServices::GetSubmission(std::int64_t submission, Callback<Submission> done) {
    auto& s = impl->services;
    impl->Submit<Submission>(std::move(done),
                             [s, submission](const std::string& token, const std::string& id) {
                                 return s->GetSubmission(token, id, submission);
                             });
}

void EmbeddedServices::PendingSubmissions(const std::string& board, Callback<std::vector<Submission>> done) {
    auto& s = impl->services;
    impl->Submit<std::vector<Submission>>(std::move(done),
                                          [s, board](const std::string& token, const std::string& id) {
                                              return s->PendingSubmissions(token, id, board);
                                          });
}

void EmbeddedServices::RankedReplay(const std::string& board, const std::string& playerId,
                                    Callback<std::string> done) {
    auto& s = impl->services;
    impl->Submit<std::string>(std::move(done),
                              [s, board, playerId](const std::string& token, const std::string&) {
                                  // The playerId goes through as given: unlike in GetRank, an
                                  // empty one is not replaced by the player's own.
                                  return s->RankedReplay(token, board, playerId);
                              });
}

void EmbeddedServices::StartVerifier(const std::string& gameVersion, ReplayVerifier::Check check,
                                     std::int64_t leaseMs) {
    // A second call does nothing, and its version, check and lease are ignored; the first verifier
    // stays until the object is destroyed.
    if (impl->verifier) return;
    // Made before its thread starts, because Verify uses the pointer without testing it.
    impl->verifier =
        std::make_unique<ReplayVerifier>(*impl->services, gameVersion, "embedded", std::move(check), leaseMs);
    impl->verifierThread = std::thread([self = impl.get()] { self->Verify(); });
    impl->WakeVerifier();  // what earlier runs left pending
}

// Includes the batch being sent right now, as its items are taken off only after the call returns;
// 0 means no events or crash reports are waiting or under way.
std::size_t EmbeddedServices::QueuedItemCount() const {
    std::lock_guard lock(impl->mutex);
    return impl->queuedItems;
}

}  // namespace gameservices
