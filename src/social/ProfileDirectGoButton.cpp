/*
 * Takes a click to one mode's block in the profile list. The click drops the running glide, opens
 * the profile through the footer when it is hidden, and starts a sequence that works out the
 * scroll target and raises one of four flags. LateUpdate then eases the list to that target for as
 * long as a flag is up, and Update lowers the flags when a pointer is held.
 */
#include "social/ProfileDirectGoButton.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "input/Input.h"
#include "tween/Tween.h"
#include "ui/Button.h"
#include "ui/LayoutGroup.h"
#include "ui/RectTransform.h"
#include "ui/ScrollRect.h"

namespace purrfall {

namespace {
template <class T>
Ref<T> Named(Engine& engine, const char* name) {
    GameObject* o = engine.FindByName(name);
    return Ref<T>(o ? o->GetComponent<T>() : nullptr);
}
}  // namespace

ProfileDirectGoButton::ProfileDirectGoButton(std::string item) : profileItemName(std::move(item)) {
    RegisterMethod("ClickDirectGoButton", &ProfileDirectGoButton::ClickDirectGoButton);
}

void ProfileDirectGoButton::Awake() {
    Engine& engine = GetEngine();
    profileButton = Named<Button>(engine, "footerProfileButton");
    profilePanel = Ref<GameObject>(engine.FindByName("profilePanel"));
    profileScrollView = Named<ScrollRect>(engine, "profileScrollView");
    profileContentPanel = Named<RectTransform>(engine, "profileContentPanel");
    normalPosition = Named<RectTransform>(engine, "normalModePanel");
    speedPosition = Named<RectTransform>(engine, "hardModePanel");
    minPosition = Named<RectTransform>(engine, "minModePanel");
    scorePosition = Named<RectTransform>(engine, "scoreModePanel");
}

void ProfileDirectGoButton::StopGlide() {
    normalGoCheck = speedGoCheck = minGoCheck = scoreGoCheck = false;
}

void ProfileDirectGoButton::ClickDirectGoButton() {
    StopGlide();
    if (profilePanel && !profilePanel->ActiveInHierarchy())
        if (Button* footer = profileButton.Get()) footer->Click();
    StartSequence(GoProcess());
}

Sequence ProfileDirectGoButton::GoProcess() {
    // The footer click may have just opened the panel, so the block positions are read only after
    // the frame's end and a layout rebuild.
    co_await WaitPool::EndOfFrame();
    if (RectTransform* content = profileContentPanel.Get()) RebuildLayout(*content);

    RectTransform* block = nullptr;
    if (profileItemName == "score" || profileItemName == "min") {
        scrollTargetPosition = 0.0f;
        (profileItemName == "score" ? scoreGoCheck : minGoCheck) = true;
        block = (profileItemName == "score" ? scorePosition : minPosition).Get();
    } else if (profileItemName == "speed" || profileItemName == "normal") {
        block = (profileItemName == "speed" ? speedPosition : normalPosition).Get();
        const RectTransform* content = profileContentPanel.Get();
        const float height = content ? content->Size().y : 0.0f;
        // With a content height of 1800 and a block at y -900, the target is 1 - |(-900 + 360) /
        // 1800| = 0.7. A missing block or zero height gives 1 and avoids the division.
        scrollTargetPosition =
            block && height > 0.0f ? 1.0f - std::fabs((block->AnchoredPosition().y + 360.0f) / height) : 1.0f;
        (profileItemName == "speed" ? speedGoCheck : normalGoCheck) = true;
    } else {
        co_return;
    }
    if (block) {
        block->Object().transform.localScale = {0.8f, 0.8f, 1.0f};
        TweenManager::Of(GetEngine())
            .Scale(block->Object(), {1, 1, 1}, 0.5f)
            .SetEase(Ease::OutBack)
            .SetDelay(0.25f);
    }
    if (SoundManager::instance) SoundManager::instance->PopSound(0.3f);
}

void ProfileDirectGoButton::Update() {
    // A finger on the screen takes the list over.
    if (Input::Of(GetEngine()).PointerHeld()) StopGlide();
}

void ProfileDirectGoButton::LateUpdate() {
    const float dt = GetEngine().GetTime().unscaledDeltaTime;
    // The average also runs between glides, so one slow frame cannot make the list jump: from 1/60
    // s, a 0.1 s frame raises it only to about 0.033 s.
    smoothDeltaTime += (dt - smoothDeltaTime) * 0.2f;
    if (!Gliding()) return;
    ScrollRect* list = profileScrollView.Get();
    if (!list || !profilePanel || !profilePanel->ActiveInHierarchy()) {
        StopGlide();
        return;
    }
    float position = list->VerticalNormalizedPosition();
    // At 60 frames a second this covers about 8 % of the remaining way per frame. The clamp
    // prevents overshoot once the average passes 0.2 s.
    position += (scrollTargetPosition - position) * std::clamp(smoothDeltaTime * 5.0f, 0.0f, 1.0f);
    list->StopMovement();
    list->SetVerticalNormalizedPosition(position);
    // The easing only approaches its target, so a small distance has to count as arrival.
    if (std::fabs(position - scrollTargetPosition) < 0.005f) StopGlide();
}

}  // namespace purrfall
