// What the player does, for the analytics service: games started and ended per mode, the score, time and
// coin bands of finished games, play-again choices, item use, coin adverts and decoration purchases. It
// also arms the crash reporter and hands it the last advert's response id. It never changes game state and
// nothing waits for it: every event is fire and forget, sent whether or not the service's dependency check
// has answered yet.
//
// One instance (AnalyticsController::instance), on the game controller's object.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/SingleInstance.h"

namespace purrfall {

class Analytics;

class AnalyticsController : public Component, public SingleInstance<AnalyticsController> {
public:
    // What the dependency check's worker writes and the main thread reads.
    struct Readiness {
        std::atomic<Analytics*> app{nullptr};
        std::atomic<bool> analyticsReadyCheck{false};
    };
    std::shared_ptr<Readiness> readiness = std::make_shared<Readiness>();

    AnalyticsController();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool AnalyticsReady() const { return readiness->analyticsReadyCheck.load(); }

    // The events.
    void PlayCount(int mode);
    void ItemUseCount(int item);
    void AdItemCount(int used);
    void DecoItemBuyCount(int catIndex, int slot);
    void DecoBackgroundBuyCount(int code);
    // Hands the loaded advert's response id to the crash reports, once the service is ready.
    void AdErrorCheck(const std::string& responseId);

    // The mode's events by mode number (1 normal .. 4 score); other numbers send nothing.
    void PlayEnd(int mode, int outcome);
    void PlayAgain(int mode, int choice);  // "TotalPlayAgain" and the mode's PlayAgain, same value
    void PlayScore(int mode, int value);   // the score band, or the time band in score mode
    void PlayCoin(int mode, int coins);

    // The bands.
    static int ScoreBand(int score);
    static int TimeBand(int seconds);
    static int CoinBand(int coins);

private:
    void Send(const std::string& name, int value);
    void PublishState();
};

}  // namespace purrfall
