/*
 * Tells the component registry how to build the ball components by name. For the two with
 * settings, an outer function reads the values through the reader and returns a builder that holds
 * copies of them, so applying the builder to an object needs no reader. The other two are
 * registered by type alone.
 */
#include "game/BallComponents.h"

#include <array>

#include "game/BallController.h"
#include "game/BallSeparationController.h"
#include "game/CoinEffectController.h"
#include "game/CoinPopAnimationController.h"
#include "scene/ComponentRegistry.h"
#include "scene/SceneError.h"

namespace purrfall {

void RegisterBallComponents(ComponentRegistry& registry) {
    registry.Register("BallController", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const std::vector<std::string> faces = r.Strings("ballImages");
        // The lines below index entries 0 to 3, so the count is settled first; five pictures are
        // refused as well as three.
        if (faces.size() != 4) ComponentReader::Fail("ballImages", "expected the four face pictures");
        const std::array<std::string, 4> pictures{faces[0], faces[1], faces[2], faces[3]};
        const float followSpeed = r.Float("followSpeed", 17.5f);
        return [pictures, followSpeed](GameObject& o) {
            o.AddComponent<BallController>(pictures).followSpeed = followSpeed;
        };
    });
    registry.Register("BallSeparationController", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const float distance = r.Float("separationDistance", 1.0f);
        const float force = r.Float("forceMultiplier", 10.0f);
        return [distance, force](GameObject& o) {
            auto& c = o.AddComponent<BallSeparationController>();
            c.separationDistance = distance;
            c.forceMultiplier = force;
        };
    });
    registry.Register<CoinEffectController>("CoinEffectController");
    registry.Register<CoinPopAnimationController>("CoinPopAnimationController");
}

}  // namespace purrfall
