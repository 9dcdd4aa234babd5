// Makes the game's own components known to the scene files: the controllers a scene places by type name
// ("MainController", "SoundManager", "ResourceController", ...), with the settings each reads.
#pragma once

namespace purrfall {

class Engine;

void RegisterGameComponents(Engine& engine);

}  // namespace purrfall
