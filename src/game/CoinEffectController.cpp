/*
 * Flies fish pictures from this object's place to the coin counter. Start makes fishNumber copies
 * once and hides them, and each flight reuses them in index order, sending one every 0.05 seconds.
 * A fish is hidden by a transparent colour and not by deactivating it, so showing it again only
 * takes a new colour.
 */
#include "game/CoinEffectController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/GameControllerObject.h"
#include "game/MergeController.h"
#include "tween/Tween.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace purrfall {

void CoinEffectController::Start() {
    Engine& engine = GetEngine();
    fishImagePosition = Ref<RectTransform>(Object().GetComponent<RectTransform>());
    if (const GameObject* controller = GameControllerObject(engine))
        if (const auto* merging = controller->GetComponent<MergeController>())
            coinTargetRect = merging->coinFish_Rect;
    const ObjectTemplate* fish = engine.FindTemplate("fish_Image");
    GameObject* panel = engine.FindByName("FishImagePanel");
    if (!fish || !panel) {
        Log::Error("The coin pops need the template fish_Image and the panel FishImagePanel");
        return;
    }
    for (int i = 0; i < fishNumber; ++i) {
        GameObject& copy = engine.Instantiate(*fish, {0, 4000, 0}, panel);
        copy.SetName("fishSprite_" + std::to_string(i));
        copy.transform.localScale = {1, 1, 1};
        fishSprites[std::size_t(i)] = Ref<GameObject>(&copy);
        fishSpriteRects[std::size_t(i)] = Ref<RectTransform>(copy.GetComponent<RectTransform>());
        fishSpriteImages[std::size_t(i)] = Ref<Image>(copy.GetComponent<Image>());
    }
    // The copies come from the template with its own colour, so they are hidden until a flight
    // needs them.
    HideFish();
}

void CoinEffectController::HideFish() {
    for (auto& image : fishSpriteImages)
        if (image) image->color = {0, 0, 0, 0};
}

void CoinEffectController::OnDisable() {
    HideFish();
}

void CoinEffectController::CatFishEffect(int count) {
    // The clamp keeps the sprite indices in range: a count above fishNumber is cut to it, and a
    // negative one becomes 0.
    StartSequence(FishFlight(std::clamp(count, 0, fishNumber)));
}

Sequence CoinEffectController::FishFlight(int count) {
    TweenManager& tweens = TweenManager::Of(GetEngine());
    for (int i = 0; i < count; ++i) {
        // The counter may have moved since the last fish left: aim each one anew.
        if (RectTransform* target = coinTargetRect.Get()) coinTargetPosition = target->Object().Position();
        RectTransform* rect = fishSpriteRects[std::size_t(i)].Get();
        if (rect && fishImagePosition) {
            rect->SetAnchoredPosition(fishImagePosition->AnchoredPosition() + Vec2{41, 10});
            if (Image* image = fishSpriteImages[std::size_t(i)].Get()) image->color = {1, 1, 1, 1};
            tweens.Move(rect->Object(), coinTargetPosition, 1.0f).SetEase(Ease::InOutQuart);
        }
        co_await WaitPool::Seconds(0.05f);
    }
    // The last fish flies for 1 second, and 0.05 + 1.25 = 1.3 seconds pass after its start, so it
    // lands before all are hidden.
    co_await WaitPool::Seconds(1.25f);
    HideFish();
}

}  // namespace purrfall
