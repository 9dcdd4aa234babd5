// What the game's core asks of the save data (persistence/SaveDataController, a component of the controller
// object; found with GetComponent at Awake, null when the object lacks it).
#pragma once

namespace purrfall {

class SaveDataLink {
public:
    // The start-up's read of the save into the shared data, healing what is damaged (a first install writes
    // its values instead). Any notice it raises stays up until the player closes it.
    virtual void LoadSaveData() = 0;

protected:
    ~SaveDataLink() = default;
};

}  // namespace purrfall
