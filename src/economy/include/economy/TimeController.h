// The game's notion of time and of the network: the device's local time and its stored text form
// ("yyyy-MM-dd HH:mm:ss"), whether a new day has begun since a stored time, the next local midnight, the
// shop's countdown to it, and a connectivity check (one GET with a time-out on a worker thread).
//
// At midnight the shop refresh runs by itself: a timed call on game time, so during play (time scale 1.25)
// it fires early, the day check finds the same date and nothing resets until the next shop opening or the
// return from the background; a call that fires on time sets the one for the next midnight. The return from
// the background refreshes at once when midnight passed meanwhile.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "game/ConnectivityLink.h"
#include "services/ConnectivityCheck.h"
#include "services/DeviceClock.h"

namespace purrfall {

class Label;

class TimeController : public Component, public SingleInstance<TimeController>, public ConnectivityLink {
public:
    using LocalTime = DeviceClock::LocalTime;

    TimeController();

    bool networkTimeCheck = true;
    bool shopOpenCheck = false;
    Ref<Label> adCoinCountText;
    LocalTime nextResetTime{};
    float shopOpenTime = 0.0f;
    float shopOpenTimeShown = -1.0f;
    bool appPausedCheck = false;
    // Counts the finished connectivity checks: a caller that wants a fresh answer waits for it to grow.
    int connectionCheckNumber = 0;

    static LocalTime CurrentTime();
    static std::string CurrentTimeString();
    // The next local midnight: tomorrow's date at 00:00:00.
    static LocalTime ResetTime();
    // True when a new day has begun since the stored time text. A clock set back never starts a day early;
    // a text that does not parse counts as a new day (the caller then writes a sound one).
    static bool DailyDateCheckModule(const std::string& savedTime);
    // "HH:MM:SS" from now until midnight.
    static std::string TimeToMidnightText(LocalTime now);

    void ConnectionManuallyCheck();
    bool NetworkAnswered() const override { return networkTimeCheck; }
    int ChecksFinished() const override { return connectionCheckNumber; }
    void CheckConnectionNow() override { ConnectionManuallyCheck(); }
    void ScheduleDailyReset();
    void UpdateAdCoinCountText();
    // The timed call at midnight: the shop refresh, and when midnight has come, the next call.
    void MidnightRefresh();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    Sequence ConnectionCheckProcess();
    void ShopRefresh();

    ConnectivityCheck check;
    std::string address;
    double timeoutSeconds = 4.0;
    std::string caFile;  // services.caFile: the check trusts what the services requests trust
    bool checkRunning = false;
    int midnightCallNumber = 0;  // how often the timed call has fired (the driver's state)
};

}  // namespace purrfall
