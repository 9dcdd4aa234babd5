// A test hand in the running game: puts cats into the box where a test wants them, spawns waiting balls
// on demand, and notes every merged ball as it is born.
// Scripts reach it with `call BallProbe.METHOD ARG`.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "driver/Driver.h"
#include "engine/Component.h"

namespace purrfall::test {

struct MergedBirth {
    std::string name;
    float x = 0.0f, y = 0.0f, scale = 0.0f, speed = 0.0f;
};

// What a run of the game left behind for the test to look at.
struct ProbeRecord {
    std::vector<int> spawnedIndexes;  // nowBallNumber after each Spawn
    std::vector<MergedBirth> births;  // merged balls in the frame they appeared
    // Cats seen in heavy-contact physics (gravity 100, swept collisions), and each cat's last gravity.
    std::set<std::string> heavy;
    std::map<std::string, float> gravity;
};

class BallProbe : public Component {
public:
    explicit BallProbe(ProbeRecord& record);

    // "LEVEL X Y [STEP]": a landed, mergeable cat of that level at rest at (X, Y), carrying combo STEP.
    void Place(const std::string& what);
    // "DISTANCE FORCE": the last placed cat pushes other levels away.
    void Separate(const std::string& what);
    void SetMaxBall(int index);
    // Spawns that many waiting balls in a row, noting each one's level index.
    void Spawn(int count);

    // Puts a probe into every start of the app.
    static AppStartHook Installer(ProbeRecord& record);

protected:
    void LateUpdate() override;

private:
    ProbeRecord& record;
    ObjectHandle lastPlaced;
};

}  // namespace purrfall::test
