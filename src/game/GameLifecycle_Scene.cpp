// The scene objects and buttons of a game's life: the frame around the game, the play screen, the
// play-again offer and the result panels, bound when the scene wakes, and the links to the concerns the
// lifecycle asks.
#include <fmt/format.h>

#include "game/AdvertsLink.h"
#include "game/BallSpawner.h"
#include "game/CloudSaveLink.h"
#include "game/ConcernLinks.h"
#include "game/DecorationLink.h"
#include "game/GameData.h"
#include "game/GameLifecycle.h"
#include "game/ItemsLink.h"
#include "game/MergeController.h"
#include "game/ModeController.h"
#include "game/ResourcesLink.h"
#include "game/SceneRefs.h"
#include "game/StatisticsLink.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ParticleSystem.h"
#include "ui/RectTransform.h"

namespace purrfall {

// Picks the parts of the game data it works with and registers the method names at once, so they
// exist before the object wakes. The scene's objects are not looked up until Awake, so the bound
// refs must not be used earlier.
GameLifecycle::GameLifecycle(GameData& data)
    : play(data.play),
      balls(data.balls),
      ballPool(data.ballPool),
      player(data.player),
      preferences(data.preferences),
      statistics(data.statistics),
      wallet(data.wallet),
      rules(data.rules) {
    RegisterMethods();
}

// Ties each method to the string by which a later call can ask for it. The compiler checks the
// method but not the string, so a renamed method needs its string changed together with the places
// that use it.
void GameLifecycle::RegisterMethods() {
    RegisterMethod("StartCatEffect1", &GameLifecycle::StartCatEffect1);
    RegisterMethod("StartCatEffect2", &GameLifecycle::StartCatEffect2);
    RegisterMethod("StartCatEffect3", &GameLifecycle::StartCatEffect3);
    RegisterMethod("PlayAgainCloseButton", &GameLifecycle::PlayAgainCloseButton);
    RegisterMethod("StartPanelButton", &GameLifecycle::StartPanelButton);
    RegisterMethod("ResetGame", &GameLifecycle::ResetGame);
    RegisterMethod("ShowTutorial", &GameLifecycle::ShowTutorial);
    RegisterMethod("ShowTutorialMiddle", &GameLifecycle::ShowTutorialMiddle);
    RegisterMethod("ShowTutorialComplete", &GameLifecycle::ShowTutorialComplete);
    RegisterMethod("PauseGame", &GameLifecycle::PauseGame);
    RegisterMethod("ResumeGame", &GameLifecycle::ResumeGame);
    RegisterMethod("RetryGame", &GameLifecycle::RetryGame);
    RegisterMethod("PlayAgainCloseClickCheck", &GameLifecycle::PlayAgainCloseClickCheck);
    RegisterMethod("OpenPlayAgainPanel", &GameLifecycle::OpenPlayAgainPanel);
    RegisterMethod("StartPlayAgain", &GameLifecycle::StartPlayAgain);
    RegisterMethod("NewRecordSkipButton", &GameLifecycle::NewRecordSkipButton);
    RegisterMethod("ReturnToStartPanel", &GameLifecycle::ReturnToStartPanel);
    RegisterMethod("StartLineBlink", &GameLifecycle::StartLineBlink);
    RegisterMethod("StartLineBlinkLong", &GameLifecycle::StartLineBlinkLong);
    // This pair takes an int, unlike StartLineBlink, yet is registered the same way. The two share
    // play.dangerousBallNumber: the first adds one and the second takes one off, so entries and
    // exits must stay balanced.
    RegisterMethod("DetectDangerousArea", &GameLifecycle::DetectDangerousArea);
    RegisterMethod("ExitDangerousArea", &GameLifecycle::ExitDangerousArea);
}

// Finds the sibling concerns on its own object, then lets one SceneRefs serve the three binding
// steps. The siblings are stored here but not called, so this method does not depend on their
// having woken first.
void GameLifecycle::Awake() {
    GameObject& object = Object();
    modes = object.GetComponent<ModeController>();
    spawner = object.GetComponent<BallSpawner>();
    merging = object.GetComponent<MergeController>();
    items = object.GetComponent<ItemsLink>();
    adverts = object.GetComponent<AdvertsLink>();
    resources = object.GetComponent<ResourcesLink>();
    tally = object.GetComponent<StatisticsLink>();
    cloud = object.GetComponent<CloudSaveLink>();
    decoration = object.GetComponent<DecorationLink>();
    outreach = object.GetComponent<OutreachLink>();
    leaderboards = object.GetComponent<LeaderboardLink>();
    SceneRefs scene(GetEngine(), *this);
    BindFrame(scene);
    BindPlayScreen(scene);
    BindResults(scene);
}

// Several of these names, such as startPanel and mainHeaderPanel, are also bound by
// MainController::BindScene, and each controller keeps refs of its own. An object renamed in the
// scene has to be renamed in both places.
void GameLifecycle::BindFrame(SceneRefs& scene) {
    PURRFALL_BIND_OBJECT(logoPanel);
    PURRFALL_BIND_OBJECT(titlePanel);
    PURRFALL_BIND_OBJECT(titleCatImage1);
    PURRFALL_BIND_OBJECT(titleCatImage2);
    PURRFALL_BIND_OBJECT(titleCatImage3);
    PURRFALL_BIND_OBJECT(mainHeaderPanel);
    PURRFALL_BIND_OBJECT(mainHeaderInfoPanel);
    PURRFALL_BIND_OBJECT(mainFooterPanel);
    PURRFALL_BIND_OBJECT(mainFooterInfoPanel);
    PURRFALL_BIND_OBJECT(startPanel);
    PURRFALL_BIND_OBJECT(startTitleImage);
    PURRFALL_BIND_OBJECT(startTitleCatImage1);
    PURRFALL_BIND_OBJECT(startTitleCatImage2);
    PURRFALL_BIND_OBJECT(startTitleCatImage3);
    PURRFALL_BIND_OBJECT(startTitleCatEffect1);
    PURRFALL_BIND_OBJECT(startTitleCatEffect2);
    PURRFALL_BIND_OBJECT(startTitleCatEffect3);
    PURRFALL_BIND_OBJECT(startButtonPanel);
    PURRFALL_BIND_OBJECT(transitionPanel);
    // k counts from 0 while the scene's labels count from 1, so slot 0 of a mode holds the label
    // ending in TopScoreText1 and slot 1 the one ending in TopScoreText2. The front of the name
    // comes from ModeName, so changing that text breaks the lookup.
    for (GameMode mode : ALL_MODES)
        for (int k = 0; k < 2; ++k)
            topScoreTexts[mode][std::size_t(k)] =
                scene.Get<Label>(std::string(ModeName(mode)) + "TopScoreText" + std::to_string(k + 1));
    PURRFALL_BIND_OBJECT(LockButtonEffectPanel);
    PURRFALL_BIND_OBJECT(settingPanel);
    PURRFALL_BIND_OBJECT(headerCatfishPlusButton);
    // Panels of the frame that the opening puts away; found when the scene has them.
    Engine& engine = GetEngine();
    // Asks the engine directly instead of going through SceneRefs and wraps whatever is found. The
    // ref can be empty, so code that uses these three panels has to test it first.
    auto optional = [&](const char* name) { return Ref<GameObject>(engine.FindByName(name)); };
    languagePanel = optional("languagePanel");
    exitPanel = optional("exitPanel");
    loadingPanel = optional("loadingPanel");
}

void GameLifecycle::BindPlayScreen(SceneRefs& scene) {
    PURRFALL_BIND_OBJECT(playHeaderPanel);
    PURRFALL_BIND_OBJECT(playHeaderInfoPanel);
    PURRFALL_BIND_OBJECT(ingameTopLeftPanel);
    PURRFALL_BIND_OBJECT(playFooterPanel);
    PURRFALL_BIND_OBJECT(playFooterInfoPanel);
    PURRFALL_BIND_LABEL(ingameScoreText1);
    PURRFALL_BIND_LABEL(ingameScoreText2);
    PURRFALL_BIND_LABEL(ingameTopScoreText1);
    PURRFALL_BIND_LABEL(ingameTopScoreText2);
    PURRFALL_BIND_OBJECT(ingameScoreScoreText1);
    PURRFALL_BIND_OBJECT(coinPanel);
    PURRFALL_BIND_OBJECT(leftTimePanel);
    PURRFALL_BIND_LABEL(leftTimeText2);
    PURRFALL_BIND_LABEL(leftTimeText3);
    countImage = scene.Get<Image>("countImage");
    // ShowPauseButton switches the parent of this button's object, not the button, so the button
    // has to stay inside its holder in the scene.
    pauseButton = scene.Get<Button>("pauseButton");
    PURRFALL_BIND_OBJECT(pausePanel);
    pauseGameModeTitleText = scene.Get<Label>("pauseGameModeTitleText");
    pauseGameModeDescriptionText = scene.Get<Label>("pauseGameModeDescriptionText");
    PURRFALL_BIND_OBJECT(playCoverPanel);
    PURRFALL_BIND_OBJECT(playStartPanel);
    // Bound by hand because the member puts _Text before the digit: playStartCountText_Text1 holds
    // the label that the scene calls playStartCountText1.
    playStartCountText_Text1 = scene.Get<Label>("playStartCountText1");
    playStartCountText_Text2 = scene.Get<Label>("playStartCountText2");
    PURRFALL_BIND_OBJECT(catfishPlusButton);
    // The fades look up the SpriteRenderer on this object at each call, and its running tweens are
    // killed by this object's handle, so the sprite must sit on startLine itself and not on a
    // child.
    PURRFALL_BIND_OBJECT(startLine);
    PURRFALL_BIND_OBJECT(dangerousArea);
    PURRFALL_BIND_OBJECT(ceiling);
    PURRFALL_BIND_OBJECT(tutorialPanel);
    PURRFALL_BIND_OBJECT(ballDiscoverPanel);
    // Emptied first so that binding again does not append to the old pages. Pages are numbered 1
    // to 5 and list positions 0 to 4, so tutorialPanel3 is found at index 2.
    tutorialPanel_Rect.clear();
    for (int page = 1; page <= 5; ++page)
        tutorialPanel_Rect.push_back(scene.Get<RectTransform>("tutorialPanel" + std::to_string(page)));
    PURRFALL_BIND_OBJECT(playAgainPanel);
    PURRFALL_BIND_OBJECT(playAgainADButton);
    PURRFALL_BIND_LABEL(playAgainCountText);
    playAgainCountImage = scene.Get<Image>("playAgainCountImage");
}

void GameLifecycle::BindResults(SceneRefs& scene) {
    PURRFALL_BIND_OBJECT(gameoverPanel);
    PURRFALL_BIND_OBJECT(gameoverBackgroundPanel);
    PURRFALL_BIND_OBJECT(gameoverSafeAreaPanel);
    PURRFALL_BIND_OBJECT(gameoverTitleImage);
    PURRFALL_BIND_OBJECT(gameoverCatImage1);
    PURRFALL_BIND_OBJECT(gameoverCatImage2);
    PURRFALL_BIND_OBJECT(gameoverCatImage3);
    gameoverCatImage1_Image = scene.Get<Image>("gameoverCatImage1");
    gameoverCatImage2_Image = scene.Get<Image>("gameoverCatImage2");
    gameoverCatImage3_Image = scene.Get<Image>("gameoverCatImage3");
    // pic runs from 0 to 3, which gives four paths for each cat in the order of their numbers; the
    // last one for the third cat is art/ui/result_cat3_3.svg.
    for (int pic = 0; pic < 4; ++pic) {
        gameoverCatImage1_Sprite.push_back(fmt::format("art/ui/result_cat1_{}.svg", pic));
        gameoverCatImage2_Sprite.push_back(fmt::format("art/ui/result_cat2_{}.svg", pic));
        gameoverCatImage3_Sprite.push_back(fmt::format("art/ui/result_cat3_{}.svg", pic));
    }
    // The two score texts are bound both as objects and as labels, so the whole object can be
    // switched or moved and its text written without a further search.
    PURRFALL_BIND_OBJECT(gameoverScoreText1);
    PURRFALL_BIND_OBJECT(gameoverScoreText2);
    PURRFALL_BIND_LABEL(gameoverScoreText1);
    PURRFALL_BIND_LABEL(gameoverScoreText2);
    PURRFALL_BIND_LABEL(gameoverTopScoreText1);
    PURRFALL_BIND_LABEL(gameoverTopScoreText2);
    PURRFALL_BIND_LABEL(gameoverCoinText1);
    PURRFALL_BIND_LABEL(gameoverCoinText2);
    PURRFALL_BIND_OBJECT(gameoverNormalText);
    PURRFALL_BIND_OBJECT(gameoverSpeedText);
    PURRFALL_BIND_OBJECT(gameoverMinText);
    PURRFALL_BIND_OBJECT(gameoverScoreText);
    PURRFALL_BIND_OBJECT(gameoverRankPanel);
    PURRFALL_BIND_OBJECT(gameoverADPanel1);
    PURRFALL_BIND_OBJECT(gameoverADButton1);
    PURRFALL_BIND_OBJECT(gameoverADPanel2);
    PURRFALL_BIND_OBJECT(gameoverDoubleCoinPanel);
    gameoverDoubleCoinText = scene.Get<Label>("gameoverDoubleCoinText");
    PURRFALL_BIND_OBJECT(newRecordPanel);
    PURRFALL_BIND_OBJECT(newRecordSkipButton);
    newRecordText_Rect = scene.Get<RectTransform>("newRecordText");
    PURRFALL_BIND_OBJECT(newRankText1);
    PURRFALL_BIND_OBJECT(newRankText2);
    PURRFALL_BIND_OBJECT(newRecordText1);
    PURRFALL_BIND_OBJECT(newRecordText2);
    PURRFALL_BIND_OBJECT(skipButton);
    PURRFALL_BIND_OBJECT(shareButton);
    // Cleared for the same reason as the tutorial pages; groundParticle1 to groundParticle3 land
    // at positions 0 to 2.
    groundParticle.clear();
    for (int i = 1; i <= 3; ++i)
        groundParticle.push_back(scene.Get<ParticleSystem>("groundParticle" + std::to_string(i)));
}

}  // namespace purrfall
