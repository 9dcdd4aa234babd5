// The services server under load: a board of 1,000,000 players, 64 concurrent HTTP clients asking ranks
// and reporting scores, against purrfall-services on SQLite and on PostgreSQL (a durable cluster: fsync
// and synchronous commit on). Counters give p50 / p99 latency per kind of request and requests per second.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "ServicesFixtures.h"
#include "gameservices/GameServices.h"

namespace {

using Clock = std::chrono::steady_clock;
// PURRFALL_BENCH_PLAYERS sets another board size (a quicker look while tuning).
const int PLAYERS =
    std::getenv("PURRFALL_BENCH_PLAYERS") ? std::atoi(std::getenv("PURRFALL_BENCH_PLAYERS")) : 1000000;
const int CLIENTS = 64;
const char* BOARD = "purrfall.normal";

std::string Hex(std::uint64_t value, int digits) {
    std::string text(digits, '0');
    for (int i = digits - 1; i >= 0 && value; --i, value >>= 4) text[i] = "0123456789abcdef"[value & 15];
    return text;
}
std::string PlayerId(int i) {
    return Hex(0xb0a2d000ull, 16) + Hex(i, 16);
}
std::string Secret(int i) {
    return Hex(0x5ec2e7ull * (i + 1), 32) + Hex(i * 2654435761ull, 32);
}
std::string Token(int i) {
    return PlayerId(i) + "." + Secret(i);
}

// Scores of a popular game: most near the middle, a long tail up.
std::int64_t RandomScore(std::mt19937_64& random) {
    std::normal_distribution<double> score(20000, 8000);
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(score(random)), 0, 100000000);
}

// One seeded database and a server on it, made on first use and kept for every run.
struct Site {
    std::unique_ptr<services_test::TempDir> dir;
    std::unique_ptr<services_test::PostgresCluster> cluster;
    std::unique_ptr<services_test::ServerProcess> server;

    explicit Site(const std::string& kind) : dir(std::make_unique<services_test::TempDir>()) {
        std::string url = "sqlite:" + dir->Path() + "/bench.db";
        if (kind == "postgresql") {
            cluster = std::make_unique<services_test::PostgresCluster>(
                "-c max_connections=200 -c shared_buffers=512MB -c max_wal_size=4GB");
            url = cluster->NewDatabase();
        }
        {
            gameservices::ServicesConfig config;
            config.boards = gameservices::DefaultBoards();
            gameservices::GameServices services(gameservices::OpenStorage(url, 2), config);
            std::mt19937_64 random(1);
            auto started = Clock::now();
            for (int chunk = 0; chunk < PLAYERS; chunk += 50000) {
                std::vector<gameservices::GameServices::ImportRow> rows;
                for (int i = chunk; i < std::min(PLAYERS, chunk + 50000); ++i)
                    rows.push_back({PlayerId(i), Secret(i), RandomScore(random)});
                auto result = services.ImportScores(BOARD, rows);
                if (!result.IsOk()) throw std::runtime_error("seeding failed: " + result.message);
            }
            std::fprintf(stderr, "seeded %d players on %s in %.1f s\n", PLAYERS, kind.c_str(),
                         std::chrono::duration<double>(Clock::now() - started).count());
        }
        server = std::make_unique<services_test::ServerProcess>(std::vector<std::string>{
            "--db", url, "--rate-limit", "0", "--threads", "160", "--db-connections", "64"});
    }

    static Site& Get(const std::string& kind) {
        static std::map<std::string, std::unique_ptr<Site>> sites;
        auto& site = sites[kind];
        if (!site) site = std::make_unique<Site>(kind);
        return *site;
    }
};

double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[at];
}

// clientCount clients (64 unless said), each with a kept-alive connection, send requestsPerClient requests;
// reportShare of them are score reports of a random player, the rest rank queries of a random player.
void RunLoad(benchmark::State& state, const std::string& kind, double reportShare, int requestsPerClient,
             int clientCount = CLIENTS) {
    Site& site = Site::Get(kind);
    for (auto _ : state) {
        std::vector<std::vector<double>> rankMs(clientCount), reportMs(clientCount);
        std::atomic<int> failures = 0;
        auto started = Clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < clientCount; ++c)
            clients.emplace_back([&, c] {
                httplib::Client http("127.0.0.1", site.server->Port());
                http.set_keep_alive(true);
                http.set_tcp_nodelay(true);
                http.set_read_timeout(60);
                std::mt19937_64 random(c * 7919 + static_cast<std::uint64_t>(state.iterations()));
                std::uniform_int_distribution<int> player(0, PLAYERS - 1);
                std::uniform_real_distribution<double> kindOf(0, 1);
                for (int r = 0; r < requestsPerClient; ++r) {
                    int p = player(random);
                    httplib::Headers auth = {{"Authorization", "Bearer " + Token(p)}};
                    bool report = kindOf(random) < reportShare;
                    auto begin = Clock::now();
                    httplib::Result result =
                        report
                            ? http.Post(
                                  ("/v1/boards/" + std::string(BOARD) + "/players/" + PlayerId(p) + "/score")
                                      .c_str(),
                                  auth, nlohmann::json{{"score", RandomScore(random)}}.dump(),
                                  "application/json")
                            : http.Get(
                                  ("/v1/boards/" + std::string(BOARD) + "/players/" + PlayerId(p) + "/rank")
                                      .c_str(),
                                  auth);
                    double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
                    if (!result || result->status != 200) {
                        if (++failures <= 3)
                            std::fprintf(
                                stderr, "failed after %.0f ms: %d %s\n",
                                std::chrono::duration<double, std::milli>(Clock::now() - begin).count(),
                                result ? result->status : 0,
                                result ? result->body.c_str() : httplib::to_string(result.error()).c_str());
                    }
                    (report ? reportMs : rankMs)[c].push_back(ms);
                }
            });
        for (auto& client : clients) client.join();
        double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        state.SetIterationTime(seconds);
        std::vector<double> ranks, reports;
        for (int c = 0; c < clientCount; ++c) {
            ranks.insert(ranks.end(), rankMs[c].begin(), rankMs[c].end());
            reports.insert(reports.end(), reportMs[c].begin(), reportMs[c].end());
        }
        state.counters["req_per_s"] = (ranks.size() + reports.size()) / seconds;
        if (!ranks.empty()) {
            state.counters["rank_p50_ms"] = Percentile(ranks, 0.50);
            state.counters["rank_p99_ms"] = Percentile(ranks, 0.99);
        }
        if (!reports.empty()) {
            state.counters["report_p50_ms"] = Percentile(reports, 0.50);
            state.counters["report_p99_ms"] = Percentile(reports, 0.99);
        }
        state.counters["failures"] = failures.load();
    }
}

// One client alone: what a rank costs without queueing behind 63 others.
void BM_RankOneClient_SQLite(benchmark::State& state) {
    RunLoad(state, "sqlite", 0.0, 2000, 1);
}
void BM_RankOneClient_PostgreSQL(benchmark::State& state) {
    RunLoad(state, "postgresql", 0.0, 2000, 1);
}
void BM_Rank_SQLite(benchmark::State& state) {
    RunLoad(state, "sqlite", 0.0, 400);
}
void BM_Rank_PostgreSQL(benchmark::State& state) {
    RunLoad(state, "postgresql", 0.0, 400);
}
void BM_Mixed_SQLite(benchmark::State& state) {
    RunLoad(state, "sqlite", 0.5, 200);
}
void BM_Mixed_PostgreSQL(benchmark::State& state) {
    RunLoad(state, "postgresql", 0.5, 300);
}
void BM_Report_PostgreSQL(benchmark::State& state) {
    RunLoad(state, "postgresql", 1.0, 150);
}

BENCHMARK(BM_RankOneClient_SQLite)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rank_SQLite)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mixed_SQLite)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankOneClient_PostgreSQL)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rank_PostgreSQL)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mixed_PostgreSQL)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_PostgreSQL)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
