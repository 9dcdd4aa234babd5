/*
 * Fades sprites out and back in without end, with one running sequence for each sprite's object.
 * The sequence is stored in blinkRoutines under the object's handle, so that stopping, querying
 * and counting can find it later. A stop restores full alpha, and a sequence whose sprite is gone
 * removes its own entry.
 */
#include "game/BlinkController.h"

#include "ui/MotionPreference.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "ui/SpriteRenderer.h"

namespace purrfall {

void BlinkController::Awake() {
    ClaimInstance(*this);
}

void BlinkController::OnDestroy() {
    ReleaseInstance(*this);
}

ObjectHandle BlinkController::Key(const SpriteRenderer& renderer) {
    return renderer.Object().Handle();
}

void BlinkController::StartBlinking(SpriteRenderer& renderer) {
    const ObjectHandle key = Key(renderer);
    // Two sequences on one sprite would both write its alpha each frame, so the old one stops
    // first.
    if (auto it = blinkRoutines.find(key); it != blinkRoutines.end()) StopSequence(it->second);
    blinkRoutines[key] = StartSequence(Blink(Ref<SpriteRenderer>(&renderer)));
}

void BlinkController::StopBlinking(SpriteRenderer& renderer) {
    const ObjectHandle key = Key(renderer);
    if (auto it = blinkRoutines.find(key); it != blinkRoutines.end()) {
        StopSequence(it->second);
        blinkRoutines.erase(it);
    }
    renderer.color.a = 1.0f;
}

bool BlinkController::IsBlinking(const SpriteRenderer& renderer) const {
    auto it = blinkRoutines.find(Key(renderer));
    return it != blinkRoutines.end() && IsSequenceRunning(it->second);
}

std::size_t BlinkController::BlinkingCount() const {
    return std::size_t(std::count_if(blinkRoutines.begin(), blinkRoutines.end(),
                                     [this](const auto& entry) { return IsSequenceRunning(entry.second); }));
}

Sequence BlinkController::Blink(Ref<SpriteRenderer> renderer) {
    // Taken while the renderer still exists, because the entry must be erased after it is gone.
    const ObjectHandle key = renderer ? Key(*renderer) : ObjectHandle{};
    for (;;) {
        for (const bool fadingOut : {true, false}) {
            // Read anew for each half, so a changed motion preference takes hold at the next fade.
            const float duration = MotionPreference::BlinkDuration(blinkDuration);
            const float floor = MotionPreference::BlinkFloor(0.0f);
            for (float elapsed = 0.0f; elapsed < duration;) {
                SpriteRenderer* r = renderer.Get();
                if (!r) {
                    // The cat is gone: its blink ends quietly.
                    blinkRoutines.erase(key);
                    co_return;
                }
                const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
                // With floor 0.2 and t 0.25, fading out gives 0.2 + 0.8 * 0.75 = 0.8 and fading in
                // gives 0.2 + 0.8 * 0.25 = 0.4.
                r->color.a = floor + (1.0f - floor) * (fadingOut ? 1.0f - t : t);
                elapsed += GetEngine().GetTime().deltaTime;
                co_await Wait::NextFrame();
            }
        }
    }
}

}  // namespace purrfall
