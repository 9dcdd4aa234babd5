// Metrics counts what the server does, for /v1/metrics in the Prometheus text format: requests by
// route, method and status, their durations as histograms per route, rate-limit refusals by limit,
// and (read when the page is asked for) the database pool and the connections.
#pragma once

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "GuardedServer.h"
#include "gameservices/Storage.h"

namespace purrfall_server {

class Metrics {
public:
    // The upper bounds of the duration buckets, in seconds.
    static constexpr std::array<double, 14> BOUNDS = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                      0.1,    0.25,  0.5,    1,     2.5,  5,     10};

    void CountRequest(const std::string& route, const std::string& method, int status, double seconds);
    // limit: "token" (a player's requests), "new_player" (players created per address).
    void CountRefusal(const std::string& limit);
    std::string Render(const gameservices::PoolUse& pool, const ConnectionCounts& connections) const;

private:
    struct Histogram {
        std::array<unsigned long, BOUNDS.size()> buckets{};
        unsigned long count = 0;
        double sum = 0;
    };
    mutable std::mutex mutex;
    std::map<std::tuple<std::string, std::string, int>, unsigned long> requests;
    std::map<std::string, Histogram> durations;
    std::map<std::string, unsigned long> refusals;
};

}  // namespace purrfall_server
