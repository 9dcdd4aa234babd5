// What the core asks the decoration at a game's start (decoration/DecorationController).
#pragma once

namespace purrfall {

class DecorationLink {
public:
    // Every cat's worn accessories rebuilt from the ownership grids, and the play background painted from
    // the chosen code.
    virtual void DressForGame() = 0;

protected:
    ~DecorationLink() = default;
};

}  // namespace purrfall
