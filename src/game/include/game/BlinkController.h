// Blinks sprite renderers (the cats an item is about to take): each fades out over blinkDuration and in
// again over the same time, on game time, until it is stopped or its object is gone. One blink per
// renderer: starting a renderer again restarts its blink from full opacity. One instance for the run.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"

namespace purrfall {

class SpriteRenderer;

class BlinkController : public Component, public SingleInstance<BlinkController> {
public:
    std::vector<Ref<SpriteRenderer>> targetRenderers;
    // Seconds of one half of a blink (fade out, or fade in).
    float blinkDuration = 0.25f;

    void StartBlinking(SpriteRenderer& renderer);
    // Stops the blink and makes the renderer fully opaque again (its colour kept); a renderer that is not
    // blinking only becomes opaque.
    void StopBlinking(SpriteRenderer& renderer);
    bool IsBlinking(const SpriteRenderer& renderer) const;
    std::size_t BlinkingCount() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Sequence Blink(Ref<SpriteRenderer> renderer);
    static ObjectHandle Key(const SpriteRenderer& renderer);

    // The running blink of each renderer, by the renderer's object.
    std::unordered_map<ObjectHandle, SequenceHandle> blinkRoutines;
};

}  // namespace purrfall
