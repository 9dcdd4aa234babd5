// What the game's life asks of the items (the economy's item bar and shops), found on the controller
// object at Awake; null when the object has none, and the game goes on without items.
#pragma once

namespace purrfall {

class ItemsLink {
public:
    // A new game: the used flags cleared, anything an item left behind put away, the in-game shop's hold on
    // play let go.
    virtual void NewGameItems() = 0;
    // The game ends (or is left) while an item holds play: the item is disarmed (nothing spent) or its
    // running effect stops where it is, and everything it changed is put back.
    virtual void InterruptItems() = 0;
    // The item buttons follow the box: a cat was dropped, landed, merged or is waiting.
    virtual void ItemStatusCheck() = 0;

protected:
    ~ItemsLink() = default;
};

}  // namespace purrfall
