// The server's guards against one client: how many half-open connections (a request begun and never
// finished, a header line now and then) one address can hold before the server stops answering others,
// and what the rate limit kept in the database costs per request.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServicesFixtures.h"

using services_test::ServerProcess;
using services_test::TempDir;

namespace {

// A connection from 127.0.0.(2 + address) (never the checker's 127.0.0.1) that starts a request.
int HalfOpen(int port, int address) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    const std::string source = "127.0.0." + std::to_string(2 + address);
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    const char* start = "GET /v1/health HTTP/1.1\r\nHost: x\r\n";
    send(fd, start, strlen(start), MSG_NOSIGNAL);
    return fd;
}

// Milliseconds a health check from 127.0.0.1 takes, or -1 when it is not answered within 3 s.
double HealthMs(int port) {
    httplib::Client http("127.0.0.1", port);
    http.set_connection_timeout(3);
    http.set_read_timeout(3);
    auto start = std::chrono::steady_clock::now();
    auto answer = http.Get("/v1/health");
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return answer && answer->status == 200 && ms <= 3000 ? ms : -1;
}

// Opens half-open connections in steps up to 500, dripping a header line into each every 4 s, and after
// each step checks health from another address. Arg: the addresses they come from (1, or 32 sharing
// them). Counters: the connections open when health first went unanswered (0 = never, up to 500), the
// health check's time with all 500 open, and how many of the 500 the server still holds.
void BM_HalfOpenConnectionsFromOneAddress(benchmark::State& state) {
    for (auto _ : state) {
        TempDir dir;
        ServerProcess server({"--db", "sqlite:" + dir.Path() + "/half-open.db"});
        std::vector<int> open;
        double stoppedAt = 0, healthAt500 = -1;
        auto lastDrip = std::chrono::steady_clock::now();
        for (int target : {16, 32, 64, 96, 120, 128, 160, 256, 384, 500}) {
            while (static_cast<int>(open.size()) < target) {
                int fd = HalfOpen(server.Port(), static_cast<int>(open.size() % state.range(0)));
                if (fd >= 0)
                    open.push_back(fd);
                else
                    break;
            }
            if (std::chrono::steady_clock::now() - lastDrip > std::chrono::seconds(4)) {
                for (int fd : open) send(fd, "X-Drip: 1\r\n", 11, MSG_NOSIGNAL);
                lastDrip = std::chrono::steady_clock::now();
            }
            double ms = HealthMs(server.Port());
            if (ms < 0 && stoppedAt == 0) stoppedAt = target;
            if (target == 500) healthAt500 = ms;
        }
        // How many of the 500 the server still holds open (the rest it has closed).
        int held = 0;
        for (int fd : open) {
            // Closed when the server's end has said so (after any refusal it wrote first).
            char buffer[512];
            ssize_t n;
            while ((n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
            }
            held += n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? 1 : 0;
        }
        for (int fd : open) close(fd);
        state.counters["stopped_answering_at"] = stoppedAt;
        state.counters["health_ms_with_500"] = healthAt500;
        state.counters["held_of_500"] = held;
    }
}
BENCHMARK(BM_HalfOpenConnectionsFromOneAddress)
    ->ArgName("addresses")
    ->Arg(1)
    ->Arg(32)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A player's read with the token's rate limit kept in PostgreSQL (one more statement per request: an
// upsert on an unlogged table, whose commit waits for no disk) against the same read with no limit.
// Arg 0: limit off, 1: on (a limit never reached, so every request pays for the check and none is
// refused). Threads: concurrent clients, each with its own player and kept-alive connection.
struct RateServer {
    std::unique_ptr<ServerProcess> server;
    std::vector<std::pair<std::string, std::string>> players;  // path, token
};

RateServer& RateServerFor(bool limited) {
    static std::map<bool, RateServer> servers;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    RateServer& entry = servers[limited];
    if (!entry.server) {
        std::string db = services_test::PostgresCluster::Get().NewDatabase();
        entry.server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--db", db, "--rate-limit", limited ? "1000000" : "0", "--rate-burst",
                                     "1000000", "--db-connections", "32", "--new-players-per-minute", "0"});
        httplib::Client http("127.0.0.1", entry.server->Port());
        for (int i = 0; i < 64; ++i) {
            auto created = http.Post("/v1/players", "{}", "application/json");
            auto body = nlohmann::json::parse(created->body);
            entry.players.push_back({"/v1/players/" + body["player_id"].get<std::string>(), body["token"]});
        }
    }
    return entry;
}

void BM_PlayerReadWithSharedRateLimit(benchmark::State& state) {
    RateServer& rate = RateServerFor(state.range(0) == 1);
    const auto& [path, token] =
        rate.players[static_cast<std::size_t>(state.thread_index()) % rate.players.size()];
    httplib::Client http("127.0.0.1", rate.server->Port());
    http.set_keep_alive(true);
    httplib::Headers headers = {{"Authorization", "Bearer " + token}};
    for (auto _ : state) {
        auto answer = http.Get(path.c_str(), headers);
        if (!answer || answer->status != 200) state.SkipWithError("the read failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerReadWithSharedRateLimit)
    ->ArgName("limited")
    ->Arg(0)
    ->Arg(1)
    ->Threads(1)
    ->Threads(16)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
