// What the game's core asks of the concerns that sit above it, each a narrow interface that one component
// of the controller object implements (found with GetComponent at Awake; null when the object lacks it).
// The core in src/game knows these and nothing of the folders over it: the outreach in src/shell, the
// leaderboards in src/social, the settings in src/shell.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "ui/Picture.h"

namespace purrfall {

// Sharing and the rating prompt (shell/OutreachController).
class OutreachLink {
public:
    // "LastScene" keeps the frame being drawn as the picture to share (at the end of the frame).
    virtual void CaptureScreen(const std::string& name) = 0;
    // The picture to share, taken by the caller.
    virtual void KeepShareImage(Picture picture) = 0;
    // A new best in normal mode: the rating prompt is asked for when the player is back at the start panel.
    virtual void RequestRating() = 0;
    virtual bool RatingRequested() const = 0;
    // Back at the start panel: the share picture goes, a requested rating prompt opens.
    virtual void BackAtStartPanel() = 0;
    // The start panel's promotion icons, shown or not by the plays so far.
    virtual void RefreshPromotions() = 0;

protected:
    ~OutreachLink() = default;
};

// The leaderboards of a finished game (social/LeaderboardController).
class LeaderboardLink {
public:
    // The opening's sign-in.
    virtual void SignInAtStart() = 0;
    // The game ends: the rank texts read "loading" until the tally reports the game.
    virtual void ShowRankLoading() = 0;
    // A counted game goes to its mode's board; the dots run until the rank comes back.
    virtual void ReportGame() = 0;
    // The player leaves the results: the dots stop.
    virtual void StopRankLoading() = 0;
    // The boards' part of the driver's "gameServices" section: rankLoadingStopCheck, leaderboardID,
    // timedata, tempRank, tempPrecent.
    virtual void WriteServicesState(nlohmann::json& state) const = 0;

protected:
    ~LeaderboardLink() = default;
};

// The settings that the start-up applies (shell/SettingsController).
class SettingsLink {
public:
    // Before the save is read: without haptics the vibration buttons go and haptics are off.
    virtual void CheckHaptics() = 0;
    // After the save is read: haptics follow the vibration setting.
    virtual void ApplyVibrationStatus() = 0;

protected:
    ~SettingsLink() = default;
};

}  // namespace purrfall
