/*
 * Hands out database sessions as leases: a bounded pool for general use, plus one separate session
 * that a single writer holds at a time. Acquire and AcquireWriter reuse a returned session or
 * connect a new one, and the Lease's destructor gives it back through Release. Both paths share
 * the Pool and its mutex, but each waits on its own condition variable. OpenStorage picks the
 * backend from the url's prefix.
 */
#include "gameservices/Storage.h"

#include <charconv>
#include <condition_variable>
#include <mutex>

#include "StorageBackends.h"

namespace gameservices {

std::int64_t SqlRows::Int(std::size_t row, std::size_t column) const {
    const std::string& text = rows.at(row).at(column);
    // Set first because from_chars leaves value alone when the text has no leading number or is
    // out of range. It stops at the first non-digit, so "12.5" gives 12.
    std::int64_t value = 0;
    // A SUM over no rows, or a NULL, reads as 0; PostgreSQL writes numeric sums as plain integers.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

StorageError::StorageError(const std::string& message, bool retry)
    : std::runtime_error(message), retry(retry) {}

struct Storage::Pool {
    std::mutex mutex;
    std::condition_variable available;
    std::vector<std::unique_ptr<StorageSession>> idle;
    // Sessions idle, leased or being connected, never more than poolSize; the writer's session is
    // not counted.
    std::size_t open = 0;
    std::size_t leased = 0;
    std::uint64_t waits = 0;
    std::unique_ptr<StorageSession> writer;  // the writer's session while no one holds it
    bool writerLeased = false;
    std::condition_variable writerFree;
};

Storage::Lease::Lease(Storage& storage, std::unique_ptr<StorageSession> session, bool writer)
    : storage(&storage), session(std::move(session)), writer(writer) {}

Storage::Lease::~Lease() {
    if (session) storage->Release(std::move(session), broken, writer);
}

Storage::Storage() : pool(std::make_shared<Pool>()) {}

Storage::Lease Storage::AcquireWriter() {
    std::unique_lock lock(pool->mutex);
    pool->writerFree.wait(lock, [&] { return !pool->writerLeased; });
    pool->writerLeased = true;
    if (pool->writer) return Lease(*this, std::move(pool->writer), true);
    // Connecting runs without the mutex so that other leases go on; writerLeased is already set
    // and keeps a second writer out.
    lock.unlock();
    try {
        return Lease(*this, ConnectWriter(), true);
    } catch (...) {
        lock.lock();
        pool->writerLeased = false;
        pool->writerFree.notify_one();
        throw;
    }
}

Storage::Lease Storage::Acquire() {
    std::unique_lock lock(pool->mutex);
    for (bool waited = false;; waited = true) {
        if (!pool->idle.empty()) {
            auto session = std::move(pool->idle.back());
            pool->idle.pop_back();
            ++pool->leased;
            pool->waits += waited ? 1 : 0;
            return Lease(*this, std::move(session));
        }
        if (pool->open < poolSize) {
            // Both counts rise before the unlock to reserve the place: with poolSize 4 and open at
            // 3, the next caller sees 4 and waits. A failed Connect takes them back and wakes one
            // waiter.
            ++pool->open;
            ++pool->leased;
            pool->waits += waited ? 1 : 0;
            lock.unlock();
            try {
                return Lease(*this, Connect());
            } catch (...) {
                lock.lock();
                --pool->open;
                --pool->leased;
                pool->available.notify_one();
                throw;
            }
        }
        pool->available.wait(lock);
    }
}

void Storage::Release(std::unique_ptr<StorageSession> session, bool broken, bool writer) {
    std::lock_guard lock(pool->mutex);
    if (writer) {
        // A broken session is not kept, so pool->writer stays null and the next AcquireWriter
        // connects anew.
        if (!broken) pool->writer = std::move(session);
        pool->writerLeased = false;
        pool->writerFree.notify_one();
        return;
    }
    --pool->leased;
    if (broken) {
        // Makes room under poolSize, so the waiter woken below can connect a replacement.
        --pool->open;
        session.reset();
    } else {
        pool->idle.push_back(std::move(session));
    }
    pool->available.notify_one();
}

PoolUse Storage::Use() const {
    PoolUse use;
    use.size = poolSize;
    std::lock_guard lock(pool->mutex);
    use.open = pool->open;
    use.leased = pool->leased;
    use.waits = pool->waits;
    return use;
}

std::unique_ptr<Storage> OpenStorage(const std::string& url, std::size_t poolSize) {
    if (url.rfind("sqlite:", 0) == 0) return OpenSqliteStorage(url.substr(7), poolSize);
    // Checked before the bare "postgresql:", which matches these urls too. That form loses its
    // prefix: "postgresql:host=db" is passed on as "host=db".
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return OpenPostgresStorage(url, poolSize);
    if (url.rfind("postgresql:", 0) == 0) return OpenPostgresStorage(url.substr(11), poolSize);
    throw StorageError("unknown database kind (use sqlite:PATH or postgresql://...)", false);
}

}  // namespace gameservices
