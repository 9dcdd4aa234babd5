#include "GuardedServer.h"

#include "WaitingRoom.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace purrfall_server {
namespace {

using Clock = std::chrono::steady_clock;

std::string PeerText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    return text;
}

int PeerPort(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return 0;
}

// An IPv4 address counts alone; an IPv6 client counts by its /64 network, which one subscriber holds whole.
std::string AddressKey(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET6) {
        const auto& six = reinterpret_cast<const sockaddr_in6&>(address);
        if (!IN6_IS_ADDR_V4MAPPED(&six.sin6_addr)) {
            in6_addr network{};
            std::memcpy(&network, &six.sin6_addr, 8);
            char text[INET6_ADDRSTRLEN] = "";
            inet_ntop(AF_INET6, &network, text, sizeof text);
            return std::string(text) + "/64";
        }
    }
    return PeerText(address);
}

// One connection's byte stream, non-blocking underneath, every wait bounded by a deadline: reads by the
// request's (set when its first byte is in), writes by the answer's (set at its first write; a
// "100 Continue" does not give the body more time).
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(int fd, SSL* ssl, const ConnectionLimits& limits) : fd(fd), ssl(ssl), limits(limits) {
        socklen_t size = sizeof peer;
        getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size);
        size = sizeof local;
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
    }

    // Waits for the next request's first byte, at most the keep-alive time; then its clock starts.
    bool NextRequest() {
        writing = false;
        if (!Buffered()) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(limits.keepAlive.count())) <= 0) return false;
        }
        readDeadline = Clock::now() + limits.requestTime;
        return true;
    }
    // A request whose head is in already (the waiting room saw it come): its clock runs from its first byte.
    void StartRequest(Clock::time_point deadline) {
        writing = false;
        readDeadline = deadline;
    }
    void StartHandshake() { readDeadline = writeDeadline = Clock::now() + limits.requestTime; }
    bool TimedOut() const { return timedOut; }
    // Bytes of the next request already read from the socket.
    bool Buffered() const { return bufferStart < bufferEnd || (ssl && SSL_pending(ssl) > 0); }

    bool Handshake() {
        for (;;) {
            int done = SSL_accept(ssl);
            if (done == 1) return true;
            if (!WaitFor(SSL_get_error(ssl, done), readDeadline)) return false;
        }
    }

    bool is_readable() const override { return Buffered() || Poll(POLLIN, readDeadline); }
    bool is_writable() const override { return Poll(POLLOUT, writing ? writeDeadline : readDeadline); }

    // The library reads a request's line and headers a byte at a time: those reads are served from a
    // buffer, filled by one socket read of what has arrived.
    ssize_t read(char* ptr, size_t size) override {
        if (bufferStart == bufferEnd && size < sizeof buffer) {
            ssize_t n = ReadSocket(buffer, sizeof buffer);
            if (n <= 0) return n;
            bufferStart = 0;
            bufferEnd = static_cast<std::size_t>(n);
        }
        if (bufferStart < bufferEnd) {
            const std::size_t n = std::min(size, bufferEnd - bufferStart);
            std::memcpy(ptr, buffer + bufferStart, n);
            bufferStart += n;
            return static_cast<ssize_t>(n);
        }
        return ReadSocket(ptr, size);
    }

    ssize_t ReadSocket(char* ptr, size_t size) {
        for (;;) {
            if (ssl) {
                int n = SSL_read(ssl, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
                if (n > 0) return n;
                int error = SSL_get_error(ssl, n);
                if (error == SSL_ERROR_ZERO_RETURN) return 0;
                if (!WaitFor(error, readDeadline)) return -1;
            } else {
                ssize_t n = recv(fd, ptr, size, 0);
                if (n >= 0) return n;
                if (errno == EINTR) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
                if (!Wait(POLLIN, readDeadline)) return -1;
            }
        }
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!writing) {
            writing = true;
            writeDeadline = Clock::now() + limits.responseTime;
        }
        for (;;) {
            if (ssl) {
                int n = SSL_write(ssl, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
                if (n > 0) return n;
                if (!WaitFor(SSL_get_error(ssl, n), writeDeadline)) return -1;
            } else {
                ssize_t n = send(fd, ptr, size, MSG_NOSIGNAL);
                if (n >= 0) return n;
                if (errno == EINTR) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
                if (!Wait(POLLOUT, writeDeadline)) return -1;
            }
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = PeerText(peer);
        port = PeerPort(peer);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = PeerText(local);
        port = PeerPort(local);
    }
    socket_t socket() const override { return fd; }

private:
    static int RemainingMs(Clock::time_point deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 3600000));
    }
    bool Poll(short events, Clock::time_point deadline) const {
        pollfd p{fd, events, 0};
        return poll(&p, 1, RemainingMs(deadline)) > 0;
    }
    // Waits for the socket until the deadline (a read's or a write's: TLS may need either for either).
    bool Wait(short events, Clock::time_point deadline) {
        for (;;) {
            int left = RemainingMs(deadline);
            if (left == 0) return timedOut = true, false;
            pollfd p{fd, events, 0};
            int ready = poll(&p, 1, left);
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return false;
        }
    }
    bool WaitFor(int sslError, Clock::time_point deadline) {
        if (sslError == SSL_ERROR_WANT_READ) return Wait(POLLIN, deadline);
        if (sslError == SSL_ERROR_WANT_WRITE) return Wait(POLLOUT, deadline);
        return false;
    }

    int fd;
    SSL* ssl;
    const ConnectionLimits& limits;
    sockaddr_storage peer{}, local{};
    Clock::time_point readDeadline = Clock::now(), writeDeadline = Clock::now();
    bool writing = false;
    bool timedOut = false;
    char buffer[4096];
    std::size_t bufferStart = 0, bufferEnd = 0;
};

// The answer to a connection over its address's share, sent without waiting (the client may not read).
const std::string& OverShareAnswer() {
    static const std::string body =
        R"({"error": "rate_limited", "message": "too many connections from this address"})";
    static const std::string answer =
        "HTTP/1.1 429 Too Many Requests\r\nContent-Type: application/json\r\nConnection: close\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    return answer;
}

// A connection with what it keeps between requests, on a request thread or in the waiting room.
struct Connection : WaitingGuest {
    std::string key;
    SSL* ssl = nullptr;
    std::unique_ptr<DeadlineStream> stream;
    std::size_t requestsLeft = 0;
};

void RaiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

// The request threads; the waiting room hands connections to them while they run.
class GuardedServer::RequestPool : public httplib::ThreadPool {
public:
    RequestPool(std::size_t threads, GuardedServer& owner) : ThreadPool(threads), owner(owner) {
        std::lock_guard lock(owner.poolMutex);
        owner.pool = this;
    }
    void shutdown() override {
        {
            std::lock_guard lock(owner.poolMutex);
            owner.pool = nullptr;
        }
        ThreadPool::shutdown();
    }

private:
    GuardedServer& owner;
};

GuardedServer::GuardedServer(ConnectionLimits limits) : limits(limits) {
    RaiseFileLimit();
    room = std::make_unique<WaitingRoom>(
        limits.keepAlive, limits.requestTime,
        [this](std::unique_ptr<WaitingGuest> guest, Clock::time_point deadline) {
            --counts.waiting;
            Resume(std::move(guest), deadline);
        },
        [this](std::unique_ptr<WaitingGuest> guest, bool timedOut) {
            --counts.waiting;
            Close(std::move(guest), timedOut);
        });
}

void GuardedServer::SetThreads(int threads) {
    new_task_queue = [this, threads] { return new RequestPool(static_cast<std::size_t>(threads), *this); };
}

GuardedServer::~GuardedServer() {
    room.reset();
    if (tls) SSL_CTX_free(tls);
}

bool GuardedServer::UseTls(const std::string& certFile, const std::string& keyFile, std::string& error) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_options(context, SSL_OP_NO_COMPRESSION | SSL_OP_NO_SESSION_RESUMPTION_ON_RENEGOTIATION);
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    if (SSL_CTX_use_certificate_chain_file(context, certFile.c_str()) != 1) {
        error = "cannot use the certificate " + certFile;
    } else if (SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        error = "cannot use the key " + keyFile;
    } else if (SSL_CTX_check_private_key(context) != 1) {
        error = "the key " + keyFile + " does not belong to the certificate " + certFile;
    } else {
        tls = context;
        return true;
    }
    SSL_CTX_free(context);
    return false;
}

bool GuardedServer::Admit(const std::string& key) {
    for (const std::string& proxy : limits.trustedProxies)
        if (key == proxy) return true;
    std::lock_guard lock(addressMutex);
    int& held = perAddress[key];
    if (held >= limits.perAddress) {
        if (held == 0) perAddress.erase(key);
        return false;
    }
    ++held;
    return true;
}

void GuardedServer::Leave(const std::string& key) {
    for (const std::string& proxy : limits.trustedProxies)
        if (key == proxy) return;
    std::lock_guard lock(addressMutex);
    auto it = perAddress.find(key);
    if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    getpeername(sock, reinterpret_cast<sockaddr*>(&peer), &size);
    const std::string key = AddressKey(peer);
    fcntl(sock, F_SETFL, fcntl(sock, F_GETFL) | O_NONBLOCK);
    if (!Admit(key)) {
        ++counts.refusedPerAddress;
        send(sock, OverShareAnswer().data(), OverShareAnswer().size(), MSG_NOSIGNAL);
        shutdown(sock, SHUT_RDWR);
        close(sock);
        return false;
    }
    ++counts.open;
    auto connection = std::make_unique<Connection>();
    connection->fd = sock;
    connection->key = key;
    connection->ssl = tls ? SSL_new(tls) : nullptr;
    if (connection->ssl) SSL_set_fd(connection->ssl, sock);
    connection->stream = std::make_unique<DeadlineStream>(sock, connection->ssl, limits);
    connection->requestsLeft = keep_alive_max_count_;
    if (connection->ssl) {
        connection->stream->StartHandshake();
        if (!connection->stream->Handshake()) {
            const bool timedOut = connection->stream->TimedOut();
            Close(std::move(connection), timedOut);
            return false;
        }
    }
    Serve(std::move(connection), std::nullopt);
    return true;
}

// Answers the connection's requests on this thread while their heads are in; a plain connection whose
// next head is not waits in the room, holding no thread. TLS connections wait here (their bytes cannot
// be looked at before they are decrypted).
void GuardedServer::Serve(std::unique_ptr<WaitingGuest> guest, std::optional<Clock::time_point> deadline) {
    auto* connection = static_cast<Connection*>(guest.get());
    DeadlineStream& stream = *connection->stream;
    for (bool ok = true; ok && connection->requestsLeft > 0 && is_running(); --connection->requestsLeft) {
        if (deadline) {
            stream.StartRequest(*deadline);
            deadline.reset();
        } else if (connection->ssl) {
            if (!stream.NextRequest()) break;
        } else if (!stream.Buffered()) {
            WaitingRoom::Head head = WaitingRoom::PeekHead(connection->fd);
            if (head != WaitingRoom::Head::Complete && head != WaitingRoom::Head::Closed) {
                // A game's client sends its next request as soon as it has read the answer: a moment's
                // wait here serves it on this thread, where the room would cost two hand-overs between
                // threads (a tenth of a millisecond each on a busy machine) for every request.
                pollfd next{connection->fd, POLLIN, 0};
                if (poll(&next, 1, 2) > 0) head = WaitingRoom::PeekHead(connection->fd);
            }
            if (head == WaitingRoom::Head::Closed) break;
            if (head != WaitingRoom::Head::Complete) {
                ++counts.waiting;
                const auto firstByte = head == WaitingRoom::Head::Partial
                                           ? std::optional<Clock::time_point>(Clock::now())
                                           : std::nullopt;
                room->Park(std::move(guest), firstByte);
                return;
            }
            stream.StartRequest(Clock::now() + limits.requestTime);
        } else {
            stream.StartRequest(Clock::now() + limits.requestTime);
        }
        bool closed = false;
        ok = process_request(stream, connection->requestsLeft == 1 || !is_running(), closed, nullptr) &&
             !closed;
    }
    const bool timedOut = stream.TimedOut();
    Close(std::move(guest), timedOut);
}

void GuardedServer::Resume(std::unique_ptr<WaitingGuest> guest, Clock::time_point deadline) {
    std::lock_guard lock(poolMutex);
    if (!pool) return Close(std::move(guest), false);  // stopping
    WaitingGuest* raw = guest.release();
    pool->enqueue([this, raw, deadline] { Serve(std::unique_ptr<WaitingGuest>(raw), deadline); });
}

void GuardedServer::Close(std::unique_ptr<WaitingGuest> guest, bool timedOut) {
    auto* connection = static_cast<Connection*>(guest.get());
    if (timedOut) ++counts.timedOut;
    if (connection->ssl) {
        SSL_shutdown(connection->ssl);
        SSL_free(connection->ssl);
    }
    shutdown(connection->fd, SHUT_RDWR);
    close(connection->fd);
    --counts.open;
    Leave(connection->key);
}

}  // namespace purrfall_server
