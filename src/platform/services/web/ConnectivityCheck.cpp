/*
 * Runs one reachability check at a time on a worker thread and publishes the answer through two
 * atomics. Start launches the worker, Reach picks how to answer, and the main thread polls Running
 * and Result without blocking. An override comes first, then the embedded health function, and
 * only then a real request.
 */
#include "services/ConnectivityCheck.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "services/NetworkStatus.h"

namespace purrfall {

namespace {
std::mutex healthMutex;
std::function<bool()> inProcessHealth;

// Makes curl's global set-up run once, even when Get is called from several threads.
std::once_flag curlOnce;

// Reports the whole block as consumed; a smaller count would make curl abort the transfer with a
// write error.
size_t DiscardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

bool Reach(const std::string& address, double timeoutSeconds, const std::string& caFile) {
    if (const auto forced = NetworkStatus::Override()) return *forced;
    if (address == ConnectivityCheck::EMBEDDED) {
        std::function<bool()> health;
        {
            std::lock_guard lock(healthMutex);
            // Copied under the lock but called after it is released, so a slow health function
            // does not hold up SetInProcessHealth and may even call it.
            health = inProcessHealth;
        }
        return !health || health();
    }
    return ConnectivityCheck::Get(address, timeoutSeconds, caFile);
}
}  // namespace

ConnectivityCheck::~ConnectivityCheck() {
    // The worker writes to this object, and destroying a joinable std::thread ends the program, so
    // destruction waits for a running check.
    if (worker.joinable()) worker.join();
}

void ConnectivityCheck::SetInProcessHealth(std::function<bool()> health) {
    std::lock_guard lock(healthMutex);
    inProcessHealth = std::move(health);
}

bool ConnectivityCheck::Get(const std::string& url, double timeoutSeconds, const std::string& caFile) {
    std::call_once(curlOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    // Time-outs below one second are raised to it: 0.25 gives 1000 ms, while 2.5 gives 2500 ms.
    const long timeoutMs = long(std::max(1.0, timeoutSeconds) * 1000.0);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: safe on a worker thread
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    // The same authority as the services' own requests: a self-signed server is reachable here too.
    if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // Any completed HTTP exchange counts as reached, even a 404 reply, since curl is not asked to
    // fail on error statuses.
    return code == CURLE_OK;
}

void ConnectivityCheck::Start(const std::string& address, double timeoutSeconds, const std::string& caFile) {
    if (running.load()) return;            // the check under way answers for this request too
    if (worker.joinable()) worker.join();  // already finished: returns at once
    // Set before the thread exists, so Running is already true when Start returns.
    running.store(true);
    worker = std::thread([this, address, timeoutSeconds, caFile] {
        // The result is stored before running is cleared, so a caller that sees the check finished
        // reads its answer. Until then Result keeps giving the previous one.
        result.store(Reach(address, timeoutSeconds, caFile) ? 1 : 0);
        running.store(false);
    });
}

bool ConnectivityCheck::Running() const {
    return running.load();
}

std::optional<bool> ConnectivityCheck::Result() const {
    const int r = result.load();
    if (r < 0) return std::nullopt;
    return r == 1;
}

}  // namespace purrfall
