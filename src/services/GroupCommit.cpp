#include "GroupCommit.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace gameservices {

void GroupCommit::Run(const std::function<void(StorageSession&)>& write) {
    Job job;
    job.write = &write;
    std::unique_lock lock(mutex);
    queue.push_back(&job);
    while (!job.done) {
        // A write already in a batch waits for that batch; only one still queued may lead the next.
        if (leading || job.taken) {
            changed.wait(lock);
            continue;
        }
        leading = true;
        std::vector<Job*> batch;
        batch.swap(queue);
        for (Job* taken : batch) taken->taken = true;
        lock.unlock();
        std::function<void()> sync = RunBatch(batch);
        lock.lock();
        leading = false;  // the next batch may run while this one's log reaches the disk
        changed.notify_all();
        if (sync) {
            lock.unlock();
            try {
                sync();
            } catch (...) {
                for (Job* failed : batch)
                    if (!failed->error) failed->error = std::current_exception();
            }
            lock.lock();
        }
        // Marked under the lock: a waiter reads done only while holding it.
        for (Job* finished : batch) finished->done = true;
        changed.notify_all();
    }
    if (job.error) std::rethrow_exception(job.error);
}

std::function<void()> GroupCommit::RunBatch(const std::vector<Job*>& batch) {
    for (int attempt = 0;; ++attempt) {
        for (Job* job : batch) job->error = nullptr;
#if defined(__EMSCRIPTEN__)
        auto session = storage.Acquire();  // in a page, through the pool's own connections
#else
        auto session = storage.AcquireWriter();
#endif
        try {
            session->Begin(true);
            for (Job* job : batch) {
                session->Execute("SAVEPOINT grouped_write");
                try {
                    (*job->write)(*session);
                    session->Execute("RELEASE grouped_write");
                } catch (const StorageError& error) {
                    if (error.retry) throw;  // the database is busy: the whole batch again
                    session->Execute("ROLLBACK TO grouped_write");
                    session->Execute("RELEASE grouped_write");
                    job->error = std::current_exception();
                } catch (...) {
                    session->Execute("ROLLBACK TO grouped_write");
                    session->Execute("RELEASE grouped_write");
                    job->error = std::current_exception();
                }
            }
            return session->CommitLater();
        } catch (const StorageError& error) {
            session->Rollback();
            session.Discard();
            if (!error.retry || attempt >= 8) {
                for (Job* job : batch) job->error = std::current_exception();
                return {};
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1 << std::min(attempt, 6)));
    }
}

}  // namespace gameservices
