// Everything that sends the player out of the game: the rating prompt and its store page or bug-report
// mail, sharing a result with the last screen, the outside links of the settings panel and the two
// promotion icons of the start panel. Every address is the maker's configuration; the game never waits for
// what opens it.
#include "shell/OutreachController.h"

#include <sys/utsname.h>

#include <cstdio>
#include <fstream>

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "localization/Localization.h"
#include "services/Configuration.h"
#include "services/OpenAddress.h"
#include "services/ShareSheet.h"
#include "services/StateSections.h"
#include "shared/SaveDataStore.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace purrfall {

namespace {
// Reads only the first line of the product name that Linux exposes. If the file cannot be opened,
// getline leaves the string empty, so a missing file and a blank name both end in the general
// wording.
std::string DeviceModel() {
    std::ifstream file("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    std::getline(file, model);
    return model.empty() ? "Desktop computer" : model;
}

// Joins system name, kernel release and machine type, for instance "Linux 6.1.0 x86_64". A failing
// uname leaves nothing to read, so the bare system name stands in for all three.
std::string OperatingSystem() {
    utsname name{};
    if (uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}
}  // namespace

std::string OutreachController::Translate(const std::string& term) const {
    return GetEngine().Service<Localization>().Translate(term);
}

OutreachController::OutreachController(const PlayState& play, const PerMode<ModeStatistics>& statistics,
                                       PlayerProgress& player, const PlayerPreferences& preferences)
    : play(play), statistics(statistics), player(player), preferences(preferences) {
    RegisterMethods();
}

// The strings are the names other objects use to call these methods. RatingController asks for
// "RatingOkButton" and "BugReportButton" by exactly this spelling, so a renamed entry has to be
// changed at its callers too.
void OutreachController::RegisterMethods() {
    RegisterMethod("RatingPanelButton", &OutreachController::RatingPanelButton);
    RegisterMethod("RatingOkButton", &OutreachController::RatingOkButton);
    RegisterMethod("BugReportButton", &OutreachController::BugReportButton);
    RegisterMethod("RecordShareButton", &OutreachController::RecordShareButton);
    RegisterMethod("CaptureScreen", &OutreachController::CaptureScreen);
    RegisterMethod("PrivacyPolicyButton", &OutreachController::PrivacyPolicyButton);
    RegisterMethod("FacebookPageButton", &OutreachController::FacebookPageButton);
    RegisterMethod("InstagramPageButton", &OutreachController::InstagramPageButton);
    RegisterMethod("TwitterPageButton", &OutreachController::TwitterPageButton);
    RegisterMethod("LineStickerButton", &OutreachController::LineStickerButton);
    RegisterMethod("LineStickerIconButton", &OutreachController::LineStickerIconButton);
    RegisterMethod("LineStickerIconButtonActive", &OutreachController::LineStickerIconButtonActive);
    RegisterMethod("OrloSpringButton", &OutreachController::OrloSpringButton);
    RegisterMethod("OrloSummerButton", &OutreachController::OrloSummerButton);
    RegisterMethod("QuillberryButton", &OutreachController::QuillberryButton);
    RegisterMethod("QBYIconButton", &OutreachController::QBYIconButton);
    RegisterMethod("QBYIconButtonActive", &OutreachController::QBYIconButtonActive);
    RegisterMethod("ShareNoticeCloseButton", &OutreachController::ShareNoticeCloseButton);
}

// Binds the scene objects that the later methods show and hide, then adds two state sections whose
// functions run when a section is read and so report the values of that moment.
void OutreachController::Awake() {
    SceneRefs scene(GetEngine(), *this);
    PURRFALL_BIND_OBJECT(ratingPanel);
    PURRFALL_BIND_OBJECT(promotionLINEStickerIconButton);
    PURRFALL_BIND_OBJECT(promotionQBYIconButton);
    PURRFALL_BIND_OBJECT(shareNoticePanel);
    PURRFALL_BIND_LABEL(shareNoticeText);
    GetEngine().Service<StateSections>().Add(
        "urls", [] { return nlohmann::json(OpenAddress::Opened()); }, Handle());
    GetEngine().Service<StateSections>().Add(
        "share",
        [this] {
            // The image is reported as a pair of width and height, or as null while no picture is
            // held. The text is built anew from the current play state, whether or not anything
            // has been shared.
            return nlohmann::json{
                {"image",
                 shareImage.Empty() ? nlohmann::json() : nlohmann::json{shareImage.width, shareImage.height}},
                {"clipboard", ShareSheet::LastClipboardText()},
                {"text", ShareText()}};
        },
        Handle());
}

// Sums the plays of all modes, so 12 plays in one and 9 in another count as 21. Both promotion
// icons compare this total with their own threshold.
int OutreachController::AllPlays() const {
    int plays = 0;
    for (GameMode mode : ALL_MODES) plays += statistics[mode].playNumber;
    return plays;
}

// ---- the rating prompt

void OutreachController::RequestRating() {
    // Only notes the wish; the prompt is counted, and perhaps opened, when BackAtStartPanel next
    // runs.
    ratingRequestCheck = true;
}

// Fills the same field as CaptureScreenProcess, so whichever ran last supplies the picture for
// sharing, until BackAtStartPanel empties it.
void OutreachController::KeepShareImage(Picture picture) {
    shareImage = std::move(picture);
}

// Decides both icons afresh from the play total and the saved keys. This can also write a key, the
// first time a threshold is passed.
void OutreachController::RefreshPromotions() {
    LineStickerIconButtonActive();
    QBYIconButtonActive();
}

// The picture belongs to the result just left, so it is dropped here and cannot be shared with a
// later one.
void OutreachController::BackAtStartPanel() {
    shareImage = Picture{};
    if (ratingRequestCheck) RatingPanelButton();
}

// Each call counts as one request, and the count is written before it is tested. Requests 1 and 2
// only raise it, request 3 opens the panel, and from 4 on nothing opens again, because the test is
// for equality and not for a minimum.
void OutreachController::RatingPanelButton() {
    player.ratingNumber += 1;
    // A full storage shows its notice; the count stays raised in memory and the prompt still opens.
    SaveDataStore::Of(GetEngine()).WriteInt("RatingCheck", player.ratingNumber);
    if (player.ratingNumber != 3) return;
    if (GameObject* panel = ratingPanel.Get()) {
        // PanelSetup puts the prompt back on its first page before the panel is switched on.
        panel->CallMethod("PanelSetup");
        panel->SetActive(true);
    }
}

void OutreachController::RatingOkButton() {
    OpenStorePage(Configuration::Of(GetEngine()).GetString("app.id", ""));
}

// Subject and body are escaped one by one and only then joined, because the "?", "&" and "=" that
// separate the mail's fields must stay unescaped. A translated text containing "&" would otherwise
// cut the body short.
void OutreachController::BugReportButton() {
    const std::string subject = EscapeForMail(Translate("A_BugReportPanel_Title"));
    const std::string body = EscapeForMail(
        Translate("A_BugReportPanel_Description") + "\n\n" + Translate("A_BugReportPanel_Description2") +
        "\n\n--------\n\nDevice Model : " + DeviceModel() + "\n\nDevice OS : " + OperatingSystem() +
        "\n\nApp Version : " + PURRFALL_VERSION + "\n\n--------");
    const std::string mail = Configuration::Of(GetEngine()).GetString("support.mail", "");
    // Without a configured address the button only writes to the log, and no mail program is asked
    // for.
    if (mail.empty()) {
        Log::Error("No support mail address is configured");
        return;
    }
    OpenAddress::Open("mailto:" + mail + "?subject=" + subject + "&body=" + body);
}

std::string OutreachController::EscapeForMail(const std::string& text) {
    // Query escaping (a space becomes "+"), then every "+" becomes "%20": a "+" of the text itself was
    // escaped to "%2B" by the first step and stays so.
    std::string query;
    // The loop works on bytes, not characters, and takes them as unsigned so that those above 127
    // format as two hex digits. "é" in UTF-8 becomes "%C3%A9", and a line break becomes "%0A".
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved)
            query += char(c);
        else if (c == ' ')
            query += '+';
        else
            query += fmt::format("%{:02X}", c);
    }
    std::string escaped;
    // For "a b+c" the first pass gives "a+b%2Bc" and this one "a%20b%2Bc". Mail programs need not
    // read "+" as a space, so it must not remain.
    for (char c : query) {
        if (c == '+')
            escaped += "%20";
        else
            escaped += c;
    }
    return escaped;
}

// ---- sharing a result

void OutreachController::CaptureScreen(const std::string& name) {
    // Returns before the picture exists: the capture happens in the sequence, at the end of the
    // frame.
    StartSequence(CaptureScreenProcess(name));
}

// The name is taken by value because the sequence goes on after the caller has returned, when a
// reference could point to a string that is gone.
Sequence OutreachController::CaptureScreenProcess(std::string name) {
    // Everything of this frame is drawn before the picture is taken.
    co_await WaitPool::EndOfFrame();
    // Names other than "LastScene" are accepted but leave the held picture as it is.
    if (name != "LastScene") co_return;
    shareImage = Screen::Of(GetEngine()).CaptureFrame();
}

// Builds the message from the mode and result in the play state. Three modes report the score and
// Score mode the time played; for another mode both lines stay empty, while the line breaks around
// them remain.
std::string OutreachController::ShareText() const {
    std::string modeLine, recordLine;
    switch (play.gameModeNumber) {
        case GameMode::Normal:
            modeLine = "⌛" + Translate("Basic_NormalMode_Title");
            recordLine = "🏆" + std::to_string(play.scoreNumber);
            break;
        case GameMode::Speed:
            modeLine = "🏁" + Translate("Basic_SpeedMode_Title");
            recordLine = "🏆" + std::to_string(play.scoreNumber);
            break;
        case GameMode::Min:
            modeLine = "⏰" + Translate("Basic_MinMode_Title");
            recordLine = "🏆" + std::to_string(play.scoreNumber);
            break;
        case GameMode::Score:
            modeLine = "💨" + Translate("Basic_ScoreMode_Title");
            // The cast drops the fraction, so 83.9 seconds are shown as 83.
            recordLine = "🏆" + MinutesSeconds(int(play.playTime));
            break;
        default:
            break;
    }
    return "#" + Translate("App_Name_NoSpace") + "\n\n" + modeLine + "\n" + recordLine + "\n\n" + "😺+😸=😻";
}

void OutreachController::RecordShareButton() {
    StartSequence(ShareProcess());
}

// Sharing comes first, since its result decides the wording of the notice. The second line shows
// the result's target in both cases, success or failure.
Sequence OutreachController::ShareProcess() {
    const ShareSheet::Result result =
        ShareSheet::Share(shareImage, "Image.png", Translate("App_Name"), ShareText());
    Log::Info("Share result: " + result.name + ", selected app: " + result.target);
    // The desktop shares by saving: the player is told where the picture went, or why it could not go.
    const std::string notice = result.saved ? Translate("Share_Saved") : Translate("Share_Failed");
    SetText(shareNoticeText_Text, notice + "\n" + result.target);
    Show(shareNoticePanel, true);
    co_await WaitPool::Seconds(0.2f);
    co_await Wait::Until([this] { return !play.appPausedCheck; });
}

void OutreachController::ShareNoticeCloseButton() {
    Show(shareNoticePanel, false);
}

// ---- outside links and promotions

void OutreachController::OpenConfiguredAddress(const std::string& key) {
    // The empty fallback makes a missing key and a key set to nothing the same case: it is logged
    // by key name and nothing opens.
    const std::string address = Configuration::Of(GetEngine()).GetString(key, "");
    if (address.empty()) {
        Log::Error("No address is configured for " + key);
        return;
    }
    OpenAddress::Open(address);
}

// Shared by the rating prompt and the buttons for the other games, which each pass the identifier
// they read from the configuration.
void OutreachController::OpenStorePage(const std::string& storeId) {
    if (storeId.empty()) {
        Log::Error("No store identifier is configured");
        return;
    }
    const Configuration& config = Configuration::Of(GetEngine());
    // The phone's store address (market://) has no handler on a desktop: the desktop's own store page of
    // the same identifier opens instead, unless the maker clears it.
    std::string base = config.GetString("app.desktopStorePageBase", "https://flathub.org/apps/");
    // Reached only when the desktop key is present but empty, as a missing key already took the
    // default above.
    if (base.empty()) base = config.GetString("app.storePageBase", "market://details?id=");
    // The identifier is appended as it stands, so a configured base must end with its own
    // separator.
    OpenAddress::Open(base + storeId);
}

void OutreachController::PrivacyPolicyButton() {
    OpenConfiguredAddress("links.privacyPolicy");
}
void OutreachController::FacebookPageButton() {
    OpenConfiguredAddress("links.facebook");
}
void OutreachController::InstagramPageButton() {
    OpenConfiguredAddress("links.instagram");
}
void OutreachController::TwitterPageButton() {
    OpenConfiguredAddress("links.twitter");
}

// Korean, Japanese and Traditional Chinese have their own shop key, so "ja" reads
// "links.stickerShop.ja", while "en" reads "links.stickerShop.other".
void OutreachController::LineStickerButton() {
    const bool own = preferences.languageCode == "ko" || preferences.languageCode == "ja" ||
                     preferences.languageCode == "zh-tw";
    OpenConfiguredAddress("links.stickerShop." + (own ? preferences.languageCode : std::string("other")));
}

// The stored 1 marks the icon as used, and LineStickerIconButtonActive keeps it hidden from then
// on.
void OutreachController::LineStickerIconButton() {
    LineStickerButton();
    Show(promotionLINEStickerIconButton, false);
    SaveDataStore::Of(GetEngine()).WriteInt("LINESticker", 1);
}

void OutreachController::OrloSpringButton() {
    OpenStorePage(Configuration::Of(GetEngine()).GetString("otherGames.orloSpring", ""));
}
void OutreachController::OrloSummerButton() {
    OpenStorePage(Configuration::Of(GetEngine()).GetString("otherGames.orloSummer", ""));
}
void OutreachController::QuillberryButton() {
    OpenStorePage(Configuration::Of(GetEngine()).GetString("otherGames.quillberry", ""));
}

// Stores 1 under its own key, so that QBYIconButtonActive keeps the icon hidden at later checks.
void OutreachController::QBYIconButton() {
    QuillberryButton();
    Show(promotionQBYIconButton, false);
    SaveDataStore::Of(GetEngine()).WriteInt("QBY", 1);
}

// The saved key holds the icon's state: absent means undecided, 0 means show and 1 means hide. Up
// to 20 plays the icon is hidden and the key is not touched, so the decision falls at the first
// check with 21 or more.
void OutreachController::LineStickerIconButtonActive() {
    const int plays = AllPlays();
    if (plays <= 20) {
        Show(promotionLINEStickerIconButton, false);
        return;
    }
    SaveDataStore& store = SaveDataStore::Of(GetEngine());
    if (!store.HasKey("LINESticker")) {
        // The language counts only at this first decision. A player who has "en" here gets 1
        // stored and does not see the icon after changing to "ja" later.
        const bool offered = preferences.languageCode == "ja" || preferences.languageCode == "zh-tw";
        Show(promotionLINEStickerIconButton, offered);
        SaveDataStore::Of(GetEngine()).WriteInt("LINESticker", offered ? 0 : 1);
        return;
    }
    // A value other than 0 or 1, including the -1 fallback, leaves the icon as it is.
    const int stored = store.ReadInt("LINESticker", -1);
    if (stored == 0)
        Show(promotionLINEStickerIconButton, true);
    else if (stored == 1)
        Show(promotionLINEStickerIconButton, false);
}

// Follows the same three states as the sticker icon, but starts at 41 plays and offers the icon in
// every language, so the first decision always stores 0.
void OutreachController::QBYIconButtonActive() {
    const int plays = AllPlays();
    if (plays <= 40) {
        Show(promotionQBYIconButton, false);
        return;
    }
    SaveDataStore& store = SaveDataStore::Of(GetEngine());
    if (!store.HasKey("QBY")) {
        Show(promotionQBYIconButton, true);
        SaveDataStore::Of(GetEngine()).WriteInt("QBY", 0);
        return;
    }
    const int stored = store.ReadInt("QBY", -1);
    if (stored == 0)
        Show(promotionQBYIconButton, true);
    else if (stored == 1)
        Show(promotionQBYIconButton, false);
}

}  // namespace purrfall
