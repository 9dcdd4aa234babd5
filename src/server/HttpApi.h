// HttpApi puts GameServices behind HTTP/JSON under /v1 (the routes are listed in README.md beside this
// file). Every answer is JSON (the metrics page: Prometheus text); every failure is a 4xx or 503 with
// {"error", "field", "message"}, never a 500. Bodies are limited per route before they are parsed.
// Every request is counted for the metrics; a database failure is logged; with logRequests every
// request is logged. Nothing logged names a token or a payload.
#pragma once

#include <httplib.h>

#include <string>
#include <vector>

#include "GuardedServer.h"
#include "Metrics.h"
#include "gameservices/GameServices.h"

namespace purrfall_server {

struct HttpApiOptions {
    bool logRequests = false;
    double createsPerMinutePerAddress = 30;   // anonymous players one address may create
    std::string adminTokenSha256;             // the admin token, which alone reads /v1/metrics
    std::vector<std::string> trustedProxies;  // whose X-Forwarded-For names the client
    // A score without its game's replay is ranked as it stands (an import, a benchmark, a test of the
    // boards alone): never for players' games, whose scores wait for their replay's check.
    bool trustScores = false;
};

class HttpApi {
public:
    HttpApi(gameservices::GameServices& services, HttpApiOptions options);
    // Adds the routes, limits, error handlers and the request log to the server.
    void Mount(GuardedServer& server);

private:
    void InstallHandlers(GuardedServer& server);
    void MountOperations(GuardedServer& server);
    void MountPlayers(GuardedServer& server);
    void MountBoards(GuardedServer& server);
    void MountSlots(GuardedServer& server);
    void MountAnalytics(GuardedServer& server);
    void Count(const httplib::Request& req, const httplib::Response& res);
    void Finish(const httplib::Request& req, const httplib::Response& res);
    bool IsAdmin(const httplib::Request& req) const;
    // The client's address: the peer's, or behind a trusted proxy the last one it forwarded.
    std::string ClientAddress(const httplib::Request& req) const;

    gameservices::GameServices& services;
    HttpApiOptions options;
    Metrics metrics;
    const ConnectionCounts* connections = nullptr;
};

}  // namespace purrfall_server
