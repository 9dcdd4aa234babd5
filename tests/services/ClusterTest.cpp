// Several servers behind HAProxy, and PostgreSQL failing over under pg_auto_failover, with players writing
// scores and saved games all the while: a server or the primary database is killed outright under that
// load, and afterwards every write that was answered 2xx is there.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "ClusterFixtures.h"
#include "ServicesFixtures.h"
#include "gameservices/ServiceJson.h"

using gameservices::DecodeBase64;
using gameservices::EncodeBase64;
using nlohmann::json;
using services_test::AutoFailoverPair;
using services_test::HaproxyProcess;
using services_test::ServerProcess;

namespace {

using Clock = std::chrono::steady_clock;

struct Answer {
    int status = 0;  // 0: no answer (the connection failed or timed out)
    json body;
};

Answer Send(httplib::Client& http, const std::string& method, const std::string& path,
            const std::string& body, const std::string& token) {
    httplib::Headers headers = {{"Authorization", "Bearer " + token}};
    httplib::Result result = method == "GET"   ? http.Get(path.c_str(), headers)
                             : method == "PUT" ? http.Put(path.c_str(), headers, body, "application/json")
                                               : http.Post(path.c_str(), headers, body, "application/json");
    if (!result) return {};
    return {result->status, json::parse(result->body, nullptr, false)};
}

// Players that each report a rising score and write their saved game in turn, through one address (a
// balancer, or servers picked in turn), keeping what was answered and what was tried but not answered.
class WritingPlayers {
public:
    struct Player {
        std::string id, token;
        std::int64_t ackedScore = 0, triedScore = 0;  // the best answered, the best sent
        std::int64_t ackedVersion = 0;
        std::string ackedData, unansweredData;  // the last answered slot, and a later one left unanswered
        int acked = 0, ackedSinceMark = 0, failedSinceMark = 0;
    };

    WritingPlayers(std::vector<int> ports, int count) : ports(std::move(ports)), players(count) {
        for (std::size_t p = 0; p < players.size(); ++p) {
            httplib::Client http("127.0.0.1", this->ports[p % this->ports.size()]);
            Answer created = Send(http, "POST", "/v1/players", "{}", "");
            if (created.status != 201)
                throw std::runtime_error("cannot create a player: " + created.body.dump());
            players[p].id = created.body["player_id"];
            players[p].token = created.body["token"];
        }
    }
    ~WritingPlayers() { Stop(); }

    void Start() {
        for (std::size_t p = 0; p < players.size(); ++p) threads.emplace_back([this, p] { Write(p); });
    }
    void Stop() {
        stop = true;
        for (auto& thread : threads) thread.join();
        threads.clear();
    }
    // Waits until every player has had count writes answered since the last mark (false after seconds).
    bool WaitForAnswered(int count, int seconds) {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            {
                std::lock_guard lock(mutex);
                bool all = true;
                for (const Player& player : players) all = all && player.ackedSinceMark >= count;
                if (all) return true;
            }
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // From now on: counts answered writes afresh, and the failures and the longest time without an answer.
    void Mark() {
        std::lock_guard lock(mutex);
        for (Player& player : players) player.ackedSinceMark = player.failedSinceMark = 0;
        failuresSinceMark = 0;
        markedAt = Clock::now();
        firstAnswerAfterMark = {};
    }
    int FailuresSinceMark() {
        std::lock_guard lock(mutex);
        return failuresSinceMark;
    }
    // The most requests one player saw fail since the mark.
    int MostFailuresOfAPlayer() {
        std::lock_guard lock(mutex);
        int most = 0;
        for (const Player& player : players) most = std::max(most, player.failedSinceMark);
        return most;
    }
    // Seconds from the mark to the first answered write after it that followed a failure (0 when no
    // write failed): the time without service.
    double SecondsWithoutService() {
        std::lock_guard lock(mutex);
        if (failuresSinceMark == 0) return 0;
        return std::chrono::duration<double>(firstAnswerAfterMark - markedAt).count();
    }

    // Every answered write is there, read through the given port: the best score at least the best
    // answered (at most the best tried), the slot at the answered version and data or, when a later write
    // got no answer but went through, at that one.
    void ExpectEverythingAnsweredIsThere(int port) {
        httplib::Client http("127.0.0.1", port);
        for (const Player& player : players) {
            Answer rank = Send(http, "GET", "/v1/boards/purrfall.normal/players/" + player.id + "/rank", "",
                               player.token);
            ASSERT_EQ(rank.status, 200) << rank.body.dump();
            const std::int64_t best = rank.body["score"];
            EXPECT_GE(best, player.ackedScore);
            EXPECT_LE(best, player.triedScore);
            Answer slot =
                Send(http, "GET", "/v1/players/" + player.id + "/slots/user_data/data", "", player.token);
            ASSERT_EQ(slot.status, 200) << slot.body.dump();
            const std::int64_t version = slot.body["version"];
            const std::string data = DecodeBase64(slot.body["data"]).value_or("");
            if (version == player.ackedVersion) {
                EXPECT_EQ(data, player.ackedData);
            } else {
                EXPECT_EQ(version, player.ackedVersion + 1);
                EXPECT_EQ(data, player.unansweredData);
            }
        }
    }

private:
    void Write(std::size_t p) {
        Player& player = players[p];
        std::size_t route = p;
        std::unique_ptr<httplib::Client> http;
        const auto connect = [&] {
            http = std::make_unique<httplib::Client>("127.0.0.1", ports[route++ % ports.size()]);
            http->set_keep_alive(true);
            http->set_connection_timeout(2);
            http->set_read_timeout(10);
        };
        connect();
        for (std::int64_t round = 1; !stop; ++round) {
            const std::int64_t score = player.triedScore + 1;
            {
                std::lock_guard lock(mutex);
                player.triedScore = score;
            }
            Answer reported =
                Send(*http, "POST", "/v1/boards/purrfall.normal/players/" + player.id + "/score",
                     json{{"score", score}}.dump(), player.token);
            Record(player, reported.status == 200, [&] { player.ackedScore = score; });
            if (reported.status != 200) {
                Pause();
                connect();
                continue;
            }
            const std::string data = "save " + player.id.substr(0, 6) + " " + std::to_string(round);
            Answer written =
                Send(*http, "PUT", "/v1/players/" + player.id + "/slots/user_data",
                     json{{"base_version", player.ackedVersion}, {"data", EncodeBase64(data)}}.dump(),
                     player.token);
            if (written.status == 409) {
                // A write before went through without an answer: go on from the version that won.
                std::lock_guard lock(mutex);
                player.ackedVersion = written.body["current"]["version"];
                player.ackedData = player.unansweredData;
                continue;
            }
            Record(player, written.status == 200, [&] {
                player.ackedVersion = written.body["version"];
                player.ackedData = data;
            });
            if (written.status != 200) {
                {
                    std::lock_guard lock(mutex);
                    player.unansweredData = data;
                }
                Pause();
                connect();
            }
        }
    }
    // After a failure, as a game's client would, a moment before trying again.
    static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
    template <class Acknowledge>
    void Record(Player& player, bool answered, Acknowledge acknowledge) {
        std::lock_guard lock(mutex);
        if (!answered) {
            ++failuresSinceMark;
            ++player.failedSinceMark;
            return;
        }
        acknowledge();
        ++player.acked;
        ++player.ackedSinceMark;
        if (failuresSinceMark > 0 && firstAnswerAfterMark == Clock::time_point{})
            firstAnswerAfterMark = Clock::now();
    }

    std::vector<int> ports;
    std::vector<Player> players;
    std::vector<std::thread> threads;
    std::atomic<bool> stop = false;
    std::mutex mutex;
    int failuresSinceMark = 0;
    Clock::time_point markedAt, firstAnswerAfterMark;
};

// Three servers on one PostgreSQL behind HAProxy; one of them is killed while eight players write: only
// the requests it had in flight fail (at most one a player), the others keep being answered, and nothing
// answered is lost.
TEST(SeveralServers, HAProxyLosesOnlyTheRequestsInFlightWhenAServerIsKilled) {
    const std::string db = services_test::PostgresCluster::Get().NewDatabase();
    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::vector<int> ports;
    for (int s = 0; s < 3; ++s) {
        servers.push_back(
            std::make_unique<ServerProcess>(std::vector<std::string>{"--db", db, "--rate-limit", "0"}));
        ports.push_back(servers.back()->Port());
    }
    HaproxyProcess haproxy(ports);
    const int PLAYERS = 8;
    WritingPlayers players({haproxy.Port()}, PLAYERS);
    players.Start();
    ASSERT_TRUE(players.WaitForAnswered(10, 60));
    players.Mark();
    servers[1]->Kill9();
    ASSERT_TRUE(players.WaitForAnswered(20, 60));
    players.Stop();
    // Each player has one request in flight at a time.
    EXPECT_LE(players.MostFailuresOfAPlayer(), 1);
    std::printf("one of three servers killed: %d requests failed\n", players.FailuresSinceMark());
    players.ExpectEverythingAnsweredIsThere(haproxy.Port());
}

// Two servers on PostgreSQL with a synchronous standby under pg_auto_failover, reaching it by a URI that
// names both nodes and wants a read-write session. The primary is killed while players write scores and
// saved games: the monitor promotes the standby, the same servers answer again without a restart, and
// every write answered before, during or after is there. The time without service is printed.
TEST(FailingOverDatabase, TheStandbyTakesOverWithEveryAnsweredWriteAndTheServersFollowIt) {
    AutoFailoverPair pair;
    ASSERT_NE(pair.SynchronousStandbys(), "") << "commits would not wait for the standby";
    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::vector<int> ports;
    for (int s = 0; s < 2; ++s) {
        servers.push_back(std::make_unique<ServerProcess>(
            std::vector<std::string>{"--db", pair.Url(), "--rate-limit", "0", "--db-connections", "4"}));
        ports.push_back(servers.back()->Port());
    }
    WritingPlayers players(ports, 6);
    players.Start();
    ASSERT_TRUE(players.WaitForAnswered(10, 60));
    players.Mark();
    pair.KillPrimary();
    ASSERT_TRUE(pair.WaitForPromotion(120)) << pair.States();
    ASSERT_TRUE(players.WaitForAnswered(10, 120)) << pair.States();
    players.Stop();
    std::printf("primary killed: %d requests failed, %.1f s without service (%s)\n",
                players.FailuresSinceMark(), players.SecondsWithoutService(), pair.States().c_str());
    ::testing::Test::RecordProperty("seconds_without_service",
                                    std::to_string(players.SecondsWithoutService()));
    for (int port : ports) players.ExpectEverythingAnsweredIsThere(port);
}

}  // namespace
