// What keeps one client from stopping purrfall-services, and what it refuses before a database sees
// it, on both backends: half-open connections, requests dripped byte by byte, ids and names that are
// not text a database stores, impossible days, and rate limits that hold across servers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ServicesFixtures.h"

using nlohmann::json;
using services_test::FreshDatabase;
using services_test::ServerProcess;
using services_test::TempDir;

namespace {

const char* ADMIN_TOKEN = "maker-admin-token-0123456789";

// A connection from the given loopback address to the server.
int ConnectFrom(const char* from, int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the server closed the connection within the time (reading away what it sent first).
bool ClosedWithin(int fd, int ms) {
    char buffer[512];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return false;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return true;
    }
}

struct Answer {
    int status = 0;
    json body;
};

Answer Call(httplib::Client& http, const std::string& method, const std::string& path,
            const std::string& body = "", const std::string& token = "") {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    httplib::Result result = method == "GET"   ? http.Get(path.c_str(), headers)
                             : method == "PUT" ? http.Put(path.c_str(), headers, body, "application/json")
                                               : http.Post(path.c_str(), headers, body, "application/json");
    if (!result) return {};
    return {result->status, json::parse(result->body, nullptr, false)};
}

class ServerGuardsTest : public ::testing::TestWithParam<std::string> {};

// 500 connections from one address, each a request begun and never finished, take its share of the
// request threads and no more: health checks from another address are answered within 3 s.
TEST_P(ServerGuardsTest, HalfOpenConnectionsFromOneAddressLeaveOthersAnswered) {
    TempDir dir;
    ServerProcess server({"--db", FreshDatabase(GetParam(), dir)});
    std::vector<int> open;
    for (int i = 0; i < 500; ++i) {
        int fd = ConnectFrom("127.0.0.2", server.Port());
        ASSERT_GE(fd, 0) << "connection " << i;
        send(fd, "GET /v1/health HTTP/1.1\r\nHost: x\r\n", 35, MSG_NOSIGNAL);
        open.push_back(fd);
    }
    httplib::Client http("127.0.0.1", server.Port());
    http.set_connection_timeout(3);
    http.set_read_timeout(3);
    for (int check = 0; check < 3; ++check) {
        auto answer = http.Get("/v1/health");
        ASSERT_TRUE(answer) << "health check " << check << " unanswered within 3 s";
        EXPECT_EQ(answer->status, 200);
    }
    // The connections over the address's share were closed, each told why.
    int closed = 0;
    for (int fd : open) closed += ClosedWithin(fd, 0) ? 1 : 0;
    EXPECT_GE(closed, 500 - 16);
    for (int fd : open) close(fd);
}

// Connections waiting for a request's head, new or kept alive between requests, hold no request thread:
// four threads serve everyone while fifty such connections wait.
TEST_P(ServerGuardsTest, WaitingForARequestTakesNoRequestThread) {
    TempDir dir;
    ServerProcess server(
        {"--db", FreshDatabase(GetParam(), dir), "--threads", "4", "--connections-per-address", "100"});
    std::vector<int> open;
    for (int i = 0; i < 25; ++i) {
        int begun = ConnectFrom("127.0.0.2", server.Port());
        send(begun, "GET /v1/health HTTP/1.1\r\nHost: x\r\n", 35, MSG_NOSIGNAL);
        // A kept-alive connection that has had its answer and stays open.
        int kept = ConnectFrom("127.0.0.3", server.Port());
        const char* request = "GET /v1/live HTTP/1.1\r\nHost: x\r\n\r\n";
        send(kept, request, strlen(request), MSG_NOSIGNAL);
        char answer[512];
        pollfd p{kept, POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 10000), 1);
        ASSERT_GT(recv(kept, answer, sizeof answer, 0), 0);
        open.insert(open.end(), {begun, kept});
    }
    httplib::Client http("127.0.0.1", server.Port());
    http.set_connection_timeout(3);
    http.set_read_timeout(3);
    for (int check = 0; check < 3; ++check) {
        auto answer = http.Get("/v1/health");
        ASSERT_TRUE(answer) << "health check " << check << " unanswered within 3 s";
        EXPECT_EQ(answer->status, 200);
    }
    for (int fd : open) close(fd);
}

// A request dripped a header line at a time is cut off when its total time is up, though no single
// read ever waits long.
TEST_P(ServerGuardsTest, ARequestDrippedByteByByteIsCutOffAtItsTimeLimit) {
    TempDir dir;
    ServerProcess server({"--db", FreshDatabase(GetParam(), dir), "--request-time-limit", "1"});
    int fd = ConnectFrom("127.0.0.1", server.Port());
    send(fd, "GET /v1/health HTTP/1.1\r\n", 25, MSG_NOSIGNAL);
    bool closed = false;
    for (int drip = 0; drip < 100 && !closed; ++drip) {  // 20 s of drips at most
        send(fd, "X", 1, MSG_NOSIGNAL);
        closed = ClosedWithin(fd, 200);
    }
    EXPECT_TRUE(closed);
    close(fd);
    httplib::Client http("127.0.0.1", server.Port());
    EXPECT_EQ(Call(http, "GET", "/v1/health").status, 200);
}

// Ids, names and days that a database could not store or that name nothing are refused before any
// database sees them, with the same answers on both backends.
TEST_P(ServerGuardsTest, TextNoDatabaseStoresIsRefusedTheSameOnBothBackends) {
    TempDir dir;
    std::string tokenFile = dir.Path() + "/admin";
    std::ofstream(tokenFile) << ADMIN_TOKEN;
    ServerProcess server(
        {"--db", FreshDatabase(GetParam(), dir), "--rate-limit", "0", "--admin-token-file", tokenFile});
    httplib::Client http("127.0.0.1", server.Port());
    Answer created = Call(http, "POST", "/v1/players", "{}");
    const std::string id = created.body["player_id"], token = created.body["token"];
    struct Case {
        const char* method;
        std::string path, body;
        int status;
        const char* field;
    };
    const std::string me = "/v1/players/" + id;
    const std::vector<Case> cases = {
        {"GET", "/v1/boards/purrfall.normal/players/%ff/rank", "", 400, "player_id"},
        {"GET", "/v1/boards/purrfall.normal/players/%00/rank", "", 400, "player_id"},
        {"GET", "/v1/boards/purrfall.normal/players/a%c3%28b/around", "", 400, "player_id"},
        {"GET", "/v1/boards/%ff/players/" + id + "/rank", "", 404, "board"},
        {"GET", "/v1/boards/%ff%00/top", "", 404, "board"},
        {"GET", me + "/slots/%ff", "", 400, "name"},
        {"GET", me + "/slots/a%00b/data", "", 400, "name"},
        {"PUT", me + "/name", R"({"display_name": "Mi\u0000ttens"})", 400, "display_name"},
        {"POST", "/v1/crashes", R"({"reports": [{"message": "boom", "stack": "at\u0000Merge"}]})", 400,
         "reports[0].stack"},
        {"POST", "/v1/crashes", R"({"reports": [{"message": "boom", "keys": {"k": "\u0000"}}]})", 400,
         "reports[0].keys"},
        {"POST", "/v1/events", R"({"events": [{"name": "a\u0000", "value": 1}]})", 400, "events[0].name"},
    };
    for (const Case& c : cases) {
        Answer answer = Call(http, c.method, c.path, c.body, token);
        EXPECT_EQ(answer.status, c.status) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(answer.body.value("field", ""), c.field) << c.path;
    }
    for (auto [from, status] : std::vector<std::pair<std::string, int>>{{"2020-02-30", 400},
                                                                        {"2021-02-29", 400},
                                                                        {"2020-04-31", 400},
                                                                        {"2020-02-29", 200},
                                                                        {"2020-12-31", 200}}) {
        Answer counts =
            Call(http, "GET", "/v1/admin/event-counts?from=" + from + "&to=2021-01-01", "", ADMIN_TOKEN);
        EXPECT_EQ(counts.status, status) << from;
    }
    EXPECT_EQ(Call(http, "GET", "/v1/health").status, 200);  // and nothing above upset the database
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerGuardsTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// Two servers on one PostgreSQL share each token's rate and each address's new players: what one
// server allowed, the other counts.
TEST(SharedRateLimits, TwoServersOnOneDatabaseHoldOneLimit) {
    std::string db = services_test::PostgresCluster::Get().NewDatabase();
    std::vector<std::string> limits = {
        "--rate-limit", "0.01", "--rate-burst", "3", "--new-players-per-minute", "2"};
    std::vector<std::string> args = {"--db", db};
    args.insert(args.end(), limits.begin(), limits.end());
    ServerProcess first(args), second(args);
    httplib::Client a("127.0.0.1", first.Port()), b("127.0.0.1", second.Port());
    Answer created = Call(a, "POST", "/v1/players", "{}");
    ASSERT_EQ(created.status, 201);
    EXPECT_EQ(Call(b, "POST", "/v1/players", "{}").status, 201);
    Answer third = Call(a, "POST", "/v1/players", "{}");
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(third.body["error"], "rate_limited");
    const std::string path = "/v1/players/" + created.body["player_id"].get<std::string>(),
                      token = created.body["token"];
    EXPECT_EQ(Call(a, "GET", path, "", token).status, 200);
    EXPECT_EQ(Call(b, "GET", path, "", token).status, 200);
    EXPECT_EQ(Call(a, "GET", path, "", token).status, 200);
    EXPECT_EQ(Call(b, "GET", path, "", token).status, 429);
    EXPECT_EQ(Call(a, "GET", path, "", token).status, 429);
}

// A SQLite file is one server's (its limits live in that process): a second server on it stops at
// once and says why.
TEST(SharedRateLimits, ASecondServerOnOneSqliteFileIsRefused) {
    TempDir dir;
    std::string db = FreshDatabase("sqlite", dir);
    ServerProcess first({"--db", db});
    services_test::ExitedRun second = services_test::RunToExit({"--db", db, "--port", "0"});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.errors.find("another purrfall-services already serves " + db.substr(7)),
              std::string::npos)
        << second.errors;
}

}  // namespace
