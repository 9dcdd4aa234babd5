// What the game asks of the wallet's counters (the economy's resources): the coins with their counting
// display, the item buttons and the next-ball preview's pictures. Found on the controller object at Awake;
// null when the object has none.
#pragma once

#include <string>

namespace purrfall {

class ResourcesLink {
public:
    // Coins to the wallet, held at its limit, with the header counting to the new total. Not saved: the
    // caller writes "CoinNumber".
    virtual void AddCoins(int delta) = 0;
    // Every item button usable again (a new game).
    virtual void ItemButtonsOn() = 0;
    // The next-ball preview's picture of a level index (0 for the first cat); empty for none.
    virtual std::string BallPreviewPicture(int levelIndex) const = 0;

protected:
    ~ResourcesLink() = default;
};

}  // namespace purrfall
