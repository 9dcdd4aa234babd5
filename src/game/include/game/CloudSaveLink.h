// What the end of a game asks of the cloud save (persistence), found on the controller object at Awake;
// null when the object has none.
#pragma once

namespace purrfall {

class CloudSaveLink {
public:
    // The game's coins were just paid: with the cloud save switched on, the save goes to the cloud too.
    virtual void SaveAfterGame() = 0;

protected:
    ~CloudSaveLink() = default;
};

}  // namespace purrfall
