// What the game's core asks of the items (economy/ItemController, a component of the controller object,
// found with GetComponent at Awake; null when the object lacks it).
#pragma once

namespace purrfall {

class ItemsLink {
public:
    // The bar's buttons greyed or not by what the box holds now and what this game has used.
    virtual void ItemStatusCheck() = 0;
    // A new game: the used flags cleared, anything an item or its shop left behind put away, every button
    // of the bar usable again.
    virtual void ResetItemsForNewGame() = 0;
    // The game ends (or leaves) while an item holds play: the item is disarmed (nothing spent) or its
    // running effect stops where it is, and everything it changed is put back.
    virtual void InterruptItems() = 0;

protected:
    ~ItemsLink() = default;
};

}  // namespace purrfall
