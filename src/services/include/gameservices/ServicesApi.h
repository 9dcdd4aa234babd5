// ServicesApi is the asynchronous face of the game services a game talks to, the same whether they run in
// process (EmbeddedServices, on a SQLite file in the data folder) or on a server (ServicesClient, over
// HTTP). A call returns at once and never blocks a frame; its callback runs later, inside Poll(), on the
// thread that calls Poll() (the game: once a frame, on its main thread), with the Result GameServices
// gave. Analytics events and crash reports are fire-and-forget.
//
// Thread-safety: every method may be called from any thread; callbacks run only inside Poll().
//
// The game's backends all answer through this one interface: EmbeddedServices, ServicesClient, and the game's
// own stand-in for a database that would not open. Each hands its finished calls to the answer queue the
// interface keeps, and Poll, written once here, runs them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "gameservices/ServiceTypes.h"

namespace gameservices {

// Finished calls waiting for Poll: posted from any thread, run on the thread that polls, in order.
class AnswerQueue {
public:
    void Post(std::function<void()> answer) {
        std::lock_guard lock(mutex);
        answers.push_back(std::move(answer));
    }
    // Runs the answers posted so far (not those they post themselves); returns how many ran.
    int Run() {
        std::deque<std::function<void()>> ready;
        {
            std::lock_guard lock(mutex);
            ready.swap(answers);
        }
        for (auto& answer : ready) answer();
        return static_cast<int>(ready.size());
    }

private:
    std::mutex mutex;
    std::deque<std::function<void()>> answers;
};

class ServicesApi {
public:
    template <class T>
    using Callback = std::function<void(const Result<T>&)>;

    virtual ~ServicesApi() = default;

    // The player the calls are made as. CreatePlayer sets it on success; the game keeps the token (it is
    // the player's key: store it like a password) and sets it again at the next launch.
    virtual void SetCredentials(const PlayerCredentials& credentials) = 0;
    virtual PlayerCredentials Credentials() const = 0;

    virtual void CreatePlayer(Callback<PlayerCredentials> done) = 0;
    virtual void GetPlayer(Callback<Player> done) = 0;
    virtual void SetDisplayName(const std::string& name, Callback<Player> done) = 0;
    // Keeps the best; answers the rank after the report.
    virtual void ReportScore(const std::string& board, std::int64_t score, Callback<ScoreResult> done) = 0;
    // The rank of playerId (empty = the signed-in player); NotFound without a score there.
    virtual void GetRank(const std::string& board, const std::string& playerId, Callback<RankInfo> done) = 0;
    virtual void GetTop(const std::string& board, std::int64_t count,
                        Callback<std::vector<BoardEntry>> done) = 0;
    virtual void GetAround(const std::string& board, std::int64_t count,
                           Callback<std::vector<BoardEntry>> done) = 0;
    virtual void OpenSlot(const std::string& name, Callback<SlotInfo> done) = 0;
    virtual void ReadSlot(const std::string& name, Callback<Slot> done) = 0;
    // Conflict carries the winning slot's info (see GameServices::WriteSlot).
    virtual void WriteSlot(const SlotWrite& write, Callback<SlotInfo> done) = 0;
    virtual void Health(Callback<HealthInfo> done) = 0;

    // A score with the replay of its game: answered pending; ranked once a verifier reproduces it.
    // A backend that keeps no replays answers Unavailable.
    virtual void SubmitScore(const ScoreSubmission& /*submission*/, Callback<Submission> done) {
        Unsupported(std::move(done));
    }
    // What became of one of the player's submissions.
    virtual void GetSubmission(std::int64_t /*id*/, Callback<Submission> done) {
        Unsupported(std::move(done));
    }
    // The player's games on a board still waiting for their check, newest first.
    virtual void PendingSubmissions(const std::string& /*board*/, Callback<std::vector<Submission>> done) {
        Unsupported(std::move(done));
    }
    // The replay behind a player's entry on a board.
    virtual void RankedReplay(const std::string& /*board*/, const std::string& /*playerId*/,
                              Callback<std::string> done) {
        Unsupported(std::move(done));
    }

    virtual void QueueEvents(const std::vector<AnalyticsEvent>& events) = 0;
    virtual void QueueCrashReports(const std::vector<CrashReport>& reports) = 0;
    // Events and reports handed over and not yet stored by the services.
    virtual std::size_t QueuedItemCount() const = 0;

    // Runs the callbacks of finished calls on the calling thread; returns how many ran.
    int Poll() { return answers.Run(); }

protected:
    template <class T>
    void Unsupported(Callback<T> done) {
        if (done)
            answers.Post(
                [done = std::move(done)] { done(Fail<T>(Status::Unavailable, "", "no replays kept here")); });
    }
    // Where a backend hands a finished call's callback (with its result bound) for Poll to run.
    AnswerQueue answers;
};

}  // namespace gameservices
