// What the game's core asks of the rewarded adverts and their rewards (economy/AdRewardController, a
// component of the controller object, found with GetComponent at Awake; null when the object lacks it).
#pragma once

namespace purrfall {

class AdvertsLink {
public:
    // Whether an advert can be shown now (the offers that need one ask first).
    virtual bool CanShowAd() const = 0;
    // An advert is on screen: the game's real-time clocks wait, as they would while a full-screen advert
    // holds the device.
    virtual bool AdShowing() const = 0;
    // The start panel's shortcut to the coin advert, with today's count (gone when none is left).
    virtual void ShortcutAdButtons() = 0;

protected:
    ~AdvertsLink() = default;
};

}  // namespace purrfall
