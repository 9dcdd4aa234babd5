// Group commit, for an engine that runs one writer at a time and waits for the disk at each commit
// (SQLite): the writes waiting at one moment share one transaction and one sync to disk.
//
// The first waiter leads a batch: it runs every queued write in a savepoint of its own (a write that
// fails is rolled back alone and gets its error), commits, and wakes the batch; the writes that queued
// meanwhile make the next batch. A write's caller returns only once its batch's commit is on disk.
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

    // Runs write in the next batch; returns when the batch is committed, or throws the write's error (or
    // the batch's, when its transaction failed).
    void Run(const std::function<void(StorageSession&)>& write);

private:
    struct Job {
        const std::function<void(StorageSession&)>* write = nullptr;
        std::exception_ptr error;
        bool done = false;  // its batch is committed (or failed)
    };
    void RunBatch(const std::vector<Job*>& batch);

    Storage& storage;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Job*> queue;
    bool leading = false;
};

}  // namespace gameservices
