// The data the game's concerns share, as one component of the game's controller object, made before the
// concerns that use it: the wallet, the current game's play state, each mode's statistics, the player's
// progress and choices, the rules of play, the current game's balls and the balls in the box. It owns them
// and does nothing with them; each concern is handed the parts it reads or changes by reference when the
// object is made (app/GameComponents.cpp).
// The headless driver shows them in the "controller" section, each under its own name.
#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/GameState.h"

namespace purrfall {

class GameData : public Component {
public:
    Wallet wallet;
    PlayState play;
    PerMode<ModeStatistics> statistics;
    PlayerProgress player;
    PlayerPreferences preferences;
    Decorations decorations;
    BallsInPlay balls;
    GameRules rules;
    // Every ball in the box, the waiting one included; each ball removes itself when it is destroyed.
    std::vector<ObjectHandle> ballPool;

    // The name of a referenced object as the driver shows it: null when it is gone or empty.
    static nlohmann::json NameOf(const Engine& engine, ObjectHandle handle);

protected:
    void Awake() override;
};

}  // namespace purrfall
