// The clock's rules (a new day, the time to midnight) and the connectivity check through its real paths:
// a GET to a server on loopback, a refused port, a server that never answers (the time-out), the embedded
// services and the driver's override.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "LoopbackPort.h"
#include "economy/TimeController.h"
#include "services/ConnectivityCheck.h"
#include "services/DeviceClock.h"
#include "services/NetworkStatus.h"

namespace purrfall::test {
namespace {

// The clock is process-wide state set through static calls, so each test that sets it must hand it
// back. Both halves of the rule have to hold. A save at 2026-01-06 10:00 read on 2026-01-05 12:00
// has a different date but lies ahead of the clock, so it is no new day.
TEST(TimeController, ANewDayBeginsOnlyWhenTheClockHasPassedTheStoredTimeAndTheDateDiffers) {
    struct Case {
        const char* saved;
        const char* now;
        bool newDay;
    };
    const Case cases[] = {
        {"2026-01-05 10:00:00", "2026-02-05 09:00:00", true},  // same day of the month, another month
        {"2026-01-05 10:00:00", "2026-01-05 23:59:59", false},
        {"2026-01-05 23:59:59", "2026-01-06 00:00:00", true},
        {"2026-01-06 10:00:00", "2026-01-05 12:00:00", false},  // the clock was set back
        {"2026-01-06 10:00:00", "2026-01-06 11:00:00", false},  // ...and has passed it on the same date
        {"2026-01-06 10:00:00", "2026-01-07 00:00:01", true},
        {"not a time", "2026-01-05 10:00:00", true},  // a damaged text counts as a new day
        {"", "2026-01-05 10:00:00", true},
        {"2026-02-30 10:00:00", "2026-01-05 10:00:00", true},
    };
    for (const Case& c : cases) {
        // Parse's result is dereferenced unchecked, so every now text must be a valid time; only
        // the saved texts may be damaged.
        DeviceClock::Set(*DeviceClock::Parse(c.now));
        EXPECT_EQ(TimeController::DailyDateCheckModule(c.saved), c.newDay) << c.saved << " -> " << c.now;
    }
    DeviceClock::UseSystemClock();
}

TEST(TimeController, TheCountdownAndTheNextMidnight) {
    EXPECT_EQ(TimeController::TimeToMidnightText(*DeviceClock::Parse("2026-03-01 23:59:30")), "00:00:30");
    // A whole day is left at midnight itself, yet the text stops at 23:59:59 and does not read
    // 24:00:00.
    EXPECT_EQ(TimeController::TimeToMidnightText(*DeviceClock::Parse("2026-03-01 00:00:00")), "23:59:59");
    EXPECT_EQ(TimeController::TimeToMidnightText(*DeviceClock::Parse("2026-03-01 12:34:56")), "11:25:04");
    // The last day of December makes the next midnight carry over day, month and year together.
    DeviceClock::Set(*DeviceClock::Parse("2026-12-31 23:00:00"));
    EXPECT_EQ(DeviceClock::Format(TimeController::ResetTime()), "2027-01-01 00:00:00");
    DeviceClock::UseSystemClock();
}

// A loopback server that answers each connection with 200, or never answers.
class LoopbackServer {
public:
    // Listening starts before the worker does, so a client that connects before accept is reached
    // waits in the backlog and is not refused. The worker accepts a single client and then ends;
    // each request needs a server of its own.
    explicit LoopbackServer(bool answer) {
        fd = BoundLoopbackSocket(port);
        listen(fd, 4);
        worker = std::thread([this, answer] {
            const int client = accept(fd, nullptr, nullptr);
            if (client < 0) return;
            char request[2048];
            // The request is read before the socket is closed, because closing with unread input
            // can reset the connection and lose the reply.
            [[maybe_unused]] const auto got = read(client, request, sizeof request);
            if (answer) {
                const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
                // The minus one leaves out the literal's terminating zero, so the body is the two
                // bytes that Content-Length promises.
                [[maybe_unused]] const auto sent = write(client, reply, sizeof reply - 1);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            }
            close(client);
        });
    }
    ~LoopbackServer() {
        // On Linux this wakes a worker still blocked in accept, which then gets a negative result
        // and returns; without it the join could wait for ever.
        shutdown(fd, SHUT_RDWR);
        close(fd);
        worker.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/v1/health"; }

private:
    int fd;
    int port = 0;
    std::thread worker;
};

bool CheckAndWait(const std::string& address, double timeout) {
    ConnectivityCheck check;
    check.Start(address, timeout);
    // A quick check may already have finished here, so either state is accepted.
    EXPECT_TRUE(check.Running() || check.Result().has_value());
    while (check.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return check.Result().value();
}

TEST(ConnectivityCheck, OneGetDecidesAndTheFrameNeverWaits) {
    {
        LoopbackServer server(true);
        EXPECT_TRUE(CheckAndWait(server.Url(), 2));
    }
    EXPECT_FALSE(CheckAndWait("http://127.0.0.1:1/", 2)) << "a port nobody listens on";
    {
        LoopbackServer silent(false);
        ConnectivityCheck check;
        const auto started = std::chrono::steady_clock::now();
        check.Start(silent.Url(), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100))
            << "Start returns at once";
        while (check.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(check.Result().value()) << "the time-out ends the silent request";
        // The bound lies between the 1 s time-out and the 1.5 s after which the server closes the
        // connection, so passing it shows that the time-out ended the request.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1450));
    }
    EXPECT_FALSE(CheckAndWait("ftp://127.0.0.1/", 1)) << "only web addresses";
}

TEST(ConnectivityCheck, TheEmbeddedServicesAnswerInProcessAndTheDriverCanForceEitherWay) {
    EXPECT_TRUE(CheckAndWait(ConnectivityCheck::EMBEDDED, 1));
    ConnectivityCheck::SetInProcessHealth([] { return false; });
    EXPECT_FALSE(CheckAndWait(ConnectivityCheck::EMBEDDED, 1));
    // The health function is removed before the override is tried, so the next false can only come
    // from the override.
    ConnectivityCheck::SetInProcessHealth(nullptr);
    NetworkStatus::SetOverride(false);
    EXPECT_FALSE(CheckAndWait(ConnectivityCheck::EMBEDDED, 1));
    NetworkStatus::SetOverride(true);
    EXPECT_TRUE(CheckAndWait("http://127.0.0.1:1/", 1));
    // The override is static too; left set, it would decide the checks of later tests.
    NetworkStatus::SetOverride(std::nullopt);
}

}  // namespace
}  // namespace purrfall::test
