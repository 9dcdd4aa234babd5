// The services' rules in process, on both storage backends (a real SQLite file and a real PostgreSQL).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "ServicesFixtures.h"
#include "gameservices/GameServices.h"

using namespace gameservices;
using services_test::FreshDatabase;
using services_test::TempDir;

namespace {

// A day in the clock's milliseconds. The event test subtracts it from the current time to reach
// the day before.
const std::int64_t DAY_MS = 86400000;
// A whole multiple of DAY_MS (20454 days), so a UTC day begins exactly here. The fixture's clock
// starts one hour later, at 01:00, and a timestamp one DAY_MS before that falls on 2025-12-31.
const std::int64_t JAN_1_2026_MS = 1767225600000;  // 2026-01-01 00:00 UTC

// Runs the tests below once per storage backend, whose name is the test parameter. SetUp gives a
// test its own new database, so ranks and totals can be compared with exact numbers. Time stands
// still unless a test adds to now.
class GameServicesTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { services = Open(FreshDatabase(GetParam(), dir)); }

    // Builds a services object over the database at url. SetUp uses it for the shared one; a test
    // can call it again with the same url to see what a restarted service would find.
    std::unique_ptr<GameServices> Open(const std::string& url) {
        ServicesConfig config;
        // A board is its id, whether a lower score is better, and the least and greatest score it
        // takes, both included. The refusal tests rely on these limits: 1000000 is the last score
        // "points" takes.
        config.boards = {{"points", false, 0, 1000000},
                         {"time", true, 0, 86400000},
                         {"wide", false, 0, std::int64_t{1} << 62}};  // more levels than one statement sums
        // The configuration holds just the hash; the tests present the plain token to act as the
        // maker.
        config.adminTokenSha256 = Sha256Hex("maker-admin-token-1234");
        // Reads now at the moment of the call, so adding to now moves the services' time without
        // sleeping. The lambda holds this, so a services object made here must not outlive the
        // fixture.
        config.clock = [this] { return now.load(); };
        return std::make_unique<GameServices>(OpenStorage(url, 8), config);
    }

    // Uses EXPECT rather than ASSERT because a function that returns a value cannot contain
    // ASSERT. After a failure the test goes on with whatever value the result holds.
    PlayerCredentials NewPlayer() {
        auto created = services->CreatePlayer();
        EXPECT_TRUE(created.IsOk()) << created.message;
        return created.value;
    }

    // Reports with the player's own token and returns the rank the answer carries. That is the
    // rank of the best score kept, which is not the reported one when the report was worse.
    std::int64_t Report(const PlayerCredentials& player, const std::string& board, std::int64_t score) {
        auto result = services->ReportScore(player.token, player.playerId, board, score);
        EXPECT_TRUE(result.IsOk()) << result.message;
        return result.value.rank.rank;
    }

    // Members are destroyed in reverse order, so services goes before the clock it reads and the
    // folder given to FreshDatabase. Keep it declared last.
    TempDir dir;
    // Atomic because service calls from several threads may read it through the clock.
    std::atomic<std::int64_t> now{JAN_1_2026_MS + 3600000};
    std::unique_ptr<GameServices> services;
};

TEST_P(GameServicesTest, TokensIdentifyTheirPlayerAndNobodyElse) {
    PlayerCredentials alice = NewPlayer(), bob = NewPlayer();
    EXPECT_NE(alice.playerId, bob.playerId);
    EXPECT_EQ(services->Authenticate(alice.token).value, alice.playerId);

    std::string forged = alice.token;
    // Swaps the last character for one that surely differs: '0' becomes '1', anything else becomes
    // '0'. The token keeps its form and just the secret is wrong.
    forged.back() = forged.back() == '0' ? '1' : '0';
    // A token is the 32-character player id, a dot and the secret, so substr(33) is Bob's secret
    // alone. Joined to Alice's id it makes a well-formed token of two real halves that do not
    // belong together.
    for (const std::string& token :
         {std::string(), std::string("garbage"), forged, alice.playerId + "." + bob.token.substr(33)})
        EXPECT_EQ(services->Authenticate(token).status, Status::Unauthorized) << token;

    // Someone else's player, score or slot: refused, and nothing changes.
    EXPECT_EQ(services->SetDisplayName(bob.token, alice.playerId, "Mallory").status, Status::Forbidden);
    // Bob's token is valid, so the answer is Forbidden; Unauthorized is for tokens that identify
    // nobody.
    EXPECT_EQ(services->ReportScore(bob.token, alice.playerId, "points", 5).status, Status::Forbidden);
    EXPECT_EQ(services->WriteSlot(bob.token, alice.playerId, {"user_data", 0, "", 0, "x"}).status,
              Status::Forbidden);
    EXPECT_EQ(services->ReadSlot(bob.token, alice.playerId, "user_data").status, Status::Forbidden);
    // Read back with Alice's own token, so the refused calls are shown to have left no name and,
    // below, no slot.
    EXPECT_EQ(services->GetPlayer(alice.token, alice.playerId).value.displayName, "");
    EXPECT_FALSE(services->OpenSlot(alice.token, alice.playerId, "user_data").value.exists);
}

TEST_P(GameServicesTest, DisplayNamesAreLimitedAndPrintable) {
    PlayerCredentials player = NewPlayer();
    struct Case {
        std::string name;
        bool accepted;
    } cases[] = {
        {"Mittens", true},
        {"고양이 냥냥", true},
        {std::string(32, 'a'), true},
        {std::string(33, 'a'), false},
        {"tab\there", false},
        {"new\nline", false},
        {"\x7f", false},
        {"bad \xff utf8", false},
        {"\xc0\xaf", false},  // an overlong slash
        {"   ", false},
        {"", true},  // clears the name
    };
    // The cases run in order on one player, and the last accepted one clears the name.
    for (const Case& c : cases) {
        auto result = services->SetDisplayName(player.token, player.playerId, c.name);
        EXPECT_EQ(result.IsOk(), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(result.field, "display_name");
        }
    }
    // The name is empty at this point, so reading "Mittens" back proves this call stored it.
    services->SetDisplayName(player.token, player.playerId, "Mittens");
    EXPECT_EQ(services->GetPlayer(player.token, player.playerId).value.displayName, "Mittens");
}

TEST_P(GameServicesTest, RanksShareTiesKeepTheBestAndFollowTheBoardOrder) {
    std::vector<PlayerCredentials> players;
    // The fifth player never reports: it reads the others' ranks and later stands for a player
    // without a score.
    for (int i = 0; i < 5; ++i) players.push_back(NewPlayer());
    // points: higher is better. 500, 300, 300, 100 -> ranks 1, 2, 2, 4.
    const std::int64_t points[] = {300, 500, 300, 100};
    for (int i = 0; i < 4; ++i) {
        // Separate report times give equal scores an order. Players 0 and 2 both have 300,
        // reported two seconds apart, and the list at the end must show player 0 first.
        now += 1000;
        Report(players[i], "points", points[i]);
    }
    // A worse report keeps the best.
    auto worse = services->ReportScore(players[1].token, players[1].playerId, "points", 10);
    EXPECT_FALSE(worse.value.improved);
    EXPECT_EQ(worse.value.rank.score, 500);
    EXPECT_EQ(worse.value.rank.rank, 1);
    // The total counts players with a score on the board. The worse report added no second entry
    // for player 1.
    EXPECT_EQ(worse.value.rank.total, 4);

    struct Expect {
        int player;
        std::int64_t rank;
    } ranks[] = {{1, 1}, {0, 2}, {2, 2}, {3, 4}};
    // Ranks count the strictly better scores plus one: for 300 only the 500 is better, so both
    // holders get 2, and 100 has three better scores, so it gets 4 and rank 3 stays empty.
    for (const Expect& e : ranks) {
        auto rank = services->GetRank(players[4].token, players[e.player].playerId, "points");
        EXPECT_EQ(rank.value.rank, e.rank) << e.player;
        EXPECT_EQ(rank.value.total, 4);
    }
    EXPECT_EQ(services->GetRank(players[4].token, players[4].playerId, "points").status, Status::NotFound);

    // time: lower is better; improving moves the player up.
    Report(players[0], "time", 95432);
    Report(players[1], "time", 120000);
    // Equal to player 0's time and better than 120000, so nobody is strictly better and the rank
    // is a shared 1. Player 1's 60000 then takes 1 alone and moves player 0 to 2.
    EXPECT_EQ(Report(players[2], "time", 95432), 1);
    EXPECT_EQ(Report(players[1], "time", 60000), 1);
    EXPECT_EQ(services->GetRank(players[0].token, players[0].playerId, "time").value.rank, 2);

    auto top = services->GetTop(players[0].token, "points", 3).value;
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].playerId, players[1].playerId);
    EXPECT_EQ(top[1].rank, 2);
    EXPECT_EQ(top[2].rank, 2);
    EXPECT_EQ(top[1].playerId, players[0].playerId);  // the earlier of equal scores first
}

TEST_P(GameServicesTest, AroundListsThePlayersNeighboursWithTheirRanks) {
    std::vector<PlayerCredentials> players;
    for (int i = 0; i < 9; ++i) {
        players.push_back(NewPlayer());
        now += 1000;
        // Scores fall from 1000 to 200 in steps of 100 without ties, so player i has rank i + 1.
        Report(players.back(), "points", 1000 - 100 * i);  // ranks 1..9
    }
    services->SetDisplayName(players[4].token, players[4].playerId, "Me");
    auto around = services->GetAround(players[4].token, players[4].playerId, "points", 2);
    ASSERT_TRUE(around.IsOk());
    // Two on either side and the player itself. Player 4 has rank 5, so the list covers ranks 3 to
    // 7, which are players 2 to 6.
    ASSERT_EQ(around.value.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(around.value[i].rank, static_cast<std::int64_t>(3 + i));
        EXPECT_EQ(around.value[i].playerId, players[2 + i].playerId);
    }
    EXPECT_EQ(around.value[2].displayName, "Me");
    // At the top of the board there is nobody before.
    auto first = services->GetAround(players[0].token, players[0].playerId, "points", 3).value;
    // The player and three after it. The missing places before it are not filled with more players
    // from below.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].rank, 1);
}

TEST_P(GameServicesTest, BadReportsAreRefusedByFieldAndStoreNothing) {
    PlayerCredentials player = NewPlayer();
    struct Case {
        std::string board;
        std::int64_t score;
        Status status;
        std::string field;
    } cases[] = {
        {"nope", 5, Status::NotFound, "board"},
        {"points", -1, Status::BadRequest, "score"},
        {"points", 1000001, Status::BadRequest, "score"},
        {"time", 86400001, Status::BadRequest, "score"},
    };
    // An unknown board is NotFound and a score outside the limits is BadRequest; both name the
    // offending field. The scores tried lie one past a limit.
    for (const Case& c : cases) {
        auto result = services->ReportScore(player.token, player.playerId, c.board, c.score);
        EXPECT_EQ(result.status, c.status) << c.board << " " << c.score;
        EXPECT_EQ(result.field, c.field);
    }
    EXPECT_EQ(services->GetTop(player.token, "points", 10).value.size(), 0u);
    // The count must lie from 1 to 100: the values just outside are refused here, and other tests
    // ask for 100.
    EXPECT_EQ(services->GetTop(player.token, "points", 0).field, "count");
    EXPECT_EQ(services->GetTop(player.token, "points", 101).field, "count");
}

// The bucketed counts against a plain count, over scores spread across a wide range and clumped
// together, both orders, with updates moving entries between buckets.
TEST_P(GameServicesTest, BucketedRanksMatchAPlainCount) {
    // A fixed seed makes the same ids, scores and choices on every run, so a mismatch can be
    // repeated. Adding or moving a draw changes everything drawn after it.
    std::mt19937_64 random(7);
    auto hex = [&](int digits) {
        std::string text;
        for (int i = 0; i < digits; ++i) text += "0123456789abcdef"[random() % 16];
        return text;
    };
    struct Board {
        std::string id;
        bool lowerIsBetter;
        std::int64_t max, clump;
    } boards[] = {{"time", true, 86400000, 90000},
                  {"wide", false, std::int64_t{1} << 62, std::int64_t{1} << 40}};
    PlayerCredentials reader = NewPlayer();
    for (const Board& board : boards) {
        std::vector<std::pair<std::string, std::int64_t>> best;  // player id -> best score
        std::vector<GameServices::ImportRow> rows;
        // Covers 0 to max, both included, hence the + 1. For "wide" the modulus is 2^62 + 1, which
        // still fits a signed 64-bit number, as do the results.
        auto spread = [&] { return std::int64_t(random() % static_cast<std::uint64_t>(board.max + 1)); };
        // Only 300 different values. Two thirds of the 1500 rows, 1000 of them, are drawn from
        // here, so many scores are equal or differ by little.
        auto clumped = [&] { return board.clump + std::int64_t(random() % 300); };
        for (int i = 0; i < 1500; ++i) rows.push_back({hex(32), hex(64), i % 3 == 0 ? spread() : clumped()});
        ASSERT_TRUE(services->ImportScores(board.id, rows).IsOk());
        // The plain copy the services are checked against. From here on best follows the reports,
        // while rows keep the imported scores and supply the secrets.
        for (const auto& row : rows) best.push_back({row.playerId, row.score});
        // A few players improve through the services, crossing bucket borders.
        for (int i = 0; i < 30; ++i) {
            auto& row = rows[random() % rows.size()];
            // An imported player has no CreatePlayer answer, so the token is put together from the
            // row: id, dot, secret.
            PlayerCredentials player{row.playerId, row.playerId + "." + row.secret};
            std::int64_t score = i % 2 ? spread() : clumped();
            Report(player, board.id, score);
            // Keeps the better score, as the services do. A worse report leaves best unchanged,
            // and a player drawn twice is still followed correctly.
            for (auto& b : best)
                if (b.first == row.playerId)
                    b.second = board.lowerIsBetter ? std::min(b.second, score) : std::max(b.second, score);
        }
        for (int i = 0; i < 50; ++i) {
            const auto& probe = best[random() % best.size()];
            std::int64_t expected =
                1 + std::count_if(best.begin(), best.end(), [&](const auto& b) {
                    return board.lowerIsBetter ? b.second < probe.second : b.second > probe.second;
                });
            // The reader has no score on either board, so it does not add to the total. Reports by
            // imported players add no entries either, and the total stays 1500.
            auto rank = services->GetRank(reader.token, probe.first, board.id);
            ASSERT_EQ(rank.value.rank, expected) << board.id << " " << probe.second;
            ASSERT_EQ(rank.value.total, static_cast<std::int64_t>(best.size()));
        }
        // The ranks a list shows come from the same counts.
        auto top = services->GetTop(reader.token, board.id, 20).value;
        for (const BoardEntry& entry : top) {
            std::int64_t expected =
                1 + std::count_if(best.begin(), best.end(), [&](const auto& b) {
                    return board.lowerIsBetter ? b.second < entry.score : b.second > entry.score;
                });
            EXPECT_EQ(entry.rank, expected) << board.id;
        }
    }
}

TEST_P(GameServicesTest, ConcurrentReportsKeepCountsConsistent) {
    std::vector<PlayerCredentials> players;
    for (int i = 0; i < 16; ++i) players.push_back(NewPlayer());
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // Seeded by thread number, so a thread's own reports repeat from run to run; how the
            // threads interleave does not.
            std::mt19937 random(t);
            for (int i = 0; i < 25; ++i) {
                // With 16 players and 200 reports, threads often improve the same player at once,
                // which is where an entry and its counts could drift apart.
                const auto& player = players[random() % players.size()];
                services->ReportScore(player.token, player.playerId, "points", random() % 1000000);
            }
        });
    // The threads must have ended before the board is read, or the list and the ranks could come
    // from different moments.
    for (auto& thread : threads) thread.join();
    auto top = services->GetTop(players[0].token, "points", 100).value;
    ASSERT_FALSE(top.empty());
    // At most 16 players are on the board and 100 were asked for, so the list is the whole board
    // and counting within it gives the true rank.
    for (std::size_t i = 0; i < top.size(); ++i) {
        std::int64_t expected =
            1 + std::count_if(top.begin(), top.end(), [&](const auto& e) { return e.score > top[i].score; });
        EXPECT_EQ(top[i].rank, expected);
    }
    // The total is compared with the number of entries listed: a player counted twice or missed by
    // concurrent first reports would show here.
    EXPECT_EQ(services->GetRank(players[0].token, top[0].playerId, "points").value.total,
              static_cast<std::int64_t>(top.size()));
}

// Writes that fail in the database (a player id that already exists) beside writes that succeed: the
// failures change nothing and the others all land, also when they share a group commit.
TEST_P(GameServicesTest, AFailingWriteTakesNoOtherWriteWithIt) {
    std::vector<PlayerCredentials> players;
    for (int i = 0; i < 8; ++i) players.push_back(NewPlayer());
    const std::string secret(64, 'a');
    std::atomic<int> refused = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 1; i <= 10; ++i) {
                // True for i = 3, 6 and 9, so a thread makes three imports and seven reports.
                // Round 10 is a report, which makes its score the thread's best.
                if (i % 3 == 0) {
                    // The second row reuses an existing player: the whole import is refused.
                    std::string fresh(32, 'f');
                    // One id per thread. It can be used again in later rounds because the refused
                    // import must not have kept it.
                    fresh[31] = static_cast<char>('0' + t);
                    auto result = services->ImportScores(
                        "points", {{fresh, secret, 7}, {players[t].playerId, secret, 9}});
                    // The duplicate id fails inside the database, and that comes back as
                    // Unavailable rather than BadRequest.
                    if (result.status == Status::Unavailable) ++refused;
                } else {
                    EXPECT_TRUE(
                        services->ReportScore(players[t].token, players[t].playerId, "points", t * 100 + i)
                            .IsOk());
                }
            }
        });
    for (auto& thread : threads) thread.join();
    // Eight threads with three refused imports each, so 24.
    EXPECT_EQ(refused, 8 * 3);
    auto top = services->GetTop(players[0].token, "points", 100).value;
    // Only the original players are listed. A first row left over from a refused import would make
    // a ninth entry.
    ASSERT_EQ(top.size(), 8u);
    // The best report of thread t is t * 100 + 10, so 310 for thread 3. A lost last report would
    // leave 8 as the remainder.
    for (const BoardEntry& entry : top) EXPECT_EQ(entry.score % 100, 10);
    EXPECT_EQ(services->GetRank(players[0].token, players[0].playerId, "points").value.total, 8);
}

TEST_P(GameServicesTest, TheLaterOfTwoSlotWritesNeverSilentlyOverwrites) {
    PlayerCredentials player = NewPlayer();
    const std::string me = player.playerId;
    SlotInfo opened = services->OpenSlot(player.token, me, "user_data").value;
    EXPECT_FALSE(opened.exists);
    // Version 0 stands for a slot not yet written, and is the base version to send with its first
    // write.
    EXPECT_EQ(opened.version, 0);

    // Two devices both opened the empty slot; the first write wins, the second is told so.
    auto first =
        services->WriteSlot(player.token, me, {"user_data", 0, "2026-01-01 10:00:00", 1000, "device A"});
    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(first.value.version, 1);
    // The saving time is taken from the services' clock, not from the description the device sent.
    EXPECT_EQ(first.value.savedAtMs, now.load());
    auto second =
        services->WriteSlot(player.token, me, {"user_data", 0, "2026-01-01 10:00:01", 2000, "device B"});
    EXPECT_EQ(second.status, Status::Conflict);
    // A conflict still carries the slot's present state, so the device learns which version to
    // build on without another read.
    EXPECT_EQ(second.value.version, 1);  // the winning version
    EXPECT_EQ(second.value.description, "2026-01-01 10:00:00");

    // Device B writes again on top of the winner.
    now += 5000;
    // The data holds a zero byte and a byte that is not UTF-8, which must come back unchanged. The
    // explicit length 3 is needed because the text would otherwise end at the zero byte.
    auto third =
        services->WriteSlot(player.token, me, {"user_data", 1, "later", 3000, std::string("\0B\xff", 3)});
    ASSERT_TRUE(third.IsOk());
    EXPECT_EQ(third.value.version, 2);
    Slot slot = services->ReadSlot(player.token, me, "user_data").value;
    EXPECT_EQ(slot.data, std::string("\0B\xff", 3));
    EXPECT_EQ(slot.info.playedTimeMs, 3000);
    EXPECT_EQ(slot.info.savedAtMs, now.load());
    // The slot is at version 2, so base version 1 is stale although it was right one write ago.
    EXPECT_EQ(services->WriteSlot(player.token, me, {"user_data", 1, "stale", 0, "A"}).status,
              Status::Conflict);
    EXPECT_EQ(services->ReadSlot(player.token, me, "user_data").value.data, std::string("\0B\xff", 3));
}

TEST_P(GameServicesTest, SlotLimits) {
    PlayerCredentials player = NewPlayer();
    const std::string me = player.playerId;
    // One byte over the limit. The refused write creates no slot, so the write of exactly the
    // limit below can still use base version 0.
    auto big =
        services->WriteSlot(player.token, me, {"user_data", 0, "", 0, std::string(MAX_SLOT_BYTES + 1, 'x')});
    EXPECT_EQ(big.status, Status::TooLarge);
    EXPECT_EQ(big.field, "data");
    EXPECT_TRUE(
        services->WriteSlot(player.token, me, {"user_data", 0, "", 0, std::string(MAX_SLOT_BYTES, 'x')})
            .IsOk());
    // This and the next two writes have one bad part each, so the field in the answer shows which
    // check refused it.
    EXPECT_EQ(services->WriteSlot(player.token, me, {"../etc", 0, "", 0, "x"}).field, "name");
    EXPECT_EQ(services->WriteSlot(player.token, me, {"ok", -1, "", 0, "x"}).field, "base_version");
    EXPECT_EQ(services->WriteSlot(player.token, me, {"ok", 0, "a\nb", 0, "x"}).field, "description");
    // Seven slots, s1 to s7, beside user_data make eight. The refused writes to "ok" take up no
    // place.
    for (int i = 1; i < 8; ++i)
        EXPECT_TRUE(services->WriteSlot(player.token, me, {"s" + std::to_string(i), 0, "", 0, "x"}).IsOk());
    // The ninth name is valid; it is the number of slots that is refused. Writing again to one of
    // the eight is not tried here.
    EXPECT_EQ(services->WriteSlot(player.token, me, {"ninth", 0, "", 0, "x"}).status, Status::BadRequest);
    EXPECT_EQ(services->ReadSlot(player.token, me, "ninth").status, Status::NotFound);
}

TEST_P(GameServicesTest, EventsAreCountedPerNameAndDayForTheMakerOnly) {
    PlayerCredentials player = NewPlayer();
    // 01:00 on 2026-01-01, so one DAY_MS earlier is 01:00 on 2025-12-31.
    std::int64_t today = now.load();
    ASSERT_TRUE(
        services
            ->PostEvents(player.token, {{"PlayCount", 1, 0}, {"PlayCount", 2, 0}, {"NormalPlayEnd", 0, 0}})
            .IsOk());
    // A queued event from yesterday keeps its day; a wild timestamp is filed under today.
    ASSERT_TRUE(
        services->PostEvents(player.token, {{"PlayCount", 3, today - DAY_MS}, {"PlayCount", 4, 1}}).IsOk());
    // The second event's bad name refuses the first one too, and the field gives its position
    // counted from zero.
    auto refused = services->PostEvents(player.token, {{"PlayCount", 1, 0}, {"bad name!", 1, 0}});
    EXPECT_EQ(refused.field, "events[1].name");
    // One event more than a batch may hold.
    EXPECT_EQ(services->PostEvents(player.token, std::vector<AnalyticsEvent>(501, {"A", 1, 0})).status,
              Status::TooLarge);
    // Crash reports are kept apart from the events: the counts below still have three rows.
    ASSERT_TRUE(
        services->PostCrashReports(player.token, {{"boom", "at main", true, {{"ad_response_id", "r-1"}}, 0}})
            .IsOk());

    auto counts = services->CountEvents("maker-admin-token-1234", "2025-12-31", "2026-01-01");
    ASSERT_TRUE(counts.IsOk());
    // Rows are ordered by day, then name, and both ends of the asked range are included.
    ASSERT_EQ(counts.value.size(), 3u);
    EXPECT_EQ(counts.value[0].day, "2025-12-31");
    EXPECT_EQ(counts.value[0].count, 1);
    EXPECT_EQ(counts.value[1].name, "NormalPlayEnd");
    EXPECT_EQ(counts.value[2].name, "PlayCount");
    // Events are counted and their numbers are not added up: today's PlayCount events carry 1, 2
    // and 4, which gives 3 and not 7. The one with timestamp 1 is among them because it was filed
    // under today.
    EXPECT_EQ(counts.value[2].count, 3);  // the refused batch stored nothing

    // A player's token is known but lacks the right, hence Forbidden; an empty one identifies
    // nobody, hence Unauthorized.
    EXPECT_EQ(services->CountEvents(player.token, "2026-01-01", "2026-01-01").status, Status::Forbidden);
    EXPECT_EQ(services->CountEvents("", "2026-01-01", "2026-01-01").status, Status::Unauthorized);
    // Days need two-digit months and days. A range that ends before it begins is reported on "to".
    EXPECT_EQ(services->CountEvents("maker-admin-token-1234", "2026-1-1", "2026-01-01").field, "from");
    EXPECT_EQ(services->CountEvents("maker-admin-token-1234", "2026-01-02", "2026-01-01").field, "to");
}

TEST_P(GameServicesTest, DataOutlivesTheServicesObject) {
    // A second database beside the one SetUp opened, with its url kept so that it can be opened
    // twice.
    std::string url = FreshDatabase(GetParam(), dir);
    PlayerCredentials player;
    {
        // Destroyed at the end of this block, before the second object opens the database, so what
        // that one finds must come from storage and not from memory.
        auto first = Open(url);
        player = first->CreatePlayer().value;
        first->ReportScore(player.token, player.playerId, "points", 42);
    }
    auto second = Open(url);
    // The old token is used as it was, so the player's credentials have been kept as well as the
    // score.
    EXPECT_EQ(second->GetRank(player.token, player.playerId, "points").value.score, 42);
    EXPECT_TRUE(second->Health().value.storageOk);
    EXPECT_EQ(second->Health().value.storage, GetParam());
}

// The backend's name becomes the end of the test's name, so one backend can be chosen with a
// filter.
INSTANTIATE_TEST_SUITE_P(Backends, GameServicesTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST(GameServicesConfig, RateLimitPerToken) {
    TempDir dir;
    ServicesConfig config;
    config.boards = DefaultBoards();
    // One request in 1000 seconds, so practically nothing is given back while the test runs and
    // the burst of 3 is the whole allowance.
    config.rateLimitPerSecond = 0.001;
    config.rateLimitBurst = 3;
    GameServices services(OpenStorage(FreshDatabase("sqlite", dir)), config);
    auto a = services.CreatePlayer().value, b = services.CreatePlayer().value;
    // Uses up the allowance. All three succeed, so creating the player took nothing from it.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(services.Authenticate(a.token).IsOk());
    EXPECT_EQ(services.Authenticate(a.token).status, Status::RateLimited);
    EXPECT_TRUE(services.Authenticate(b.token).IsOk());  // another token has its own allowance
}

TEST(GameServicesConfig, BadBoardsAndDatabasesAreRefusedAtStart) {
    // Valid JSON, but an object where a list of boards is expected.
    EXPECT_THROW(ParseBoards("{}"), std::invalid_argument);
    EXPECT_THROW(ParseBoards(R"([{"id": "a", "order": "sideways", "min": 0, "max": 1}])"),
                 std::invalid_argument);
    EXPECT_EQ(ParseBoards(R"([{"id": "a", "order": "lower", "min": 0, "max": 9}])")[0].lowerIsBetter, true);
    // A scheme no backend handles; the next line has a known scheme but a folder that does not
    // exist. Both throw when opened, not at the first query.
    EXPECT_THROW(OpenStorage("mysql://x"), StorageError);
    EXPECT_THROW(OpenStorage("sqlite:/nonexistent-folder/x.db"), StorageError);
}

}  // namespace
