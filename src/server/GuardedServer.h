// GuardedServer is the HTTP server no single client can stop. A plain-HTTP connection holds a request
// thread only once its request's line and headers are in: until then (a new connection, or a kept-alive
// one between requests) it waits in a waiting room, on no thread. One address holds at most its share
// of the connections (more are answered 429 and closed); a request's line, headers and body must all
// arrive within one total time from its first byte (a client that drips a header line now and then is
// cut off then, not kept alive by each byte); its answer must be taken within another; an idle
// connection ends after the keep-alive time. Plain HTTP or TLS (a PEM certificate chain and key; a TLS
// connection waits on its thread, its bytes unreadable before they are decrypted). The routes are
// httplib's own (Get, Post, ...).
//
// What bounds the process: threads (requests being read after their head is in, or answered; TLS
// connections while they wait too), file descriptors (every open connection, waiting or served; raised
// to the hard limit at start), connections per address (IPv6 counts per /64 network), and memory (a
// body is read whole, at most the payload limit, by at most --threads requests at once; a waiting
// connection costs its socket buffers and about a hundred bytes).
#pragma once

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace purrfall_server {

struct WaitingGuest;
class WaitingRoom;

struct ConnectionLimits {
    int perAddress = 16;                            // connections one address may hold
    std::chrono::milliseconds requestTime{10000};   // a request's head and body, from its first byte
    std::chrono::milliseconds responseTime{30000};  // the answer taken by the client
    std::chrono::milliseconds keepAlive{5000};      // idle between requests
    // Addresses of load balancers in front (their connections carry many clients): no share for them.
    std::vector<std::string> trustedProxies;
};

// Counts for the metrics page.
struct ConnectionCounts {
    std::atomic<long> open{0};               // open now (served, or waiting for a request's head)
    std::atomic<long> waiting{0};            // of them, waiting for a request's head (on no thread)
    std::atomic<long> refusedPerAddress{0};  // closed because the address held its share
    std::atomic<long> timedOut{0};           // cut off at the request or response limit
};

class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(ConnectionLimits limits);
    ~GuardedServer() override;
    // Request threads: connections whose request is being read, answered or (TLS) awaited.
    void SetThreads(int threads);
    // Serves TLS with this certificate chain and key (PEM files); false, with the reason, when unusable.
    bool UseTls(const std::string& certFile, const std::string& keyFile, std::string& error);
    bool Tls() const { return tls != nullptr; }
    const ConnectionCounts& Counts() const { return counts; }

private:
    using Clock = std::chrono::steady_clock;
    class RequestPool;

    bool process_and_close_socket(socket_t sock) override;
    void Serve(std::unique_ptr<WaitingGuest> connection, std::optional<Clock::time_point> deadline);
    void Resume(std::unique_ptr<WaitingGuest> connection, Clock::time_point deadline);
    void Close(std::unique_ptr<WaitingGuest> connection, bool timedOut);
    // The key an address counts under; false when over its share (nothing is then taken).
    bool Admit(const std::string& key);
    void Leave(const std::string& key);

    ConnectionLimits limits;
    ConnectionCounts counts;
    SSL_CTX* tls = nullptr;
    std::mutex addressMutex;
    std::unordered_map<std::string, int> perAddress;
    std::mutex poolMutex;
    RequestPool* pool = nullptr;
    std::unique_ptr<WaitingRoom> room;
};

}  // namespace purrfall_server
