// The small moves of the game's panels that the lifecycle and the result panels share: placing, sliding,
// fading and popping objects by their rect, and the sound manager when there is one. Each does nothing
// for a missing object.
#pragma once

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "physics/Rigidbody2D.h"
#include "tween/Tween.h"
#include "ui/Graphic.h"
#include "ui/RectTransform.h"
#include "ui/UiTweens.h"

namespace purrfall {

inline void SetAnchored(GameObject* object, Vec2 position) {
    if (!object) return;
    if (auto* rect = object->GetComponent<RectTransform>()) rect->SetAnchoredPosition(position);
}

inline void SlideTo(GameObject* object, Vec2 to, float duration, Ease ease) {
    if (!object) return;
    if (auto* rect = object->GetComponent<RectTransform>()) ui::AnchorMove(*rect, to, duration).SetEase(ease);
}

inline void FadePanel(GameObject* panel, float alpha, float duration, Ease ease) {
    if (!panel) return;
    if (auto* graphic = panel->GetComponent<Graphic>()) ui::Fade(*graphic, alpha, duration).SetEase(ease);
}

inline void PopTo(Engine& engine, GameObject* object, float scale, float duration,
                  Ease ease = Ease::OutBack) {
    if (object) TweenManager::Of(engine).Scale(*object, {scale, scale, 1}, duration).SetEase(ease);
}

inline void ScaleNow(GameObject* object, float scale) {
    if (object) object->transform.localScale = {scale, scale, 1};
}

inline SoundManager* Sound() {
    return SoundManager::instance;
}

// Every ball's physics on or off (a frozen ball keeps its motion and resumes it).
inline void SimulateBalls(Engine& engine, const std::vector<ObjectHandle>& pool, bool simulate) {
    for (ObjectHandle h : pool)
        if (GameObject* ball = engine.Get(h))
            if (auto* body = ball->GetComponent<Rigidbody2D>()) body->SetSimulated(simulate);
}

}  // namespace purrfall
