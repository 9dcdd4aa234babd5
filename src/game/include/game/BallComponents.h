// Registers the ball-side component types the scene files name: BallController, BallSeparationController,
// CoinEffectController and CoinPopAnimationController.
#pragma once

namespace purrfall {

class ComponentRegistry;

void RegisterBallComponents(ComponentRegistry& registry);

}  // namespace purrfall
