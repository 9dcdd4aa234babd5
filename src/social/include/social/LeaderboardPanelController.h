// The leaderboard panel: one mode's board as the services keep it, the first entries and the entries
// around the player (the player's own row marked), opened from the profile and the result panel. The rows
// are scene objects "leaderboardRow1".."leaderboardRow18", each with its "Rank", "Name" and "Score" labels;
// a gap between the two groups shows as a row of dots. The player's games still waiting for their check
// follow as rows of their own that read "checking"; while one waits the panel looks again every second.
// A ranked row is a button: its game is fetched and played back to be watched (ReplayViewer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/SingleInstance.h"
#include "gameservices/ServiceTypes.h"

namespace purrfall {

class Button;
class Image;
class Label;

class LeaderboardPanelController : public Component, public SingleInstance<LeaderboardPanelController> {
public:
    static constexpr int ROW_NUMBER = 18;

    LeaderboardPanelController();

    // Shows the panel for the board of mode (1..4) and loads it.
    void Open(const std::string& board, int mode);
    void CloseButton();
    // A ranked row's game (1..ROW_NUMBER): its replay is fetched and played back to be watched.
    void WatchButton(int row);

    // The rows shown: the first entries, then (after a gap when they do not follow on) the entries around
    // the player, at most ROW_NUMBER rows in all. rank 0 marks the gap.
    static std::vector<gameservices::BoardEntry> Merge(const std::vector<gameservices::BoardEntry>& top,
                                                       const std::vector<gameservices::BoardEntry>& around);
    // Points as they are; the timed mode's milliseconds as "m:ss.mmm".
    static std::string ScoreText(std::int64_t score, int mode);

    Ref<GameObject> leaderboardPanel;
    Ref<Label> leaderboardTitleText, leaderboardStatusText;
    std::vector<Ref<GameObject>> rows;
    std::vector<Ref<Image>> rowImages;
    std::vector<Ref<Label>> rankTexts, nameTexts, scoreTexts;
    std::vector<Ref<GameObject>> watchMarks;
    std::vector<Ref<Button>> rowButtons;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Loaded(int request, int mode);
    void ShowRows(const std::vector<gameservices::BoardEntry>& entries, int mode);
    Sequence RefreshProcess(int request, std::string board, int mode);

    int requestNumber = 0;
    int answers = 0;
    bool failed = false;
    std::string shownBoard;
    std::vector<gameservices::BoardEntry> top, around;
    std::vector<gameservices::Submission> pending;
    std::vector<gameservices::BoardEntry> shownRows;
    static constexpr int ANSWERS = 3;  // the first entries, those around the player, the pending games
};

}  // namespace purrfall
