/*
 * Fills the profile panel's four mode blocks from the figures that MainController holds and plays
 * their entrance. Awake binds the scene objects and hangs a hook on the rank labels; Start then
 * opens the gate, panelStartCheck, and does the first refresh, and later enables refresh again.
 * Plain figures are pushed into the labels by Refresh, while ranks are pulled through the hooks
 * when a label resolves its text. Nothing here writes a statistic.
 */
#include "persistence/ProfilePanelController.h"

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "game/MainController.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "services/ServicesSession.h"
#include "tween/Tween.h"
#include "ui/Label.h"

namespace purrfall {

namespace {
// A label the scene lacks is skipped, so callers need no check of their own.
void Write(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.Get()) l->text = text;
}
}  // namespace

ProfilePanelController::ProfilePanelController() {
    RegisterMethod("ProfilePanelButton", &ProfilePanelController::ProfilePanelButton);
}

// Negative input counts as zero, and whole hours are dropped: 125 gives "02:05", and so does 3725,
// since 62 minutes wrap to 2.
std::string ProfilePanelController::MinutesSecondsTwoDigits(int seconds) {
    const int s = std::max(0, seconds);
    return fmt::format("{:02d}:{:02d}", (s / 60) % 60, s % 60);
}

void ProfilePanelController::Awake() {
    // An instance that fails the claim stops here with its references unbound and no hooks set.
    if (!ClaimInstance(*this)) return;
    SceneRefs scene(GetEngine());
// The member's name is also the name looked up in the scene, so renaming a field means renaming
// its scene object too.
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
    // The hooks go in after the bindings above, as BindRankLabel passes over a label that is still
    // unset.
    BindRankLabel(rankText_n, &ProfilePanelController::NormalRankTextModule);
    BindRankLabel(rankText_h, &ProfilePanelController::SpeedRankTextModule);
    BindRankLabel(rankText_m, &ProfilePanelController::MinRankTextModule);
    BindRankLabel(rankText_s, &ProfilePanelController::ScoreRankTextModule);
}

void ProfilePanelController::OnDestroy() {
    ReleaseInstance(*this);
}

void ProfilePanelController::BindRankLabel(const Ref<Label>& label,
                                           std::string (ProfilePanelController::*hook)() const) {
    // The hook is kept as a member pointer and reads the rank at each call, so it needs no
    // rebinding when the rank changes.
    if (Label* l = label.Get())
        l->localized.SetTokenHook("percent", [this, hook] { return (this->*hook)(); });
}

void ProfilePanelController::Start() {
    // Raised before the refresh, because Percent hands out the bare token for as long as this is
    // false.
    panelStartCheck = true;
    // The first showing gets the loaded statistics too, not the scene's placeholders.
    Refresh();
}

void ProfilePanelController::OnEnable() {
    // An enable that comes before Start does nothing; Start does that refresh itself.
    if (panelStartCheck) Refresh();
}

namespace {
// Before Start the token is returned as its own text, which leaves the placeholder standing in the
// label.
std::string Percent(const ProfilePanelController& p, float rank) {
    return p.panelStartCheck ? MainController::ShortestDecimal(rank) : std::string("{[percent]}");
}
}  // namespace

std::string ProfilePanelController::NormalRankTextModule() const {
    return MainController::instance ? Percent(*this, MainController::instance->rankNumber_n) : "";
}
std::string ProfilePanelController::SpeedRankTextModule() const {
    // The speed mode's figures carry the suffix _h, here and in Refresh.
    return MainController::instance ? Percent(*this, MainController::instance->rankNumber_h) : "";
}
std::string ProfilePanelController::MinRankTextModule() const {
    return MainController::instance ? Percent(*this, MainController::instance->rankNumber_m) : "";
}
std::string ProfilePanelController::ScoreRankTextModule() const {
    return MainController::instance ? Percent(*this, MainController::instance->rankNumber_s) : "";
}

// Without a MainController the whole panel stays as it was, buttons included. The method raises
// rankAvailableCheck but does not lower it, so a later refresh while signed out does not by itself
// hide the ranks.
void ProfilePanelController::Refresh() {
    const MainController* game = MainController::instance;
    if (!game) return;
    auto number = [](int n) { return std::to_string(n); };
    Write(playNumber_n, number(game->playNumber_n));
    Write(averPlayTime_n, MinutesSecondsTwoDigits(game->averagePlayTime_n));
    Write(topScore_n, number(game->bestScoreNumber_n));
    Write(averScore_n, number(game->averageScoreNumber_n));
    Write(lastScore_n, number(game->lastScoreNumber_n));

    Write(playNumber_h, number(game->playNumber_h));
    Write(averPlayTime_h, MinutesSecondsTwoDigits(game->averagePlayTime_h));
    Write(topScore_h, number(game->bestScoreNumber_h));
    Write(averScore_h, number(game->averageScoreNumber_h));
    Write(lastScore_h, number(game->lastScoreNumber_h));

    Write(playNumber_m, number(game->playNumber_m));
    Write(topScore_m, number(game->bestScoreNumber_m));
    Write(averScore_m, number(game->averageScoreNumber_m));
    Write(lastScore_m, number(game->lastScoreNumber_m));

    Write(playNumber_s, number(game->playNumber_s));
    // Until a score game has been counted there is no time to show, so all three time labels get a
    // dash instead of a stored starting value.
    const bool timed = game->playNumber_s > 0;
    Write(topScore_s, timed ? MinutesSecondsTwoDigits(game->bestTimeNumber_s) : "-");
    Write(averPlayTime_s, timed ? MinutesSecondsTwoDigits(game->averagePlayTime_s) : "-");
    Write(lastScore_s, timed ? MinutesSecondsTwoDigits(game->lastTimeNumber_s) : "-");

    // Signed in to the game services, the standings are there to show (100 % until a first fetch).
    if (ServicesSession::Of(GetEngine()).IsSignedIn()) rankAvailableCheck = true;
    for (const Ref<Label>& rank : {rankText_n, rankText_h, rankText_m, rankText_s}) {
        if (Label* l = rank.Get()) {
            l->SetTerm(rankAvailableCheck ? "Profile_RankPercent" : "Profile_NoRank");
            // The term is often the same as before while the rank behind it has changed, so the
            // text is invalidated to have the hook asked again.
            l->localized.Invalidate();
        }
    }
    // These stay hidden whatever the sign-in state; only the other set follows rankAvailableCheck.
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
    // The index sets the stagger, so a missing block leaves its gap in the rhythm and the later
    // ones keep their times.
    for (int i = 0; i < 4; ++i) {
        GameObject* block = blocks[i].Get();
        if (!block) continue;
        // The scale is set at once, not by the tween, so a block waiting out its delay already
        // stands at 0.8.
        block->transform.localScale = {0.8f, 0.8f, 1.0f};
        // Delays run 0, 0.15, 0.30 and 0.45, so the last block settles at 0.95 seconds; OutBack
        // swells past full size before it comes to rest.
        tweens.Scale(*block, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.15f * float(i));
        // The value passed stays 0.05 above the block's own delay: 0.05, 0.20, 0.35, 0.50.
        if (SoundManager::instance) SoundManager::instance->PopSound(0.05f + 0.15f * float(i));
    }
}

}  // namespace purrfall
