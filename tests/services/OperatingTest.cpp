// What an operator does with purrfall-services beside serving: upgrading onto a database an older
// release made, backing up and restoring, and the lines it prints when something is wrong.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "ServicesFixtures.h"

using nlohmann::json;
using services_test::ExitedRun;
using services_test::PostgresCluster;
using services_test::RunToExit;
using services_test::ServerProcess;
using services_test::TempDir;

namespace {

// The folder holds three files per release: <release>.sqlite and <release>.pgsql with the stored
// database, and <release>.expected.json, keyed by backend name, with the "players" to read as and
// the "answers" they must get.
const std::string DATA = PURRFALL_SERVICES_TEST_DATA;

json ReadJsonFile(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// [status, body] of a GET, as the stored answers keep them.
json Get(httplib::Client& http, const std::string& path, const std::string& token = "") {
    // No HTTP answer at all becomes [0, null], and a body that is not JSON is parsed without
    // throwing, so a broken reply shows up as a mismatch in the caller's comparison instead of
    // ending the test early.
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    httplib::Result result = http.Get(path.c_str(), headers);
    if (!result) return json::array({0, nullptr});
    return json::array({result->status, json::parse(result->body, nullptr, false)});
}

// Everything the players can read: their own names, their ranks and neighbours on every board, every
// board's top, every slot with its data. players: [{"player_id", "token"}].
json ReadEverything(httplib::Client& http, const json& players) {
    // The result is one JSON tree, so two servers can be compared with a single ==. Boards are
    // listed first because the loops below take their ids from that body. players must hold at
    // least one entry, since the first one's token reads the tops.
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
            // Both answers for a board share one object under different keys, such as
            // "purrfall.normal" and "purrfall.normal/around". Renaming a key breaks the comparison
            // with the stored answers, which have the same shape.
            mine["ranks"][board["id"].get<std::string>()] = Get(http, path + "/rank", token);
            mine["ranks"][board["id"].get<std::string>() + "/around"] =
                Get(http, path + "/around?count=3", token);
        }
        // Reading slots by fixed names also records the answer for a slot that was not written:
        // Fill writes only user_data, so in the backup test the other two compare that answer.
        for (const char* slot : {"user_data", "extra.slot-2", "never"})
            mine["slots"][slot] = Get(http, "/v1/players/" + id + "/slots/" + slot + "/data", token);
        // A release that keeps the games behind the scores: the replay of the player's entry.
        if (player.value("games", false))
            mine["replay"] = Get(http, "/v1/boards/purrfall.normal/players/" + id + "/replay", token);
        all["players"][id] = mine;
    }
    return all;
}

// A copy of a stored database of the named release, as a URL a server may open and change.
std::string StoredDatabase(const std::string& release, const std::string& kind, const TempDir& dir) {
    // The copy goes into dir, so dir must outlive the servers that use the URL. Working on a copy
    // keeps the migration from changing the stored file that later runs start from.
    if (kind == "sqlite") {
        std::string path = dir.Path() + "/" + release + ".db";
        std::filesystem::copy_file(DATA + "/" + release + ".sqlite", path);
        return "sqlite:" + path;
    }
    PostgresCluster& cluster = PostgresCluster::Get();
    std::string url = cluster.NewDatabase();
    // ON_ERROR_STOP=1 makes psql exit non-zero at the first failing statement; without it a
    // half-loaded script would still count as success. EXPECT is used since a gtest ASSERT cannot
    // return from a function that has a value to return.
    EXPECT_TRUE(cluster.RunClient(
        "psql", "-v ON_ERROR_STOP=1 -q -d '" + url + "' -f " + DATA + "/" + release + ".pgsql"));
    return url;
}

// Runs one statement on the database behind a URL, beside any server.
void RunSql(const std::string& url, const std::string& sql) {
    // The prefix is seven characters long, so substr(7) turns sqlite:/tmp/a.db into /tmp/a.db. The
    // ASSERT below leaves only this function: the calling test carries on after a failed open.
    if (url.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(url.substr(7).c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        return;
    }
    PGconn* conn = PQconnectdb(url.c_str());
    PGresult* result = PQexec(conn, sql.c_str());
    // PGRES_COMMAND_OK is the status of a statement that returns no rows. A SELECT would end in
    // PGRES_TUPLES_OK and fail here, so this helper suits only changes such as INSERT and DELETE.
    // The message belongs to the connection and has to be read before PQfinish.
    EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
}

// The parameter is the backend, "sqlite" or "postgresql". It picks the kind of database and is
// also the top-level key in the expected answers.
class UpgradeTest : public ::testing::TestWithParam<std::string> {};

// The databases of earlier releases, with players, names, scores on every board, slots, events and crash
// reports (and from release 2, the games behind the scores), open under this build: the schema moves
// forward on start and every answer stays the same.
TEST_P(UpgradeTest, EarlierReleasesDatabasesOpenWithEverythingInPlace) {
    for (const std::string release : {"release-1", "release-2"}) {
        json stored = ReadJsonFile(DATA + "/" + release + ".expected.json")[GetParam()];
        // The stored answers of release-1 have no "replay" entries, while later ones do. The flag
        // makes ReadEverything ask for them; setting it for the wrong release would make the two
        // trees differ by that key alone.
        if (release != "release-1")
            for (json& player : stored["players"]) player["games"] = true;
        TempDir dir;
        std::string db = StoredDatabase(release, GetParam(), dir);
        for (int start = 0; start < 2; ++start) {  // migrated, then opened again already migrated
            // The server lives for one pass of the loop, so the first is gone before the second
            // opens the same database. ReadEverything sends many requests on one token, with four
            // boards 12 per player and 4 more for the tops on the first one's, hence --rate-limit
            // 0.
            ServerProcess server({"--db", db, "--rate-limit", "0"});
            httplib::Client http("127.0.0.1", server.Port());
            json now = ReadEverything(http, stored["players"]);
            EXPECT_EQ(now, stored["answers"]) << release << ", start " << start;
        }
    }
}

// A database a newer release has moved on is left alone: this build says so and stops.
TEST_P(UpgradeTest, ADatabaseNewerThanTheServerIsRefusedUntouched) {
    TempDir dir;
    std::string db = services_test::FreshDatabase(GetParam(), dir);
    { ServerProcess made({"--db", db}); }
    // The short-lived server above has created the schema_version table and is gone by now. The
    // extra row stands beside the real ones, so deleting it further down is enough to bring the
    // database back to a version this build accepts.
    RunSql(db, "INSERT INTO schema_version (version, description, applied_ms) VALUES (1000, 'future', 0)");
    ExitedRun refused = RunToExit({"--db", db, "--port", "0"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find("schema is version 1000, newer than this server's"), std::string::npos)
        << refused.errors;
    RunSql(db, "DELETE FROM schema_version WHERE version = 1000");
    ServerProcess again({"--db", db});  // and it opens again once the versions agree
}

// The lambda names each instance after its backend, giving test names that end in /sqlite or
// /postgresql instead of /0 or /1. gtest allows only letters, digits and underscores there, which
// a new parameter value must respect.
INSTANTIATE_TEST_SUITE_P(Backends, UpgradeTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// Answers in the same [status, body] form as Get. Every method other than "PUT" is sent as a POST.
json Send(httplib::Client& http, const std::string& method, const std::string& path, const json& body,
          const std::string& token = "") {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto result = method == "PUT" ? http.Put(path.c_str(), headers, body.dump(), "application/json")
                                  : http.Post(path.c_str(), headers, body.dump(), "application/json");
    if (!result) return json::array({0, nullptr});
    return json::array({result->status, json::parse(result->body, nullptr, false)});
}

// Players with names, scores on every board (ties among them), slots with binary data, events and crash
// reports; answers the players as ReadEverything takes them.
json Fill(httplib::Client& http) {
    json players = json::array();
    const std::vector<std::string> names = {"Mittens", "Ça va 猫", "", "Tabby"};
    // The index varies the data: the third player has an empty name and so never sends one, and
    // the first player's slot data differs from the others'.
    for (std::size_t i = 0; i < names.size(); ++i) {
        json created = Send(http, "POST", "/v1/players", json::object());
        EXPECT_EQ(created[0], 201);
        const std::string id = created[1]["player_id"], token = created[1]["token"];
        if (!names[i].empty())
            Send(http, "PUT", "/v1/players/" + id + "/name", {{"display_name", names[i]}}, token);
        // i % 3 gives the four players 1000, 1100, 1200 and 1000 points, so the first and the last
        // tie on each board and the order among equals has to survive a restore too.
        for (const char* board : {"purrfall.normal", "purrfall.speed", "purrfall.min", "purrfall.score"})
            EXPECT_EQ(Send(http, "POST", std::string("/v1/boards/") + board + "/players/" + id + "/score",
                           {{"score", 1000 + 100 * static_cast<int>(i % 3)}}, token)[0],
                      200);
        // Players 0 and 2 write the slot once, with base_version 0. Players 1 and 3 write it a
        // second time with base_version 1, so the backup holds both fresh and overwritten slots.
        for (int version = 0; version <= static_cast<int>(i % 2); ++version)
            Send(http, "PUT", "/v1/players/" + id + "/slots/user_data",
                 {{"base_version", version}, {"description", "saved"}, {"data", i ? "AAEC/w==" : "c2F2ZQ=="}},
                 token);
        // The extra pair of braces matters: it makes "events" an array holding one object instead
        // of the object itself.
        Send(http, "POST", "/v1/events", {{"events", {{{"name", "play_start_n"}, {"value", 1}}}}}, token);
        players.push_back({{"player_id", id}, {"token", token}});
    }
    return players;
}

class BackupTest : public ::testing::TestWithParam<std::string> {};

// A backup taken while the server runs, restored into a fresh database under a fresh server, answers
// every board, slot and player as the original does.
TEST_P(BackupTest, ARestoredBackupServesEveryBoardSlotAndPlayer) {
    TempDir dir;
    const bool sqlite = GetParam() == "sqlite";
    std::string db = services_test::FreshDatabase(GetParam(), dir), restored;
    ServerProcess original({"--db", db, "--rate-limit", "0"});
    httplib::Client http("127.0.0.1", original.Port());
    const json players = Fill(http);
    // The expected answers are read before the backup, and nothing writes to the original after
    // that, so any difference at the end comes from the backup or the restore.
    const json before = ReadEverything(http, players);
    if (sqlite) {
        const std::string copy = dir.Path() + "/backup.db";
        // The backup is a second process on the file the first server is still serving. A second
        // server would be refused there, but a run with --backup has to succeed.
        ExitedRun backup = RunToExit({"--db", db, "--backup", copy});
        ASSERT_EQ(backup.exitCode, 0) << backup.errors;
        restored = dir.Path() + "/restored.db";
        // The restored server gets its own copy, so the backup file itself is not opened for
        // serving.
        std::filesystem::copy_file(copy, restored);
        restored = "sqlite:" + restored;
    } else {
        PostgresCluster& cluster = PostgresCluster::Get();
        const std::string dump = dir.Path() + "/backup.dump";
        // pg_restore reads only pg_dump's archive formats, such as custom; a plain SQL dump would
        // have to go through psql.
        ASSERT_TRUE(cluster.RunClient("pg_dump", "--format=custom --file=" + dump + " '" + db + "'"));
        restored = cluster.NewDatabase();
        // Without --exit-on-error pg_restore carries on past a failed statement. --no-owner leaves
        // the restored objects to the connecting user, so the original owner's role need not
        // exist.
        ASSERT_TRUE(
            cluster.RunClient("pg_restore", "--no-owner --exit-on-error -d '" + restored + "' " + dump));
    }
    ServerProcess fresh({"--db", restored, "--rate-limit", "0"});
    httplib::Client again("127.0.0.1", fresh.Port());
    // The players' original tokens are used again here, so this also requires that they still work
    // after the restore.
    EXPECT_EQ(ReadEverything(again, players), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, BackupTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// What a new operator gets wrong, each answered by one line naming the fault and a non-zero exit.
TEST(OperatorErrors, EachMistakeIsOneLineNamingItAndANonZeroExit) {
    TempDir dir;
    const std::string truncated = dir.Path() + "/boards.json", config = dir.Path() + "/services.conf";
    // The stream is a temporary, closed and flushed at the end of the statement, so the file is
    // complete before a server process reads it. The JSON stops inside its first object to stand
    // for a cut-off file.
    std::ofstream(truncated) << R"([{"id": "purrfall.normal", "order": "higher", "min": 0, "max": 10)";
    std::ofstream(config) << "# settings\nport = 80x\n";
    const std::string db = "sqlite:" + dir.Path() + "/services.db";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    };
    // In these cases exit code 2 goes with a wrong setting, flag or settings file, and 1 with a
    // database that cannot be used. The case with the cut-off boards file names a usable database,
    // so that the boards file is its only fault.
    const std::vector<Case> cases = {
        {{"--port", "99999"}, 2, "--port 99999 is out of range (0..65535)"},
        {{"--rate-limit", "-1"}, 2, "--rate-limit -1 is out of range"},
        {{"--threads", "0"}, 2, "--threads 0 is out of range"},
        {{"--port", "eighty"}, 2, "--port eighty is not a whole number"},
        {{"--frobnicate"}, 2, "unknown option --frobnicate"},
        {{"--db", "sqlite:/no-such-folder/services.db"},
         1,
         "/no-such-folder/services.db: unable to open database file"},
        {{"--db", db, "--boards", truncated},
         2,
         "the boards file " + truncated + ": boards: not valid JSON (cut short?)"},
        {{"--config", config}, 2, config + ":2: port 80x is not a whole number"},
        {{"--db", "mysql://x"}, 1, "unknown database kind"},
        {{"--cert", "/no/cert.pem"}, 2, "--cert and --key go together"},
    };
    for (const Case& c : cases) {
        ExitedRun run = RunToExit(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0] << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        // Exactly one newline means that neither usage text nor a second message follows the line
        // naming the fault.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    }
    ExitedRun version = RunToExit({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("purrfall-services ", 0), 0u) << version.output;
}

// Settings come from a configuration file, and flags win over it.
TEST(OperatorConfig, TheFileSetsAndFlagsOverride) {
    TempDir dir;
    const std::string config = dir.Path() + "/services.conf";
    // The file takes the option names without dashes, a switch such as log-requests on a line by
    // itself, and a # comment after a value. The rate is so low that practically nothing is
    // refilled during the test, which leaves the burst as the number of requests allowed.
    std::ofstream(config) << "db = sqlite:" << dir.Path()
                          << "/services.db\nrate-limit = 0.01  # a request a minute\n"
                          << "rate-burst = 2\nlog-requests\n";
    // Starts a server with the arguments, creates a player and counts how many reads in a row are
    // answered 200. Each call makes a new player, so the second run starts with an unused token
    // although both share one database file.
    auto allowed = [](const std::vector<std::string>& args) {
        ServerProcess server(args);
        httplib::Client http("127.0.0.1", server.Port());
        json created = Send(http, "POST", "/v1/players", json::object());
        const std::string path = "/v1/players/" + created[1]["player_id"].get<std::string>();
        // The count stops at 10, so a server that failed to limit would return 10 and fail the
        // check instead of looping forever.
        int count = 0;
        while (count < 10 && Get(http, path, created[1]["token"])[0] == 200) ++count;
        return count;
    };
    EXPECT_EQ(allowed({"--config", config}), 2);
    EXPECT_EQ(allowed({"--config", config, "--rate-burst", "4"}), 4);
}

// Counts to the line.
std::string MetricLine(const std::string& page, const std::string& name) {
    // The newline before and the space after the name make it match a whole name at the start of a
    // line, so page must itself begin with a newline for its first line to be found. For "\na 1\nb
    // 2\n" and "b", at is 4 and the next newline is 8, giving the 3 characters "b 2". A missing
    // name gives an empty string.
    std::size_t at = page.find("\n" + name + " ");
    return at == std::string::npos ? "" : page.substr(at + 1, page.find('\n', at + 1) - at - 1);
}

// The operator's view of a server on a database that goes away: metrics, liveness and readiness,
// JSON-lines logs that show the outage and never a token or a payload.
TEST(OperatorView, MetricsReadinessAndLogsThroughADatabaseOutage) {
    TempDir dir;
    const std::string tokenFile = dir.Path() + "/admin", log = dir.Path() + "/server.log";
    const std::string admin = "maker-admin-token-0123456789";
    std::ofstream(tokenFile) << admin;
    // This test shuts its database down halfway, so it needs a cluster of its own: stopping the
    // shared one from PostgresCluster::Get() would take the database from other tests.
    auto cluster = std::make_unique<PostgresCluster>("");
    ServerProcess server({"--db", cluster->NewDatabase(), "--admin-token-file", tokenFile, "--log-requests",
                          "--new-players-per-minute", "1"},
                         log);
    httplib::Client http("127.0.0.1", server.Port());
    json created = Send(http, "POST", "/v1/players", json::object());
    const std::string id = created[1]["player_id"], token = created[1]["token"];
    // The limit of one new player a minute is used up by the creation above. This refusal also
    // feeds the status="429" and new_player counters checked below.
    EXPECT_EQ(Send(http, "POST", "/v1/players", json::object())[0], 429);
    Send(http, "PUT", "/v1/players/" + id + "/slots/user_data",
         {{"base_version", 0}, {"data", "c2VjcmV0LXBheWxvYWQ="}}, token);
    Send(http, "POST", "/v1/boards/purrfall.normal/players/" + id + "/score", {{"score", 640}}, token);
    EXPECT_EQ(Get(http, "/v1/boards/purrfall.normal/players/" + id + "/rank", token)[0], 200);
    EXPECT_EQ(Get(http, "/v1/metrics")[0], 401);
    EXPECT_EQ(Get(http, "/v1/metrics", token)[0], 403);
    auto page = http.Get("/v1/metrics", {{"Authorization", "Bearer " + admin}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/plain", 0), 0u);
    // MetricLine looks for a newline before each name, so one is put in front of the first line.
    const std::string text = "\n" + page->body;
    // The values follow from the requests sent so far: the +Inf bucket of /v1/players is 2 for one
    // creation and one refusal, and the slot route is 1 for the single PUT. Labels carry the route
    // pattern, not the real path. Another request to these routes above this point changes the
    // numbers.
    for (
        const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
            {R"(purrfall_http_requests_total{route="/v1/boards/{board}/players/{id}/rank",method="GET",status="200"})",
             "1"},
            {R"(purrfall_http_requests_total{route="/v1/players",method="POST",status="429"})", "1"},
            {R"(purrfall_http_request_duration_seconds_count{route="/v1/players/{id}/slots/{name}"})", "1"},
            {R"(purrfall_http_request_duration_seconds_bucket{route="/v1/players",le="+Inf"})", "2"},
            {R"(purrfall_rate_limited_total{limit="new_player"})", "1"},
            {R"(purrfall_db_pool_connections{state="max"})", "16"},
            {R"(purrfall_db_pool_connections{state="in_use"})", "0"}})
        EXPECT_EQ(MetricLine(text, name), name + " " + value) << page->body;
    EXPECT_NE(text.find("# TYPE purrfall_http_request_duration_seconds histogram"), std::string::npos);

    EXPECT_EQ(Get(http, "/v1/ready")[0], 200);
    cluster.reset();  // the database goes away
    // Liveness must not depend on the database, while readiness and requests that need data turn
    // to 503.
    EXPECT_EQ(Get(http, "/v1/live")[0], 200);
    EXPECT_EQ(Get(http, "/v1/ready")[0], 503);
    EXPECT_EQ(Get(http, "/v1/boards/purrfall.normal/players/" + id + "/rank", token)[0], 503);

    std::string lines;
    // The log is written by another process, so the whole file is read again every 100 ms, for
    // about 10 s at most, until the outage shows up.
    for (int wait = 0; wait < 100 && lines.find("database_unavailable") == std::string::npos; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream in(log);
        lines.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Only the token from its 34th character on counts as secret here; the part before it may
    // appear in the log.
    EXPECT_EQ(lines.find(token.substr(33)), std::string::npos) << "a token's secret in the log";
    // The payload is searched for without its trailing "=", so it is found with or without the
    // padding.
    EXPECT_EQ(lines.find("c2VjcmV0LXBheWxvYWQ"), std::string::npos) << "a payload in the log";
    std::istringstream stream(lines);
    int requests = 0, outages = 0;
    for (std::string line; std::getline(stream, line);) {
        // A line that is not JSON parses to a discarded value, which is not an object, so the
        // assertion stops the test and prints that line.
        json entry = json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object()) << line;
        EXPECT_EQ(entry.value("time", "").size(), 24u) << line;  // 2027-01-03T09:10:41.123Z
        if (entry["event"] == "request") {
            ++requests;
            EXPECT_TRUE(entry.contains("status") && entry.contains("route") && entry.contains("ms")) << line;
        }
        if (entry["event"] == "database_unavailable") {
            ++outages;
            EXPECT_NE(entry.value("message", "").find("PostgreSQL"), std::string::npos) << line;
        }
    }
    // Twelve requests were sent, eight of them up to the metrics page. Reading stops as soon as
    // the outage line is there, possibly before the last requests are logged, so this is a lower
    // bound and not an exact count.
    EXPECT_GE(requests, 8);
    EXPECT_GE(outages, 1);
}

}  // namespace

namespace {

// Returns the command's output and sets status to what pclose gives: 0 for success, otherwise a
// raw wait status (exit code 1 arrives as 256), or -1 if the pipe could not be opened. In a
// pipeline the added 2>&1 and the status belong to the last command only.
std::string Shell(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[4096];
    for (std::size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    status = pipe ? pclose(pipe) : -1;
    return output;
}

// `make install` brings the server with its manual page, a hardened systemd unit, an example
// configuration and the operating guide; the installed server tells its version.
TEST(OperatorInstall, TheServerItsManualAndItsUnitAreInstalled) {
    TempDir prefix;
    // cmake --install wants the top of the build tree, so this relies on the server binary lying
    // directly in it. The temporary prefix keeps the installation out of the system's folders.
    const std::string build = std::filesystem::path(PURRFALL_SERVICES_BINARY).parent_path().string();
    int status = 0;
    std::string output = Shell("cmake --install '" + build + "' --prefix '" + prefix.Path() + "'", status);
    ASSERT_EQ(status, 0) << output;
    const std::string root = prefix.Path() + "/";
    for (const char* file :
         {"bin/purrfall-services", "share/man/man8/purrfall-services.8",
          "lib/systemd/system/purrfall-services.service",
          "share/doc/purrfall-services/purrfall-services.conf", "share/doc/purrfall-services/operating.md"})
        EXPECT_TRUE(std::filesystem::is_regular_file(root + file)) << file;
    output = Shell("'" + root + "bin/purrfall-services' --version", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output.rfind("purrfall-services ", 0), 0u) << output;
    // The example configuration is one the server takes as it stands.
    ExitedRun checked =
        RunToExit({"--config", root + "share/doc/purrfall-services/purrfall-services.conf", "--help"});
    // --help lets the run end instead of serving, so the exit code can be checked.
    EXPECT_EQ(checked.exitCode, 0) << checked.errors;

    std::ifstream unitFile(root + "lib/systemd/system/purrfall-services.service");
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string unit((std::istreambuf_iterator<char>(unitFile)), std::istreambuf_iterator<char>());
    for (const char* line : {"DynamicUser=yes", "ProtectSystem=strict", "PrivateTmp=yes",
                             "NoNewPrivileges=yes", "StateDirectory=purrfall-services", "ExecStart="})
        EXPECT_NE(unit.find(line), std::string::npos) << line;
    // The rating is checked only where systemd-analyze is installed; elsewhere the text checks
    // above are all that covers the unit.
    if (std::system("command -v systemd-analyze > /dev/null 2>&1") == 0) {
        output = Shell("systemd-analyze security --offline=true '" + root +
                           "lib/systemd/system/purrfall-services.service' | grep 'Overall exposure'",
                       status);
        // The searched text is 37 characters long, so at + 37 is where the number starts; stod
        // reads it and ignores the words after it.
        std::size_t at = output.find("level for purrfall-services.service: ");
        ASSERT_NE(at, std::string::npos) << output;
        EXPECT_LE(std::stod(output.substr(at + 37)), 2.0) << output;  // systemd rates 0 (shut) .. 10 (open)
    }
}

}  // namespace
