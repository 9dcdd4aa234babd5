// What the game's life asks of the adverts (the economy's advert player and its rewards), found on the
// controller object at Awake; null when the object has none: then no advert shows and none is offered.
#pragma once

namespace purrfall {

class AdvertsLink {
public:
    // An advert is on the screen (the play-again's clock waits while it shows).
    virtual bool AdShowing() const = 0;
    // An advert is ready to be offered.
    virtual bool CanShowAd() const = 0;
    // The start panel's advert shortcuts, shown or not by what is ready and what is left today.
    virtual void ShortcutAdButtons() = 0;

protected:
    ~AdvertsLink() = default;
};

}  // namespace purrfall
