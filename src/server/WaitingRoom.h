// WaitingRoom holds the plain-HTTP connections that wait for a request's head (a new connection, or a
// kept-alive one between requests) on one thread of its own, so that waiting takes no request thread:
// a client that opens connections and drips a header line now and then into each holds file
// descriptors, never the threads that answer everyone else. A guest leaves when its request's line
// and headers are all in (ready: a request thread takes it), when it closes, when it idles past the
// keep-alive time, or when its head is not in within the request time of its first byte.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace purrfall_server {

// A connection in the room; what it carries besides its socket is its owner's.
struct WaitingGuest {
    virtual ~WaitingGuest() = default;
    int fd = -1;
};

class WaitingRoom {
public:
    using Clock = std::chrono::steady_clock;
    enum class Head { Complete, Partial, Nothing, Closed };
    // What has arrived of the next request, without taking it from the socket. Complete once the
    // blank line ending the headers is in, or 8 KiB without one (the parser refuses a head so long).
    static Head PeekHead(int fd);

    using Ready = std::function<void(std::unique_ptr<WaitingGuest>, Clock::time_point requestDeadline)>;
    using Leave = std::function<void(std::unique_ptr<WaitingGuest>, bool timedOut)>;
    WaitingRoom(std::chrono::milliseconds idle, std::chrono::milliseconds requestTime, Ready ready,
                Leave leave);
    ~WaitingRoom();  // every guest leaves
    // firstByteAt: when the request's first byte came, if one has.
    void Park(std::unique_ptr<WaitingGuest> guest, std::optional<Clock::time_point> firstByteAt);
    std::size_t Size() const;

private:
    struct Entry {
        std::unique_ptr<WaitingGuest> guest;
        std::optional<Clock::time_point> firstByte;
        Clock::time_point deadline;
    };
    void Run();
    // Looks at one guest (under the lock); answers whether it leaves the room, and how.
    enum class Outcome { Stays, Ready, Closed, TimedOut };
    Outcome Look(Entry& entry, Clock::time_point now, bool readable);

    const std::chrono::milliseconds idle, requestTime;
    Ready ready;
    Leave leave;
    int epollFd = -1, wakeFd = -1;
    mutable std::mutex mutex;
    std::unordered_map<int, Entry> guests;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

}  // namespace purrfall_server
