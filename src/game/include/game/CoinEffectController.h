// The fish of one coin pop: when a merge pays coins, up to five fish fly one after another from the pop
// to the fish icon of the game's coin counter. Each pop owns fishNumber fish pictures, copied from the
// scene template "fish_Image" into the panel "FishImagePanel" before its first frame; they are invisible
// (transparent) while they do not fly. Positions are canvas units; the flight runs on game time.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace purrfall {

class Image;
class RectTransform;

class CoinEffectController : public Component {
public:
    static constexpr int fishNumber = 10;

    Ref<RectTransform> fishImagePosition;
    std::array<Ref<GameObject>, fishNumber> fishSprites;
    std::array<Ref<RectTransform>, fishNumber> fishSpriteRects;
    std::array<Ref<Image>, fishNumber> fishSpriteImages;
    Ref<RectTransform> coinTargetRect;
    Vec3 coinTargetPosition;

    // Flies count fish (at most fishNumber), 0.05 s apart, each over 1 s.
    void CatFishEffect(int count);

protected:
    void Start() override;
    void OnDisable() override;

private:
    Sequence FishFlight(int count);
    void HideFish();
};

}  // namespace purrfall
