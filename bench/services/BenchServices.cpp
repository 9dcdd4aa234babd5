// The services server under load, side by side with what a leaderboard store can do on the same machine
// and the same players: purrfall-services on SQLite and on PostgreSQL (a durable cluster: fsync and
// synchronous commit on), Redis 7 sorted sets (ZADD GT, ZREVRANK + ZCARD; append-only file with appendfsync
// always, so a write is on disk before its answer, as ours are) and the plain count(*) rank as the floor.
// Boards of 10,000 and 1,000,000 players; 64 concurrent clients (and one alone) asking ranks and reporting
// scores. Each row gives requests per second, p50 / p99 latency per kind of request, the CPU the serving
// side spent per request (server and database processes, or Redis), and vs_redis: the row's throughput
// over Redis' for the same work and board. The SyncDisk rows give the disk's own sync latency, the floor
// under every durable write's.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "LoopbackPort.h"
#include "ServicesFixtures.h"
#include "gameservices/GameServices.h"

namespace {

using Clock = std::chrono::steady_clock;
// PURRFALL_BENCH_PLAYERS sets another size for the big board (a quicker look while tuning).
const int PLAYERS =
    std::getenv("PURRFALL_BENCH_PLAYERS") ? std::atoi(std::getenv("PURRFALL_BENCH_PLAYERS")) : 1000000;
// PURRFALL_BENCH_DB_CONNECTIONS sets the servers' database connections (--db-connections).
const char* DB_CONNECTIONS =
    std::getenv("PURRFALL_BENCH_DB_CONNECTIONS") ? std::getenv("PURRFALL_BENCH_DB_CONNECTIONS") : "64";
const int SMALL = 10000;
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

// CPU seconds (user + system) of a process; withReaped adds its children that have ended (PostgreSQL's
// postmaster reaps the backends and workers that exit during a run).
double ProcessCpuSeconds(pid_t pid, bool withReaped = false) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t end = text.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 17 && fields >> field; ++i)
        if (i == 14 || i == 15 || (withReaped && (i == 16 || i == 17))) ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}
// A process with its live and ended children.
double TreeCpuSeconds(pid_t root) {
    double total = ProcessCpuSeconds(root, true);
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t end = text.rfind(')');
        if (end == std::string::npos) continue;
        std::istringstream fields(text.substr(end + 2));
        std::string state;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == root) total += ProcessCpuSeconds(std::stoi(name));
    }
    return total;
}
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// A Redis connection speaking RESP, one request at a time (a pipeline of a few commands per request).
class RedisConnection {
public:
    explicit RedisConnection(int port) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot reach redis-server");
        int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~RedisConnection() { close(fd); }
    void Command(const std::vector<std::string>& args) {
        out += "*" + std::to_string(args.size()) + "\r\n";
        for (const std::string& arg : args) out += "$" + std::to_string(arg.size()) + "\r\n" + arg + "\r\n";
    }
    // Sends what was queued and reads one reply per command: integers (nil reads as -1).
    std::vector<long long> Replies(int count) {
        for (std::size_t sent = 0; sent < out.size();) {
            ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) throw std::runtime_error("redis: send failed");
            sent += static_cast<std::size_t>(n);
        }
        out.clear();
        std::vector<long long> values;
        for (int i = 0; i < count; ++i) {
            std::string line = Line();
            if (line.empty() || line[0] == '-') throw std::runtime_error("redis: " + line);
            if (line[0] == '$') {
                long long size = std::stoll(line.substr(1));
                values.push_back(-1);
                if (size >= 0) Take(static_cast<std::size_t>(size) + 2);
            } else if (line[0] == ':') {
                values.push_back(std::stoll(line.substr(1)));
            } else {
                values.push_back(0);
            }
        }
        return values;
    }

private:
    void Fill() {
        char chunk[16384];
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) throw std::runtime_error("redis: connection closed");
        in.append(chunk, static_cast<std::size_t>(n));
    }
    std::string Line() {
        std::size_t end;
        while ((end = in.find("\r\n", at)) == std::string::npos) Fill();
        std::string line = in.substr(at, end - at);
        at = end + 2;
        Compact();
        return line;
    }
    void Take(std::size_t bytes) {
        while (in.size() - at < bytes) Fill();
        at += bytes;
        Compact();
    }
    void Compact() {
        if (at == in.size()) in.clear(), at = 0;
    }
    int fd = -1;
    std::string out, in;
    std::size_t at = 0;
};

// A redis-server from the Debian package on a free loopback port, in a folder of its own.
struct RedisServer {
    services_test::TempDir dir{geteuid() == 0 ? "/tmp" : ""};
    pid_t pid = -1;
    int port = 0;

    RedisServer() {
        port = purrfall::test::UnusedLoopbackPort();
        pid = fork();
        if (pid == 0) {
            if (chdir(dir.Path().c_str()) != 0) _exit(127);
            std::string portText = std::to_string(port);
            execl("/usr/bin/redis-server", "redis-server", "--port", portText.c_str(), "--bind", "127.0.0.1",
                  "--save", "", "--appendonly", "yes", "--appendfsync", "always", "--dir", dir.Path().c_str(),
                  "--logfile", (dir.Path() + "/redis.log").c_str(), "--protected-mode", "no",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 500; ++i) {
            try {
                RedisConnection probe(port);
                probe.Command({"PING"});
                probe.Replies(1);
                return;
            } catch (const std::exception&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        throw std::runtime_error("redis-server did not start");
    }
    ~RedisServer() {
        kill(pid, SIGKILL);
        int status;
        waitpid(pid, &status, 0);
    }
};

// One seeded store of a kind and size, made on first use and kept for every run.
struct Site {
    std::string kind;  // "sqlite", "postgresql" or "redis"
    int players = 0;
    std::unique_ptr<services_test::TempDir> dir;
    std::unique_ptr<services_test::PostgresCluster> cluster;
    std::unique_ptr<services_test::ServerProcess> server;
    std::unique_ptr<RedisServer> redis;
    std::string url;

    Site(const std::string& kind, int players)
        : kind(kind), players(players), dir(std::make_unique<services_test::TempDir>()) {
        std::mt19937_64 random(1);
        auto started = Clock::now();
        if (kind == "redis") {
            redis = std::make_unique<RedisServer>();
            RedisConnection seed(redis->port);
            for (int chunk = 0; chunk < players; chunk += 1000) {
                std::vector<std::string> args = {"ZADD", BOARD};
                for (int i = chunk; i < std::min(players, chunk + 1000); ++i)
                    args.insert(args.end(), {std::to_string(RandomScore(random)), PlayerId(i)});
                seed.Command(args);
                seed.Replies(1);
            }
        } else {
            url = "sqlite:" + dir->Path() + "/bench.db";
            if (kind == "postgresql") {
                cluster = std::make_unique<services_test::PostgresCluster>(
                    "-c max_connections=200 -c shared_buffers=512MB -c max_wal_size=4GB");
                url = cluster->NewDatabase();
            }
            gameservices::ServicesConfig config;
            config.boards = gameservices::DefaultBoards();
            gameservices::GameServices services(gameservices::OpenStorage(url, 2), config);
            for (int chunk = 0; chunk < players; chunk += 50000) {
                std::vector<gameservices::GameServices::ImportRow> rows;
                for (int i = chunk; i < std::min(players, chunk + 50000); ++i)
                    rows.push_back({PlayerId(i), Secret(i), RandomScore(random)});
                auto result = services.ImportScores(BOARD, rows);
                if (!result.IsOk()) throw std::runtime_error("seeding failed: " + result.message);
            }
        }
        if (kind == "postgresql") {
            // What a running database has had time to do: statistics and the visibility map are up to date.
            auto storage = gameservices::OpenStorage(url, 1);
            storage->SetQueries({});
            storage->Acquire()->Execute("VACUUM ANALYZE");
        }
        std::fprintf(stderr, "seeded %d players on %s in %.1f s\n", players, kind.c_str(),
                     std::chrono::duration<double>(Clock::now() - started).count());
        if (kind != "redis")
            server = std::make_unique<services_test::ServerProcess>(std::vector<std::string>{
                "--db", url, "--rate-limit", "0", "--threads", "160", "--db-connections", DB_CONNECTIONS});
    }

    // CPU seconds spent so far by the serving side: the server, and its database where that is a process
    // of its own (PostgreSQL, or Redis alone).
    std::pair<double, double> ServingCpuSeconds() const {
        if (redis) return {0, ProcessCpuSeconds(redis->pid)};
        return {server ? ProcessCpuSeconds(server->Pid()) : 0,
                cluster ? TreeCpuSeconds(cluster->ServerPid()) : 0};
    }

    static Site& Get(const std::string& kind, int players) {
        static std::map<std::pair<std::string, int>, std::unique_ptr<Site>> sites;
        auto& site = sites[{kind, players}];
        if (!site) site = std::make_unique<Site>(kind, players);
        return *site;
    }
};

double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[at];
}

// One client's connection: a request is a rank query or a score report of a player.
class LoadClient {
public:
    virtual ~LoadClient() = default;
    virtual bool Request(bool report, int player, std::int64_t score) = 0;
};

class HttpLoadClient : public LoadClient {
public:
    explicit HttpLoadClient(int port) : http("127.0.0.1", port) {
        http.set_keep_alive(true);
        http.set_tcp_nodelay(true);
        http.set_read_timeout(60);
    }
    bool Request(bool report, int player, std::int64_t score) override {
        httplib::Headers auth = {{"Authorization", "Bearer " + Token(player)}};
        std::string path = "/v1/boards/" + std::string(BOARD) + "/players/" + PlayerId(player);
        httplib::Result result = report
                                     ? http.Post((path + "/score").c_str(), auth,
                                                 nlohmann::json{{"score", score}}.dump(), "application/json")
                                     : http.Get((path + "/rank").c_str(), auth);
        if (result && result->status == 200) return true;
        if (++reported <= 3)
            std::fprintf(stderr, "failed: %d %s\n", result ? result->status : 0,
                         result ? result->body.c_str() : httplib::to_string(result.error()).c_str());
        return false;
    }

private:
    httplib::Client http;
    int reported = 0;
};

// The same answers as the server's (rank and total; a report keeps the best and answers its rank).
class RedisLoadClient : public LoadClient {
public:
    explicit RedisLoadClient(int port) : redis(port) {}
    bool Request(bool report, int player, std::int64_t score) override {
        const std::string member = PlayerId(player);
        if (report) redis.Command({"ZADD", BOARD, "GT", std::to_string(score), member});
        redis.Command({"ZREVRANK", BOARD, member});
        redis.Command({"ZCARD", BOARD});
        std::vector<long long> replies = redis.Replies(report ? 3 : 2);
        return replies[replies.size() - 2] >= 0;
    }

private:
    RedisConnection redis;
};

// The floor: a rank counted from the scores themselves (the player's entry, the entries before it and
// the board's total), straight on the database without the server.
const char* COUNT_RANK =
    "SELECT (SELECT count(*) FROM scores WHERE board = $1 AND sort_key < s.sort_key), "
    "(SELECT count(*) FROM scores WHERE board = $1) FROM scores s WHERE s.board = $1 AND s.player = $2";

class CountLoadClient : public LoadClient {
public:
    explicit CountLoadClient(gameservices::Storage& storage) : storage(storage) {}
    bool Request(bool, int player, std::int64_t) override {
        auto session = storage.Acquire();
        return !session->Run(0, {std::string(BOARD), PlayerId(player)}).Empty();
    }

private:
    gameservices::Storage& storage;
};

struct Load {
    std::string store;       // "sqlite", "postgresql", "redis", "count-sqlite", "count-postgresql"
    int players = PLAYERS;   // the board's size
    double reportShare = 0;  // the share of requests that report a score, the rest ask a rank
    int requestsPerClient = 400;
    int clients = CLIENTS;
};

// Throughput of the Redis rows, by work and board size, for the other rows' ratio.
std::map<std::string, double>& RedisThroughput() {
    static std::map<std::string, double> rates;
    return rates;
}

// The load's clients, each with a connection of its own, send requestsPerClient requests of random players.
void RunLoad(benchmark::State& state, const Load& load) {
    const bool counting = load.store.rfind("count-", 0) == 0;
    Site& site = Site::Get(counting ? load.store.substr(6) : load.store, load.players);
    std::unique_ptr<gameservices::Storage> direct;
    if (counting) {
        direct = gameservices::OpenStorage(site.url, static_cast<std::size_t>(load.clients));
        direct->SetQueries({COUNT_RANK});
    }
    const std::string work = std::to_string(load.reportShare) + "/" + std::to_string(load.clients) + "/" +
                             std::to_string(load.players);
    for (auto _ : state) {
        std::vector<std::vector<double>> rankMs(load.clients), reportMs(load.clients);
        std::atomic<int> failures = 0;
        std::atomic<double> clientCpu = 0;
        const auto cpuBefore = site.ServingCpuSeconds();
        auto started = Clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < load.clients; ++c)
            clients.emplace_back([&, c] {
                const double cpuStart = ThreadCpuSeconds();
                std::unique_ptr<LoadClient> client;
                if (site.redis)
                    client = std::make_unique<RedisLoadClient>(site.redis->port);
                else if (direct)
                    client = std::make_unique<CountLoadClient>(*direct);
                else
                    client = std::make_unique<HttpLoadClient>(site.server->Port());
                std::mt19937_64 random(c * 7919 + static_cast<std::uint64_t>(state.iterations()));
                std::uniform_int_distribution<int> player(0, load.players - 1);
                std::uniform_real_distribution<double> kindOf(0, 1);
                for (int r = 0; r < load.requestsPerClient; ++r) {
                    const int p = player(random);
                    const bool report = kindOf(random) < load.reportShare;
                    const std::int64_t score = RandomScore(random);
                    auto begin = Clock::now();
                    if (!client->Request(report, p, score)) ++failures;
                    (report ? reportMs : rankMs)[c].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
                }
                // SQLite's floor runs in this process: its clients' CPU is the serving side's.
                if (direct && site.kind == "sqlite") clientCpu.fetch_add(ThreadCpuSeconds() - cpuStart);
            });
        for (auto& client : clients) client.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        const auto cpuAfter = site.ServingCpuSeconds();
        const double databaseCpu = cpuAfter.second - cpuBefore.second;
        const double cpu = cpuAfter.first - cpuBefore.first + databaseCpu + clientCpu;
        state.SetIterationTime(seconds);
        std::vector<double> ranks, reports;
        for (int c = 0; c < load.clients; ++c) {
            ranks.insert(ranks.end(), rankMs[c].begin(), rankMs[c].end());
            reports.insert(reports.end(), reportMs[c].begin(), reportMs[c].end());
        }
        const double requests = static_cast<double>(ranks.size() + reports.size());
        const double rate = requests / seconds;
        state.counters["req_per_s"] = rate;
        state.counters["cpu_ms_per_req"] = cpu * 1000 / requests;
        // The database's share of it (PostgreSQL's processes; SQLite runs inside the server).
        if (site.cluster) state.counters["db_cpu_share"] = databaseCpu / cpu;
        if (!ranks.empty()) {
            state.counters["rank_p50_ms"] = Percentile(ranks, 0.50);
            state.counters["rank_p99_ms"] = Percentile(ranks, 0.99);
        }
        if (!reports.empty()) {
            state.counters["report_p50_ms"] = Percentile(reports, 0.50);
            state.counters["report_p99_ms"] = Percentile(reports, 0.99);
        }
        if (load.store == "redis")
            RedisThroughput()[work] = rate;
        else if (RedisThroughput().count(work))
            state.counters["vs_redis"] = rate / RedisThroughput()[work];
        state.counters["failures"] = failures.load();
    }
}

void Register(const std::string& name, Load load) {
    benchmark::RegisterBenchmark(name.c_str(), [load](benchmark::State& state) { RunLoad(state, load); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

// What a durable write costs on this disk at best, the floor under every report's latency: a file in the
// benchmark's temporary folder grown by `bytes` and synced (fdatasync), 200 times. 4 KiB is what Redis'
// log adds for a handful of writes; 256 KiB is what a SQLite batch of a dozen reports adds to its log
// (every page it changes, 4 KiB each).
void SyncDisk(benchmark::State& state, std::size_t bytes) {
    services_test::TempDir dir;
    const std::string path = dir.Path() + "/sync.dat";
    const std::string block(bytes, 'x');
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) throw std::runtime_error("cannot create " + path);
        std::vector<double> ms;
        const auto started = Clock::now();
        for (int i = 0; i < 200; ++i) {
            if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
                throw std::runtime_error("cannot write " + path);
            const auto begin = Clock::now();
            fdatasync(fd);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        }
        close(fd);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        state.counters["sync_p50_ms"] = Percentile(ms, 0.50);
        state.counters["sync_p99_ms"] = Percentile(ms, 0.99);
    }
}

// Redis first in each group, so the rows after it have its throughput to compare with.
const bool REGISTERED = [] {
    for (std::size_t kib : {4, 256})
        benchmark::RegisterBenchmark(("SyncDisk/KiB:" + std::to_string(kib)).c_str(),
                                     [kib](benchmark::State& state) { SyncDisk(state, kib * 1024); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    const std::vector<std::pair<std::string, std::string>> stores = {
        {"Redis", "redis"}, {"SQLite", "sqlite"}, {"PostgreSQL", "postgresql"}};
    for (int players : {SMALL, PLAYERS}) {
        const std::string size = "/players:" + std::to_string(players);
        // One client alone: what a rank costs without queueing behind 63 others.
        for (const auto& [name, store] : stores)
            Register("RankOneClient_" + name + size, {store, players, 0.0, 4000, 1});
        for (const auto& [name, store] : stores) Register("Rank_" + name + size, {store, players, 0.0, 400});
        for (const auto& [name, store] : stores)
            Register("Report_" + name + size, {store, players, 1.0, 150});
        for (const auto& [name, store] : stores)
            if (store != "redis") Register("Mixed_" + name + size, {store, players, 0.5, 200});
    }
    // The floor: the rank counted from the scores at each request.
    const int counts = PLAYERS >= 100000 ? 4 : 40;
    Register("Rank_CountSQLite/players:" + std::to_string(PLAYERS), {"count-sqlite", PLAYERS, 0.0, counts});
    Register("Rank_CountPostgreSQL/players:" + std::to_string(PLAYERS),
             {"count-postgresql", PLAYERS, 0.0, counts});
    return true;
}();

}  // namespace
