// Everything that sends the player out of the game, as a component of the game's controller object: the
// rating prompt with its store page and bug-report mail, sharing a result with the last screen, the outside
// links of the settings panel and the two promotion icons of the start panel. It answers the scene's
// buttons of that name (RatingPanelButton, RecordShareButton, PrivacyPolicyButton ...).
//
// It reads the current game (for the share text) and the statistics (the promotions wait for enough plays),
// and counts the rating prompt in the player's progress ("RatingCheck"); the references must outlive it
// (they are the controller's own data, on the same object).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/ConcernLinks.h"
#include "game/GameState.h"
#include "ui/Picture.h"

namespace purrfall {

class GameObject;
class Label;

class OutreachController : public Component, public OutreachLink {
public:
    OutreachController(const PlayState& play, const PerMode<ModeStatistics>& statistics,
                       PlayerProgress& player, const PlayerPreferences& preferences);

    // The last screen, captured at game over for sharing; empty between games.
    Picture shareImage;
    // A new best in normal mode asks for a rating when the player is back at the start panel.
    bool ratingRequestCheck = false;

    Ref<GameObject> ratingPanel, promotionLINEStickerIconButton, promotionQBYIconButton;
    Ref<GameObject> shareNoticePanel;
    Ref<Label> shareNoticeText_Text;

    // The rating prompt opens on the third request.
    void RatingPanelButton();
    void RatingOkButton();
    void BugReportButton();
    void RecordShareButton();
    // "LastScene" keeps the frame being drawn as the picture to share (at the end of the frame).
    void CaptureScreen(const std::string& name) override;
    void PrivacyPolicyButton();
    void FacebookPageButton();
    void InstagramPageButton();
    void TwitterPageButton();
    void LineStickerButton();
    void LineStickerIconButton();
    void LineStickerIconButtonActive();
    void OrloSpringButton();
    void OrloSummerButton();
    void QuillberryButton();
    void QBYIconButton();
    void QBYIconButtonActive();
    void ShareNoticeCloseButton();

    // What the game's life tells this concern (OutreachLink).
    void KeepShareImage(Picture picture) override;
    void RequestRating() override;
    bool RatingRequested() const override { return ratingRequestCheck; }
    void BackAtStartPanel() override;
    void RefreshPromotions() override;

    // The share text of the last game ("#Purrfall" and the mode and record lines).
    std::string ShareText() const;
    // Query escaping for a mailto: link, with "%20" for a space.
    static std::string EscapeForMail(const std::string& text);

protected:
    void Awake() override;

private:
    void RegisterMethods();
    std::string Translate(const std::string& term) const;
    int AllPlays() const;
    void OpenConfiguredAddress(const std::string& key);
    void OpenStorePage(const std::string& storeId);
    Sequence CaptureScreenProcess(std::string name);
    Sequence ShareProcess();

    const PlayState& play;
    const PerMode<ModeStatistics>& statistics;
    PlayerProgress& player;
    const PlayerPreferences& preferences;
};

}  // namespace purrfall
