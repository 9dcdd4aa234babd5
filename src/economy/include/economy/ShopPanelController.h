// The flag of the shop out of a game: on the shop panel's object, it is true while the panel shows and
// false while it is hidden, so the clock runs the shop's countdown label only while someone can see it.
#pragma once

#include "engine/Component.h"

namespace purrfall {

class ShopPanelController : public Component {
public:
    // Read by the clock's countdown of the shop; true while a shop panel shows.
    static inline bool shopOpenCheck = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace purrfall
