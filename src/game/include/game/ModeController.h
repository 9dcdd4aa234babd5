// The start panel's modes, as a component of the game's controller object: which modes are open (speed
// once every cat has been met, min after 50 games of the other modes, score after 10000 points of the
// others' averages), the badge that greets a newly opened mode, the mode tabs with their lock panels and
// the mode buttons' entrance. It answers the scene's PlayModeButton and PlayModeOpen.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/GameState.h"

namespace purrfall {

class GameObject;
class Label;
class OutreachLink;

class ModeController : public Component {
public:
    static constexpr int catBallNumber = 11;

    ModeController(PlayerProgress& player, const PerMode<ModeStatistics>& statistics);

    // The plays of the other modes that open min mode, and the points of their averages that open score
    // mode.
    int minModeOpenPlayNumber = 50;
    int scoreModeOpenScore = 10000;

    Ref<GameObject> normalButton, speedButton, minButton, scoreButton;
    Ref<GameObject> normalShadowButton, speedShadowButton, minShadowButton, scoreShadowButton;
    Ref<GameObject> speedNewImage, minNewImage, scoreNewImage;
    Ref<GameObject> normalModeInnerPanel, speedModeInnerPanel, minModeInnerPanel, scoreModeInnerPanel;
    Ref<GameObject> speedModeLockPanel, minModeLockPanel, scoreModeLockPanel;
    Ref<Label> speedModeLockConditionText_Text, minModeLockConditionText_Text,
        scoreModeLockConditionText_Text;

    // The mode buttons' colours and badges by what is open; an opened mode is saved as open
    // ("PlayOpenCheck_H", "_M", "_S").
    void PlayModeOpen();
    // The tab of mode 1..4: its panel, or its lock panel with the progress towards opening it.
    void PlayModeButton(int mode);
    // The mode buttons grow in one after another.
    void EnterModeButtons();

protected:
    void Awake() override;
    void Start() override;

private:
    int ModePlaysTowardMin() const;
    int ModeScoreTowardScoreMode() const;
    void PopIn(GameObject* panel);

    PlayerProgress& player;
    const PerMode<ModeStatistics>& statistics;
    OutreachLink* outreach = nullptr;
};

}  // namespace purrfall
