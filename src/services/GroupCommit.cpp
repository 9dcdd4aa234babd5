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
        if (leading) {
            changed.wait(lock);
            continue;
        }
        leading = true;
        std::vector<Job*> batch;
        batch.swap(queue);
        lock.unlock();
        RunBatch(batch);
        lock.lock();
        // Marked under the lock: a waiter reads done only while holding it.
        for (Job* finished : batch) finished->done = true;
        leading = false;
        changed.notify_all();
    }
    if (job.error) std::rethrow_exception(job.error);
}

void GroupCommit::RunBatch(const std::vector<Job*>& batch) {
    for (int attempt = 0;; ++attempt) {
        for (Job* job : batch) job->error = nullptr;
        auto session = storage.Acquire();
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
            session->Commit();
            return;
        } catch (const StorageError& error) {
            session->Rollback();
            session.Discard();
            if (!error.retry || attempt >= 8) {
                for (Job* job : batch) job->error = std::current_exception();
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1 << std::min(attempt, 6)));
    }
}

}  // namespace gameservices
