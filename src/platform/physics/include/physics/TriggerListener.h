// Implemented by components that want to hear of trigger pairs (multiple inheritance beside Component).
// Both sides hear of a pair: the enabled listeners on the trigger's object and on the object of the collider
// it overlaps (and on their bodies' objects), each told the other collider. Per pair: OnTriggerEnter once,
// then OnTriggerStay on every physics step while they overlap (the step of entry included), then
// OnTriggerExit once, also when either collider is switched off, frozen or destroyed.
#pragma once

namespace purrfall {

class Collider2D;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter(Collider2D& /*other*/) {}
    virtual void OnTriggerStay(Collider2D& /*other*/) {}
    virtual void OnTriggerExit(Collider2D& /*other*/) {}
};

}  // namespace purrfall
