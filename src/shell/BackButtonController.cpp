#include "shell/BackButtonController.h"

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "game/GameControllerObject.h"
#include "game/GameLifecycle.h"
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
        GameLifecycle* game = GameControllerPart<GameLifecycle>(GetEngine());
        if (!game) return;
        if (Shown("pausePanel")) {
            game->ResumeGame();
        } else if (game->Playing() && GetEngine().GetTime().timeScale > 0.0f) {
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

// ---- the rows' own steps

void BackButtonController::CloseHouseAdvert() {
    lastCall = "HouseAdCloseButton";
    if (GameObject* ad = GetEngine().FindByName("houseAdPanel")) ad->CallMethod("HouseAdCloseButton");
}

void BackButtonController::CloseStalledAdvert() {
    if (!Shown("adPlayingCloseButton")) return;
    lastCall = "adPlayingCloseButton";
    if (GameObject* close = GetEngine().FindByName("adPlayingCloseButton"))
        if (auto* button = close->GetComponent<Button>()) button->Click();
}

void BackButtonController::TurnRatingPage() {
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
}

bool BackButtonController::MainPanelShown() const {
    for (const char* panel : {"settingPanel", "profilePanel", "startPanel", "decoPanel", "shopPanel"})
        if (Shown(panel)) return true;
    return false;
}

void BackButtonController::TurnTutorialPage() {
    // The page on show (scaled above one half) turns to the next; the last one starts play.
    for (int page = 1; page <= 4; ++page)
        if (ScaleX(Numbered("tutorialPanel", page)) > 0.5f) {
            CallGame("ShowTutorialMiddle", page);
            return;
        }
    if (ScaleX("tutorialPanel5") > 0.5f) CallGame("ShowTutorialComplete");
}

void BackButtonController::PutBackItemOrPause() {
    for (int item = 1; item <= 4; ++item)
        if (Shown(Numbered("item", item, "CoverPanel"))) {
            CallGame(Numbered("Item", item, "ButtonCancel"));
            return;
        }
    CallGame("PauseGame");
}

void BackButtonController::ConfirmItemPurchase() {
    // The item page in place (slid up to its anchored y of 0) confirms with whether its success notice
    // shows.
    for (int item = 1; item <= 4; ++item) {
        const GameObject* page = GetEngine().FindByName(Numbered("item", item, "ShopPanel"));
        const RectTransform* rect = page ? page->GetComponent<RectTransform>() : nullptr;
        if (rect && rect->AnchoredPosition().y < 1.0f) {
            CallGame(Numbered("Item", item, "BuyFinishButton"),
                     Shown(Numbered("purchaseSuccessPanel", item)));
            return;
        }
    }
}

// ---- the table, read from the top

std::vector<BackButtonController::Row> BackButtonController::MakeRows() {
    auto shown = [this](std::string name) { return [this, name] { return Shown(name); }; };
    auto hide = [this](std::vector<std::string> names) {
        return [this, names] {
            for (const std::string& n : names) SetShown(n, false);
        };
    };
    auto call = [this](std::string method) { return [this, method] { CallGame(method); }; };
    auto step = [this](void (BackButtonController::*fn)()) { return [this, fn] { (this->*fn)(); }; };
    const std::function<void()> quit = call("QuitButton");
    // A full-screen advert takes the key before anything under it, as a phone's advert does: the key is
    // its close control (closed early, it earns nothing). The cover that waits for the advert's answer
    // keeps the key, so nothing underneath pauses or closes meanwhile. Once the overlay offers its own
    // close control (an advert that stalls), the key is that control.
    return {
        {23, shown("houseAdPanel"), step(&BackButtonController::CloseHouseAdvert)},
        {24, shown("adPlayingPanel"), step(&BackButtonController::CloseStalledAdvert)},
        {1, shown("exitPanel"), hide({"exitPanel"})},
        {2, shown("internetErrorPanel"), hide({"internetErrorPanel", "loadingPanel"})},
        {3, shown("diskFullPanel"), quit},
        {4, shown("ratingPanel"), step(&BackButtonController::TurnRatingPage)},
        {5, shown("purchaseSuccessPanel"), hide({"purchaseSuccessPanel"})},
        {6, shown("saveSuccessPanel"), hide({"saveSuccessPanel", "loadingPanel"})},
        {7, shown("saveFailPanel"), hide({"saveFailPanel", "loadingPanel"})},
        {8, shown("saveDataPanel"),
         [this] {
             SetShown("saveDataPanel", false);
             SetShown("loadingPanel", false);
             CallGame("SaveDataToCloudCancel");
         }},
        {9, shown("loadSuccessPanel"), quit},
        {10, shown("loadFailPanel"), hide({"loadFailPanel", "loadingPanel"})},
        {11, shown("loadDataPanel"), hide({"loadDataPanel", "loadingPanel"})},
        // The leaderboard panel opens over the profile and the result panel, and closes before them.
        {12, shown("leaderboardPanel"), hide({"leaderboardPanel"})},
        {12, shown("languagePanel"), hide({"languagePanel"})},
        {13, shown("outGameCautionPanel"), hide({"outGameCautionPanel"})},
        {14, [this] { return MainPanelShown(); }, [this] { SetShown("exitPanel", true); }},
        {15, shown("gameoverPanel"), call("ReturnToStartPanel")},
        {16, shown("pausePanel"), call("ResumeGame")},
        {17, shown("tutorialPanel"), step(&BackButtonController::TurnTutorialPage)},
        {18, shown("ballDiscoverPanel"), call("DiscoverNewBallComplete")},
        {19, shown("inGameShopPanel"), call("InGameShopCloseButton")},
        {20, shown("inGameCautionPanel"), hide({"inGameCautionPanel"})},
        // During play nothing above is open: an armed item is put back, otherwise the game pauses. Until
        // the item shop is part of the scene, its absence counts as closed, so the key still pauses a game.
        {21, [this] { return !Shown("itemShopPanel"); }, step(&BackButtonController::PutBackItemOrPause)},
        {22, shown("itemShopPanel"), step(&BackButtonController::ConfirmItemPurchase)},
    };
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
