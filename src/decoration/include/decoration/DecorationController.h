// The decoration's side of the game's controller object: at a game's start, every cat's worn accessories
// from the ownership grids (the highest column holding 2 wins; an empty slot gets 2 in column 0) and the
// play screen's background from backgroundPickNumber (the plain screen, a colour or a picture). It owns
// the play background's scene reference; the decoration data is the shared Decorations (game/GameData.h).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/DecorationLink.h"

namespace purrfall {

struct Decorations;

class DecorationController : public Component, public DecorationLink {
public:
    explicit DecorationController(Decorations& decorations);

    void DressForGame() override;
    void RebuildWornAccessories();
    void PaintBackground();

    // The play screen's background ("backgroundImage").
    Ref<GameObject> backgroundImage;

protected:
    void Awake() override;

private:
    Decorations& decorations;
    // The play screen's own colour (code 0), taken from the scene the first time the background is painted.
    Color plainBackgroundColor;
    bool plainBackgroundKnown = false;
};

}  // namespace purrfall
