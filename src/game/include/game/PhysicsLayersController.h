// The game's physics layers, as the scene sets them: pairs of layers that never meet. The zones sit on a
// layer of their own that only meets settled balls (layer 8), so waiting and falling balls never count.
#pragma once

#include <utility>
#include <vector>

#include "engine/Component.h"

namespace purrfall {

class PhysicsLayersController : public Component {
public:
    explicit PhysicsLayersController(std::vector<std::pair<int, int>> apart);

protected:
    void Awake() override;

private:
    std::vector<std::pair<int, int>> apart;
};

}  // namespace purrfall
