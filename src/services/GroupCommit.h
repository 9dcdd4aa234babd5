// Group commit, for an engine that runs one writer at a time and waits for the disk at each commit
// (SQLite): the writes waiting at one moment share one transaction and one sync to disk.
//
// The first waiter leads a batch: on the backend's writer session it runs every queued write in a
// savepoint of its own (a write that fails is rolled back alone and gets its error), commits, and hands
// the lead on at once, so that the next batch runs while this one's log reaches the disk; then it syncs
// and wakes its batch. A write's caller returns only once its batch is on disk.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "gameservices/Storage.h"

namespace gameservices {

class GroupCommit {
public:
    explicit GroupCommit(Storage& storage) : storage(storage) {}

    // Runs write in the next batch; returns when the batch is on disk, or throws the write's error (or
    // the batch's, when its transaction or its sync failed).
    void Run(const std::function<void(StorageSession&)>& write);

private:
    struct Job {
        const std::function<void(StorageSession&)>* write = nullptr;
        std::exception_ptr error;
        bool taken = false;  // in a batch that a leader runs
        bool done = false;   // that batch is on disk (or failed)
    };
    // Runs and commits a batch; answers what makes it durable (nothing when the commit already did).
    std::function<void()> RunBatch(const std::vector<Job*>& batch);

    Storage& storage;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Job*> queue;
    bool leading = false;
};

}  // namespace gameservices
