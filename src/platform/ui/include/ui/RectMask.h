// Clips an element's children to its rectangle: they draw only inside it and the pointer reaches them
// only there. A scroll view's viewport carries one; a scroll view without a viewport clips by itself.
#pragma once

#include "engine/Component.h"

namespace purrfall {

class GameObject;

class RectMask : public Component {
public:
    // The object clips its children: it has a RectMask, or a ScrollRect that has no viewport of its own.
    static bool Clips(const GameObject& object);
};

}  // namespace purrfall
