// The caution's label ("You need {[Minus_CatFish]} more fish."): whenever the caution shows, the label is
// localised again with the coins the last refused purchase lacked, whoever showed it.
#pragma once

#include "engine/Component.h"

namespace purrfall {

class CautionTextController : public Component {
protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace purrfall
