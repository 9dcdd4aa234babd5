// The profile panel: the statistics of each mode (games played, best, average and last result, average
// play time) and the player's standing on the mode's leaderboard. It refreshes every time it is shown;
// the four mode blocks pop in when the footer opens it.
//
// Until leaderboards give a standing (rankAvailableCheck), the rank labels read "not ranked yet" and the
// leaderboard buttons stay hidden; then each rank label shows "Top {[percent]}%" from rankNumber_*.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"

namespace purrfall {

class Label;

class GameData;

class ProfilePanelController : public Component, public SingleInstance<ProfilePanelController> {
public:
    ProfilePanelController();

    Ref<GameObject> normalModePanel, hardModePanel, minModePanel, scoreModePanel;
    Ref<Label> playNumber_n, averPlayTime_n, topScore_n, averScore_n, lastScore_n, rankText_n;
    Ref<Label> playNumber_h, averPlayTime_h, topScore_h, averScore_h, lastScore_h, rankText_h;
    Ref<Label> playNumber_m, topScore_m, averScore_m, lastScore_m, rankText_m;
    Ref<Label> playNumber_s, averPlayTime_s, topScore_s, lastScore_s, rankText_s;
    Ref<GameObject> RankButton_Android_n, RankButton_Android_h, RankButton_Android_m, RankButton_Android_s;
    Ref<GameObject> RankButton_iOS_n, RankButton_iOS_h, RankButton_iOS_m, RankButton_iOS_s;
    bool panelStartCheck = false;
    // The leaderboards have standings to show: the player is signed in, or a rank came back.
    bool rankAvailableCheck = false;

    // The four blocks pop in one after another (the footer's profile button).
    void ProfilePanelButton();
    // The percentile hooks of the four rank labels: "{[percent]}" becomes rankNumber_* in shortest form.
    std::string NormalRankTextModule() const;
    std::string SpeedRankTextModule() const;
    std::string MinRankTextModule() const;
    std::string ScoreRankTextModule() const;
    void Refresh();

    // A duration as "mm:ss" (the minutes component: hours drop out).
    static std::string MinutesSecondsTwoDigits(int seconds);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    GameData* Data() const;
    void BindRankLabel(const Ref<Label>& label, std::string (ProfilePanelController::*hook)() const);
};

}  // namespace purrfall
