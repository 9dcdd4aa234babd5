// The loading panel's animated text: while the panel shows, "Loading" is followed by one to five dots,
// growing and shrinking again, one step every half second of game time. Hiding the panel stops it.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace purrfall {

class Label;

class LoadingPanelController : public Component {
public:
    static constexpr float STEP_SECONDS = 0.5f;

    Ref<Label> loadingText;
    bool loadingStopCheck = false;

    // The dots after the description, step by step: ".", "..", ... ".....", "....", ... "..", then again.
    static const char* Dots(int step);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Sequence DotsSequence();
    std::string Description() const;

    SequenceHandle dots;
};

}  // namespace purrfall
