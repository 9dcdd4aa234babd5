// The single-instance rule of the long-lived controllers: the first object made keeps the class's static
// instance and survives scene loads; any later copy destroys its own object.
//
//   class SoundManager : public Component, public SingleInstance<SoundManager> {
//       void Awake() override { if (!ClaimInstance(*this)) return; ... }
//       void OnDestroy() override { ReleaseInstance(*this); }
//   };
#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace purrfall {

template <class T>
class SingleInstance {
public:
    static inline T* instance = nullptr;

protected:
    // True when self is (now) the instance; otherwise self's object is destroyed and false returned.
    static bool ClaimInstance(T& self) {
        if (instance == nullptr) {
            instance = &self;
            self.Object().MarkSurvivesSceneLoads();
            return true;
        }
        if (instance == &self) return true;
        self.GetEngine().Destroy(self.Handle());
        return false;
    }
    static void ReleaseInstance(T& self) {
        if (instance == &self) instance = nullptr;
    }
};

}  // namespace purrfall
