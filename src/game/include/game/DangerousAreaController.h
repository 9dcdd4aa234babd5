// The danger zone near the top of the box: a trigger that lists what enters it while a game runs and
// makes the start line blink while anything is inside. A bought play-again clears the balls it listed.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "physics/TriggerListener.h"

namespace purrfall {

class DangerousAreaController : public Component, public TriggerListener {
public:
    DangerousAreaController();

    // One entry per entry event (the same object may stand twice); cleared when the zone is switched on.
    std::vector<ObjectHandle> deadBallPool;

    void PlayAgainEffect();
    void StartPlayAgainProcess();

    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

protected:
    void OnEnable() override;
};

}  // namespace purrfall
