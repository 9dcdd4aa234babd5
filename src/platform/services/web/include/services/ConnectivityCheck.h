// The connectivity check: one web GET with a time-out, whose only result is whether it ended without an
// error (the reply is not read). It runs on a worker thread, so a frame never waits for the network; the
// game starts a check and looks at Result each frame.
//
// Addresses: an http(s) URL is fetched with libcurl. "embedded" names the game's own embedded services,
// which answer in process (SetInProcessHealth; by default they are always up), so an offline machine still
// plays fully. The headless driver's `network on/off` (NetworkStatus) decides every check while it is set.
//
// Main thread: Start, Result, Running. A start while a check runs is left to that check.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace purrfall {

class ConnectivityCheck {
public:
    static constexpr const char* EMBEDDED = "embedded";

    ConnectivityCheck() = default;
    ~ConnectivityCheck();
    ConnectivityCheck(const ConnectivityCheck&) = delete;
    ConnectivityCheck& operator=(const ConnectivityCheck&) = delete;

    // Begins a check of address with a time-out in seconds (at least 1); nothing while one runs. caFile, when
    // not empty, is a PEM bundle of authorities an https address is checked against (services.caFile).
    void Start(const std::string& address, double timeoutSeconds, const std::string& caFile = "");
    // True while the check runs.
    bool Running() const;
    // The last finished check: true reached, false not; nothing before the first one ends.
    std::optional<bool> Result() const;

    // The in-process health of the embedded services (true when nothing is set).
    static void SetInProcessHealth(std::function<bool()> health);

    // One blocking GET (used by the worker); true when it ended without an error.
    static bool Get(const std::string& url, double timeoutSeconds, const std::string& caFile = "");

private:
    std::thread worker;
    std::atomic<bool> running{false};
    std::atomic<int> result{-1};  // -1 none yet, 0 failed, 1 reached
};

}  // namespace purrfall
