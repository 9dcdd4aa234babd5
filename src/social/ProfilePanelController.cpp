/*
 * Fills the profile panel from the game's shared statistics and animates its mode blocks. Awake
 * resolves the scene objects and hangs a hook on each rank label; Refresh then writes the plain
 * labels directly, while the rank labels fetch their percentile through the hooks when their text
 * is built. Start does the first refresh and raises panelStartCheck, which lets later enables
 * refresh and lets the hooks give real numbers. Without the shared game data nothing is written.
 */
#include "social/ProfilePanelController.h"
#include "social/RankText.h"

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "game/GameControllerObject.h"
#include "game/GameData.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "services/ServicesSession.h"
#include "tween/Tween.h"
#include "ui/Label.h"

namespace purrfall {

namespace {
// An unbound label is skipped, so a scene that lacks one still gets the others filled.
void Write(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.Get()) l->text = text;
}
}  // namespace

// The shared data of the game's controller object (null in a scene without one).
GameData* ProfilePanelController::Data() const {
    return GameControllerPart<GameData>(GetEngine());
}

ProfilePanelController::ProfilePanelController() {
    RegisterMethod("ProfilePanelButton", &ProfilePanelController::ProfilePanelButton);
}

// Negative input counts as zero. 3725 seconds is 62 minutes and 5 seconds; 62 % 60 leaves 2, so
// the text is "02:05".
std::string ProfilePanelController::MinutesSecondsTwoDigits(int seconds) {
    const int s = std::max(0, seconds);
    return fmt::format("{:02d}:{:02d}", (s / 60) % 60, s % 60);
}

void ProfilePanelController::Awake() {
    // When the claim fails nothing gets bound, so this component's references stay empty.
    if (!ClaimInstance(*this)) return;
    SceneRefs scene(GetEngine(), *this);
// The member's own name is the scene name looked up, so renaming a label member without renaming
// its scene object breaks the binding.
#define PURRFALL_PROFILE_LABEL(field) field = scene.Get<Label>(#field)
    PURRFALL_BIND_OBJECT(normalModePanel);
    PURRFALL_BIND_OBJECT(hardModePanel);
    PURRFALL_BIND_OBJECT(minModePanel);
    PURRFALL_BIND_OBJECT(scoreModePanel);
    PURRFALL_PROFILE_LABEL(playNumber_n);
    PURRFALL_PROFILE_LABEL(averPlayTime_n);
    PURRFALL_PROFILE_LABEL(topScore_n);
    PURRFALL_PROFILE_LABEL(averScore_n);
    PURRFALL_PROFILE_LABEL(lastScore_n);
    PURRFALL_PROFILE_LABEL(rankText_n);
    PURRFALL_PROFILE_LABEL(playNumber_h);
    PURRFALL_PROFILE_LABEL(averPlayTime_h);
    PURRFALL_PROFILE_LABEL(topScore_h);
    PURRFALL_PROFILE_LABEL(averScore_h);
    PURRFALL_PROFILE_LABEL(lastScore_h);
    PURRFALL_PROFILE_LABEL(rankText_h);
    PURRFALL_PROFILE_LABEL(playNumber_m);
    PURRFALL_PROFILE_LABEL(topScore_m);
    PURRFALL_PROFILE_LABEL(averScore_m);
    PURRFALL_PROFILE_LABEL(lastScore_m);
    PURRFALL_PROFILE_LABEL(rankText_m);
    PURRFALL_PROFILE_LABEL(playNumber_s);
    PURRFALL_PROFILE_LABEL(averPlayTime_s);
    PURRFALL_PROFILE_LABEL(topScore_s);
    PURRFALL_PROFILE_LABEL(lastScore_s);
    PURRFALL_PROFILE_LABEL(rankText_s);
#undef PURRFALL_PROFILE_LABEL
    PURRFALL_BIND_OBJECT(RankButton_Android_n);
    PURRFALL_BIND_OBJECT(RankButton_Android_h);
    PURRFALL_BIND_OBJECT(RankButton_Android_m);
    PURRFALL_BIND_OBJECT(RankButton_Android_s);
    PURRFALL_BIND_OBJECT(RankButton_iOS_n);
    PURRFALL_BIND_OBJECT(RankButton_iOS_h);
    PURRFALL_BIND_OBJECT(RankButton_iOS_m);
    PURRFALL_BIND_OBJECT(RankButton_iOS_s);
    // The hooks come after the label lookups because BindRankLabel does nothing for a reference
    // that is still empty.
    BindRankLabel(rankText_n, &ProfilePanelController::NormalRankTextModule);
    BindRankLabel(rankText_h, &ProfilePanelController::SpeedRankTextModule);
    BindRankLabel(rankText_m, &ProfilePanelController::MinRankTextModule);
    BindRankLabel(rankText_s, &ProfilePanelController::ScoreRankTextModule);
}

void ProfilePanelController::OnDestroy() {
    ReleaseInstance(*this);
}

// The hook reads the rank through this controller each time it is asked, so no copy of the
// percentile has to be kept up to date.
void ProfilePanelController::BindRankLabel(const Ref<Label>& label,
                                           std::string (ProfilePanelController::*hook)() const) {
    if (Label* l = label.Get())
        l->localized.SetTokenHook("percent", [this, hook] { return (this->*hook)(); });
}

void ProfilePanelController::Start() {
    // This goes before Refresh because Percent hands back the bare token until the flag is set.
    panelStartCheck = true;
    // The first showing gets the loaded statistics too, not the scene's placeholders.
    Refresh();
}

void ProfilePanelController::OnEnable() {
    // An enable that comes before Start is ignored; Start does that first refresh itself.
    if (panelStartCheck) Refresh();
}

namespace {
// Before Start the token is replaced by itself, which leaves the placeholder standing in the text.
std::string Percent(const ProfilePanelController& p, float rank) {
    return p.panelStartCheck ? ShortestDecimal(rank) : std::string("{[percent]}");
}
}  // namespace

// Each of the four hooks reads one mode's rankNumber and gives an empty text when the scene has no
// game data.
std::string ProfilePanelController::NormalRankTextModule() const {
    return Data() ? Percent(*this, Data()->statistics[GameMode::Normal].rankNumber) : "";
}
std::string ProfilePanelController::SpeedRankTextModule() const {
    return Data() ? Percent(*this, Data()->statistics[GameMode::Speed].rankNumber) : "";
}
std::string ProfilePanelController::MinRankTextModule() const {
    return Data() ? Percent(*this, Data()->statistics[GameMode::Min].rankNumber) : "";
}
std::string ProfilePanelController::ScoreRankTextModule() const {
    return Data() ? Percent(*this, Data()->statistics[GameMode::Score].rankNumber) : "";
}

void ProfilePanelController::Refresh() {
    const GameData* game = Data();
    if (!game) return;
    auto number = [](int n) { return std::to_string(n); };
    Write(playNumber_n, number(game->statistics[GameMode::Normal].playNumber));
    Write(averPlayTime_n, MinutesSecondsTwoDigits(game->statistics[GameMode::Normal].averagePlayTime));
    Write(topScore_n, number(game->statistics[GameMode::Normal].bestScoreNumber));
    Write(averScore_n, number(game->statistics[GameMode::Normal].averageScoreNumber));
    Write(lastScore_n, number(game->statistics[GameMode::Normal].lastScoreNumber));

    // The labels ending in _h belong to hardModePanel and show the Speed mode's statistics.
    Write(playNumber_h, number(game->statistics[GameMode::Speed].playNumber));
    Write(averPlayTime_h, MinutesSecondsTwoDigits(game->statistics[GameMode::Speed].averagePlayTime));
    Write(topScore_h, number(game->statistics[GameMode::Speed].bestScoreNumber));
    Write(averScore_h, number(game->statistics[GameMode::Speed].averageScoreNumber));
    Write(lastScore_h, number(game->statistics[GameMode::Speed].lastScoreNumber));

    Write(playNumber_m, number(game->statistics[GameMode::Min].playNumber));
    Write(topScore_m, number(game->statistics[GameMode::Min].bestScoreNumber));
    Write(averScore_m, number(game->statistics[GameMode::Min].averageScoreNumber));
    Write(lastScore_m, number(game->statistics[GameMode::Min].lastScoreNumber));

    Write(playNumber_s, number(game->statistics[GameMode::Score].playNumber));
    // Score mode is measured by time, so its best and last results are durations. Without a game
    // played they read "-", since "00:00" would look like a real result.
    const bool timed = game->statistics[GameMode::Score].playNumber > 0;
    Write(topScore_s,
          timed ? MinutesSecondsTwoDigits(game->statistics[GameMode::Score].bestTimeNumber) : "-");
    Write(averPlayTime_s,
          timed ? MinutesSecondsTwoDigits(game->statistics[GameMode::Score].averagePlayTime) : "-");
    Write(lastScore_s,
          timed ? MinutesSecondsTwoDigits(game->statistics[GameMode::Score].lastTimeNumber) : "-");

    // Signed in to the game services, the standings are there to show (100 % until a first fetch).
    if (ServicesSession::Of(GetEngine()).IsSignedIn()) rankAvailableCheck = true;
    // Refresh only raises rankAvailableCheck and never lowers it, so the ranks stay on show once
    // they have been available.
    for (const Ref<Label>& rank : {rankText_n, rankText_h, rankText_m, rankText_s}) {
        if (Label* l = rank.Get()) {
            l->SetTerm(rankAvailableCheck ? "Profile_RankPercent" : "Profile_NoRank");
            // The term is often the same as at the last refresh while rankNumber has changed, so
            // the text is invalidated to make the hook run again.
            l->localized.Invalidate();
        }
    }
    for (const Ref<GameObject>& ios :
         {RankButton_iOS_n, RankButton_iOS_h, RankButton_iOS_m, RankButton_iOS_s})
        Show(ios, false);
    // A leaderboard button shows once there is a leaderboard to open.
    for (const Ref<GameObject>& board :
         {RankButton_Android_n, RankButton_Android_h, RankButton_Android_m, RankButton_Android_s})
        Show(board, rankAvailableCheck);
}

void ProfilePanelController::ProfilePanelButton() {
    TweenManager& tweens = TweenManager::Of(GetEngine());
    const Ref<GameObject> blocks[] = {normalModePanel, hardModePanel, minModePanel, scoreModePanel};
    // The blocks start 0, 0.15, 0.3 and 0.45 s after the click and their sounds follow 0.05 s
    // behind each. A missing block is skipped but keeps its slot, so the later ones do not move
    // up.
    for (int i = 0; i < 4; ++i) {
        GameObject* block = blocks[i].Get();
        if (!block) continue;
        // The block is shrunk at once and waits at 0.8 through its delay, so the tween has
        // something to grow from.
        block->transform.localScale = {0.8f, 0.8f, 1.0f};
        tweens.Scale(*block, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.15f * float(i));
        if (SoundManager::instance) SoundManager::instance->PopSound(0.05f + 0.15f * float(i));
    }
}

}  // namespace purrfall
