// The house advert network of the desktop build: its adverts are showcases of the game itself (a cat, an
// accessory, a mode to try) that the game draws full screen with a countdown and a close control. Watching
// to the end of the countdown earns the reward; closing before that earns nothing.
//
// It behaves like an outside network so that every path of the game's advert code runs: loading takes a
// delay, may fail and may find no advert to fill the request; showing may fail. The rates and the delay come
// from the configuration (HouseAdSettings::FromConfig), so tests and the driver can force each path.
//
// Time: the network's clock is advanced by the game once a frame (Advance, unscaled seconds), so a delay of
// one second is sixty frames on every machine, headless or not. Callbacks and events are delivered on the
// network's own thread (or inside Advance with the single-threaded fallback, settings.callbackThread =
// false), and Advance returns only once everything due by the new time has been delivered: a callback falls
// in the same frame on an idle machine and a loaded one. Callbacks must therefore never wait on the main
// thread. Destroying the network stops its thread; what is still pending is dropped.
//
// One per engine: HouseAdNetwork::Of(engine). Main-thread calls: Configure, Advance, SetShowcase and the
// AdNetwork operations; the showcase reports through its HouseAdSession on the main thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "services/AdNetwork.h"

namespace purrfall {

class Engine;
class Configuration;
class HouseAdNetwork;

struct HouseAdSettings {
    double loadDelaySeconds = 1.0;
    double initDelaySeconds = 0.1;
    double fillRate = 1.0;         // share of successful loads that find an advert
    double loadFailureRate = 0.0;  // share of loads that fail with an error
    double showFailureRate = 0.0;  // share of shows that fail
    double countdownSeconds = 5.0;
    int creativeCount = 3;
    unsigned seed = 1;
    bool callbackThread = true;

    // The "adverts" object of the configuration; missing or bad values keep the defaults above, rates are
    // clamped to 0..1 and times to 0..60 s.
    static HouseAdSettings FromConfig(const Configuration& config);
};

// What one showing presents.
struct HouseAdCreative {
    int index = 0;  // which showcase, 0..creativeCount-1
    std::string responseId;
    double countdownSeconds = 5.0;
    bool personalised = false;
};

// The showcase's line back to the network while it shows one advert. Main thread only; each report counts
// once, and nothing is reported after Closed.
class HouseAdSession {
public:
    // The countdown ran to its end: the reward is earned.
    virtual void Finished() = 0;
    // The player tapped the showcase's offer.
    virtual void Clicked() = 0;
    // The player closed the showcase (before the end of the countdown: no reward).
    virtual void Closed() = 0;
    virtual ~HouseAdSession() = default;
};

// The game's part: draws the creative full screen. False when it cannot (the show then fails).
class HouseAdShowcase {
public:
    virtual ~HouseAdShowcase() = default;
    virtual bool Present(const HouseAdCreative& creative, std::shared_ptr<HouseAdSession> session) = 0;
};

class HouseAdNetwork : public AdNetwork {
public:
    explicit HouseAdNetwork(Engine& engine);
    ~HouseAdNetwork() override;
    static HouseAdNetwork& Of(Engine& engine);

    // Takes new settings; starts or stops the callback thread as they ask. Pending work is kept.
    void Configure(const HouseAdSettings& settings);
    const HouseAdSettings& Settings() const { return settings; }
    // Moves the network's clock on; due callbacks run (on the thread, or here without one).
    void Advance(double seconds);
    void SetShowcase(HouseAdShowcase* showcase);

    void SetLogging(bool on) override;
    void Initialize(const std::string& appId, int storedConsent, ConsentPrompt prompt,
                    std::function<void(const std::string& status)> onComplete) override;
    void LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback callback) override;
    int GetConsentState() const override;
    void SetConsentState(int state) override;

    // What the last load request carried (tests, the driver's state).
    AdRequest LastRequest() const;
    int LoadCount() const;

    // Runs task on the network's thread after delay seconds of the network's clock.
    void Post(double delay, std::function<void()> task);
    // Whether the calling thread is the network's callback thread.
    bool OnCallbackThread() const;

private:
    class Ad;
    class Session;
    struct Task {
        double due;
        long long order;
        std::function<void()> run;
    };

    void StartThread();
    void StopThread();
    void ThreadLoop();
    // Pops the next due task; false when none is due (or stopping).
    bool PopDue(std::function<void()>& out);
    double Roll();
    void ShowAd(const std::shared_ptr<Ad>& ad, std::function<void()> onReward);

    HouseAdSettings settings;
    HouseAdShowcase* showcase = nullptr;
    bool logging = true;

    mutable std::mutex mutex;
    std::condition_variable wake;
    // Told when the thread has nothing due left (or stops); Advance waits on it.
    std::condition_variable settled;
    bool delivering = false;
    std::vector<Task> tasks;  // kept sorted by (due, order)
    double now = 0.0;
    long long nextOrder = 0;
    bool stopping = false;
    std::thread thread;
    std::thread::id threadId;

    std::mt19937 random;
    int consentState = CONSENT_UNKNOWN;
    AdRequest lastRequest;
    int loadCount = 0;
    int responseNumber = 0;
};

}  // namespace purrfall
