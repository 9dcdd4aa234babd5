/*
 * Fills the engine's registry with a recipe for building each kind of component by name. Where a
 * component has settings, its recipe works in two steps: a reader function takes the values from a
 * ComponentReader and returns a builder, and the builder later adds the component to a GameObject
 * with those values. Settings are checked in the first step, so a bad list is reported before any
 * object is touched. RegisterGameComponents is the entry point; it registers most kinds itself and
 * hands the same registry to the shell, ball and decoration functions for theirs.
 */
#include "app/GameComponents.h"

#include "audio/SoundManager.h"
#include "decoration/DecorationComponents.h"
#include "decoration/DecorationController.h"
#include "economy/AdController.h"
#include "economy/AdPlayingController.h"
#include "economy/AdRewardController.h"
#include "economy/CautionTextController.h"
#include "economy/HouseAdShowcaseController.h"
#include "economy/ItemController.h"
#include "economy/ResourceController.h"
#include "economy/ShopController.h"
#include "economy/ShopDirectGoButton.h"
#include "economy/ShopPanelController.h"
#include "economy/TimeController.h"
#include "game/BallComponents.h"
#include "game/BallSpawner.h"
#include "game/BlinkController.h"
#include "game/DangerousAreaController.h"
#include "game/FeedbackEffects.h"
#include "game/GameData.h"
#include "game/GameLifecycle.h"
#include "game/MainController.h"
#include "game/MergeController.h"
#include "game/ModeController.h"
#include "game/PhysicsLayersController.h"
#include "game/StartLineController.h"
#include "persistence/CloudSaveController.h"
#include "persistence/SaveDataController.h"
#include "persistence/StatisticsController.h"
#include "scene/ComponentRegistry.h"
#include "shared/AnalyticsController.h"
#include "shell/BackButtonController.h"
#include "shell/LoadingPanelController.h"
#include "shell/MainFooterButtonController.h"
#include "shell/OutreachController.h"
#include "shell/PanelSwitchController.h"
#include "shell/RatingController.h"
#include "shell/ScreenSafeAreaController.h"
#include "shell/SettingsController.h"
#include "social/LeaderboardController.h"
#include "social/LeaderboardPanelController.h"
#include "social/ProfileDirectGoButton.h"
#include "social/ProfilePanelController.h"

namespace purrfall {

namespace {
// The frame around the game and the feedback effects.
void RegisterShellComponents(ComponentRegistry& registry) {
    // The builder outlives this function's locals, so it captures the lists by value; a capture by
    // reference would dangle once the reader function returns. The captured copies are const
    // inside the lambda, so a builder run more than once starts from the same settings each time.
    registry.Register("MainFooterButtonController", [](ComponentReader& r) -> ComponentRegistry::Builder {
        auto panels = r.Strings("mainPanel");
        auto texts = r.Strings("mainText");
        return [panels, texts](GameObject& o) { o.AddComponent<MainFooterButtonController>(panels, texts); };
    });
    registry.Register("ScreenSafeAreaController", [](ComponentReader& r) -> ComponentRegistry::Builder {
        ScreenSafeAreaController::Setup s;
        s.mainCanvas = r.Strings("mainCanvas");
        // Unlike the wall names, which fall back to an empty string, the camera has a working
        // default name, so a scene has to give it when its camera is called something else.
        s.mainCamera = r.String("mainCamera", "Main Camera");
        s.wall_L = r.String("wall_L", "");
        s.wall_R = r.String("wall_R", "");
        s.panel = r.Strings("panel");
        return [s](GameObject& o) { o.AddComponent<ScreenSafeAreaController>(s); };
    });
    registry.Register<LoadingPanelController>("LoadingPanelController");
    registry.Register("BlinkController", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const float duration = r.Float("blinkDuration", 0.25f);
        // The duration is assigned after AddComponent returns, so code that runs inside
        // AddComponent, the constructor included, still sees the class's own initial value.
        return [duration](GameObject& o) { o.AddComponent<BlinkController>().blinkDuration = duration; };
    });
    registry.Register<ButtonEffectController>("ButtonEffectController");
    registry.Register("EventIconVibration", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const std::string icon = r.String("iconImage", "");
        return [icon](GameObject& o) { o.AddComponent<EventIconVibration>(icon); };
    });
    registry.Register<EffectPopAnimationController>("EffectPopAnimationController");
    registry.Register<UIEffectPopAnimationController>("UIEffectPopAnimationController");
    registry.Register("DestroyAfterAnimation", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const std::string state = r.String("state", "");
        return [state](GameObject& o) { o.AddComponent<DestroyAfterAnimation>(state); };
    });
    registry.Register<ProfilePanelController>("ProfilePanelController");
    registry.Register<LeaderboardPanelController>("LeaderboardPanelController");
    registry.Register("ProfileDirectGoButton", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const std::string item = r.String("profileItemName", "");
        return [item](GameObject& o) { o.AddComponent<ProfileDirectGoButton>(item); };
    });
}
}  // namespace

// Looks up the registry that belongs to this engine and holds it by reference, so that the
// registrations land there and not in a copy. Nothing is built here: the lambdas run when the
// registry is asked for a component by its name.
void RegisterGameComponents(Engine& engine) {
    ComponentRegistry& registry = ComponentRegistry::Of(engine);
    registry.Register("MainController", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const float timeScale = r.Float("gameTimeScale", 1.25f);
        // The controller object carries one component per concern, after the data they share (GameData,
        // which lends each the parts it uses). They wake in this order.
        return [timeScale](GameObject& o) {
            // Has to come first: the components below are constructed from references into this
            // object, so it must already exist on the GameObject when they are added.
            GameData& data = o.AddComponent<GameData>();
            o.AddComponent<SettingsController>(data.preferences, data.play, data.ballPool);
            o.AddComponent<OutreachController>(data.play, data.statistics, data.player, data.preferences);
            o.AddComponent<LeaderboardController>(data.play, data.statistics);
            o.AddComponent<SaveDataController>(data.wallet, data.player, data.preferences, data.decorations,
                                               data.statistics);
            o.AddComponent<CloudSaveController>();
            o.AddComponent<StatisticsController>(data.play, data.statistics);
            o.AddComponent<DecorationController>(data.decorations);
            // Set before MainController and the others that take the whole of the data are added,
            // so the scale from the settings is in place however early they read it. The
            // components above are added before this point and must not rely on it while they are
            // being constructed.
            data.rules.gameTimeScale = timeScale;
            o.AddComponent<MainController>(data);
            o.AddComponent<GameLifecycle>(data);
            o.AddComponent<ModeController>(data.player, data.statistics);
            o.AddComponent<BallSpawner>(data);
            o.AddComponent<MergeController>(data);
            o.AddComponent<ItemController>(data);
            o.AddComponent<ShopController>(data);
            o.AddComponent<AdRewardController>(data);
        };
    });
    registry.Register("SoundManager", [](ComponentReader& r) -> ComponentRegistry::Builder {
        SoundManager::ClipPaths p;
        p.mainBackgroundMusic = r.Strings("mainBackgroundMusic");
        p.subBackgroundMusic = r.String("subBackgroundMusic", "");
        p.logoSound = r.String("logoSound", "");
        p.catSound = r.Strings("catSound");
        p.catFishSound = r.String("catFishSound", "");
        p.popSound = r.String("popSound", "");
        p.boomSound = r.String("boomSound", "");
        p.buttonSound = r.String("buttonSound", "");
        p.panelDropSound = r.String("panelDropSound", "");
        p.warningSound = r.String("warningSound", "");
        p.surpriseSound = r.String("surpriseSound", "");
        p.bestscoreSound = r.String("bestscoreSound", "");
        p.gameoverSound = r.String("gameoverSound", "");
        p.uhohSound = r.String("uhohSound", "");
        return [p](GameObject& o) { o.AddComponent<SoundManager>(p); };
    });
    registry.Register("ResourceController", [](ComponentReader& r) -> ComponentRegistry::Builder {
        ResourceController::Setup s;
        s.catBallImage_Default = r.Strings("catBallImage_Default");
        // The settings count the items from 1 and the array from 0, so item3Labels goes to
        // itemLabels[2]. A fifth item would need its own line here and room in the array.
        s.itemLabels[0] = r.Strings("item1Labels");
        s.itemLabels[1] = r.Strings("item2Labels");
        s.itemLabels[2] = r.Strings("item3Labels");
        s.itemLabels[3] = r.Strings("item4Labels");
        return [s](GameObject& o) { o.AddComponent<ResourceController>(s); };
    });
    registry.Register<AdController>("AdController");
    registry.Register<TimeController>("TimeController");
    registry.Register<AdPlayingController>("AdPlayingController");
    registry.Register("HouseAdShowcase", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const std::vector<std::string> pictures = r.Strings("pictures");
        const std::vector<std::string> titles = r.Strings("titles");
        const std::vector<std::string> descriptions = r.Strings("descriptions");
        // The loop below indexes all three lists by the picture's position, so unequal lengths
        // must not get that far: with 3 pictures and 2 titles, titles[2] would be read past the
        // end. Three empty lists pass the check and give a showcase with no creatives.
        if (titles.size() != pictures.size() || descriptions.size() != pictures.size())
            ComponentReader::Fail("pictures", "expected as many titles and descriptions as pictures");
        std::vector<HouseAdShowcaseController::Creative> creatives;
        for (std::size_t i = 0; i < pictures.size(); ++i)
            creatives.push_back({pictures[i], titles[i], descriptions[i]});
        return [creatives](GameObject& o) { o.AddComponent<HouseAdShowcaseController>(creatives); };
    });
    registry.Register<ShopPanelController>("ShopPanelController");
    registry.Register<CautionTextController>("CautionTextController");
    registry.Register("ShopDirectGoButton", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const std::string section = r.String("shopItemName", "specialItem");
        // The names are filled in by position, and all six are strings, so the order here has to
        // follow the order of the fields in Names; two swapped entries would still compile.
        ShopDirectGoButton::Names n{r.String("shopButton", ""),         r.String("shopPanel", ""),
                                    r.String("shopScrollView", ""),     r.String("shopContentPanel", ""),
                                    r.String("backgroundPosition", ""), r.String("specialItemPosition", "")};
        return [section, n](GameObject& o) { o.AddComponent<ShopDirectGoButton>(section, n); };
    });
    // The quoted name is the key in the registry and need not match the class: PanelSwitch,
    // HouseAdShowcase and PhysicsLayers are all registered under names shorter than their classes.
    registry.Register<PanelSwitchController>("PanelSwitch");
    registry.Register<AnalyticsController>("AnalyticsController");
    registry.Register<RatingController>("RatingController");
    registry.Register<BackButtonController>("BackButtonController");
    registry.Register<DangerousAreaController>("DangerousAreaController");
    registry.Register<StartLineController>("StartLineController");
    registry.Register("PhysicsLayers", [](ComponentReader& r) -> ComponentRegistry::Builder {
        std::vector<std::pair<int, int>> apart;
        const nlohmann::json& pairs = r.Raw("apart");
        // A value that is not an array counts as an empty list, so no layers are set apart and
        // nothing is reported; a malformed entry inside an array does fail.
        for (const auto& pair : pairs.is_array() ? pairs : nlohmann::json::array()) {
            // The order of the tests matters: the shape is checked before the elements are
            // indexed, and the type before get<int>(), which throws on a string. [3, 7] passes,
            // while [3], [3, 1.5] and [3, 32] are refused. [4, 4] is accepted, and repeated or
            // reversed pairs are kept as they come.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
                !pair[1].is_number_integer() || pair[0].get<int>() < 0 || pair[0].get<int>() > 31 ||
                pair[1].get<int>() < 0 || pair[1].get<int>() > 31)
                ComponentReader::Fail("apart", "expected pairs of layers [a, b], each 0..31");
            apart.emplace_back(pair[0].get<int>(), pair[1].get<int>());
        }
        return [apart](GameObject& o) { o.AddComponent<PhysicsLayersController>(apart); };
    });
    RegisterShellComponents(registry);
    RegisterBallComponents(registry);
    RegisterDecorationComponents(registry);
}

}  // namespace purrfall
