// purrfall-services as a child process, spoken to over real HTTP: by raw requests for what a bad client
// may send, and by the game's own client library for what a game does.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "LoopbackPort.h"
#include "ServicesFixtures.h"
#include "gameservices/EmbeddedServices.h"
#include "gameservices/ServiceJson.h"
#include "gameservices/ServicesClient.h"

using namespace gameservices;
using nlohmann::json;
using services_test::FreshDatabase;
using services_test::ServerProcess;
using services_test::TempDir;

namespace {

// Starts the services server as a child process and checks its answers along two paths. Raw
// requests go through Send, which turns a reply into a status and parsed JSON; calls to the client
// library go through Await, which runs Poll until the callback has delivered a Result. Each test
// works on its own fresh database, so nothing carries over from one test to the next, while inside
// a test the steps often build on earlier ones. The later tests stop, kill, restart or pair
// servers on one database, and play one script against both the server and the in-process services
// to compare the outcomes.
const char* ADMIN_TOKEN = "maker-admin-token-0123456789";

// The stream is a temporary, so the file is flushed and closed before the path is returned and a
// server can open it. The file ends in a newline while requests carry ADMIN_TOKEN without one, so
// the server has to take the token without its line end.
std::string WriteAdminToken(const TempDir& dir) {
    std::string path = dir.Path() + "/admin-token";
    std::ofstream(path) << ADMIN_TOKEN << "\n";
    return path;
}

// An empty token still produces an Authorization header with the bare scheme, so the calls made
// with "" send an empty token rather than no header.
httplib::Headers Bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
}

// Status 0 with a null body means that no HTTP reply came at all. A reply whose body is not JSON
// keeps its status, and body.is_object() is false in both cases.
struct Answer {
    int status = 0;
    json body;
};

// Any method other than GET and PUT is sent as a POST, so a new verb in a test needs its own
// branch here. A GET ignores the body argument.
Answer Send(httplib::Client& http, const std::string& method, const std::string& path,
            const std::string& body, const std::string& token) {
    httplib::Result result = method == "GET" ? http.Get(path.c_str(), Bearer(token))
                             : method == "PUT"
                                 ? http.Put(path.c_str(), Bearer(token), body, "application/json")
                                 : http.Post(path.c_str(), Bearer(token), body, "application/json");
    // A refused or broken connection is an ordinary outcome here: the writers in the durability
    // test leave their loop on the status 0 this gives them.
    if (!result) return {};
    // With exceptions turned off, a malformed body becomes a discarded JSON value instead of a
    // throw, so the caller's own expectations report it.
    return {result->status, json::parse(result->body, nullptr, false)};
}

// Runs the client's callbacks until done is set (10 s at most).
void PollUntil(ServicesApi& client, const std::function<bool()>& done) {
    // 1000 rounds of 10 ms make up the 10 s. Running out of time is not reported, so callers must
    // check their condition again afterwards.
    for (int i = 0; i < 1000 && !done(); ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    client.Poll();
}

// T appears only in the result type and must be named by the caller, while Start is deduced. Start
// receives the callback and passes it to one API method; the callback copies the result out during
// a Poll on this same thread, so answer needs no lock.
template <class T, class Start>
Result<T> Await(ServicesApi& client, Start start) {
    std::optional<Result<T>> answer;
    start([&](const Result<T>& result) { answer = result; });
    PollUntil(client, [&] { return answer.has_value(); });
    // A callback that never comes turns into a failed Result, so a test sees a wrong status
    // instead of hanging.
    if (!answer) return Fail<T>(Status::Unavailable, "", "no callback");
    return *answer;
}

ClientOptions Options(const std::string& url, const std::string& queueDir = "") {
    ClientOptions options;
    options.baseUrl = url;
    options.queueDir = queueDir;
    return options;
}

// Tests built on this fixture begin with a running server on an empty SQLite database and one
// player already created.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The largest test sends more than 25 requests with one token and expects no 429 among
        // them, hence the explicit rate limit argument.
        server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--db", FreshDatabase("sqlite", dir), "--admin-token-file",
                                     WriteAdminToken(dir), "--rate-limit", "0"});
        http = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        Answer created = Send(*http, "POST", "/v1/players", "{}", "");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with missing
        // credentials.
        ASSERT_EQ(created.status, 201);
        player = {created.body["player_id"], created.body["token"]};
    }

    // Members are destroyed in reverse order: the HTTP client goes first, then the server process,
    // and the directory holding its database and token file last. Moving dir below server would
    // remove the files under a running server.
    TempDir dir;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<httplib::Client> http;
    PlayerCredentials player;
};

// The table drives one request per row, all with a valid player token, so a refusal comes from the
// request itself. Paths are sent as written, already percent-encoded: a%20b reaches the server as
// a name with a space. Array positions in field names count from 0, so in [{...}, 3] the bad
// element is events[1]. In the admin row the date is wrong too, yet 403 is expected: the right to
// ask is checked before the parameters.
TEST_F(ServerTest, BadRequestsAreRefusedWithAJsonErrorNamingTheField) {
    const std::string me = player.playerId;
    const std::string score = "/v1/boards/purrfall.normal/players/" + me + "/score";
    const std::string slot = "/v1/players/" + me + "/slots/user_data";
    // An empty field means that the row makes no demand on the field in the answer, as for the
    // unknown route.
    struct Case {
        std::string method, path, body;
        int status;
        std::string field;
    } cases[] = {
        {"POST", score, "{\"score\": ", 400, "body"},
        {"POST", score, "[1, 2]", 400, "body"},
        {"POST", score, "{}", 400, "score"},
        {"POST", score, R"({"score": "12"})", 400, "score"},
        {"POST", score, R"({"score": 1.5})", 400, "score"},
        {"POST", score, R"({"score": 18446744073709551615})", 400, "score"},
        {"POST", score, R"({"score": -3})", 400, "score"},
        {"POST", score, R"({"score": 100000001})", 400, "score"},
        {"POST", "/v1/boards/purrfall.nope/players/" + me + "/score", R"({"score": 3})", 404, "board"},
        {"PUT", "/v1/players/" + me + "/name", R"({"display_name": 7})", 400, "display_name"},
        {"PUT", "/v1/players/" + me + "/name", R"({"display_name": "a\u0000b"})", 400, "display_name"},
        {"PUT", "/v1/players/" + me + "/name", json{{"display_name", std::string(2000, 'a')}}.dump(), 400,
         "display_name"},
        {"PUT", slot, R"({"data": "AAAA"})", 400, "base_version"},
        {"PUT", slot, R"({"base_version": 0, "data": "not base64!"})", 400, "data"},
        {"PUT", slot, R"({"base_version": 0, "data": 5})", 400, "data"},
        {"PUT", "/v1/players/" + me + "/slots/a%20b", R"({"base_version": 0, "data": ""})", 400, "name"},
        {"POST", "/v1/events", R"({"events": {}})", 400, "events"},
        {"POST", "/v1/events", R"({"events": [{"name": "A", "value": 1}, 3]})", 400, "events[1]"},
        {"POST", "/v1/events", R"({"events": [{"name": "A"}]})", 400, "events[0].value"},
        {"POST", "/v1/events", R"({"events": [{"name": "A B", "value": 1}]})", 400, "events[0].name"},
        {"POST", "/v1/crashes", R"({"reports": [{"message": "x", "keys": {"k": 1}}]})", 400,
         "reports[0].keys"},
        {"GET", "/v1/boards/purrfall.normal/top?count=abc", "", 400, "count"},
        {"GET", "/v1/boards/purrfall.normal/top?count=1000", "", 400, "count"},
        {"GET", "/v1/admin/event-counts?from=2026-01-01&to=yesterday", "", 403, "token"},
        {"GET", "/v1/no/such/route", "", 404, ""},
    };
    for (const Case& c : cases) {
        Answer answer = Send(*http, c.method, c.path, c.body, player.token);
        EXPECT_EQ(answer.status, c.status) << c.method << " " << c.path << " " << c.body;
        // This has to be fatal: value() further down throws on JSON that is not an object.
        ASSERT_TRUE(answer.body.is_object()) << c.path;
        EXPECT_TRUE(answer.body.contains("error"));
        if (!c.field.empty()) {
            EXPECT_EQ(answer.body.value("field", ""), c.field) << c.path << " " << c.body;
        }
    }
    // Nothing of it was stored.
    Answer top = Send(*http, "GET", "/v1/boards/purrfall.normal/top", "", player.token);
    // The board lists players with an accepted score, so one refused score that had slipped
    // through would show up as an entry.
    EXPECT_EQ(top.body["entries"].size(), 0u);
    Answer opened = Send(*http, "GET", slot, "", player.token);
    EXPECT_EQ(opened.body["exists"], false);
}

TEST_F(ServerTest, OversizedBodiesAre413) {
    // The extra pair of braces makes events an array holding one object; with one pair fewer it
    // would be a plain object and be refused for its type instead of its size. The name alone is
    // 300 * 1024 = 307200 characters.
    std::string events = json{{"events", {{{"name", std::string(300 * 1024, 'a')}, {"value", 1}}}}}.dump();
    Answer batch = Send(*http, "POST", "/v1/events", events, player.token);
    EXPECT_EQ(batch.status, 413);
    EXPECT_EQ(batch.body.value("field", ""), "body");
    std::string slot = json{{"base_version", 0}, {"data", std::string(3 * 1024 * 1024, 'A')}}.dump();
    Answer write =
        Send(*http, "PUT", "/v1/players/" + player.playerId + "/slots/user_data", slot, player.token);
    EXPECT_EQ(write.status, 413);
    EXPECT_TRUE(write.body.is_object());
    // Just over 1 MiB of payload in valid Base64: refused by the payload rule, naming the data.
    std::string payload = EncodeBase64(std::string(MAX_SLOT_BYTES + 3, 'x'));
    // MAX_SLOT_BYTES + 3 bytes encode to about 1.4 million characters, less than half of the
    // 3145728 sent above. The request therefore gets past the limit on whole bodies and meets the
    // one on decoded data, which is why the field is data and not body.
    Answer big = Send(*http, "PUT", "/v1/players/" + player.playerId + "/slots/user_data",
                      json{{"base_version", 0}, {"data", payload}}.dump(), player.token);
    EXPECT_EQ(big.status, 413);
    EXPECT_EQ(big.body.value("field", ""), "data");
}

// The two refusals differ in what is known: 401 when the token belongs to nobody (empty, or a real
// one with a character added), 403 when it is valid but belongs to another player.
TEST_F(ServerTest, TokensAre401AndOtherPlayersData403) {
    Answer other = Send(*http, "POST", "/v1/players", "{}", "");
    std::string otherId = other.body["player_id"];
    std::string score = "/v1/boards/purrfall.normal/players/" + player.playerId + "/score";
    EXPECT_EQ(Send(*http, "POST", score, R"({"score": 5})", "").status, 401);
    EXPECT_EQ(Send(*http, "POST", score, R"({"score": 5})", player.token + "0").status, 401);
    EXPECT_EQ(Send(*http, "POST", score, R"({"score": 5})", other.body["token"]).status, 403);
    EXPECT_EQ(
        Send(*http, "GET", "/v1/players/" + player.playerId + "/slots/user_data", "", other.body["token"])
            .status,
        403);
    // This accepted score must come before the rank checks: it is the only entry on the board,
    // which gives rank 1. The other player has reported nothing, so asking for that rank gives
    // 404.
    EXPECT_EQ(Send(*http, "POST", score, R"({"score": 5})", player.token).status, 200);
    // Reading another player's rank is public to signed-in players.
    Answer rank = Send(*http, "GET", "/v1/boards/purrfall.normal/players/" + player.playerId + "/rank", "",
                       other.body["token"]);
    EXPECT_EQ(rank.status, 200);
    EXPECT_EQ(rank.body["rank"], 1);
    EXPECT_EQ(Send(*http, "GET", "/v1/boards/purrfall.normal/players/" + otherId + "/rank", "", player.token)
                  .status,
              404);
}

TEST_F(ServerTest, TheGameClientPlaysAgainstTheServer) {
    // One client is used throughout, because CreatePlayer also stores the new credentials in it
    // and the later calls act as that player.
    ServicesClient client(Options(server->Url(), dir.Path() + "/queue"));
    auto created = Await<PlayerCredentials>(client, [&](auto done) { client.CreatePlayer(done); });
    ASSERT_TRUE(created.IsOk()) << created.message;
    EXPECT_EQ(client.Credentials().playerId, created.value.playerId);
    EXPECT_TRUE(Await<Player>(client, [&](auto done) { client.SetDisplayName("Tama", done); }).IsOk());
    EXPECT_EQ(Await<Player>(client, [&](auto done) { client.SetDisplayName("a\tb", done); }).field,
              "display_name");

    auto reported =
        Await<ScoreResult>(client, [&](auto done) { client.ReportScore("purrfall.score", 95432, done); });
    ASSERT_TRUE(reported.IsOk());
    EXPECT_EQ(reported.value.rank.rank, 1);
    EXPECT_EQ(reported.value.rank.total, 1);
    auto top =
        Await<std::vector<BoardEntry>>(client, [&](auto done) { client.GetTop("purrfall.score", 10, done); });
    ASSERT_EQ(top.value.size(), 1u);
    // This also shows that the refused name with the tab did not replace the earlier one.
    EXPECT_EQ(top.value[0].displayName, "Tama");
    auto around = Await<std::vector<BoardEntry>>(
        client, [&](auto done) { client.GetAround("purrfall.score", 5, done); });
    EXPECT_EQ(around.value.size(), 1u);

    auto opened = Await<SlotInfo>(client, [&](auto done) { client.OpenSlot("user_data", done); });
    EXPECT_FALSE(opened.value.exists);
    // The trailing control bytes cannot occur in Base64 text. The caller hands over raw bytes and
    // expects the same ones back, so encoding for the wire is the client library's work.
    std::string payload = "c2F2ZSBmaWxl\x01\x02";
    auto written = Await<SlotInfo>(client, [&](auto done) {
        client.WriteSlot({"user_data", 0, "2026-01-01 10:00:00", 5000, payload}, done);
    });
    ASSERT_TRUE(written.IsOk());
    // The slot did not exist, so the first write was based on version 0 and made version 1. Basing
    // a second write on 0 again is a conflict, and the Result then carries the stored slot
    // (version 1 and its description), not the one that was offered.
    auto stale = Await<SlotInfo>(client, [&](auto done) {
        client.WriteSlot({"user_data", 0, "other", 1, "x"}, done);
    });
    EXPECT_EQ(stale.status, Status::Conflict);
    EXPECT_EQ(stale.value.version, 1);
    EXPECT_EQ(stale.value.description, "2026-01-01 10:00:00");
    auto read = Await<Slot>(client, [&](auto done) { client.ReadSlot("user_data", done); });
    EXPECT_EQ(read.value.data, payload);
    EXPECT_EQ(read.value.info.playedTimeMs, 5000);
}

TEST_F(ServerTest, ServesHttpsWithAGivenCertificate) {
    std::string cert = dir.Path() + "/cert.pem", key = dir.Path() + "/key.pem";
    ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                           "subjectAltName=IP:127.0.0.1 -keyout " +
                           key + " -out " + cert + " > /dev/null 2>&1")
                              .c_str()),
              0);
    ServerProcess tls({"--db", FreshDatabase("sqlite", dir), "--cert", cert, "--key", key});
    // rfind with position 0 can match only at the very start, which makes this a test for the
    // prefix.
    ASSERT_EQ(tls.Url().rfind("https://", 0), 0u);
    ClientOptions options = Options(tls.Url());
    // The certificate is self-signed and so acts as its own authority: trusting the file itself is
    // enough for verification.
    options.caFile = cert;
    options.maxAttempts = 1;
    ServicesClient client(options);
    auto health = Await<HealthInfo>(client, [&](auto done) { client.Health(done); });
    ASSERT_TRUE(health.IsOk()) << health.message;
    EXPECT_EQ(health.value.storage, "sqlite");
    // Without trusting the certificate the client refuses to talk.
    ClientOptions plain = Options(tls.Url());
    // A single attempt makes the expected failure arrive at once instead of after a series of
    // retries.
    plain.maxAttempts = 1;
    ServicesClient untrusting(plain);
    EXPECT_EQ(Await<HealthInfo>(untrusting, [&](auto done) { untrusting.Health(done); }).status,
              Status::Unavailable);
}

// The burst of 3 covers the three reads, and the rate is so low that no further request becomes
// available before the fourth. Creating the player is sent without the token and so takes nothing
// from its allowance.
TEST(ServerLimits, ATokenOverItsRateIsTold429) {
    TempDir dir;
    ServerProcess server({"--db", FreshDatabase("sqlite", dir), "--rate-limit", "0.01", "--rate-burst", "3"});
    httplib::Client http("127.0.0.1", server.Port());
    Answer created = Send(http, "POST", "/v1/players", "{}", "");
    std::string token = created.body["token"];
    std::string path = "/v1/players/" + created.body["player_id"].get<std::string>();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Send(http, "GET", path, "", token).status, 200);
    Answer limited = Send(http, "GET", path, "", token);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body["error"], "rate_limited");
}

TEST(ServerClient, RetriesWithBackOffUntilTheServerComesUp) {
    TempDir dir;
    int port = purrfall::test::UnusedLoopbackPort();
    // The client is pointed at a port where nothing listens yet; the server is later started on
    // that same port, so a retry can reach it without any change to the client.
    ClientOptions options = Options("http://127.0.0.1:" + std::to_string(port));
    options.maxAttempts = 8;
    options.backoffBaseMs = 200;
    ServicesClient client(options);
    std::optional<Result<HealthInfo>> answer;
    client.Health([&](const Result<HealthInfo>& result) { answer = result; });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the first attempt has failed by now
    client.Poll();
    // A failed attempt must not reach the caller while attempts remain, so even after a Poll there
    // is no answer.
    EXPECT_FALSE(answer.has_value());
    auto server = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--db", FreshDatabase("sqlite", dir), "--port", std::to_string(port)});
    PollUntil(client, [&] { return answer.has_value(); });
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->IsOk()) << answer->message;
    // A server stopped under an idle kept-alive connection still stops at once.
    auto before = std::chrono::steady_clock::now();
    // The client is still alive here and may hold its connection open; destroying the
    // ServerProcess must not wait for it to close.
    server.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
}

// Three stages share one database and one queue directory: a server creates the player, a client
// without a server queues items and is destroyed, and a new client on the same directory delivers
// them to a new server.
TEST(ServerClient, EventsWaitOnDiskWhileOfflineAndGoOutLater) {
    TempDir dir;
    std::string queue = dir.Path() + "/queue";
    std::string db = FreshDatabase("sqlite", dir), admin = WriteAdminToken(dir);
    PlayerCredentials player;
    {
        ServerProcess server({"--db", db});
        ServicesClient client(Options(server.Url()));
        player = Await<PlayerCredentials>(client, [&](auto done) { client.CreatePlayer(done); }).value;
    }
    {
        // Offline: nothing listens there.
        const int port = purrfall::test::UnusedLoopbackPort();
        ClientOptions options = Options("http://127.0.0.1:" + std::to_string(port), queue);
        options.backoffBaseMs = 50;
        ServicesClient client(options);
        // The player made in the first stage is taken over instead of created again, since this
        // client has no server to ask.
        client.SetCredentials(player);
        client.QueueEvents({{"PlayCount", 1, 0}, {"PlayCount", 4, 0}, {"NormalPlayEnd", 2, 0}});
        // A stack that is not UTF-8 is sent with replacement characters, never a crash of the game.
        client.QueueCrashReports({{"boom", "at \xff\xfe", true, {{"ad_response_id", "abc"}}, 0}});
        // With a back-off base of 50 ms this leaves time for sending to fail; the failures must
        // not drop anything. Three events and one crash report make the 4 items.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(client.QueuedItemCount(), 4u);
    }  // the game quits with the events unsent
    ServerProcess server({"--db", db, "--admin-token-file", admin});
    ServicesClient client(Options(server.Url(), queue));
    // Counted before any credentials are set or Poll is called, so the items can only come from
    // the queue directory.
    EXPECT_EQ(client.QueuedItemCount(), 4u);
    client.SetCredentials(player);
    PollUntil(client, [&] { return client.QueuedItemCount() == 0; });
    EXPECT_EQ(client.QueuedItemCount(), 0u);

    httplib::Client http("127.0.0.1", server.Port());
    auto counts = Send(http, "GET", "/v1/admin/event-counts?from=2000-01-01&to=2000-12-31", "", ADMIN_TOKEN);
    EXPECT_EQ(counts.status, 200);
    // The day is taken in UTC through gmtime, to match the days by which the expected counts are
    // grouped. The text needs 10 characters and the terminator, which fit in 16.
    auto day = [] {
        std::time_t now = std::time(nullptr);
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", std::gmtime(&now));
        return std::string(text);
    }();
    counts = Send(http, "GET", "/v1/admin/event-counts?from=" + day + "&to=" + day, "", ADMIN_TOKEN);
    ASSERT_EQ(counts.status, 200);
    // Three events give two rows because equal names are merged, and the rows come sorted by name.
    // PlayCount was queued with the values 1 and 4 and its count is 2: occurrences are counted,
    // the values are not added up to 5.
    ASSERT_EQ(counts.body["counts"].size(), 2u);
    EXPECT_EQ(counts.body["counts"][0]["name"], "NormalPlayEnd");
    EXPECT_EQ(counts.body["counts"][1]["count"], 2);
}

// One game's calls through ServicesApi, written down as a transcript of what came back.
std::vector<std::string> PlayThrough(ServicesApi& api) {
    std::vector<std::string> transcript;
    // Only the status and the field are noted. Ids, tokens and message texts stay out, so they
    // need not agree between the two implementations.
    auto note = [&](const auto& result, const std::string& what) {
        transcript.push_back(what + " " + StatusName(result.status) + " " + result.field);
    };
    bool called = false;
    api.Health([&](const Result<HealthInfo>&) { called = true; });
    // Read before the first Poll: a callback run inside the call itself would already have set the
    // flag. Both implementations must hold it back, since a game relies on callbacks arriving only
    // from its own Poll.
    transcript.push_back(called ? "callback ran before Poll" : "callback waits for Poll");
    PollUntil(api, [&] { return called; });
    auto created = Await<PlayerCredentials>(api, [&](auto done) { api.CreatePlayer(done); });
    note(created, "create");
    note(Await<Player>(api, [&](auto done) { api.SetDisplayName("Kuro", done); }), "name");
    note(Await<Player>(api, [&](auto done) { api.SetDisplayName(std::string(40, 'k'), done); }), "long name");
    auto score = Await<ScoreResult>(api, [&](auto done) { api.ReportScore("purrfall.normal", 1200, done); });
    note(score, "score");
    transcript.push_back("rank " + std::to_string(score.value.rank.rank) + "/" +
                         std::to_string(score.value.rank.total));
    note(Await<ScoreResult>(api, [&](auto done) { api.ReportScore("purrfall.normal", -5, done); }),
         "negative");
    note(Await<ScoreResult>(api, [&](auto done) { api.ReportScore("nope", 5, done); }), "unknown board");
    note(Await<RankInfo>(api, [&](auto done) { api.GetRank("purrfall.speed", "", done); }), "no entry");
    auto top =
        Await<std::vector<BoardEntry>>(api, [&](auto done) { api.GetTop("purrfall.normal", 5, done); });
    // at(0) throws on an empty list, where operator[] would be undefined behaviour. The name shows
    // what the board displays after the attempt with 40 characters.
    transcript.push_back("top " + std::to_string(top.value.size()) + " " + top.value.at(0).displayName);
    note(Await<SlotInfo>(api,
                         [&](auto done) {
                             api.WriteSlot({"user_data", 0, "d1", 1, "one"}, done);
                         }),
         "write");
    // Based on version 0 like the write before it, so it loses; the winner line then records the
    // version and description that the conflict returned.
    auto stale = Await<SlotInfo>(api, [&](auto done) {
        api.WriteSlot({"user_data", 0, "d2", 2, "two"}, done);
    });
    note(stale, "stale write");
    transcript.push_back("winner " + std::to_string(stale.value.version) + " " + stale.value.description);
    note(Await<Slot>(api, [&](auto done) { api.ReadSlot("missing", done); }), "missing slot");
    api.QueueEvents({{"PlayCount", 1, 0}});
    PollUntil(api, [&] { return api.QueuedItemCount() == 0; });
    transcript.push_back("queued " + std::to_string(api.QueuedItemCount()));
    return transcript;
}

// Each side has its own database, so neither sees the other's player and both can reach rank 1 of
// 1. The script uses boards by name, so the embedded configuration is given the default boards to
// match a server started without board options.
TEST(ServicesApiParity, TheEmbeddedServicesAnswerAsTheServerDoes) {
    TempDir dir;
    ServerProcess server({"--db", FreshDatabase("sqlite", dir)});
    ServicesClient remote(Options(server.Url()));
    ServicesConfig config;
    config.boards = DefaultBoards();
    EmbeddedServices embedded(
        std::make_shared<GameServices>(OpenStorage(FreshDatabase("sqlite", dir)), config));
    std::vector<std::string> overHttp = PlayThrough(remote), inProcess = PlayThrough(embedded);
    EXPECT_EQ(overHttp, inProcess);
    // Equal transcripts could still share a mistake, so two lines are also compared with fixed
    // text. Index 5 is the rank line, after callback, create, name, long name and score; a step
    // added before it in PlayThrough moves it.
    EXPECT_EQ(inProcess.front(), "callback waits for Poll");
    EXPECT_EQ(inProcess[5], "rank 1/1");
}

// Writers hammer the server; it is killed -9 at a random moment and started again on the same database:
// every write it had answered 2xx is there.
class DurabilityTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DurabilityTest, AcknowledgedWritesSurviveKill9) {
    TempDir dir;
    std::string db = FreshDatabase(GetParam(), dir);
    auto server = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", db, "--rate-limit", "0"});
    const int WRITERS = 6;
    // What the server has confirmed for one player. During a round each writer thread touches only
    // its own element, and the main thread reads them after the join, so no lock is needed. The
    // vector gets its full size up front and the references into it stay valid.
    struct Acked {
        std::string id, token;
        std::int64_t score = 0, version = 0;
        std::string data;
    };
    std::vector<Acked> acked(WRITERS);
    {
        httplib::Client http("127.0.0.1", server->Port());
        for (auto& a : acked) {
            Answer created = Send(http, "POST", "/v1/players", "{}", "");
            a.id = created.body["player_id"];
            a.token = created.body["token"];
        }
    }
    // Seeded anew on each run, so the kill falls at a different point of the writers' work.
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 3; ++round) {
        std::atomic<bool> stop = false;
        std::atomic<int> answered = 0, writersAnswered = 0;
        std::vector<std::thread> writers;
        // The port is copied into each thread, so the writers never touch the server pointer,
        // which the main thread replaces later.
        for (int w = 0; w < WRITERS; ++w)
            writers.emplace_back([&, w, port = server->Port()] {
                httplib::Client http("127.0.0.1", port);
                // Bounds how long a writer can wait for a reply that the killed server will not
                // send, and with it the join below.
                http.set_read_timeout(2);
                Acked& mine = acked[w];
                // Scores continue above the last known best, so each one sent is a new best. If a
                // round ended at 57, the next starts at 58.
                const std::int64_t first = mine.score + 1;
                for (std::int64_t i = first; !stop; ++i) {
                    Answer score =
                        Send(http, "POST", "/v1/boards/purrfall.normal/players/" + mine.id + "/score",
                             json{{"score", i}}.dump(), mine.token);
                    // Score and slot are recorded separately, each only after its own 200. A kill
                    // between the two can leave score 58 confirmed next to the save of 57, which
                    // is why they are checked one by one after the restart.
                    if (score.status != 200) break;
                    mine.score = i;
                    std::string data = "save " + std::to_string(i);
                    Answer slot =
                        Send(http, "PUT", "/v1/players/" + mine.id + "/slots/user_data",
                             json{{"base_version", mine.version}, {"data", EncodeBase64(data)}}.dump(),
                             mine.token);
                    if (slot.status != 200) break;
                    mine.version = slot.body["version"];
                    mine.data = data;
                    ++answered;
                    // Counts a writer once per round, on its first completed pair, while answered
                    // counts the pairs of all writers.
                    if (i == first) ++writersAnswered;
                }
            });
        // Every writer has had a write acknowledged (a slow one on a loaded machine too) before the kill.
        for (int wait = 0; wait < 12000 && (answered < 20 || writersAnswered < WRITERS); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 300));
        // The kill comes before stop is set, so that it hits a server still taking writes;
        // stopping the writers first would leave nothing in flight.
        server->Kill9();
        stop = true;
        for (auto& thread : writers) thread.join();

        // The new process is started before the assignment destroys the old object, which works
        // because the old process is already dead and no longer has the database open. The port
        // may differ, so a new HTTP client is made.
        server = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", db, "--rate-limit", "0"});
        httplib::Client http("127.0.0.1", server->Port());
        for (Acked& mine : acked) {
            Answer rank =
                Send(http, "GET", "/v1/boards/purrfall.normal/players/" + mine.id + "/rank", "", mine.token);
            ASSERT_EQ(rank.status, 200);
            std::int64_t best = rank.body["score"];
            // At least, not equal: the last write may have been committed while its reply was
            // lost. Falling below the confirmed score would mean a lost write.
            EXPECT_GE(best, mine.score) << "round " << round;
            Answer slot =
                Send(http, "GET", "/v1/players/" + mine.id + "/slots/user_data/data", "", mine.token);
            ASSERT_EQ(slot.status, 200);
            std::int64_t version = slot.body["version"];
            std::string data = DecodeBase64(slot.body["data"]).value_or("");
            EXPECT_GE(version, mine.version) << "round " << round;
            // With the same version, the data must be the confirmed text. With a higher one, say
            // 58 found after 57 was confirmed, an unanswered write got in and there is no
            // confirmed text to compare it with.
            if (version == mine.version) {
                EXPECT_EQ(data, mine.data) << "round " << round;
            }
            // A write that committed just before the kill but was never answered counts from now on.
            mine.score = best;
            // The next round bases its first slot write on this version. Keeping the older
            // confirmed one would get that write refused as stale, and the writer would stop
            // without an answer.
            mine.version = version;
            mine.data = data;
        }
        Answer top = Send(http, "GET", "/v1/boards/purrfall.normal/top?count=100", "", acked[0].token);
        // A board keeps one entry per player however many scores were sent, so the size equals the
        // number of writers.
        EXPECT_EQ(top.body["entries"].size(), static_cast<std::size_t>(WRITERS));
    }
}

// Two servers started together on one PostgreSQL database (the schema is made once, under a lock) serve
// the same data: what one wrote, the other reads.
TEST(ServerScaling, TwoServersShareOnePostgreSQLDatabase) {
    std::string db = services_test::PostgresCluster::Get().NewDatabase();
    std::unique_ptr<ServerProcess> first, second;
    // One server starts on this thread and one on the main thread, so that both meet the empty
    // database at about the same time. first may be read only after the join.
    std::thread starting([&] {
        first = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", db});
    });
    second = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", db});
    starting.join();
    httplib::Client a("127.0.0.1", first->Port()), b("127.0.0.1", second->Port());
    Answer created = Send(a, "POST", "/v1/players", "{}", "");
    std::string id = created.body["player_id"], token = created.body["token"];
    EXPECT_EQ(Send(a, "POST", "/v1/boards/purrfall.min/players/" + id + "/score", R"({"score": 640})", token)
                  .status,
              200);
    // The token was issued by the first server and is accepted by the second, so signing in
    // depends on the shared database and not on one process's memory.
    Answer rank = Send(b, "GET", "/v1/boards/purrfall.min/players/" + id + "/rank", "", token);
    EXPECT_EQ(rank.status, 200);
    EXPECT_EQ(rank.body["score"], 640);
    EXPECT_EQ(Send(b, "PUT", "/v1/players/" + id + "/slots/user_data",
                   R"({"base_version": 0, "data": "AA=="})", token)
                  .status,
              200);
    // The same stale write through the other server is refused: the rule lives in the database.
    Answer stale = Send(a, "PUT", "/v1/players/" + id + "/slots/user_data",
                        R"({"base_version": 0, "data": "AQ=="})", token);
    EXPECT_EQ(stale.status, 409);
    // The refusal comes from the first server but describes the slot written through the second:
    // its version is 1.
    EXPECT_EQ(stale.body["current"]["version"], 1);
}

// Runs the kill test once per storage backend. The parameter is passed to FreshDatabase as the
// kind of database and also serves as the test's name suffix, so a new value must consist of
// characters gtest accepts in names.
INSTANTIATE_TEST_SUITE_P(Backends, DurabilityTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
