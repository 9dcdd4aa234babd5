/*
 * Tallies requests and rate-limit refusals in maps under one mutex and turns them into a page of
 * Prometheus text on demand. CountRequest and CountRefusal create a series the first time its
 * labels are seen; Render reads the same maps while holding the lock, so a page never shows a
 * request half counted. Pool and connection figures are not stored here: the caller hands them to
 * Render, which prints them as they stand.
 */
#include "Metrics.h"

#include <cstdio>

namespace purrfall_server {
namespace {

// Nine significant digits print the bucket bounds as they are written, 0.0005 as "0.0005" and 10
// as "10", so a bucket's le label stays the same from page to page.
std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

void Header(std::string& out, const char* name, const char* type, const char* help) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

}  // namespace

void Metrics::CountRequest(const std::string& route, const std::string& method, int status, double seconds) {
    std::lock_guard lock(mutex);
    ++requests[{route, method, status}];
    Histogram& histogram = durations[route];
    // Buckets are cumulative, as Prometheus expects: a request adds to each bucket whose bound it
    // does not exceed. One of 0.03 s misses the six bounds up to 0.025 and adds to the eight from
    // 0.05 to 10; one of 12 s adds to none and shows only in count, which Render prints as +Inf.
    for (std::size_t i = 0; i < BOUNDS.size(); ++i)
        if (seconds <= BOUNDS[i]) ++histogram.buckets[i];
    ++histogram.count;
    histogram.sum += seconds;
}

void Metrics::CountRefusal(const std::string& limit) {
    std::lock_guard lock(mutex);
    ++refusals[limit];
}

std::string Metrics::Render(const gameservices::PoolUse& pool, const ConnectionCounts& connections) const {
    std::string out;
    std::lock_guard lock(mutex);
    Header(out, "purrfall_http_requests_total", "counter", "Requests answered, by route, method and status.");
    for (const auto& [key, count] : requests) {
        const auto& [route, method, status] = key;
        out += "purrfall_http_requests_total{route=\"" + route + "\",method=\"" + method + "\",status=\"" +
               std::to_string(status) + "\"} " + std::to_string(count) + "\n";
    }
    Header(out, "purrfall_http_request_duration_seconds", "histogram",
           "Time from a request's headers read to its answer written, by route.");
    for (const auto& [route, histogram] : durations) {
        const std::string label =
            "purrfall_http_request_duration_seconds_bucket{route=\"" + route + "\",le=\"";
        for (std::size_t i = 0; i < BOUNDS.size(); ++i)
            out += label + Number(BOUNDS[i]) + "\"} " + std::to_string(histogram.buckets[i]) + "\n";
        out += label + "+Inf\"} " + std::to_string(histogram.count) + "\n";
        out += "purrfall_http_request_duration_seconds_sum{route=\"" + route + "\"} " +
               Number(histogram.sum) + "\n";
        out += "purrfall_http_request_duration_seconds_count{route=\"" + route + "\"} " +
               std::to_string(histogram.count) + "\n";
    }
    Header(out, "purrfall_rate_limited_total", "counter", "Requests refused by a rate limit, by limit.");
    // The limits are listed by name so that each has a line from the start, at 0 before its first
    // refusal. A new limit passed to CountRefusal must be added here too, or it is counted but not
    // printed. connections_per_address comes from the connection counts, not from the refusals
    // map.
    for (const char* limit : {"token", "new_player", "connections_per_address"}) {
        auto it = refusals.find(limit);
        unsigned long count = std::string(limit) == "connections_per_address"
                                  ? connections.refusedPerAddress.load()
                              : it == refusals.end() ? 0
                                                     : it->second;
        out += std::string("purrfall_rate_limited_total{limit=\"") + limit + "\"} " + std::to_string(count) +
               "\n";
    }
    Header(out, "purrfall_db_pool_connections", "gauge",
           "Database connections: the most the pool opens, open, in use.");
    out += "purrfall_db_pool_connections{state=\"max\"} " + std::to_string(pool.size) + "\n";
    out += "purrfall_db_pool_connections{state=\"open\"} " + std::to_string(pool.open) + "\n";
    out += "purrfall_db_pool_connections{state=\"in_use\"} " + std::to_string(pool.leased) + "\n";
    Header(out, "purrfall_db_pool_waits_total", "counter",
           "Requests that waited for a free database connection.");
    out += "purrfall_db_pool_waits_total " + std::to_string(pool.waits) + "\n";
    Header(out, "purrfall_connections_open", "gauge",
           "Client connections open (being served, or waiting for a request).");
    out += "purrfall_connections_open " + std::to_string(connections.open.load()) + "\n";
    Header(out, "purrfall_connections_waiting", "gauge",
           "Of them, connections waiting for a request's head (on no request thread).");
    out += "purrfall_connections_waiting " + std::to_string(connections.waiting.load()) + "\n";
    Header(out, "purrfall_connections_timed_out_total", "counter",
           "Connections cut off because a request or its answer took longer than its limit.");
    out += "purrfall_connections_timed_out_total " + std::to_string(connections.timedOut.load()) + "\n";
    return out;
}

}  // namespace purrfall_server
