// Parks a coin pop outside the view when its animation ends (the animation's event calls MoveOrigin).
#pragma once

#include "engine/Component.h"

namespace purrfall {

class CoinPopAnimationController : public Component {
public:
    CoinPopAnimationController();
    // Ends the pop's tweens, moves it to (0, 4000) and makes its picture opaque white again.
    void MoveOrigin();
};

}  // namespace purrfall
