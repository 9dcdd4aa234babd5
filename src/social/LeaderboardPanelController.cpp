/*
 * Fills and shows the panel that lists one leaderboard, with a button on each ranked row to watch
 * that game's replay. Open clears the rows and starts three fetches at once: the first entries,
 * those around the player and the games still being checked. Each answer stores its part and calls
 * Loaded, which merges the lists when enough answers are in, or reports a failure. While games are
 * still being checked, a sequence reopens the board every second. All late answers are matched
 * against requestNumber, which Open raises, so a board opened later is never overwritten by an
 * earlier one.
 */
#include "social/LeaderboardPanelController.h"

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "game/MainController.h"
#include "game/SceneRefs.h"
#include "localization/Localization.h"
#include "services/Configuration.h"
#include "services/ReplayViewer.h"
#include "services/ServicesSession.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace purrfall {

namespace gs = gameservices;

namespace {
// Indexed by mode number minus one, so the order must follow modes 1 to 4.
const char* const MODE_TITLES[] = {"Basic_NormalMode_Title", "Basic_SpeedMode_Title", "Basic_MinMode_Title",
                                   "Basic_ScoreMode_Title"};
const Color ROW_COLOUR{1.0f, 0.957f, 0.91f, 1.0f};
const Color OWN_ROW_COLOUR{1.0f, 0.84f, 0.45f, 1.0f};

void Write(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.Get()) l->text = text;
}

// A player without a name goes by the start of the id: "Cat {[number]}".
std::string PlayerName(std::string text, const std::string& playerId) {
    // Only the first occurrence is replaced, and a text without the token comes back unchanged. An
    // id shorter than six characters is used whole.
    const std::string token = "{[number]}";
    const std::size_t at = text.find(token);
    if (at != std::string::npos) text.replace(at, token.size(), playerId.substr(0, 6));
    return text;
}
}  // namespace

LeaderboardPanelController::LeaderboardPanelController() {
    RegisterMethod("CloseButton", &LeaderboardPanelController::CloseButton);
    RegisterMethod("WatchButton", &LeaderboardPanelController::WatchButton);
}

void LeaderboardPanelController::Awake() {
    // An object that does not get the instance stops here, with its rows unbound.
    if (!ClaimInstance(*this)) return;
    SceneRefs scene(GetEngine(), *this);
    PURRFALL_BIND_OBJECT(leaderboardPanel);
    leaderboardTitleText = scene.Get<Label>("leaderboardTitleText");
    leaderboardStatusText = scene.Get<Label>("leaderboardStatusText");
    // The seven lists are filled in step, so index i in each belongs to scene row i + 1. A push
    // must not be skipped for one list alone, or its later rows would shift.
    for (int i = 1; i <= ROW_NUMBER; ++i) {
        const std::string row = "leaderboardRow" + std::to_string(i);
        rows.push_back(scene.Object(row));
        rowImages.push_back(scene.Get<Image>(row));
        rankTexts.push_back(scene.Get<Label>(row + "Rank"));
        nameTexts.push_back(scene.Get<Label>(row + "Name"));
        scoreTexts.push_back(scene.Get<Label>(row + "Score"));
        watchMarks.push_back(scene.Object(row + "Watch"));
        rowButtons.push_back(scene.Get<Button>(row));
    }
}

void LeaderboardPanelController::OnDestroy() {
    // The fetch callbacks compare instance with their own pointer before they touch a member, so
    // an answer that comes after the object's end relies on this release.
    ReleaseInstance(*this);
}

// Mode 4 scores are milliseconds: 83456 gives 1 minute, 83 % 60 = 23 seconds and 456, so
// "1:23.456". Minutes are not folded into hours, and a negative time reads as zero.
std::string LeaderboardPanelController::ScoreText(std::int64_t score, int mode) {
    if (mode != 4) return std::to_string(score);
    const std::int64_t ms = std::max<std::int64_t>(0, score);
    return fmt::format("{}:{:02d}.{:03d}", ms / 60000, (ms / 1000) % 60, ms % 1000);
}

std::vector<gs::BoardEntry> LeaderboardPanelController::Merge(const std::vector<gs::BoardEntry>& first,
                                                              const std::vector<gs::BoardEntry>& near) {
    std::vector<gs::BoardEntry> out;
    for (const gs::BoardEntry& entry : first)
        if (out.size() < std::size_t(ROW_NUMBER)) out.push_back(entry);
    // Duplicates are looked for only among the entries taken from first. With ranks 1 to 10 there,
    // a near list from 9 to 12 adds just 11 and 12, without a gap; one from 40 to 43 adds a gap
    // row and then all four, if there is room.
    const std::size_t listed = out.size();
    bool gap = false;
    for (const gs::BoardEntry& entry : near) {
        bool seen = false;
        for (std::size_t i = 0; i < listed; ++i) seen = seen || out[i].playerId == entry.playerId;
        if (seen) continue;
        // The entries around the player follow on without a gap, so one gap at most.
        if (!gap && !out.empty() && entry.rank > out.back().rank + 1) {
            // A gap needs room for itself and at least one entry after it, so it never ends the
            // list.
            if (out.size() + 2 > std::size_t(ROW_NUMBER)) break;
            // Rank 0 marks the gap row for ShowRows and WatchButton. The flag is needed because
            // the next entry is compared with this 0 and would otherwise open another gap.
            out.push_back(gs::BoardEntry{0, "", "", 0});
            gap = true;
        }
        if (out.size() >= std::size_t(ROW_NUMBER)) break;
        out.push_back(entry);
    }
    return out;
}

void LeaderboardPanelController::Open(const std::string& board, int mode) {
    if (GameObject* panel = leaderboardPanel.Get()) panel->SetActive(true);
    Localization& texts = GetEngine().Service<Localization>();
    if (Label* title = leaderboardTitleText.Get()) title->SetTerm(MODE_TITLES[std::clamp(mode, 1, 4) - 1]);
    Write(leaderboardStatusText, texts.Translate("A_LoadingPanel_Description"));
    ShowRows({}, mode);
    // Raised before the empty-board exit too, so that answers for the previous board are dropped
    // in that case as well.
    const int request = ++requestNumber;
    answers = 0;
    failed = board.empty();
    shownBoard = board;
    top.clear();
    around.clear();
    pending.clear();
    if (failed) {
        Loaded(request, mode);
        return;
    }
    const Configuration& config = Configuration::Of(GetEngine());
    // At least eight rows are kept back for the gap, the entries around the player and the games
    // being checked. ROW_NUMBER must be 9 or more, since std::clamp needs a low bound no higher
    // than the high one.
    const int firstRows = std::clamp(config.GetInt("services.leaderboardRows", 10), 1, ROW_NUMBER - 8);
    const int aroundRows = std::clamp(config.GetInt("services.leaderboardAround", 3), 1, 3);
    ServicesSession& services = ServicesSession::Of(GetEngine());
    Component* self = this;
    services.GetTop(board, firstRows,
                    [this, self, request, mode](const gs::Result<std::vector<gs::BoardEntry>>& r) {
                        if (instance != self || request != requestNumber) return;
                        if (r.IsOk())
                            top = r.value;
                        else
                            failed = true;
                        ++answers;
                        Loaded(request, mode);
                    });
    services.GetAround(board, aroundRows,
                       [this, self, request, mode](const gs::Result<std::vector<gs::BoardEntry>>& r) {
                           if (instance != self || request != requestNumber) return;
                           // No score of the player's own yet is no failure: the first entries still show.
                           if (r.IsOk())
                               around = r.value;
                           else if (r.status != gs::Status::NotFound)
                               failed = true;
                           ++answers;
                           Loaded(request, mode);
                       });
    // The player's games still being checked; a backend that keeps no replays has none.
    services.PendingSubmissions(
        board, [this, self, request, mode](const gs::Result<std::vector<gs::Submission>>& r) {
            if (instance != self || request != requestNumber) return;
            // A failure here is not shown: pending stays empty, the ranked rows still appear and
            // no refresh is started.
            if (r.IsOk()) pending = r.value;
            ++answers;
            Loaded(request, mode);
        });
}

// The board is taken by value because the sequence outlives the call that starts it.
Sequence LeaderboardPanelController::RefreshProcess(int request, std::string board, int mode) {
    co_await WaitPool::Seconds(1.0f);
    GameObject* panel = leaderboardPanel.Get();
    // CloseButton leaves requestNumber alone, so the check for an active panel is what ends the
    // polling after a close. If the panel was closed and opened again within the second, the
    // number differs and the new request does its own polling.
    if (request == requestNumber && panel && panel->ActiveInHierarchy()) Open(board, mode);
}

void LeaderboardPanelController::Loaded(int request, int mode) {
    if (request != requestNumber) return;
    Localization& texts = GetEngine().Service<Localization>();
    // Tested before the count, so one failed list shows the message at once instead of waiting for
    // the others. Returning here also means no refresh follows a failure.
    if (failed) {
        ShowRows({}, mode);
        Write(leaderboardStatusText, texts.Translate("GameOver_NewRecord_LoadFail1"));
        return;
    }
    if (answers < ANSWERS) return;
    std::vector<gs::BoardEntry> shown = Merge(top, around);
    // The games being checked come last, in rows of their own (rank -1), as many as there is room for.
    for (const gs::Submission& game : pending)
        if (shown.size() < std::size_t(ROW_NUMBER))
            shown.push_back(gs::BoardEntry{-1, ServicesSession::Of(GetEngine()).PlayerId(), "", game.score});
    ShowRows(shown, mode);
    Write(leaderboardStatusText, shown.empty() ? texts.Translate("Leaderboard_Empty") : std::string());
    if (!pending.empty()) StartSequence(RefreshProcess(request, shownBoard, mode));
}

void LeaderboardPanelController::WatchButton(int row) {
    // Rows count from 1. Ranks of 0 (the gap) and -1 (a game being checked) have no ranked replay
    // to ask for, and while a board loads shownRows is empty, so every row is refused.
    if (row < 1 || std::size_t(row) > shownRows.size() || shownRows[std::size_t(row - 1)].rank <= 0) return;
    const gs::BoardEntry entry = shownRows[std::size_t(row - 1)];
    Localization& texts = GetEngine().Service<Localization>();
    Write(leaderboardStatusText, texts.Translate("A_LoadingPanel_Description"));
    Component* self = this;
    const int request = requestNumber;
    ServicesSession::Of(GetEngine())
        .RankedReplay(
            shownBoard, entry.playerId, [this, self, request](const gs::Result<std::string>& replay) {
                if (instance != self || request != requestNumber) return;
                Localization& texts = GetEngine().Service<Localization>();
                // Watch is tried only with a replay that arrived; a failed fetch and a replay the
                // viewer turns down give the same text.
                const bool shown = replay.IsOk() && ReplayViewer::Of(GetEngine()).Watch(replay.value);
                Write(leaderboardStatusText, shown ? std::string() : texts.Translate("Leaderboard_NoReplay"));
            });
}

void LeaderboardPanelController::ShowRows(const std::vector<gs::BoardEntry>& entries, int mode) {
    // Kept so that WatchButton can turn a row number back into the entry on show.
    shownRows = entries;
    const std::string& me = ServicesSession::Of(GetEngine()).PlayerId();
    Localization& texts = GetEngine().Service<Localization>();
    for (int i = 0; i < ROW_NUMBER; ++i) {
        GameObject* row = rows[std::size_t(i)].Get();
        if (!row) continue;
        const bool used = std::size_t(i) < entries.size();
        row->SetActive(used);
        if (!used) continue;
        const gs::BoardEntry& entry = entries[std::size_t(i)];
        const bool gap = entry.rank == 0;
        // A game being checked carries the player's own id, so it gets the own-row colour too; its
        // name is replaced further down.
        const bool own = !gap && entry.playerId == me;
        if (Image* image = rowImages[std::size_t(i)].Get()) {
            image->color = own ? OWN_ROW_COLOUR : ROW_COLOUR;
            // The gap row stays active but its background is transparent, leaving only the "..."
            // of the rank label.
            image->color.a = gap ? 0.0f : 1.0f;
        }
        std::string name = entry.displayName;
        if (own)
            name = texts.Translate("Leaderboard_You");
        else if (name.empty())
            name = PlayerName(texts.Translate("Leaderboard_Player"), entry.playerId);
        const bool checking = entry.rank < 0;
        if (checking)
            name =
                texts.Translate("Leaderboard_You") + " (" + texts.Translate("Leaderboard_CheckingRow") + ")";
        Write(rankTexts[std::size_t(i)], gap || checking ? "..." : std::to_string(entry.rank));
        // Set both ways on each pass, because the same row object may hold a gap now and a ranked
        // entry after the next refresh.
        if (GameObject* mark = watchMarks[std::size_t(i)].Get()) mark->SetActive(!gap && !checking);
        if (Button* button = rowButtons[std::size_t(i)].Get()) button->interactable = !gap && !checking;
        Write(nameTexts[std::size_t(i)], gap ? "" : name);
        Write(scoreTexts[std::size_t(i)], gap ? "" : ScoreText(entry.score, mode));
    }
}

void LeaderboardPanelController::CloseButton() {
    if (SoundManager::instance) SoundManager::instance->ButtonSound();
    if (GameObject* panel = leaderboardPanel.Get()) panel->SetActive(false);
}

}  // namespace purrfall
