// What a new game asks of the decoration (decoration/DecorationController), found on the controller object at
// Awake; null when the object has none, and the cats play undressed on the plain screen.
#pragma once

namespace purrfall {

class DecorationLink {
public:
    // Every cat's worn accessories rebuilt from what the player owns, and the play screen's background
    // painted.
    virtual void DressForGame() = 0;

protected:
    ~DecorationLink() = default;
};

}  // namespace purrfall
