/*
 * Watches the device's local clock for the daily reset, runs the connectivity check and shows the
 * time left until midnight while the shop is open. Start asks for a check and schedules
 * MidnightRefresh for the next local midnight; that call goes through ShopRefresh, which reaches
 * the shop by method name. A return from the background schedules anew, catching up on a midnight
 * that passed meanwhile. The check runs as a sequence across frames, and its result stays in
 * networkTimeCheck until the next one ends.
 */
#include "economy/TimeController.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/GameControllerObject.h"
#include "localization/Localization.h"
#include "services/Configuration.h"
#include "services/StateSections.h"
#include "ui/Label.h"

namespace purrfall {

namespace {
// Where the check goes: "services" is the game's own services - the embedded ones (no services.url) answer
// in process; a server is asked for its health.
std::string ResolveAddress(const Configuration& config) {
    const std::string address = config.GetString("connectivity.address", "services");
    if (address != "services") return address;
    const std::string server = config.GetString("services.url", "");
    if (server.empty()) return ConnectivityCheck::EMBEDDED;
    // The slash is added only if the configured address lacks one, so both ways of writing it lead
    // to the same path.
    return server.back() == '/' ? server + "v1/health" : server + "/v1/health";
}
}  // namespace

TimeController::TimeController() {
    RegisterMethod("ConnectionManuallyCheck", &TimeController::ConnectionManuallyCheck);
    RegisterMethod("MidnightRefresh", &TimeController::MidnightRefresh);
}

TimeController::LocalTime TimeController::CurrentTime() {
    return DeviceClock::Now();
}

std::string TimeController::CurrentTimeString() {
    return DeviceClock::Format(CurrentTime());
}

TimeController::LocalTime TimeController::ResetTime() {
    using namespace std::chrono;
    // The start of today plus one day: 14:30 gives the coming midnight, and exactly 00:00 gives
    // the one 24 hours later, so the result is always ahead of the time read.
    return floor<days>(CurrentTime()) + days{1};
}

// Compares calendar dates, not elapsed time: saved at 23:59 and asked at 00:01 is a new day, while
// 00:01 to 23:59 on one date is not.
bool TimeController::DailyDateCheckModule(const std::string& savedTime) {
    using namespace std::chrono;
    const auto saved = DeviceClock::Parse(savedTime);
    if (!saved) {
        Log::Error("The stored time \"" + savedTime + "\" cannot be read; it counts as a new day");
        return true;
    }
    const LocalTime now = CurrentTime();
    // A clock at or behind the saved time never counts as a new day, so setting it back brings no
    // reset.
    if (now <= *saved) return false;
    return floor<days>(now) != floor<days>(*saved);
}

std::string TimeController::TimeToMidnightText(LocalTime now) {
    using namespace std::chrono;
    // At 21:30:15 there are 8985 seconds left, shown as 02:29:45. Exactly at midnight a full day
    // is left, which the next line cuts to 23:59:59.
    const long long left = duration_cast<seconds>(floor<days>(now) + days{1} - now).count();
    const long long shown = std::min<long long>(left, 24 * 3600 - 1);  // hours 0..23
    return fmt::format("{:02d}:{:02d}:{:02d}", shown / 3600, shown / 60 % 60, shown % 60);
}

void TimeController::Awake() {
    if (!ClaimInstance(*this)) return;
    const Configuration& config = Configuration::Of(GetEngine());
    address = ResolveAddress(config);
    timeoutSeconds = config.GetDouble("connectivity.timeoutSeconds", 4.0);
    caFile = config.GetString("services.caFile", "");
    if (GameObject* label = GetEngine().FindByName("adCoinTimeCountText"))
        adCoinCountText = Ref<Label>(label->GetComponent<Label>());
    GetEngine().Service<StateSections>().Add(
        "time",
        [this] {
            // The values are read when the section is asked for, not when it is added, so they
            // show the state at that moment.
            return nlohmann::json{{"networkTimeCheck", networkTimeCheck},
                                  {"checkRunning", checkRunning},
                                  {"address", address},
                                  {"nextResetTime", DeviceClock::Format(nextResetTime)},
                                  {"midnightCallPending", IsInvoking("MidnightRefresh")},
                                  {"midnightCallNumber", midnightCallNumber},
                                  {"shopOpenCheck", shopOpenCheck}};
        },
        Object().Handle());
}

void TimeController::OnDestroy() {
    ReleaseInstance(*this);
}

void TimeController::Start() {
    ConnectionManuallyCheck();
    // Has to be set before scheduling, which would otherwise compare the clock with a time that
    // was never worked out and could take it for a missed midnight.
    nextResetTime = ResetTime();
    ScheduleDailyReset();
}

void TimeController::ConnectionManuallyCheck() {
    if (checkRunning) return;  // the check under way answers for this one too
    StartSequence(ConnectionCheckProcess());
}

Sequence TimeController::ConnectionCheckProcess() {
    // Raised before the first wait, so that further requests are turned away until the result is
    // in.
    checkRunning = true;
    check.Start(address, timeoutSeconds, caFile);
    co_await Wait::Until([this] { return !check.Running(); });
    // A check that ends without a result counts as no connection.
    networkTimeCheck = check.Result().value_or(false);
    checkRunning = false;
    ++connectionCheckNumber;
    if (!networkTimeCheck) Log::Info("The connectivity check failed");
}

void TimeController::ScheduleDailyReset() {
    // Drops the call still pending, as this also runs on each return from the background and calls
    // would otherwise pile up.
    CancelInvoke("MidnightRefresh");
    // The midnight planned earlier has already passed, so its refresh is made up for now.
    if (nextResetTime <= CurrentTime()) ShopRefresh();
    nextResetTime = ResetTime();
    const auto left = std::chrono::duration<float>(nextResetTime - CurrentTime()).count();
    // The clock is read again after the midnight was worked out; if it has passed that point in
    // between, the wait is 0 rather than negative.
    Invoke("MidnightRefresh", std::max(left, 0.0f));
}

void TimeController::MidnightRefresh() {
    ++midnightCallNumber;
    ShopRefresh();
    // On time, the call for the next midnight follows. Early (game time ran ahead of the clock during play)
    // the day check found the same date; the next shop opening or return from the background resets.
    if (nextResetTime <= CurrentTime()) {
        nextResetTime = ResetTime();
        const auto left = std::chrono::duration<float>(nextResetTime - CurrentTime()).count();
        Invoke("MidnightRefresh", std::max(left, 0.0f));
    }
}

void TimeController::ShopRefresh() {
    // The shop's opening refreshes the coin advert block; without the shop the advert reset stands in.
    if (GameObject* game = GameControllerObject(GetEngine()))
        if (!game->CallMethod("ShopPanelButton")) game->CallMethod("ADCoinDailyRefresh");
}

void TimeController::Update() {
    // The flag is set from the shop panel's enabling and disabling, so a closed shop costs no text
    // work.
    if (!shopOpenCheck) return;
    shopOpenTime += GetEngine().GetTime().deltaTime;
    // A frame with no game time, as when time is stopped, leaves the sum and therefore the text
    // unchanged.
    if (shopOpenTime != shopOpenTimeShown) {
        shopOpenTimeShown = shopOpenTime;
        UpdateAdCoinCountText();
    }
}

void TimeController::UpdateAdCoinCountText() {
    if (Label* label = adCoinCountText.Get())
        label->text = GetEngine().Service<Localization>().Translate("A_Basic_LeftTime") + " " +
                      TimeToMidnightText(CurrentTime());
}

void TimeController::OnApplicationPause(bool paused) {
    // Only noted here; the work waits until the focus is back.
    if (paused) appPausedCheck = true;
}

void TimeController::OnApplicationFocus(bool focused) {
    // A loss of focus without a pause needs no new schedule. After a pause the flag is cleared, so
    // one return schedules once.
    if (!focused || !appPausedCheck) return;
    appPausedCheck = false;
    ScheduleDailyReset();
}

}  // namespace purrfall
