// The leaderboards: after every counted game the result goes to the mode's board, and a second later the
// player's rank comes back as a percentile (the share of players ranked at or above), saved and shown on
// the new-record and result panels while the dots cover the wait. The profile and the result panel open
// the game's leaderboard panel. Sign-in is asked once in the opening and again by any leaderboard call
// that finds the player signed out.
#include "social/LeaderboardController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Log.h"
#include "engine/Sequence.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "game/StatisticsKeys.h"
#include "localization/Localization.h"
#include "services/GameRecording.h"
#include "services/ServicesSession.h"
#include "services/StateSections.h"
#include "shared/SaveDataStore.h"
#include "social/LeaderboardPanelController.h"
#include "social/ProfilePanelController.h"
#include "social/RankText.h"
#include "ui/Label.h"

namespace purrfall {

namespace gs = gameservices;

namespace {
const char* const DOTS[] = {".", "..", "...", "....", ".....", "....", "...", ".."};

void Write(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.Get()) l->text = text;
}
}  // namespace

float LeaderboardController::Percentile(std::int64_t rank, std::int64_t total) {
    const float p = float(rank) / float(total) * 100.0f;
    if (p >= 1.0f) return std::trunc(p);
    if (p < 0.1f) return 0.1f;
    return std::trunc(p * 10.0f) * 0.1f;
}

LeaderboardController::LeaderboardController(const PlayState& play, PerMode<ModeStatistics>& statistics)
    : play(play), statistics(statistics) {
    RegisterMethod("ShowLeaderBoardUI", &LeaderboardController::ShowLeaderBoardUI);
}

void LeaderboardController::Awake() {
    SceneRefs scene(GetEngine(), *this);
    PURRFALL_BIND_LABEL(newRankText1);
    PURRFALL_BIND_LABEL(newRankText2);
    PURRFALL_BIND_LABEL(newRecordText1);
    PURRFALL_BIND_LABEL(newRecordText2);
    gameoverRankText1 = scene.Get<Label>("gameoverRankText1");
    gameoverRankText2 = scene.Get<Label>("gameoverRankText2");
}

std::string LeaderboardController::Translate(const std::string& term) const {
    return GetEngine().Service<Localization>().Translate(term);
}

void LeaderboardController::ShowRankLoading() {
    const std::string loading = Translate("GameOver_RecordLoading_Description");
    Write(newRankText1_Text, loading);
    Write(newRankText2_Text, loading);
    Write(gameoverRankText1, loading);
    Write(newRecordText1_Text, ".");
    Write(newRecordText2_Text, ".");
    Write(gameoverRankText2, ".");
}

void LeaderboardController::ReportGame() {
    ReportScore();
    rankLoadingStopCheck = false;
    StartSequence(RankLoadingProcess());
}

void LeaderboardController::StopRankLoading() {
    rankLoadingStopCheck = true;
}

void LeaderboardController::WriteServicesState(nlohmann::json& state) const {
    state["rankLoadingStopCheck"] = rankLoadingStopCheck;
    state["leaderboardID"] = leaderboardID;
    state["timedata"] = timedata;
    state["tempRank"] = tempRank;
    state["tempPrecent"] = tempPrecent;
}

void LeaderboardController::SignInAtStart() {
    ServicesSession::Of(GetEngine()).SignIn([this](bool success) {
        Log::Info(success ? "Authentication successful" : "Authentication failed");
        if (success && ProfilePanelController::instance) {
            ProfilePanelController::instance->rankAvailableCheck = true;
            ProfilePanelController::instance->Refresh();
        }
    });
}

std::int64_t LeaderboardController::BoardValue(int mode, int score, float playTime) {
    return mode == 4 ? std::llround(double(playTime) * 1000.0) : std::int64_t(score);
}

void LeaderboardController::ReportScore() {
    ServicesSession& services = ServicesSession::Of(GetEngine());
    const int mode = ModeNumber(play.gameModeNumber);
    leaderboardID = services.BoardOf(mode);
    timedata = 0;
    // The timed mode's board counts whole milliseconds, lower is better.
    if (mode == 4) timedata = BoardValue(mode, play.scoreNumber, play.playTime);
    const std::int64_t value = BoardValue(mode, play.scoreNumber, play.playTime);
    const int report = ++rankReportNumber;
    const std::string id = leaderboardID;
    gs::ScoreSubmission game;
    game.board = id;
    game.score = value;
    game.endCause = int(play.gameoverCause);
    GameRecording& recording = GameRecording::Of(GetEngine());
    game.gameVersion = recording.gameVersion;
    // The replay comes at the end of this frame, with the game's end in it.
    recording.RequestReplay(
        [this, life = std::weak_ptr<char>(alive), game, report, mode](const std::string& replay) {
            if (life.expired()) return;
            gs::ScoreSubmission withReplay = game;
            withReplay.replay = replay;
            ServicesSession& services = ServicesSession::Of(GetEngine());
            auto send = [this, life, &services, withReplay, report, mode] {
                services.SubmitScore(withReplay, [this, life, id = withReplay.board, report,
                                                  mode](const gs::Result<gs::Submission>& result) {
                    if (!life.expired()) Submitted(result, id, report, mode);
                });
            };
            if (services.IsSignedIn()) {
                send();
                return;
            }
            // Signed out: sign in first; refused, nothing is reported or fetched and the dots run on.
            services.SignIn([life, send](bool success) {
                if (!life.expired() && success) send();
            });
        });
}

void LeaderboardController::Submitted(const gs::Result<gs::Submission>& result, const std::string& id,
                                      int report, int mode) {
    if (!result.IsOk()) {
        Log::Error("The score could not be reported: " + std::string(gs::StatusName(result.status)));
    } else if (result.value.state == "pending") {
        if (report == rankReportNumber) ShowChecking();
        StartSequence(AwaitCheckProcess(result.value.id, id, report, mode));
        return;
    } else if (result.value.state == "refused") {
        Log::Error("The game's replay was refused: " + result.value.verdict);
        if (report == rankReportNumber) ShowRefused();
        return;
    }
    // Ranked, or not reported at all: the rank is fetched.
    StartSequence(LoadRankProcess(id, report, mode));
}

Sequence LeaderboardController::AwaitCheckProcess(std::int64_t game, std::string id, int report, int mode) {
    // Every second at first, then less often (a server's verifiers may be busy, or none may run yet): at
    // most every half minute.
    for (float wait = 1.0f;; wait = std::min(wait * 2.0f, 32.0f)) {
        co_await WaitPool::Seconds(wait);
        auto answer = std::make_shared<std::optional<gs::Result<gs::Submission>>>();
        ServicesSession::Of(GetEngine())
            .GetSubmission(game, [answer](const gs::Result<gs::Submission>& result) { *answer = result; });
        while (!answer->has_value()) co_await WaitPool::EndOfFrame();
        const gs::Result<gs::Submission>& result = **answer;
        // A failed look is tried again; the check itself may take a while.
        if (!result.IsOk() || result.value.state == "pending") continue;
        if (result.value.state == "refused") {
            Log::Error("The game's replay was refused: " + result.value.verdict);
            if (report == rankReportNumber) ShowRefused();
            co_return;
        }
        StartSequence(LoadRankProcess(id, report, mode));
        co_return;
    }
}

void LeaderboardController::ShowChecking() {
    const std::string checking = Translate("Leaderboard_Checking");
    Write(newRankText1_Text, checking);
    Write(newRankText2_Text, checking);
    Write(gameoverRankText1, checking);
}

void LeaderboardController::ShowRefused() {
    rankLoadingStopCheck = true;
    const std::string refused = Translate("Leaderboard_Refused");
    Write(newRankText1_Text, refused);
    Write(newRankText2_Text, refused);
    Write(gameoverRankText1, refused);
    Write(newRecordText1_Text, "...");
    Write(newRecordText2_Text, "...");
    Write(gameoverRankText2, "...");
}

Sequence LeaderboardController::LoadRankProcess(std::string id, int report, int mode) {
    co_await WaitPool::Seconds(1.0f);
    tempRank = 0;
    tempPrecent = 0.0f;
    ServicesSession::Of(GetEngine())
        .GetRank(id, [this, life = std::weak_ptr<char>(alive), report,
                      mode](const gs::Result<gs::RankInfo>& result) {
            if (life.expired()) return;
            OnRankScoresLoaded(result.IsOk(), result.value.rank, result.value.total, report, mode);
        });
}

void LeaderboardController::OnRankScoresLoaded(bool success, std::int64_t rank, std::int64_t total,
                                               int report, int mode) {
    // A board that answers no entries gives no percentile: it reads as a failed fetch.
    if (success && total > 0 && rank >= 1 && mode >= 1 && mode <= 4) {
        const float percent = Percentile(rank, total);
        statistics[ModeFromNumber(mode)].rankNumber = percent;
        SaveDataStore::Of(GetEngine()).WriteFloat(StatisticSaveKey(RANK_STEM, ModeFromNumber(mode)), percent);
        if (ProfilePanelController::instance) ProfilePanelController::instance->rankAvailableCheck = true;
        // The rank of an older game, after a newer one was reported, leaves the newer texts alone.
        if (report != rankReportNumber) return;
        tempRank = int(rank);
        tempPrecent = percent;
        rankLoadingStopCheck = true;
        const std::string rankText = RankTextModule(Translate("GameOver_NewRecord_Rank"), tempRank);
        const std::string recordText = RecordTextModule(Translate("GameOver_NewRecord_Record"), tempPrecent);
        Write(newRankText1_Text, rankText);
        Write(newRankText2_Text, rankText);
        Write(gameoverRankText1, rankText);
        Write(newRecordText1_Text, recordText);
        Write(newRecordText2_Text, recordText);
        Write(gameoverRankText2, recordText);
        return;
    }
    if (!success) Log::Error("The rank could not be loaded");
    if (report != rankReportNumber) return;
    rankLoadingStopCheck = true;
    const std::string fail1 = Translate("GameOver_NewRecord_LoadFail1");
    Write(newRankText1_Text, fail1);
    Write(newRankText2_Text, fail1);
    Write(gameoverRankText1, fail1);
    Write(newRecordText1_Text, "...");
    Write(newRecordText2_Text, "...");
    Write(gameoverRankText2, Translate("GameOver_NewRecord_LoadFail2"));
}

Sequence LeaderboardController::RankLoadingProcess() {
    for (int i = 0;; i = (i + 1) % 8) {
        // The fetch's texts are never overwritten: the flag is looked at before every write.
        if (rankLoadingStopCheck) {
            rankLoadingStopCheck = false;
            co_return;
        }
        Write(newRecordText1_Text, DOTS[i]);
        Write(newRecordText2_Text, DOTS[i]);
        Write(gameoverRankText2, DOTS[i]);
        co_await WaitPool::Seconds(0.5f);
    }
}

void LeaderboardController::ShowLeaderBoardUI(int mode) {
    if (mode == 0) mode = ModeNumber(play.gameModeNumber);
    ServicesSession& services = ServicesSession::Of(GetEngine());
    const std::string id = services.BoardOf(mode);
    auto show = [id, mode] {
        if (LeaderboardPanelController::instance) LeaderboardPanelController::instance->Open(id, mode);
    };
    if (services.IsSignedIn()) {
        show();
        return;
    }
    services.SignIn([life = std::weak_ptr<char>(alive), show](bool success) {
        if (!life.expired() && success) show();
    });
}

}  // namespace purrfall
