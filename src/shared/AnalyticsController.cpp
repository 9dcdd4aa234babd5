#include "shared/AnalyticsController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/Analytics.h"
#include "services/CrashReporter.h"
#include "services/StateSections.h"

namespace purrfall {

namespace {
int FloorDiv(int a, int b) {
    return int(std::floor(double(a) / b));
}

// Each mode's events, by mode number (1 normal, 2 speed, 3 min, 4 score).
struct ModeEvents {
    const char* end;
    const char* score;  // the score band, or in score mode the time band
    const char* coin;
    const char* again;
};
constexpr int SCORE_MODE = 4;
constexpr std::array<ModeEvents, 4> MODE_EVENTS{{
    {"NormalPlayEnd", "NormalPlayScore", "NormalPlayCoin", "NormalPlayAgain"},
    {"SpeedPlayEnd", "SpeedPlayScore", "SpeedPlayCoin", "SpeedPlayAgain"},
    {"MinPlayEnd", "MinPlayScore", "MinPlayCoin", "MinPlayAgain"},
    {"ScorePlayEnd", "ScorePlayScore", "ScorePlayCoin", "ScorePlayAgain"},
}};

// The events of a mode number; none for any other number.
const ModeEvents* EventsOf(int mode) {
    return mode >= 1 && mode <= int(MODE_EVENTS.size()) ? &MODE_EVENTS[std::size_t(mode - 1)] : nullptr;
}
}  // namespace

AnalyticsController::AnalyticsController() {
    // The advert controller hands the response id over; scripts reach it by name too.
    RegisterMethod("AdErrorCheck", &AnalyticsController::AdErrorCheck);
}

void AnalyticsController::Awake() {
    if (!ClaimInstance(*this)) return;
    PublishState();
}

void AnalyticsController::Start() {
    if (instance != this) return;
    Analytics& service = Analytics::Of(GetEngine());
    // The answer comes on the service's worker: it only fills in the readiness, never game state.
    std::weak_ptr<Readiness> weak = readiness;
    Analytics* app = &service;
    service.CheckDependencies([weak, app](const std::string& status) {
        const auto ready = weak.lock();
        if (!ready) return;
        if (status == "available") {
            ready->app.store(app);
            // Exceptions nobody catches end the game with a report (the reporter is armed at launch).
            ready->analyticsReadyCheck.store(true);
        } else {
            Log::Error("Could not resolve all Analytics dependencies: " + status);
        }
    });
}

void AnalyticsController::OnDestroy() {
    ReleaseInstance(*this);
}

void AnalyticsController::Send(const std::string& name, int value) {
    Analytics::Of(GetEngine()).LogEvent(name, value);
}

int AnalyticsController::ScoreBand(int score) {
    return std::min(10, FloorDiv(score, 250) - 2);
}

int AnalyticsController::TimeBand(int seconds) {
    // 30-second bands: below 150 s -2, 150..179 -1, 180..209 0, ... 450..479 9, 480 and more 10.
    return std::clamp(FloorDiv(seconds - 180, 30), -2, 10);
}

int AnalyticsController::CoinBand(int coins) {
    return std::min(10, FloorDiv(coins, 50) + 1);
}

void AnalyticsController::PlayCount(int mode) {
    Send("PlayCount", mode);
}
void AnalyticsController::ItemUseCount(int item) {
    Send("ItemUseCount", item);
}
void AnalyticsController::AdItemCount(int used) {
    Send("AdItem", used);
}
void AnalyticsController::DecoItemBuyCount(int catIndex, int slot) {
    Send("Cat" + std::to_string(catIndex + 1) + "Deco", slot);
}
void AnalyticsController::DecoBackgroundBuyCount(int code) {
    Send("Background", code);
}

void AnalyticsController::AdErrorCheck(const std::string& responseId) {
    if (!AnalyticsReady()) return;
    CrashReporter::SetKey("ad_response_id", responseId);
}

void AnalyticsController::PlayEnd(int mode, int outcome) {
    if (const ModeEvents* events = EventsOf(mode)) Send(events->end, outcome);
}

void AnalyticsController::PlayAgain(int mode, int choice) {
    Send("TotalPlayAgain", choice);
    if (const ModeEvents* events = EventsOf(mode)) Send(events->again, choice);
}

void AnalyticsController::PlayScore(int mode, int value) {
    if (const ModeEvents* events = EventsOf(mode))
        Send(events->score, mode == SCORE_MODE ? TimeBand(value) : ScoreBand(value));
}

void AnalyticsController::PlayCoin(int mode, int coins) {
    if (const ModeEvents* events = EventsOf(mode)) Send(events->coin, CoinBand(coins));
}

void AnalyticsController::PublishState() {
    GetEngine().Service<StateSections>().Add(
        "analytics",
        [this] {
            nlohmann::json events = nlohmann::json::array();
            for (const auto& e : Analytics::Of(GetEngine()).EventsThisRun()) events.push_back(e);
            return nlohmann::json{{"ready", AnalyticsReady()},
                                  {"events", events},
                                  {"crashKeys", {{"ad_response_id", CrashReporter::Key("ad_response_id")}}}};
        },
        Handle());
}

}  // namespace purrfall
