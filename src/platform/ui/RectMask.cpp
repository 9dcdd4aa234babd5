/*
 * Decides whether an object clips: an enabled RectMask does, and so does a ScrollRect that has no
 * viewport set.
 */
#include "ui/RectMask.h"

#include "engine/GameObject.h"
#include "ui/ScrollRect.h"

namespace purrfall {

bool RectMask::Clips(const GameObject& object) {
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->Enabled()) return true;
    const ScrollRect* scroll = object.GetComponent<ScrollRect>();
    return scroll && !scroll->viewport;
}

}  // namespace purrfall
