// What an operator does with purrfall-services beside serving: upgrading onto a database an older
// release made, backing up and restoring, and the lines it prints when something is wrong.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ServicesFixtures.h"

using nlohmann::json;
using services_test::ExitedRun;
using services_test::PostgresCluster;
using services_test::RunToExit;
using services_test::ServerProcess;
using services_test::TempDir;

namespace {

const std::string DATA = PURRFALL_SERVICES_TEST_DATA;

json ReadJsonFile(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// [status, body] of a GET, as the stored answers keep them.
json Get(httplib::Client& http, const std::string& path, const std::string& token = "") {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    httplib::Result result = http.Get(path.c_str(), headers);
    if (!result) return json::array({0, nullptr});
    return json::array({result->status, json::parse(result->body, nullptr, false)});
}

// Everything the players can read: their own names, their ranks and neighbours on every board, every
// board's top, every slot with its data. players: [{"player_id", "token"}].
json ReadEverything(httplib::Client& http, const json& players) {
    json all = {{"boards", Get(http, "/v1/boards")[1]}, {"players", json::object()}, {"top", json::object()}};
    const std::string anyToken = players[0]["token"];
    for (const json& board : all["boards"]["boards"]) {
        const std::string id = board["id"];
        all["top"][id] = Get(http, "/v1/boards/" + id + "/top?count=100", anyToken);
    }
    for (const json& player : players) {
        const std::string id = player["player_id"], token = player["token"];
        json mine = {{"player", Get(http, "/v1/players/" + id, token)}};
        for (const json& board : all["boards"]["boards"]) {
            const std::string path = "/v1/boards/" + board["id"].get<std::string>() + "/players/" + id;
            mine["ranks"][board["id"].get<std::string>()] = Get(http, path + "/rank", token);
            mine["ranks"][board["id"].get<std::string>() + "/around"] =
                Get(http, path + "/around?count=3", token);
        }
        for (const char* slot : {"user_data", "extra.slot-2", "never"})
            mine["slots"][slot] = Get(http, "/v1/players/" + id + "/slots/" + slot + "/data", token);
        all["players"][id] = mine;
    }
    return all;
}

// A copy of a stored database of the named release, as a URL a server may open and change.
std::string StoredDatabase(const std::string& release, const std::string& kind, const TempDir& dir) {
    if (kind == "sqlite") {
        std::string path = dir.Path() + "/" + release + ".db";
        std::filesystem::copy_file(DATA + "/" + release + ".sqlite", path);
        return "sqlite:" + path;
    }
    PostgresCluster& cluster = PostgresCluster::Get();
    std::string url = cluster.NewDatabase();
    EXPECT_TRUE(cluster.RunClient(
        "psql", "-v ON_ERROR_STOP=1 -q -d '" + url + "' -f " + DATA + "/" + release + ".pgsql"));
    return url;
}

// Runs one statement on the database behind a URL, beside any server.
void RunSql(const std::string& url, const std::string& sql) {
    if (url.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(url.substr(7).c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        return;
    }
    PGconn* conn = PQconnectdb(url.c_str());
    PGresult* result = PQexec(conn, sql.c_str());
    EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
}

class UpgradeTest : public ::testing::TestWithParam<std::string> {};

// The first release's database, with players, names, scores on every board, slots, events and crash
// reports, opens under this build: the schema moves forward on start and every answer stays the same.
TEST_P(UpgradeTest, TheFirstReleasesDatabaseOpensWithEverythingInPlace) {
    const json stored = ReadJsonFile(DATA + "/release-1.expected.json")[GetParam()];
    TempDir dir;
    std::string db = StoredDatabase("release-1", GetParam(), dir);
    for (int start = 0; start < 2; ++start) {  // migrated, then opened again already migrated
        ServerProcess server({"--db", db, "--rate-limit", "0"});
        httplib::Client http("127.0.0.1", server.Port());
        json now = ReadEverything(http, stored["players"]);
        EXPECT_EQ(now, stored["answers"]) << "start " << start;
    }
}

// A database a newer release has moved on is left alone: this build says so and stops.
TEST_P(UpgradeTest, ADatabaseNewerThanTheServerIsRefusedUntouched) {
    TempDir dir;
    std::string db = services_test::FreshDatabase(GetParam(), dir);
    { ServerProcess made({"--db", db}); }
    RunSql(db, "INSERT INTO schema_version (version, description, applied_ms) VALUES (1000, 'future', 0)");
    ExitedRun refused = RunToExit({"--db", db, "--port", "0"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find("schema is version 1000, newer than this server's"), std::string::npos)
        << refused.errors;
    RunSql(db, "DELETE FROM schema_version WHERE version = 1000");
    ServerProcess again({"--db", db});  // and it opens again once the versions agree
}

INSTANTIATE_TEST_SUITE_P(Backends, UpgradeTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
