#include "shared/AnalyticsController.h"

#include <algorithm>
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
void AnalyticsController::NormalPlayEnd(int outcome) {
    Send("NormalPlayEnd", outcome);
}
void AnalyticsController::SpeedPlayEnd(int outcome) {
    Send("SpeedPlayEnd", outcome);
}
void AnalyticsController::MinPlayEnd(int outcome) {
    Send("MinPlayEnd", outcome);
}
void AnalyticsController::ScorePlayEnd(int outcome) {
    Send("ScorePlayEnd", outcome);
}
void AnalyticsController::NormalPlayScore(int score) {
    Send("NormalPlayScore", ScoreBand(score));
}
void AnalyticsController::SpeedPlayScore(int score) {
    Send("SpeedPlayScore", ScoreBand(score));
}
void AnalyticsController::MinPlayScore(int score) {
    Send("MinPlayScore", ScoreBand(score));
}
void AnalyticsController::ScorePlayScore(int seconds) {
    Send("ScorePlayScore", TimeBand(seconds));
}
void AnalyticsController::NormalPlayCoin(int coins) {
    Send("NormalPlayCoin", CoinBand(coins));
}
void AnalyticsController::SpeedPlayCoin(int coins) {
    Send("SpeedPlayCoin", CoinBand(coins));
}
void AnalyticsController::MinPlayCoin(int coins) {
    Send("MinPlayCoin", CoinBand(coins));
}
void AnalyticsController::ScorePlayCoin(int coins) {
    Send("ScorePlayCoin", CoinBand(coins));
}
void AnalyticsController::TotalPlayAgain(int choice) {
    Send("TotalPlayAgain", choice);
}
void AnalyticsController::NormalPlayAgain(int choice) {
    Send("NormalPlayAgain", choice);
}
void AnalyticsController::SpeedPlayAgain(int choice) {
    Send("SpeedPlayAgain", choice);
}
void AnalyticsController::MinPlayAgain(int choice) {
    Send("MinPlayAgain", choice);
}
void AnalyticsController::ScorePlayAgain(int choice) {
    Send("ScorePlayAgain", choice);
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
    switch (mode) {
        case 1:
            NormalPlayEnd(outcome);
            break;
        case 2:
            SpeedPlayEnd(outcome);
            break;
        case 3:
            MinPlayEnd(outcome);
            break;
        case 4:
            ScorePlayEnd(outcome);
            break;
        default:
            break;
    }
}

void AnalyticsController::PlayAgain(int mode, int choice) {
    TotalPlayAgain(choice);
    switch (mode) {
        case 1:
            NormalPlayAgain(choice);
            break;
        case 2:
            SpeedPlayAgain(choice);
            break;
        case 3:
            MinPlayAgain(choice);
            break;
        case 4:
            ScorePlayAgain(choice);
            break;
        default:
            break;
    }
}

void AnalyticsController::PlayScore(int mode, int value) {
    switch (mode) {
        case 1:
            NormalPlayScore(value);
            break;
        case 2:
            SpeedPlayScore(value);
            break;
        case 3:
            MinPlayScore(value);
            break;
        case 4:
            ScorePlayScore(value);
            break;
        default:
            break;
    }
}

void AnalyticsController::PlayCoin(int mode, int coins) {
    switch (mode) {
        case 1:
            NormalPlayCoin(coins);
            break;
        case 2:
            SpeedPlayCoin(coins);
            break;
        case 3:
            MinPlayCoin(coins);
            break;
        case 4:
            ScorePlayCoin(coins);
            break;
        default:
            break;
    }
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
