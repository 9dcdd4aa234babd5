// What the concerns over the game's core (the items, the shop, the adverts' rewards) ask of it: the balls
// in play and the rules that move them. The core's component implements it; a concern finds it with
// GetComponent at Awake. What the scene can call by name (PauseGame, OpenPlayAgainPanel, StartPlayAgain)
// is asked by name instead.
#pragma once

#include "engine/Handle.h"

namespace purrfall {

class GameObject;

class CoreLink {
public:
    // The cat waiting at the top to be dropped (none between a drop and the next cat).
    virtual ObjectHandle WaitingBall() const = 0;
    // The biggest cat of the box as the merges last named it; an item that looks for it names it anew.
    virtual ObjectHandle BiggestBall() const = 0;
    virtual void SetBiggestBall(ObjectHandle ball) = 0;
    // Item 4 changes the waiting cat: it leaves the box (with its guide line), and a new one of the level
    // index (0 for level 1) takes its place, growing in, with the guide line when the player has it on.
    virtual void RemoveWaitingBall() = 0;
    virtual void MakeWaitingBall(int levelIndex) = 0;
    // Pops a ball away with the next pooled effect: its level sizes the effect; BoomSound.
    virtual void PopBallAway(GameObject& ball) = 0;
    // The speed of game time while a game runs, and the balls' gravity for the frame rate.
    virtual float GameTimeScale() const = 0;
    virtual float BallGravityScale() const = 0;
    // The player's progress changed: the automatic cloud save, when the player has it on.
    virtual void ProgressChanged() = 0;

protected:
    ~CoreLink() = default;
};

}  // namespace purrfall
