// GuardedServer is the HTTP server no single client can stop: every connection gets a request thread
// only while its address holds fewer than its share of the connections, and a request's line, headers
// and body must all arrive within one total time limit from its first byte (a client that drips a
// header line now and then is cut off at the limit, not kept alive by each byte), its answer must be
// taken within another. Idle kept-alive connections end after the keep-alive time-out. Plain HTTP or
// TLS (a PEM certificate chain and key). The routes are httplib's own (Get, Post, ...).
//
// What bounds the process: threads (one per connection being served, --threads), connections per
// address (a share of the threads; IPv6 counts per /64 network), file descriptors (accepted
// connections waiting for a thread hold one each; raised to the hard limit at start), and memory (a
// body is read whole, at most the payload limit, by at most --threads requests at once).
#pragma once

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace purrfall_server {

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
    std::atomic<long> open{0};               // being served now
    std::atomic<long> refusedPerAddress{0};  // closed because the address held its share
    std::atomic<long> timedOut{0};           // cut off at the request or response limit
};

class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(ConnectionLimits limits);
    ~GuardedServer() override;
    // Serves TLS with this certificate chain and key (PEM files); false, with the reason, when unusable.
    bool UseTls(const std::string& certFile, const std::string& keyFile, std::string& error);
    bool Tls() const { return tls != nullptr; }
    const ConnectionCounts& Counts() const { return counts; }

private:
    bool process_and_close_socket(socket_t sock) override;
    // The key an address counts under; false when over its share (nothing is then taken).
    bool Admit(const std::string& key);
    void Leave(const std::string& key);

    ConnectionLimits limits;
    ConnectionCounts counts;
    SSL_CTX* tls = nullptr;
    std::mutex addressMutex;
    std::unordered_map<std::string, int> perAddress;
};

}  // namespace purrfall_server
