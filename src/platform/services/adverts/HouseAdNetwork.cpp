/*
 * Acts as an advert network inside the game: it makes rewarded adverts, has a showcase draw them
 * and reports their events through callbacks. Callbacks go through Post into one list sorted by
 * due time on a clock that only Advance moves, and are run by ThreadLoop on its own thread or,
 * without one, by Advance. LoadRewarded rolls for failure and fill and hands over an Ad; showing
 * it leads to ShowAd, which gives the showcase a Session whose reports return through Ad::Deliver.
 * The mutex guards the task list, the clock, the random source and the counters, and is released
 * while a task runs.
 */
#include "services/HouseAdNetwork.h"

#include <algorithm>
#include <atomic>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/Configuration.h"

namespace purrfall {

HouseAdSettings HouseAdSettings::FromConfig(const Configuration& config) {
    HouseAdSettings s;
    // Out-of-range settings are pulled to the nearest limit: a rate of 1.5 becomes 1, a delay of
    // -2 becomes 0 and one of 90 becomes 60.
    auto rate = [&](const char* key, double fallback) {
        return std::clamp(config.GetDouble(std::string("adverts.") + key, fallback), 0.0, 1.0);
    };
    auto seconds = [&](const char* key, double fallback) {
        return std::clamp(config.GetDouble(std::string("adverts.") + key, fallback), 0.0, 60.0);
    };
    s.loadDelaySeconds = seconds("loadDelaySeconds", s.loadDelaySeconds);
    s.initDelaySeconds = seconds("initDelaySeconds", s.initDelaySeconds);
    s.fillRate = rate("fillRate", s.fillRate);
    s.loadFailureRate = rate("loadFailureRate", s.loadFailureRate);
    s.showFailureRate = rate("showFailureRate", s.showFailureRate);
    // The countdown has a floor of its own, so a configured 0 still lasts half a second.
    s.countdownSeconds = std::max(0.5, seconds("countdownSeconds", s.countdownSeconds));
    s.creativeCount = int(std::clamp(config.GetDouble("adverts.creativeCount", s.creativeCount), 1.0, 16.0));
    // Clamped while still a double, because converting a value outside the range of unsigned is
    // undefined; -5 becomes seed 0.
    s.seed = unsigned(std::clamp(config.GetDouble("adverts.seed", s.seed), 0.0, 4294967295.0));
    s.callbackThread = config.GetBool("adverts.callbackThread", s.callbackThread);
    return s;
}

// ---- one loaded advert

class HouseAdNetwork::Ad : public RewardedAd, public std::enable_shared_from_this<Ad> {
public:
    Ad(HouseAdNetwork& network, HouseAdCreative creative) : network(network), creative(std::move(creative)) {}

    // Both flags are atomic because the game's thread and the network's thread can touch them at
    // the same time.
    bool CanShowAd() const override { return !shown.load() && !destroyed.load(); }
    void Show(std::function<void()> onReward) override {
        // shared_from_this needs the advert to be owned by a shared_ptr already, as LoadRewarded
        // makes it.
        network.ShowAd(shared_from_this(), std::move(onReward));
    }
    // Only sets the flag: events already queued stay in the list and are dropped when their turn
    // comes.
    void Destroy() override { destroyed.store(true); }
    std::string ResponseId() const override { return creative.responseId; }
    std::string ResponseDescription() const override {
        return "{house advert " + creative.responseId + ", showcase " + std::to_string(creative.index) +
               (creative.personalised ? ", personalised}" : ", non-personalised}");
    }

    // Runs an event handler on the network's thread unless the advert was destroyed by then.
    template <class F>
    void Deliver(F&& call) {
        // The task holds the advert, so it outlives the caller's last reference. The destroyed
        // flag is read when the task runs, not when it is posted, so a Destroy in between still
        // silences the event.
        auto self = shared_from_this();
        network.Post(0.0, [self, call = std::forward<F>(call)]() mutable {
            if (!self->destroyed.load()) call(*self);
        });
    }

    HouseAdNetwork& network;
    HouseAdCreative creative;
    std::atomic<bool> shown{false};
    std::atomic<bool> destroyed{false};
};

// ---- the showcase's reports while one advert shows

class HouseAdNetwork::Session : public HouseAdSession {
public:
    Session(std::shared_ptr<Ad> ad, std::function<void()> onReward)
        : ad(std::move(ad)), onReward(std::move(onReward)) {}

    void Finished() override {
        // The reward is given once, and not after Closed: a showcase that closes before it reports
        // Finished earns the player nothing.
        if (closed || rewarded) return;
        rewarded = true;
        // The task gets its own copy, so it does not depend on how long the session lives.
        auto reward = onReward;
        ad->Deliver([reward](Ad&) {
            if (reward) reward();
        });
    }
    void Clicked() override {
        if (closed) return;
        ad->Deliver([](Ad& a) {
            if (a.onClicked) a.onClicked();
        });
    }
    void Closed() override {
        if (closed) return;
        // Set first, so any later report from the showcase is ignored. A reward queued earlier
        // still arrives, ahead of onClosed.
        closed = true;
        ad->Deliver([](Ad& a) {
            if (a.onClosed) a.onClosed();
        });
    }

private:
    std::shared_ptr<Ad> ad;
    std::function<void()> onReward;
    bool rewarded = false;
    bool closed = false;
};

// ---- the network

HouseAdNetwork::HouseAdNetwork(Engine&) : random(settings.seed) {
    StartThread();
}

HouseAdNetwork::~HouseAdNetwork() {
    // The thread uses this object's members, so it has to end before they go; destroying a
    // std::thread that is still joinable would also end the program.
    StopThread();
}

HouseAdNetwork& HouseAdNetwork::Of(Engine& engine) {
    return engine.Service<HouseAdNetwork>();
}

void HouseAdNetwork::Configure(const HouseAdSettings& s) {
    const bool threadWanted = s.callbackThread;
    // Stopping comes before the new settings and starting after them, because StartThread reads
    // callbackThread from the stored settings. Reseeding makes the same seed give the same run of
    // rolls.
    if (!threadWanted) StopThread();
    {
        std::lock_guard lock(mutex);
        settings = s;
        random.seed(s.seed);
    }
    if (threadWanted) StartThread();
}

void HouseAdNetwork::StartThread() {
    if (thread.joinable() || !settings.callbackThread) return;
    {
        std::lock_guard lock(mutex);
        // Cleared before the thread exists; a flag left set would end ThreadLoop at once.
        stopping = false;
    }
    thread = std::thread([this] { ThreadLoop(); });
    std::lock_guard lock(mutex);
    threadId = thread.get_id();
}

void HouseAdNetwork::StopThread() {
    if (!thread.joinable()) return;
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // Joined without the mutex, which ThreadLoop needs to see the flag and leave. This must not be
    // reached from a callback on the network's thread, since a thread cannot join itself. Tasks
    // not yet run stay in the list.
    thread.join();
    std::lock_guard lock(mutex);
    threadId = {};
    stopping = false;  // pending work now runs in Advance
}

bool HouseAdNetwork::OnCallbackThread() const {
    std::lock_guard lock(mutex);
    return thread.joinable() && std::this_thread::get_id() == threadId;
}

// The caller must hold the mutex. The list is sorted, so looking at the front is enough; a task
// due at exactly the present time counts as due.
bool HouseAdNetwork::PopDue(std::function<void()>& out) {
    if (stopping || tasks.empty() || tasks.front().due > now) return false;
    out = std::move(tasks.front().run);
    tasks.erase(tasks.begin());
    return true;
}

void HouseAdNetwork::ThreadLoop() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        std::function<void()> task;
        if (!PopDue(task)) {
            // Nothing is due, so a waiting Advance may go on. The wait releases the mutex, and a
            // wake without cause only leads to another look at the list.
            settled.notify_all();
            wake.wait(lock);
            continue;
        }
        // The running task is no longer in the list, so this flag is what keeps Advance waiting
        // until it ends. The lock is released because the task may call Post or another method
        // that takes the same mutex.
        delivering = true;
        lock.unlock();
        task();
        task = nullptr;  // what the task held goes on this thread, before the frame is told
        lock.lock();
        delivering = false;
    }
    settled.notify_all();
}

void HouseAdNetwork::Post(double delay, std::function<void()> task) {
    {
        std::lock_guard lock(mutex);
        // The order number keeps tasks with equal due times in posting order. At time 10, delays
        // of 0.5, 0 and 0 fall due at 10.5, 10 and 10, so the second runs first, then the third,
        // then the first. A negative delay counts as 0.
        Task t{now + std::max(0.0, delay), nextOrder++, std::move(task)};
        auto at = std::upper_bound(tasks.begin(), tasks.end(), t, [](const Task& a, const Task& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
        tasks.insert(at, std::move(t));
    }
    wake.notify_all();
}

void HouseAdNetwork::Advance(double seconds) {
    // Must not be called from a callback on the network's thread: it would wait for the very task
    // it runs in. A task that posts more work with no delay has that work delivered in the same
    // frame too.
    if (thread.joinable()) {
        std::unique_lock lock(mutex);
        if (seconds > 0.0) now += seconds;
        wake.notify_all();
        // What falls due in this frame is delivered in this frame, on the network's thread: the frame waits
        // for it, so when a callback lands is a matter of the game's clock, never of how soon a busy
        // machine schedules that thread.
        settled.wait(
            lock, [this] { return stopping || (!delivering && (tasks.empty() || tasks.front().due > now)); });
        return;
    }
    {
        std::lock_guard lock(mutex);
        if (seconds > 0.0) now += seconds;
    }
    // The single-threaded fallback: what is due runs here, in order.
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex);
            // The lock covers only the taking of a task, so the task can post again; follow-up
            // work that is already due is picked up by this same loop.
            if (!PopDue(task)) return;
        }
        task();
    }
}

void HouseAdNetwork::SetShowcase(HouseAdShowcase* s) {
    // Not owned: the showcase must stay alive until it is replaced or set to null. With null,
    // ShowAd reports a failure.
    showcase = s;
}

void HouseAdNetwork::SetLogging(bool on) {
    logging = on;
}

// Gives a number from 0 up to but not including 1, so a test of the form roll < rate never
// succeeds at rate 0 and always does at rate 1.
double HouseAdNetwork::Roll() {
    std::lock_guard lock(mutex);
    return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

void HouseAdNetwork::Initialize(const std::string& appId, int storedConsent, ConsentPrompt prompt,
                                std::function<void(const std::string& status)> onComplete) {
    if (logging) Log::Info("House advert network starting for " + appId);
    const double delay = settings.initDelaySeconds;
    // The consent state is stored at once; only onComplete waits for the delay. The prompt may
    // keep this function until the player answers, so the network has to live that long.
    auto finish = [this, delay, onComplete](int state) {
        SetConsentState(state);
        const std::string status = state == CONSENT_PERSONALISED       ? "Consent: personalised adverts"
                                   : state == CONSENT_NON_PERSONALISED ? "Consent: non-personalised adverts"
                                                                       : "Consent: not given";
        Post(delay, [onComplete, status] {
            if (onComplete) onComplete(status);
        });
    };
    // A stored answer is not asked for again. With no prompt to ask through, an unknown state
    // completes as "not given".
    if (storedConsent == CONSENT_PERSONALISED || storedConsent == CONSENT_NON_PERSONALISED || !prompt) {
        finish(storedConsent);
        return;
    }
    // The first run asks; the step completes with the player's answer (given once).
    auto answered = std::make_shared<bool>(false);
    // The flag is shared by all copies of the answer function, so a second answer is ignored
    // whichever copy it comes through.
    prompt([finish, answered](int state) {
        if (*answered) return;
        *answered = true;
        finish(state);
    });
}

void HouseAdNetwork::LoadRewarded(const std::string& unitId, const AdRequest& request,
                                  LoadCallback callback) {
    int number;
    {
        std::lock_guard lock(mutex);
        lastRequest = request;
        ++loadCount;
        number = ++responseNumber;
    }
    // All three rolls are drawn before any is tested, so each load uses up the same amount of the
    // random sequence. Changing a rate then does not shift the rolls of later loads under the same
    // seed.
    const double failure = Roll(), fill = Roll(), pick = Roll();
    const double delay = settings.loadDelaySeconds;
    if (unitId.empty() || failure < settings.loadFailureRate) {
        const std::string error = unitId.empty() ? "No advert unit id is configured"
                                                 : "Network error: the advert server did not answer";
        Post(delay, [callback, error] { callback(nullptr, error); });
        return;
    }
    // With a fill rate of 0.8, a roll of 0.79 gives an advert and 0.8 gives none.
    if (fill >= settings.fillRate) {
        Post(delay, [callback] { callback(nullptr, "No fill: no advert matched the request"); });
        return;
    }
    HouseAdCreative creative;
    // Spreads the roll evenly over the creatives: 0.6 with 4 creatives gives int(2.4), index 2.
    // The min keeps the index within the last one.
    creative.index = std::min(settings.creativeCount - 1, int(pick * settings.creativeCount));
    creative.responseId = "house-" + std::to_string(number);
    creative.countdownSeconds = settings.countdownSeconds;
    auto npa = request.extras.find("npa");
    // Only the exact text "1" refuses personalisation; a missing entry or any other value leaves
    // it on.
    creative.personalised = npa == request.extras.end() || npa->second != "1";
    auto ad = std::make_shared<Ad>(*this, std::move(creative));
    Post(delay, [callback, ad] { callback(ad, ""); });
}

void HouseAdNetwork::ShowAd(const std::shared_ptr<Ad>& ad, std::function<void()> onReward) {
    // Failures go through Deliver like other events, so they arrive later, and a destroyed advert
    // stays silent.
    auto fail = [&](std::string message) {
        ad->Deliver([message](Ad& a) {
            if (a.onFailedToShow) a.onFailedToShow(message);
        });
    };
    if (!ad->CanShowAd()) {
        fail("The advert was already shown or destroyed");
        return;
    }
    // Marked before anything can fail: an advert whose showing fails is used up, and another has
    // to be loaded.
    ad->shown.store(true);
    if (Roll() < settings.showFailureRate) {
        fail("The showcase could not start");
        return;
    }
    auto session = std::make_shared<Session>(ad, std::move(onReward));
    if (!showcase || !showcase->Present(ad->creative, session)) {
        fail("There is no showcase to draw the advert");
        return;
    }
    // Posted one after the other with no delay, so the order number delivers them as opened,
    // impression, paid.
    ad->Deliver([](Ad& a) {
        if (a.onOpened) a.onOpened();
    });
    ad->Deliver([](Ad& a) {
        if (a.onImpression) a.onImpression();
    });
    ad->Deliver([](Ad& a) {
        if (a.onPaid) a.onPaid(0);  // house adverts earn nothing
    });
}

int HouseAdNetwork::GetConsentState() const {
    std::lock_guard lock(mutex);
    return consentState;
}

void HouseAdNetwork::SetConsentState(int state) {
    std::lock_guard lock(mutex);
    // Any other number is stored as unknown, so GetConsentState returns one of the three states.
    consentState =
        state == CONSENT_PERSONALISED || state == CONSENT_NON_PERSONALISED ? state : CONSENT_UNKNOWN;
}

AdRequest HouseAdNetwork::LastRequest() const {
    // Returns a copy made under the lock, which a later load cannot change while the caller reads
    // it.
    std::lock_guard lock(mutex);
    return lastRequest;
}

int HouseAdNetwork::LoadCount() const {
    std::lock_guard lock(mutex);
    // Counts requests, not adverts: loads that fail or find no fill are included.
    return loadCount;
}

}  // namespace purrfall
