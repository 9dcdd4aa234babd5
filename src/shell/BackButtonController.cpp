#include "shell/BackButtonController.h"

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "game/GameControllerObject.h"
#include "game/MainController.h"
#include "input/Input.h"
#include "services/QuitRequest.h"
#include "services/StateSections.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"

namespace purrfall {

namespace {
std::string Numbered(const char* stem, int n, const char* tail = "") {
    return stem + std::to_string(n) + tail;
}
}  // namespace

BackButtonController::BackButtonController() {
    RegisterMethod("Back", &BackButtonController::Back);
}

void BackButtonController::Awake() {
    rows = MakeRows();
    GetEngine().Service<StateSections>().Add(
        "backKey",
        [this] {
            return nlohmann::json{{"lastRow", lastRow},
                                  {"lastCall", lastCall},
                                  {"quitRequested", QuitRequest::Of(GetEngine()).Requested()}};
        },
        Object().Handle());
}

void BackButtonController::Update() {
    const Input& input = Input::Of(GetEngine());
    if (input.KeyDown(Key::Back)) Back();
    // A controller's Start pauses a running game and resumes a paused one.
    if (input.KeyDown(Key::Pause)) {
        MainController* game = MainController::instance;
        if (!game) return;
        if (Shown("pausePanel")) {
            game->ResumeGame();
        } else if (game->play.gameStartCheck && GetEngine().GetTime().timeScale > 0.0f) {
            game->PauseGame();
        }
    }
}

bool BackButtonController::Shown(const std::string& name) const {
    const GameObject* o = GetEngine().FindByName(name);
    return o && o->ActiveInHierarchy();
}

bool BackButtonController::Hidden(const std::string& name) const {
    const GameObject* o = GetEngine().FindByName(name);
    return o && !o->ActiveInHierarchy();
}

void BackButtonController::SetShown(const std::string& name, bool shown) const {
    if (GameObject* o = GetEngine().FindByName(name)) o->SetActive(shown);
}

float BackButtonController::ScaleX(const std::string& name) const {
    const GameObject* o = GetEngine().FindByName(name);
    return o ? o->transform.localScale.x : 0.0f;
}

bool BackButtonController::CallGame(const std::string& method, const MethodArg& arg) {
    lastCall = method;
    if (!std::holds_alternative<std::monostate>(arg)) lastCall += "(" + DescribeMethodArg(arg) + ")";
    return CallGameController(GetEngine(), method, arg);
}

std::vector<BackButtonController::Row> BackButtonController::MakeRows() {
    auto shown = [this](std::string name) { return [this, name] { return Shown(name); }; };
    auto hide = [this](std::vector<std::string> names) {
        return [this, names] {
            for (const std::string& n : names) SetShown(n, false);
        };
    };
    auto quit = [this] { CallGame("QuitButton"); };
    std::vector<Row> t;
    // A full-screen advert takes the key before anything under it, as a phone's advert does: the key is
    // its close control (closed early, it earns nothing). The cover that waits for the advert's answer
    // keeps the key, so nothing underneath pauses or closes meanwhile.
    t.push_back({23, shown("houseAdPanel"), [this] {
                     lastCall = "HouseAdCloseButton";
                     if (GameObject* ad = GetEngine().FindByName("houseAdPanel"))
                         ad->CallMethod("HouseAdCloseButton");
                 }});
    // Once the overlay offers its own close control (an advert that stalls), the key is that control.
    t.push_back({24, shown("adPlayingPanel"), [this] {
                     if (!Shown("adPlayingCloseButton")) return;
                     lastCall = "adPlayingCloseButton";
                     if (GameObject* close = GetEngine().FindByName("adPlayingCloseButton"))
                         if (auto* button = close->GetComponent<Button>()) button->Click();
                 }});
    t.push_back({1, shown("exitPanel"), hide({"exitPanel"})});
    t.push_back({2, shown("internetErrorPanel"), hide({"internetErrorPanel", "loadingPanel"})});
    t.push_back({3, shown("diskFullPanel"), quit});
    t.push_back({4, shown("ratingPanel"), [this] {
                     // The prompt's earlier pages jump to its last one; the last one closes it.
                     for (int page = 1; page <= 3; ++page) {
                         if (Shown(Numbered("ratingPanel", page))) {
                             SetShown(Numbered("ratingPanel", page), false);
                             SetShown("ratingPanel4", true);
                             return;
                         }
                     }
                     if (Shown("ratingPanel4")) {
                         SetShown("ratingPanel4", false);
                         SetShown("ratingPanel", false);
                     }
                 }});
    t.push_back({5, shown("purchaseSuccessPanel"), hide({"purchaseSuccessPanel"})});
    t.push_back({6, shown("saveSuccessPanel"), hide({"saveSuccessPanel", "loadingPanel"})});
    t.push_back({7, shown("saveFailPanel"), hide({"saveFailPanel", "loadingPanel"})});
    t.push_back({8, shown("saveDataPanel"), [this] {
                     SetShown("saveDataPanel", false);
                     SetShown("loadingPanel", false);
                     CallGame("SaveDataToCloudCancel");
                 }});
    t.push_back({9, shown("loadSuccessPanel"), quit});
    t.push_back({10, shown("loadFailPanel"), hide({"loadFailPanel", "loadingPanel"})});
    t.push_back({11, shown("loadDataPanel"), hide({"loadDataPanel", "loadingPanel"})});
    // The leaderboard panel opens over the profile and the result panel, and closes before them.
    t.push_back({12, shown("leaderboardPanel"), hide({"leaderboardPanel"})});
    t.push_back({12, shown("languagePanel"), hide({"languagePanel"})});
    t.push_back({13, shown("outGameCautionPanel"), hide({"outGameCautionPanel"})});
    t.push_back({14,
                 [this] {
                     for (const char* panel :
                          {"settingPanel", "profilePanel", "startPanel", "decoPanel", "shopPanel"})
                         if (Shown(panel)) return true;
                     return false;
                 },
                 [this] { SetShown("exitPanel", true); }});
    t.push_back({15, shown("gameoverPanel"), [this] { CallGame("ReturnToStartPanel"); }});
    t.push_back({16, shown("pausePanel"), [this] { CallGame("ResumeGame"); }});
    t.push_back({17, shown("tutorialPanel"), [this] {
                     // The page on show (scaled above one half) turns to the next; the last one starts play.
                     for (int page = 1; page <= 4; ++page)
                         if (ScaleX(Numbered("tutorialPanel", page)) > 0.5f) {
                             CallGame("ShowTutorialMiddle", page);
                             return;
                         }
                     if (ScaleX("tutorialPanel5") > 0.5f) CallGame("ShowTutorialComplete");
                 }});
    t.push_back({18, shown("ballDiscoverPanel"), [this] { CallGame("DiscoverNewBallComplete"); }});
    t.push_back({19, shown("inGameShopPanel"), [this] { CallGame("InGameShopCloseButton"); }});
    t.push_back({20, shown("inGameCautionPanel"), hide({"inGameCautionPanel"})});
    // During play nothing above is open: an armed item is put back, otherwise the game pauses. Until the
    // item shop is part of the scene, its absence counts as closed, so the key still pauses a game.
    t.push_back({21, [this] { return !Shown("itemShopPanel"); },
                 [this] {
                     for (int item = 1; item <= 4; ++item)
                         if (Shown(Numbered("item", item, "CoverPanel"))) {
                             CallGame(Numbered("Item", item, "ButtonCancel"));
                             return;
                         }
                     CallGame("PauseGame");
                 }});
    t.push_back({22, shown("itemShopPanel"), [this] {
                     // The item page in place (slid up to its anchored y of 0) confirms with whether its
                     // success notice shows.
                     for (int item = 1; item <= 4; ++item) {
                         const GameObject* page = GetEngine().FindByName(Numbered("item", item, "ShopPanel"));
                         const RectTransform* rect = page ? page->GetComponent<RectTransform>() : nullptr;
                         if (rect && rect->AnchoredPosition().y < 1.0f) {
                             CallGame(Numbered("Item", item, "BuyFinishButton"),
                                      Shown(Numbered("purchaseSuccessPanel", item)));
                             return;
                         }
                     }
                 }});
    return t;
}

void BackButtonController::Back() {
    lastRow = 0;
    lastCall.clear();
    if (rows.empty()) rows = MakeRows();
    for (const Row& row : rows) {
        if (!row.holds()) continue;
        lastRow = row.number;
        row.act();
        break;
    }
    if (SoundManager::instance) SoundManager::instance->ButtonSound();
}

}  // namespace purrfall
