#include "gameservices/EmbeddedServices.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace gameservices {

struct EmbeddedServices::Impl {
    std::shared_ptr<GameServices> services;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    PlayerCredentials credentials;
    std::deque<std::function<void()>> requests;
    AnswerQueue& answers;
    std::size_t queuedItems = 0;
    std::thread worker;

    Impl(std::shared_ptr<GameServices> shared, AnswerQueue& answers)
        : services(std::move(shared)), answers(answers) {
        worker = std::thread([this] { Run(); });
    }
    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        worker.join();
    }

    void Run() {
        for (;;) {
            std::function<void()> request;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !requests.empty(); });
                if (stopping) return;
                request = std::move(requests.front());
                requests.pop_front();
            }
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
            Result<T> result = call(Token(), Id());
            if (done) answers.Post([done, result] { done(result); });
        });
        wake.notify_all();
    }
};

EmbeddedServices::EmbeddedServices(std::shared_ptr<GameServices> services)
    : impl(std::make_unique<Impl>(std::move(services), answers)) {}
EmbeddedServices::~EmbeddedServices() = default;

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
            std::lock_guard lock(self->mutex);
            self->credentials = result.value;
        }
        return result;
    });
}

void EmbeddedServices::GetPlayer(Callback<Player> done) {
    auto& s = impl->services;
    impl->Submit<Player>(std::move(done), [s](const std::string& token, const std::string& id) {
        return s->GetPlayer(token, id);
    });
}

void EmbeddedServices::SetDisplayName(const std::string& name, Callback<Player> done) {
    auto& s = impl->services;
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
                               return s->GetRank(token, playerId.empty() ? id : playerId, board);
                           });
}

void EmbeddedServices::GetTop(const std::string& board, std::int64_t count,
                              Callback<std::vector<BoardEntry>> done) {
    auto& s = impl->services;
    impl->Submit<std::vector<BoardEntry>>(std::move(done),
                                          [s, board, count](const std::string& token, const std::string&) {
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
    impl->Submit<SlotInfo>(std::move(done), [s, write](const std::string& token, const std::string& id) {
        return s->WriteSlot(token, id, write);
    });
}

void EmbeddedServices::Health(Callback<HealthInfo> done) {
    auto& s = impl->services;
    impl->Submit<HealthInfo>(std::move(done),
                             [s](const std::string&, const std::string&) { return s->Health(); });
}

void EmbeddedServices::QueueEvents(const std::vector<AnalyticsEvent>& events) {
    Impl* self = impl.get();
    {
        std::lock_guard lock(impl->mutex);
        impl->queuedItems += events.size();
    }
    impl->Submit<std::int64_t>(nullptr, [self, events](const std::string& token, const std::string&) {
        Result<std::int64_t> result = self->services->PostEvents(token, events);
        std::lock_guard lock(self->mutex);
        self->queuedItems -= events.size();
        return result;
    });
}

void EmbeddedServices::QueueCrashReports(const std::vector<CrashReport>& reports) {
    Impl* self = impl.get();
    {
        std::lock_guard lock(impl->mutex);
        impl->queuedItems += reports.size();
    }
    impl->Submit<std::int64_t>(nullptr, [self, reports](const std::string& token, const std::string&) {
        Result<std::int64_t> result = self->services->PostCrashReports(token, reports);
        std::lock_guard lock(self->mutex);
        self->queuedItems -= reports.size();
        return result;
    });
}

std::size_t EmbeddedServices::QueuedItemCount() const {
    std::lock_guard lock(impl->mutex);
    return impl->queuedItems;
}

}  // namespace gameservices
