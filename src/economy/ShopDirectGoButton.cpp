/*
 * Takes the player from a button straight to one section of the shop, opening the shop first if
 * needed. The click works out a scroll position and raises one of two flags; LateUpdate then moves
 * the list a part of the way each frame until it is close. Holding the pointer, hiding the shop or
 * arriving clears both flags and ends the movement.
 */
#include "economy/ShopDirectGoButton.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "game/BallSpawner.h"
#include "game/GameControllerObject.h"
#include "game/SceneRefs.h"
#include "input/Input.h"
#include "tween/Tween.h"
#include "ui/Button.h"
#include "ui/LayoutGroup.h"
#include "ui/RectTransform.h"
#include "ui/ScrollRect.h"

namespace purrfall {

ShopDirectGoButton::ShopDirectGoButton(std::string itemName, Names n)
    : shopItemName(std::move(itemName)), names(std::move(n)) {
    RegisterMethod("ClickDirectGoButton", &ShopDirectGoButton::ClickDirectGoButton);
}

void ShopDirectGoButton::Awake() {
    SceneRefs scene(GetEngine(), *this);
    shopButton = scene.Get<Button>(names.shopButton);
    shopPanel = scene.Object(names.shopPanel);
    shopScrollView = scene.Get<ScrollRect>(names.shopScrollView);
    shopContentPanel = scene.Get<RectTransform>(names.shopContentPanel);
    backgroundPosition = scene.Get<RectTransform>(names.backgroundPosition);
    specialItemPosition = scene.Get<RectTransform>(names.specialItemPosition);
}

void ShopDirectGoButton::ClickDirectGoButton() {
    // A new click drops the glide of an earlier one, so an unknown item name or a missing section
    // leaves the list still.
    specialGoCheck = backgroundGoCheck = false;
    GameObject* panel = shopPanel.Get();
    // Opening goes through the shop button's own click, so whatever is attached to that button
    // runs as well.
    if (panel && !panel->ActiveInHierarchy())
        if (Button* open = shopButton.Get()) open->Click();
    // The layout has to be up to date before the section's place and the content's height are read
    // below.
    if (RectTransform* content = shopContentPanel.Get()) RebuildLayout(*content);
    if (shopItemName == "specialItem") {
        // 1 is the top of the list, 0 the bottom.
        scrollTargetPosition = 1.0f;
        specialGoCheck = true;
        if (RectTransform* block = specialItemPosition.Get()) {
            GameObject& o = block->Object();
            // The shop's opening may have just started its own animation on this block; it is
            // stopped so that the two do not fight over the scale.
            TweenManager::Of(GetEngine()).Kill(o.Handle());
            o.transform.localScale = {0.8f, 0.8f, 1};
            TweenManager::Of(GetEngine()).Scale(o, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.25f);
        }
        if (SoundManager::instance) SoundManager::instance->PopSound(0.3f);
    } else if (shopItemName == "background") {
        const RectTransform* section = backgroundPosition.Get();
        const RectTransform* content = shopContentPanel.Get();
        const float height = content ? content->Size().y : 0.0f;
        if (section && height > 0.0f) {
            const float y = section->AnchoredPosition().y;
            // Turns the section's place into a share of the content height, counted from the top.
            // With y = -920 and a height of 2000 this is 1 - 800 / 2000 = 0.6; the clamp keeps the
            // target inside the list.
            scrollTargetPosition = std::clamp(1.0f - std::fabs((y + 120.0f) / height), 0.0f, 1.0f);
            backgroundGoCheck = true;
        }
    }
}

void ShopDirectGoButton::Update() {
    // The player's finger takes over.
    if (Input::Of(GetEngine()).PointerHeld()) specialGoCheck = backgroundGoCheck = false;
}

void ShopDirectGoButton::LateUpdate() {
    if (!specialGoCheck && !backgroundGoCheck) return;
    ScrollRect* list = shopScrollView.Get();
    const GameObject* panel = shopPanel.Get();
    if (!list || !panel || !panel->ActiveInHierarchy()) {
        // Dropped rather than kept waiting, so the list does not start moving by itself when the
        // shop is next opened.
        specialGoCheck = backgroundGoCheck = false;
        return;
    }
    const BallSpawner* spawner = GameControllerPart<BallSpawner>(GetEngine());
    // Without a spawner, or before it has a positive value, the frame's unscaled time is used,
    // which does not depend on the time scale.
    const float smoothed = spawner && spawner->smoothDeltaTime > 0.0f
                               ? spawner->smoothDeltaTime
                               : GetEngine().GetTime().unscaledDeltaTime;
    float p = list->VerticalNormalizedPosition();
    // Covers a share of the remaining way: at 0.02 s the share is 0.1, so from 0 towards 0.6 the
    // first step reaches 0.06. The clamp to 1 keeps a long frame from overshooting.
    p += (scrollTargetPosition - p) * std::clamp(smoothed * 5.0f, 0.0f, 1.0f);
    list->SetVerticalNormalizedPosition(p);
    // Steps that shrink with the distance would hardly ever land exactly on the target, so within
    // 0.005 counts as arrived.
    if (std::fabs(p - scrollTargetPosition) <= 0.005f) specialGoCheck = backgroundGoCheck = false;
}

}  // namespace purrfall
