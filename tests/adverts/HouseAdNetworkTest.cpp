// The house advert network on its own: every load outcome from the configured rates, the reward only for
// a countdown watched to its end, events on the network's thread (or in the frame without one), and many
// adverts driven from the frame while the network's thread calls back (run under ThreadSanitizer by the
// tsan preset).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "economy/AdController.h"
#include "engine/Engine.h"
#include "services/Configuration.h"
#include "services/HouseAdNetwork.h"

namespace purrfall::test {
namespace {

// Stands in for the game's showcase: keeps the session so the test can finish or close the advert.
class TestShowcase : public HouseAdShowcase {
public:
    bool Present(const HouseAdCreative& creative, std::shared_ptr<HouseAdSession> s) override {
        shown = creative;
        session = std::move(s);
        return accept;
    }
    bool accept = true;
    HouseAdCreative shown;
    std::shared_ptr<HouseAdSession> session;
};

// What a load and a show delivered, with the thread each callback came on.
struct Outcome {
    std::atomic<int> loaded{0}, failed{0}, opened{0}, closed{0}, rewarded{0}, failedToShow{0};
    std::atomic<int> offThread{0};  // callbacks that did not arrive on the network's thread
    std::string error;
    std::shared_ptr<RewardedAd> ad;
};

class HouseAdNetworkTest : public ::testing::Test {
protected:
    HouseAdNetworkTest() : network(engine) { network.SetShowcase(&showcase); }

    void Configure(HouseAdSettings s) { network.Configure(s); }
    // Runs the network's clock on, a frame at a time, until done holds: at most a simulated minute, and
    // then a few seconds of real time for a network thread that a busy machine keeps waiting.
    template <class F>
    bool RunUntil(F done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int frame = 0;; ++frame) {
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return done();
            if (frame < 3600)
                network.Advance(1.0 / 60.0);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::yield();
        }
    }
    void Load(Outcome& out, AdRequest request = {}) {
        network.LoadRewarded("unit", request,
                             [this, &out](std::shared_ptr<RewardedAd> ad, const std::string& error) {
                                 if (network.Settings().callbackThread && !network.OnCallbackThread())
                                     ++out.offThread;
                                 if (!ad) {
                                     out.error = error;
                                     ++out.failed;
                                     return;
                                 }
                                 ad->onOpened = [&out] { ++out.opened; };
                                 ad->onClosed = [&out] { ++out.closed; };
                                 ad->onFailedToShow = [&out](const std::string&) { ++out.failedToShow; };
                                 out.ad = std::move(ad);
                                 ++out.loaded;
                             });
    }

    Engine engine;
    HouseAdNetwork network;
    TestShowcase showcase;
};

TEST_F(HouseAdNetworkTest, LoadsFailOrFindNoFillAsConfiguredAfterTheDelay) {
    struct Case {
        double fill, failure;
        bool loads;
        const char* error;
    };
    for (const Case& c : {Case{1.0, 0.0, true, ""}, Case{0.0, 0.0, false, "No fill"},
                          Case{1.0, 1.0, false, "Network error"}}) {
        HouseAdSettings s;
        s.fillRate = c.fill;
        s.loadFailureRate = c.failure;
        s.loadDelaySeconds = 1.0;
        Configure(s);
        Outcome out;
        Load(out);
        for (int frame = 0; frame < 50; ++frame) network.Advance(1.0 / 60.0);
        EXPECT_EQ(out.loaded + out.failed, 0) << "nothing arrives before the delay";
        ASSERT_TRUE(RunUntil([&] { return out.loaded + out.failed > 0; }));
        EXPECT_EQ(out.loaded.load(), c.loads ? 1 : 0) << c.fill << " " << c.failure;
        EXPECT_NE(out.error.find(c.error), std::string::npos) << out.error;
        EXPECT_EQ(out.offThread.load(), 0);
    }
}

TEST_F(HouseAdNetworkTest, TheRewardComesOnlyForACountdownWatchedToTheEnd) {
    for (bool watched : {true, false}) {
        Outcome out;
        Load(out);
        ASSERT_TRUE(RunUntil([&] { return out.loaded > 0; }));
        ASSERT_TRUE(out.ad->CanShowAd());
        out.ad->Show([&out] { ++out.rewarded; });
        EXPECT_FALSE(out.ad->CanShowAd()) << "an advert shows once";
        ASSERT_TRUE(showcase.session);
        if (watched) {
            showcase.session->Finished();
            showcase.session->Finished();  // a second report counts for nothing
        }
        showcase.session->Closed();
        showcase.session->Finished();  // nothing after the close
        ASSERT_TRUE(RunUntil([&] { return out.closed > 0; }));
        EXPECT_TRUE(RunUntil([&] { return out.opened > 0; }));
        for (int frame = 0; frame < 10; ++frame) network.Advance(1.0 / 60.0);
        EXPECT_EQ(out.rewarded.load(), watched ? 1 : 0);
        EXPECT_EQ(out.closed.load(), 1);
    }
}

TEST_F(HouseAdNetworkTest, AShowWithoutAShowcaseOrAfterAShowFails) {
    Outcome out;
    Load(out);
    ASSERT_TRUE(RunUntil([&] { return out.loaded > 0; }));
    showcase.accept = false;
    out.ad->Show([] {});
    ASSERT_TRUE(RunUntil([&] { return out.failedToShow > 0; }));
    out.ad->Show([] {});
    EXPECT_TRUE(RunUntil([&] { return out.failedToShow > 1; }));
    EXPECT_EQ(out.opened.load(), 0);
}

TEST_F(HouseAdNetworkTest, ADestroyedAdvertDeliversNothingMore) {
    Outcome out;
    Load(out);
    ASSERT_TRUE(RunUntil([&] { return out.loaded > 0; }));
    out.ad->Show([&out] { ++out.rewarded; });
    showcase.session->Finished();
    out.ad->Destroy();
    showcase.session->Closed();
    for (int frame = 0; frame < 30; ++frame) network.Advance(1.0 / 60.0);
    EXPECT_EQ(out.closed.load(), 0);
}

// Delivery keeps the frame's clock, with or without the thread: what falls due in a frame has been delivered
// when that frame's Advance returns, even when the network's thread gets its turn late (here a callback
// that takes its time, as one on a machine too busy to schedule it does).
TEST_F(HouseAdNetworkTest, DueCallbacksAreDeliveredWithinTheAdvanceThatMakesThemDue) {
    for (bool thread : {false, true}) {
        SCOPED_TRACE(thread ? "on the network's thread" : "inside Advance");
        HouseAdSettings s;
        s.callbackThread = thread;
        s.loadDelaySeconds = 0.5;
        Configure(s);
        Outcome out;
        std::atomic<int> late{0};
        network.LoadRewarded("unit", {}, [&](std::shared_ptr<RewardedAd> ad, const std::string&) {
            if (thread != network.OnCallbackThread()) ++out.offThread;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            out.ad = std::move(ad);
            ++out.loaded;
            network.Post(0.0, [&late] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                ++late;  // work a callback posts for now is due now too
            });
        });
        for (int frame = 0; frame < 29; ++frame) network.Advance(1.0 / 60.0);
        EXPECT_EQ(out.loaded.load(), 0);
        network.Advance(1.0 / 60.0 + 1e-9);
        EXPECT_EQ(out.loaded.load(), 1) << "due work runs in the Advance that makes it due";
        EXPECT_EQ(late.load(), 1);
        EXPECT_EQ(out.offThread.load(), 0);
        EXPECT_FALSE(network.OnCallbackThread());
    }
}

TEST_F(HouseAdNetworkTest, TheRequestCarriesTheConsentAndTheFirstRunWaitsForTheAnswer) {
    std::function<void(int)> answer;
    std::atomic<int> completed{0};
    network.Initialize(
        "app", CONSENT_UNKNOWN, [&](std::function<void(int)> a) { answer = std::move(a); },
        [&](const std::string&) { ++completed; });
    ASSERT_TRUE(answer);
    for (int frame = 0; frame < 60; ++frame) network.Advance(1.0 / 60.0);
    EXPECT_EQ(completed.load(), 0) << "the step waits for the player";
    answer(CONSENT_NON_PERSONALISED);
    answer(CONSENT_PERSONALISED);  // answered once
    EXPECT_TRUE(RunUntil([&] { return completed > 0; }));
    EXPECT_EQ(network.GetConsentState(), CONSENT_NON_PERSONALISED);

    Outcome out;
    Load(out, AdRequest{{{"npa", "1"}}});
    ASSERT_TRUE(RunUntil([&] { return out.loaded > 0; }));
    EXPECT_EQ(network.LastRequest().extras.at("npa"), "1");
    EXPECT_NE(out.ad->ResponseDescription().find("non-personalised"), std::string::npos);
}

TEST(HouseAdSettings, ComeFromTheConfigurationWithinBounds) {
    Engine engine;
    Configuration config(engine);
    config.Set("adverts.fillRate", 3.0);
    config.Set("adverts.loadFailureRate", -1);
    config.Set("adverts.loadDelaySeconds", "soon");
    config.Set("adverts.countdownSeconds", 2);
    config.Set("adverts.callbackThread", false);
    const HouseAdSettings s = HouseAdSettings::FromConfig(config);
    EXPECT_EQ(s.fillRate, 1.0);
    EXPECT_EQ(s.loadFailureRate, 0.0);
    EXPECT_EQ(s.loadDelaySeconds, 1.0) << "a mistyped value keeps its default";
    EXPECT_EQ(s.countdownSeconds, 2.0);
    EXPECT_FALSE(s.callbackThread);
}

// The game's side of the handshake: handlers on the network's thread set the shared flags and post work for
// the frame; the frame takes it, like AdController's Update. Many adverts in a row, the two threads racing.
TEST_F(HouseAdNetworkTest, FlagsAndFrameWorkCrossFromTheNetworksThreadSafely) {
    HouseAdSettings s;
    s.loadDelaySeconds = 0.0;
    Configure(s);
    auto flags = std::make_shared<AdFlags>();
    int paid = 0, frameChanges = 0;
    constexpr int ADVERTS = 200;
    for (int i = 0; i < ADVERTS; ++i) {
        network.LoadRewarded("unit", {}, [flags](std::shared_ptr<RewardedAd> ad, const std::string&) {
            ad->onClosed = [flags] {
                flags->adClosedCheck.store(true);
                flags->PostToFrame([] {});
            };
            flags->DeliverLoaded(std::move(ad));
        });
        std::shared_ptr<RewardedAd> ad;
        ASSERT_TRUE(RunUntil([&] {
            bool delivered = false;
            ad = flags->TakeLoaded(delivered);
            return delivered;
        }));
        ad->Show([flags] {
            flags->adRewardedCheck.store(true);
            flags->PostToFrame([] {});
        });
        showcase.session->Finished();
        showcase.session->Closed();
        // The frame: apply posted work, then pay once after the close.
        ASSERT_TRUE(RunUntil([&] {
            for (auto& change : flags->TakeChanges()) {
                change();
                ++frameChanges;
            }
            if (!flags->adClosedCheck.exchange(false)) return false;
            if (flags->adRewardedCheck.exchange(false)) ++paid;
            return true;
        }));
    }
    for (auto& change : flags->TakeChanges()) change(), ++frameChanges;
    EXPECT_EQ(paid, ADVERTS);
    EXPECT_EQ(frameChanges, 2 * ADVERTS);
}

}  // namespace
}  // namespace purrfall::test
