// What the items ask of the game's core about the balls, beyond the shared data (GameData's ball pool,
// BallsInPlay and GameRules): taking the waiting cat away and making a new one, the pop of a cat taken out
// of the box and the gravity of the frame rate. The core's component implements it; the items find it with
// GetComponent at Awake. What the scene can call by name (PauseGame, OpenPlayAgainPanel, StartPlayAgain)
// is asked by name instead.
#pragma once

namespace purrfall {

class GameObject;

class CoreLink {
public:
    // Item 4 changes the waiting cat: it leaves the box (with its guide line), and a new one of the level
    // index (0 for level 1) takes its place, growing in, with the guide line when the player has it on.
    virtual void RemoveWaitingBall() = 0;
    virtual void MakeWaitingBall(int levelIndex) = 0;
    // Pops a ball away with the next pooled effect: its level sizes the effect; BoomSound.
    virtual void PopBallAway(GameObject& ball) = 0;
    // The balls' gravity for the frame rate.
    virtual float BallGravityScale() const = 0;

protected:
    ~CoreLink() = default;
};

}  // namespace purrfall
