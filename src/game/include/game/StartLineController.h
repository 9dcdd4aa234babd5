// The start line at the top of the box: a trigger that ends the game when something stays inside it for
// two seconds of real time without a break (one frame without a stay starts the count again).
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "physics/TriggerListener.h"

namespace purrfall {

class StartLineController : public Component, public TriggerListener {
public:
    static constexpr float STAY_SECONDS = 2.0f;

    StartLineController();

    std::vector<ObjectHandle> lineBalls;
    ObjectHandle stayCollider;
    bool stayCheck = false;
    float stayTime = 0.0f;
    bool gameoverCheck = false;

    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerStay(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void RaiseGameOver();
};

// Blinks every picture of an object (a ball and its accessories): opacity to alpha and back roundTrips times.
void BlinkObject(GameObject& object, float alpha, float duration, int roundTrips);

}  // namespace purrfall
