#include "GuardedServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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

// One connection's byte stream, non-blocking underneath, every wait bounded by the phase's deadline: the
// request's (set when its first byte is in) while reading, the answer's once writing starts.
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
        if (!(bufferAt < bufferEnd || (ssl && SSL_pending(ssl) > 0))) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(limits.keepAlive.count())) <= 0) return false;
        }
        deadline = Clock::now() + limits.requestTime;
        return true;
    }
    void StartHandshake() { deadline = Clock::now() + limits.requestTime; }
    bool TimedOut() const { return timedOut; }

    bool Handshake() {
        for (;;) {
            int done = SSL_accept(ssl);
            if (done == 1) return true;
            if (!WaitFor(SSL_get_error(ssl, done))) return false;
        }
    }

    bool is_readable() const override {
        return bufferAt < bufferEnd || (ssl && SSL_pending(ssl) > 0) || Poll(POLLIN);
    }
    bool is_writable() const override { return Poll(POLLOUT); }

    // The library reads a request's line and headers a byte at a time: they come out of a buffer that
    // one system call fills, not a system call each (that was 200 of them for a rank).
    ssize_t read(char* ptr, size_t size) override {
        if (bufferAt == bufferEnd && size < sizeof buffer) {
            ssize_t n = ReadSome(buffer, sizeof buffer);
            if (n <= 0) return n;
            bufferAt = 0;
            bufferEnd = static_cast<std::size_t>(n);
        }
        if (bufferAt < bufferEnd) {
            const std::size_t n = std::min(size, bufferEnd - bufferAt);
            std::memcpy(ptr, buffer + bufferAt, n);
            bufferAt += n;
            return static_cast<ssize_t>(n);
        }
        return ReadSome(ptr, size);
    }

private:
    ssize_t ReadSome(char* ptr, size_t size) {
        for (;;) {
            if (ssl) {
                int n = SSL_read(ssl, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
                if (n > 0) return n;
                int error = SSL_get_error(ssl, n);
                if (error == SSL_ERROR_ZERO_RETURN) return 0;
                if (!WaitFor(error)) return -1;
            } else {
                ssize_t n = recv(fd, ptr, size, 0);
                if (n >= 0) return n;
                if (errno == EINTR) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
                if (!Wait(POLLIN)) return -1;
            }
        }
    }

public:
    ssize_t write(const char* ptr, size_t size) override {
        if (!writing) {
            writing = true;
            deadline = Clock::now() + limits.responseTime;
        }
        for (;;) {
            if (ssl) {
                int n = SSL_write(ssl, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
                if (n > 0) return n;
                if (!WaitFor(SSL_get_error(ssl, n))) return -1;
            } else {
                ssize_t n = send(fd, ptr, size, MSG_NOSIGNAL);
                if (n >= 0) return n;
                if (errno == EINTR) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
                if (!Wait(POLLOUT)) return -1;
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
    int RemainingMs() const {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 3600000));
    }
    bool Poll(short events) const {
        pollfd p{fd, events, 0};
        return poll(&p, 1, RemainingMs()) > 0;
    }
    bool Wait(short events) {
        for (;;) {
            int left = RemainingMs();
            if (left == 0) return timedOut = true, false;
            pollfd p{fd, events, 0};
            int ready = poll(&p, 1, left);
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return false;
        }
    }
    bool WaitFor(int sslError) {
        if (sslError == SSL_ERROR_WANT_READ) return Wait(POLLIN);
        if (sslError == SSL_ERROR_WANT_WRITE) return Wait(POLLOUT);
        return false;
    }

    int fd;
    SSL* ssl;
    const ConnectionLimits& limits;
    sockaddr_storage peer{}, local{};
    Clock::time_point deadline = Clock::now();
    char buffer[4096];
    std::size_t bufferAt = 0, bufferEnd = 0;
    bool writing = false;
    bool timedOut = false;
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

void RaiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

GuardedServer::GuardedServer(ConnectionLimits limits) : limits(limits) {
    RaiseFileLimit();
}

GuardedServer::~GuardedServer() {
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
    SSL* ssl = tls ? SSL_new(tls) : nullptr;
    if (ssl) SSL_set_fd(ssl, sock);
    DeadlineStream stream(sock, ssl, limits);
    bool ok = true;
    if (ssl) {
        stream.StartHandshake();
        ok = stream.Handshake();
    }
    for (std::size_t left = keep_alive_max_count_; ok && left > 0 && is_running() && stream.NextRequest();
         --left) {
        bool closed = false;
        ok = process_request(stream, left == 1 || !is_running(), closed, nullptr) && !closed;
    }
    if (stream.TimedOut()) ++counts.timedOut;
    if (ssl) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
    --counts.open;
    Leave(key);
    return ok;
}

}  // namespace purrfall_server
