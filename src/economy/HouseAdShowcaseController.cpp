/*
 * Shows one house advert at a time and counts its seconds down until the reward is earned. Awake
 * registers the showcase with HouseAdNetwork and hides it; Present takes over a session, fills in
 * the creative and starts the count. Update lowers the count and reports Finished at zero, once
 * per session. Closing reports Closed and gives up the session, which makes room for the next
 * Present.
 */
#include "economy/HouseAdShowcaseController.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "localization/Localization.h"
#include "services/StateSections.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace purrfall {

namespace {
template <class T>
Ref<T> ChildComponent(Engine& engine, const char* name) {
    GameObject* o = engine.FindByName(name);
    return Ref<T>(o ? o->GetComponent<T>() : nullptr);
}

std::string Replace(std::string text, const std::string& token, const std::string& value) {
    // The search goes on behind the inserted value, so a value that itself contains the token
    // cannot make the loop endless.
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
    return text;
}
}  // namespace

HouseAdShowcaseController::HouseAdShowcaseController(std::vector<Creative> c) : creatives(std::move(c)) {
    RegisterMethod("HouseAdCloseButton", &HouseAdShowcaseController::HouseAdCloseButton);
}

void HouseAdShowcaseController::Awake() {
    Engine& engine = GetEngine();
    picture = ChildComponent<Image>(engine, "houseAdPicture");
    countdownImage = ChildComponent<Image>(engine, "houseAdCountdownImage");
    title = ChildComponent<Label>(engine, "houseAdTitleText");
    description = ChildComponent<Label>(engine, "houseAdDescriptionText");
    countdownText = ChildComponent<Label>(engine, "houseAdCountdownText");
    closeText = ChildComponent<Label>(engine, "houseAdRewardText");
    HouseAdNetwork::Of(engine).SetShowcase(this);
    engine.Service<StateSections>().Add(
        "houseAd",
        [this] {
            return nlohmann::json{
                {"showing", Showing()}, {"leftSeconds", leftSeconds}, {"finished", finished}};
        },
        Object().Handle());
    Object().SetActive(false);
}

void HouseAdShowcaseController::OnDestroy() {
    HouseAdNetwork::Of(GetEngine()).SetShowcase(nullptr);
    // A session still open when the object goes away is told that it closed.
    if (session) std::exchange(session, nullptr)->Closed();
}

bool HouseAdShowcaseController::Present(const HouseAdCreative& creative, std::shared_ptr<HouseAdSession> s) {
    // A second advert is refused while one is open. Refusing an empty list also keeps the modulo
    // below from dividing by zero.
    if (session || creatives.empty()) return false;
    session = std::move(s);
    // The index wraps round: with three creatives, index 4 shows entry 1.
    const Creative& shown = creatives[std::size_t(creative.index) % creatives.size()];
    const Localization& texts = GetEngine().Service<Localization>();
    if (Image* p = picture.Get()) p->picture = shown.picture;
    if (Label* l = title.Get()) l->text = texts.Translate(shown.title);
    if (Label* l = description.Get()) l->text = texts.Translate(shown.description);
    totalSeconds = creative.countdownSeconds;
    leftSeconds = totalSeconds;
    finished = false;
    Object().SetActive(true);
    WriteCountdown();
    return true;
}

void HouseAdShowcaseController::Update() {
    if (!session || finished || background) return;
    // Unscaled time keeps the count running at normal speed when the game's time scale is slowed
    // or stopped.
    leftSeconds = std::max(0.0, leftSeconds - double(GetEngine().GetTime().unscaledDeltaTime));
    // The small tolerance absorbs rounding left by the repeated subtraction. The finished flag is
    // set before the session is told, and it stops later frames from reporting again.
    if (leftSeconds <= 1e-6) {
        leftSeconds = 0.0;
        finished = true;
        session->Finished();
    }
    WriteCountdown();
}

void HouseAdShowcaseController::WriteCountdown() {
    const Localization& texts = GetEngine().Service<Localization>();
    if (Image* ring = countdownImage.Get())
        ring->fillAmount = totalSeconds > 0 ? float(leftSeconds / totalSeconds) : 0.0f;
    // Rounds up, so 2.3 seconds read as 3 and the text does not show 0 early; the tolerance keeps
    // 2.0000001 from reading as 3.
    if (Label* l = countdownText.Get())
        l->text = finished ? "" : std::to_string(int(std::ceil(leftSeconds - 1e-6)));
    if (Label* l = closeText.Get())
        l->text = finished ? texts.Translate("HouseAd_RewardEarned")
                           : Replace(texts.Translate("HouseAd_RewardIn"), "{[number]}",
                                     std::to_string(int(std::ceil(leftSeconds - 1e-6))));
}

void HouseAdShowcaseController::HouseAdCloseButton() {
    if (!session) return;
    Object().SetActive(false);
    // The member is emptied before Closed runs, so a new advert presented from inside that call is
    // not refused.
    std::exchange(session, nullptr)->Closed();
}

void HouseAdShowcaseController::OnApplicationPause(bool paused) {
    background = paused;
}

}  // namespace purrfall
