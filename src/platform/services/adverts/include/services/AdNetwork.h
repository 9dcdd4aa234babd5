// The advert network as the game uses it: initialisation with a consent step, rewarded adverts loaded for a
// unit id with request extras, shown with a reward callback, and the advert's events. The desktop build's
// network is the house network (services/HouseAdNetwork.h); a store build would put an SDK behind the same
// interface.
//
// Threads: Initialize, LoadRewarded and RewardedAd::Show are called on the main thread. Every callback and
// every event arrives on the network's own thread (or, with the single-threaded fallback, inside
// HouseAdNetwork::Advance on the main thread): a handler must only set flags and hand work to the frame.
// Event handlers are attached in the load callback, before the advert can be shown.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace purrfall {

// What a load request carries: the consent ("npa" = "1" asks for non-personalised adverts) and any extra.
struct AdRequest {
    std::map<std::string, std::string> extras;
};

// Consent states: personalised adverts allowed, refused (the request must carry "npa"), or not asked yet.
enum ConsentState : int { CONSENT_UNKNOWN = 0, CONSENT_PERSONALISED = 1, CONSENT_NON_PERSONALISED = 2 };

class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    // Ready to be shown now (loaded, not shown before, not destroyed).
    virtual bool CanShowAd() const = 0;
    // Shows the advert; onReward is called once when the player has earned the reward.
    virtual void Show(std::function<void()> onReward) = 0;
    // After Destroy nothing of this advert is delivered any more.
    virtual void Destroy() = 0;
    // The network's identifier of the load that gave this advert, and a line describing it for the log.
    virtual std::string ResponseId() const = 0;
    virtual std::string ResponseDescription() const = 0;

    // The advert's events (attach in the load callback).
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const std::string& message)> onFailedToShow;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void(long long valueMicros)> onPaid;
};

class AdNetwork {
public:
    // The consent step: the network asks the game, which answers through the given function (once).
    using ConsentPrompt = std::function<void(std::function<void(int state)> answer)>;
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const std::string& error)>;

    virtual ~AdNetwork() = default;

    virtual void SetLogging(bool on) = 0;
    // Starts the network for the application id. When the consent state is unknown, prompt is called (on
    // the main thread) and the step waits for its answer; onComplete then gets the consent step's result
    // text.
    virtual void Initialize(const std::string& appId, int storedConsent, ConsentPrompt prompt,
                            std::function<void(const std::string& status)> onComplete) = 0;
    // Loads one rewarded advert; the callback gets the advert, or none and the error text.
    virtual void LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback callback) = 0;
    // The consent state (ConsentState); changeable at any time (the settings panel).
    virtual int GetConsentState() const = 0;
    virtual void SetConsentState(int state) = 0;
};

}  // namespace purrfall
