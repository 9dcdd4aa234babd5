// HttpApi puts GameServices behind HTTP/JSON under /v1 (the routes are listed in README.md beside this
// file). Every answer is JSON; every failure is a 4xx or 503 with {"error", "field", "message"}, never a
// 500. Bodies are limited per route before they are parsed. Nothing logged names a token or a payload.
#pragma once

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

#include "gameservices/GameServices.h"

namespace purrfall_server {

struct HttpApiOptions {
    bool logRequests = false;
    double createsPerMinutePerAddress = 30;  // anonymous players one address may create
};

class HttpApi {
public:
    HttpApi(gameservices::GameServices& services, HttpApiOptions options);
    // Adds the routes, limits and error handlers to the server.
    void Mount(httplib::Server& server);

private:
    bool TakeCreateToken(const std::string& address);

    gameservices::GameServices& services;
    HttpApiOptions options;
    std::mutex createMutex;
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point at;
    };
    std::unordered_map<std::string, Bucket> createBuckets;
};

}  // namespace purrfall_server
