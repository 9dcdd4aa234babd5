// The start panel's mode buttons: which modes are open, their badges and their tabs with the lock panels.
#include "game/ModeController.h"

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "game/ConcernLinks.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "services/StateSections.h"
#include "shared/SaveDataStore.h"
#include "tween/Tween.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace purrfall {

namespace {
// PlayModeOpen gives an open mode's button its own tint, while the closed modes share the one
// grey.
const Color SPEED_OPEN{0.9607843f, 0.8039216f, 0.8039216f, 1.0f};
const Color MIN_OPEN{0.8039216f, 0.9137255f, 0.9607843f, 1.0f};
const Color SCORE_OPEN{0.8117647f, 0.8039216f, 0.9607843f, 1.0f};
const Color MODE_CLOSED{0.78431374f, 0.78431374f, 0.78431374f, 1.0f};

}  // namespace

ModeController::ModeController(PlayerProgress& player, const PerMode<ModeStatistics>& statistics)
    : player(player), statistics(statistics) {
    // Both handlers are registered under string names so that they can be called by name; changing
    // a string breaks whatever calls the handler by it.
    RegisterMethod("PlayModeButton", &ModeController::PlayModeButton);
    RegisterMethod("PlayModeOpen", &ModeController::PlayModeOpen);
}

void ModeController::Awake() {
    // Null when the object carries no OutreachLink, so PlayModeOpen tests it before refreshing the
    // promotions.
    outreach = Object().GetComponent<OutreachLink>();
    SceneRefs scene(GetEngine(), *this);
    PURRFALL_BIND_OBJECT(normalButton);
    PURRFALL_BIND_OBJECT(speedButton);
    PURRFALL_BIND_OBJECT(minButton);
    PURRFALL_BIND_OBJECT(scoreButton);
    PURRFALL_BIND_OBJECT(normalShadowButton);
    PURRFALL_BIND_OBJECT(speedShadowButton);
    PURRFALL_BIND_OBJECT(minShadowButton);
    PURRFALL_BIND_OBJECT(scoreShadowButton);
    PURRFALL_BIND_OBJECT(speedNewImage);
    PURRFALL_BIND_OBJECT(minNewImage);
    PURRFALL_BIND_OBJECT(scoreNewImage);
    PURRFALL_BIND_OBJECT(normalModeInnerPanel);
    PURRFALL_BIND_OBJECT(speedModeInnerPanel);
    PURRFALL_BIND_OBJECT(minModeInnerPanel);
    PURRFALL_BIND_OBJECT(scoreModeInnerPanel);
    PURRFALL_BIND_OBJECT(speedModeLockPanel);
    PURRFALL_BIND_OBJECT(minModeLockPanel);
    PURRFALL_BIND_OBJECT(scoreModeLockPanel);
    PURRFALL_BIND_LABEL(speedModeLockConditionText);
    PURRFALL_BIND_LABEL(minModeLockConditionText);
    PURRFALL_BIND_LABEL(scoreModeLockConditionText);
    // Adds the two unlock thresholds to the "controller" state section. They are read when the
    // lambda runs, so a threshold changed later is reported with its new value.
    GetEngine().Service<StateSections>().Extend(
        "controller",
        [this] {
            return nlohmann::json{{"minModeOpenPlayNumber", minModeOpenPlayNumber},
                                  {"scoreModeOpenScore", scoreModeOpenScore}};
        },
        Handle());
}

// Before the opening: no badge yet, the normal tab open and the others closed.
void ModeController::Start() {
    for (auto* badge : {speedNewImage.Get(), minNewImage.Get(), scoreNewImage.Get()})
        if (badge) badge->SetActive(false);
    if (normalModeInnerPanel) normalModeInnerPanel->SetActive(true);
    for (auto* panel : {speedModeInnerPanel.Get(), minModeInnerPanel.Get(), scoreModeInnerPanel.Get(),
                        speedModeLockPanel.Get(), minModeLockPanel.Get(), scoreModeLockPanel.Get()})
        if (panel) panel->SetActive(false);
}

// Min mode's own plays do not count toward opening it. Three normal, two speed and one score play
// give 6, which is compared with minModeOpenPlayNumber.
int ModeController::ModePlaysTowardMin() const {
    return statistics[GameMode::Normal].playNumber + statistics[GameMode::Speed].playNumber +
           statistics[GameMode::Score].playNumber;
}

// Average times plays stands in for a mode's total points: an average of 200 over 3 plays adds
// 600, and an unplayed mode adds nothing. Score mode's own results do not count toward opening it.
int ModeController::ModeScoreTowardScoreMode() const {
    return statistics[GameMode::Min].averageScoreNumber * statistics[GameMode::Min].playNumber +
           statistics[GameMode::Speed].averageScoreNumber * statistics[GameMode::Speed].playNumber +
           statistics[GameMode::Normal].averageScoreNumber * statistics[GameMode::Normal].playNumber;
}

// Works out afresh from the player's progress and the statistics which of the three lockable modes
// are open; normal is absent because it has no lock. A repeated call finds openCheck already set
// and hides the badge again.
void ModeController::PlayModeOpen() {
    TweenManager& tweens = TweenManager::Of(GetEngine());
    struct ModeLock {
        bool open;
        Ref<GameObject>& button;
        Ref<GameObject>& badge;
        // A reference, so that setting it in the loop writes through to the player's progress and
        // not to a copy in the table.
        bool& openCheck;
        int plays;
        const char* key;
        Color colour;
    };
    // PlayModeButton repeats these three conditions in its open array. Change both together, or a
    // button could look open while its tab shows the lock panel. With catBallNumber at 11, speed
    // mode opens when maxBallNumber reaches 10.
    ModeLock modes[] = {
        {player.maxBallNumber + 1 == catBallNumber, speedButton, speedNewImage, player.speedModeOpenCheck,
         statistics[GameMode::Speed].playNumber, "PlayOpenCheck_H", SPEED_OPEN},
        {ModePlaysTowardMin() >= minModeOpenPlayNumber, minButton, minNewImage, player.minModeOpenCheck,
         statistics[GameMode::Min].playNumber, "PlayOpenCheck_M", MIN_OPEN},
        {ModeScoreTowardScoreMode() >= scoreModeOpenScore, scoreButton, scoreNewImage,
         player.scoreModeOpenCheck, statistics[GameMode::Score].playNumber, "PlayOpenCheck_S", SCORE_OPEN},
    };
    for (ModeLock& m : modes) {
        Image* image = m.button ? m.button->GetComponent<Image>() : nullptr;
        if (!m.open) {
            if (image) image->color = MODE_CLOSED;
            Show(m.badge, false);
            continue;
        }
        if (image) image->color = m.colour;
        // The badge greets a mode on the first visit after it opened, and never one already played.
        const bool greet = !m.openCheck && m.plays == 0;
        Show(m.badge, greet);
        if (greet && m.badge) {
            // Ends a tween still running on the badge first, so that two scale tweens do not pull
            // at the same object.
            tweens.Kill(m.badge->Handle());
            tweens.Scale(*m.badge, {1.15f, 1.15f, 1}, 0.75f).SetEase(Ease::InOutQuad).SetBackAndForth(-1);
        }
        // Must come after greet is worked out, which reads the old value; set any earlier, the
        // flag would keep the badge from showing at all.
        m.openCheck = true;
        SaveDataStore::Of(GetEngine()).WriteBool(m.key, true);
    }
    // The promotion icons follow the plays, refreshed with the modes.
    if (outreach) outreach->RefreshPromotions();
}

// The panel is shrunk to 0.8 at once, then grows to full size in half a second, slightly
// overshooting on the way. A null panel returns before the sound, so nothing is heard for a panel
// that is not there.
void ModeController::PopIn(GameObject* panel) {
    if (!panel) return;
    panel->transform.localScale = {0.8f, 0.8f, 1};
    TweenManager::Of(GetEngine()).Scale(*panel, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack);
    if (SoundManager::instance) SoundManager::instance->PopSound(0.05f);
}

// Modes count from 1 in the order normal, speed, min, score. The arrays below are indexed by mode
// - 1, so they must all keep that order.
void ModeController::PlayModeButton(int mode) {
    SoundManager* sound = SoundManager::instance;
    struct Tab {
        Ref<GameObject>& inner;
        // Pointers, because normal has neither a lock panel nor a progress label and passes null
        // for both.
        Ref<GameObject>* lock;
        Ref<Label>* progress;
    };
    Tab tabs[] = {
        {normalModeInnerPanel, nullptr, nullptr},
        {speedModeInnerPanel, &speedModeLockPanel, &speedModeLockConditionText_Text},
        {minModeInnerPanel, &minModeLockPanel, &minModeLockConditionText_Text},
        {scoreModeInnerPanel, &scoreModeLockPanel, &scoreModeLockConditionText_Text},
    };
    // Returns before any tab is touched, so an unknown mode leaves the current tab showing and
    // mode - 1 never indexes outside the arrays.
    if (mode < 1 || mode > 4) {
        if (sound) sound->ButtonSound();
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (i != mode - 1) {
            Show(tabs[i].inner, false);
            if (tabs[i].lock) Show(*tabs[i].lock, false);
        }
    // The first entry must stay true: the closed branch below dereferences lock and progress
    // without a test, and normal has neither.
    const bool open[] = {true, player.maxBallNumber + 1 == catBallNumber,
                         ModePlaysTowardMin() >= minModeOpenPlayNumber,
                         ModeScoreTowardScoreMode() >= scoreModeOpenScore};
    // Progress as "reached/needed" for the lock panel. With catBallNumber at 11, a maxBallNumber
    // of 7 reads "8/11".
    const std::string progress[] = {
        "", std::to_string(player.maxBallNumber + 1) + "/" + std::to_string(catBallNumber),
        std::to_string(ModePlaysTowardMin()) + "/" + std::to_string(minModeOpenPlayNumber),
        std::to_string(ModeScoreTowardScoreMode()) + "/" + std::to_string(scoreModeOpenScore)};
    Tab& tab = tabs[mode - 1];
    if (open[mode - 1]) {
        Show(tab.inner, true);
        if (tab.lock) Show(*tab.lock, false);
        PopIn(tab.inner.Get());
        if (sound) sound->ButtonSound();
    } else {
        // The chosen mode's own panels were skipped by the loop above, so its inner panel is
        // hidden here before the lock panel takes its place.
        Show(tab.inner, false);
        Show(*tab.lock, true);
        if (Label* l = tab.progress->Get()) l->text = progress[mode - 1];
        if (sound) sound->WarningSound();
        PopIn(tab.lock->Get());
    }
}

void ModeController::EnterModeButtons() {
    TweenManager& tweens = TweenManager::Of(GetEngine());
    GameObject* pairs[4][2] = {{normalButton.Get(), normalShadowButton.Get()},
                               {speedButton.Get(), speedShadowButton.Get()},
                               {minButton.Get(), minShadowButton.Get()},
                               {scoreButton.Get(), scoreShadowButton.Get()}};
    for (int i = 0; i < 4; ++i) {
        for (GameObject* o : pairs[i]) {
            if (!o) continue;
            // The small scale is set at once, not after the delay, so later buttons wait at 0.75
            // for their turn. Delays run 0, 0.15, 0.3 and 0.45 s, and the last pair settles 0.75 s
            // after the call.
            o->transform.localScale = {0.75f, 0.75f, 1};
            tweens.Scale(*o, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack).SetDelay(0.15f * float(i));
        }
        if (SoundManager::instance) SoundManager::instance->PopSound(0.2f * float(i));
    }
}

}  // namespace purrfall
