/*
 * Keeps parked sockets on one epoll thread until a request's head has arrived, the peer is gone or
 * a deadline passes. Park stores the guest in the map and then adds its socket to epoll; Run wakes
 * on arrivals, has Look judge the reported guests and then the deadlines of those that remain, and
 * takes the leaving ones out of the map. The mutex guards the map alone: ready and leave are
 * called after it is released, so they may call Park, but a slow one delays every other guest.
 */
#include "WaitingRoom.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace purrfall_server {

WaitingRoom::Head WaitingRoom::PeekHead(int fd) {
    char head[8192];
    for (;;) {
        // Peeking leaves the bytes in the socket, so the request thread later reads the head from
        // its first byte, and each look scans again from the start.
        ssize_t n = recv(fd, head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0) return Head::Closed;
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? Head::Nothing : Head::Closed;
        }
        if (static_cast<std::size_t>(n) == sizeof head) return Head::Complete;
        return memmem(head, static_cast<std::size_t>(n), "\r\n\r\n", 4) ? Head::Complete : Head::Partial;
    }
}

WaitingRoom::WaitingRoom(std::chrono::milliseconds idle, std::chrono::milliseconds requestTime, Ready ready,
                         Leave leave)
    : idle(idle), requestTime(requestTime), ready(std::move(ready)), leave(std::move(leave)) {
    epollFd = epoll_create1(EPOLL_CLOEXEC);
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = wakeFd;
    epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &wake);
    // Started last: Run uses both descriptors at once.
    thread = std::thread([this] { Run(); });
}

WaitingRoom::~WaitingRoom() {
    // Set before the write, so that Run, woken by it, sees the flag. The guests are walked without
    // the lock, which holds only because the thread is joined by then and nobody may call Park any
    // more.
    stopping = true;
    std::uint64_t one = 1;
    ssize_t written = write(wakeFd, &one, sizeof one);
    (void)written;
    thread.join();
    for (auto& [fd, entry] : guests) leave(std::move(entry.guest), false);
    close(epollFd);
    close(wakeFd);
}

std::size_t WaitingRoom::Size() const {
    std::lock_guard lock(mutex);
    return guests.size();
}

void WaitingRoom::Park(std::unique_ptr<WaitingGuest> guest, std::optional<Clock::time_point> firstByteAt) {
    const int fd = guest->fd;
    const Clock::time_point now = Clock::now();
    {
        // The entry must be in the map before epoll knows the socket: Run skips an event whose
        // descriptor it cannot find, and an edge-triggered arrival is not reported again.
        std::lock_guard lock(mutex);
        Entry& entry = guests[fd];
        entry.guest = std::move(guest);
        entry.firstByte = firstByteAt;
        // With a request time of 10 s, a guest parked 3 s after its first byte has 7 s left, not a
        // fresh 10.
        entry.deadline = firstByteAt ? *firstByteAt + requestTime : now + idle;
    }
    // Edge-triggered: told of each new arrival once; a socket that is readable already is reported
    // when it is added.
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    event.data.fd = fd;
    epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event);
}

WaitingRoom::Outcome WaitingRoom::Look(Entry& entry, Clock::time_point now, bool readable) {
    if (readable) {
        Head head = PeekHead(entry.guest->fd);
        if (head == Head::Closed) return Outcome::Closed;
        if (head == Head::Complete) {
            if (!entry.firstByte) entry.firstByte = now;
            entry.deadline = *entry.firstByte + requestTime;  // the request's own clock
            return Outcome::Ready;
        }
        // Only the first partial look starts the clock; later pieces of the head leave the
        // deadline where it is, so dripping bytes buys no time.
        if (head == Head::Partial && !entry.firstByte) {
            entry.firstByte = now;
            entry.deadline = now + requestTime;
        }
    }
    if (now < entry.deadline) return Outcome::Stays;
    return entry.firstByte ? Outcome::TimedOut : Outcome::Closed;  // cut off, or idle past keep-alive
}

void WaitingRoom::Run() {
    std::vector<epoll_event> events(256);
    while (!stopping) {
        int count = epoll_wait(epollFd, events.data(), static_cast<int>(events.size()), 100);
        const Clock::time_point now = Clock::now();
        struct Leaving {
            std::unique_ptr<WaitingGuest> guest;
            Outcome outcome;
            Clock::time_point deadline;
        };
        std::vector<Leaving> leaving;
        {
            std::lock_guard lock(mutex);
            std::vector<int> seen;
            for (int i = 0; i < count; ++i) {
                auto it = guests.find(events[i].data.fd);
                if (it == guests.end()) continue;
                Outcome outcome = Look(it->second, now, true);
                if (outcome == Outcome::Stays) continue;
                leaving.push_back({std::move(it->second.guest), outcome, it->second.deadline});
                guests.erase(it);
            }
            // Deadlines: at most a tenth of a second late, whatever arrives.
            for (auto it = guests.begin(); it != guests.end();) {
                Outcome outcome = Look(it->second, now, false);
                if (outcome == Outcome::Stays) {
                    ++it;
                    continue;
                }
                leaving.push_back({std::move(it->second.guest), outcome, it->second.deadline});
                it = guests.erase(it);
            }
        }
        for (Leaving& out : leaving) {
            // Taken out of epoll before the callback, which owns the guest from then on and may
            // close the socket or park it again.
            epoll_ctl(epollFd, EPOLL_CTL_DEL, out.guest->fd, nullptr);
            if (out.outcome == Outcome::Ready) {
                ready(std::move(out.guest), out.deadline);
            } else {
                leave(std::move(out.guest), out.outcome == Outcome::TimedOut);
            }
        }
    }
}

}  // namespace purrfall_server
