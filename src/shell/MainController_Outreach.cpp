// Everything that sends the player out of the game: the rating prompt and its store page or bug-report
// mail, sharing a result with the last screen, the outside links of the settings panel and the two
// promotion icons of the start panel. Every address is the maker's configuration; the game never waits for
// what opens it.
#include <sys/utsname.h>

#include <cstdio>
#include <fstream>

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/MainController.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "localization/Localization.h"
#include "persistence/SaveDataStore.h"
#include "services/Configuration.h"
#include "services/OpenAddress.h"
#include "services/ShareSheet.h"
#include "services/StateSections.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace purrfall {

namespace {
// Reads the first line of the kernel's product name entry. If the file cannot be opened or its
// line is empty, the string stays empty and the general name is returned, so the report line is
// never blank.
std::string DeviceModel() {
    std::ifstream file("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    std::getline(file, model);
    return model.empty() ? "Desktop computer" : model;
}

// Joins the kernel name, its release and the machine architecture as uname reports them. A failed
// call falls back to the bare system name instead of using the zeroed struct.
std::string OperatingSystem() {
    utsname name{};
    if (uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}
}  // namespace

// These strings are the names other objects call the methods by, so renaming a method must leave
// its string alone unless every caller changes too.
void MainController::RegisterOutreachMethods() {
    RegisterMethod("RatingPanelButton", &MainController::RatingPanelButton);
    RegisterMethod("RatingOkButton", &MainController::RatingOkButton);
    RegisterMethod("BugReportButton", &MainController::BugReportButton);
    RegisterMethod("RecordShareButton", &MainController::RecordShareButton);
    RegisterMethod("CaptureScreen", &MainController::CaptureScreen);
    RegisterMethod("PrivacyPolicyButton", &MainController::PrivacyPolicyButton);
    RegisterMethod("FacebookPageButton", &MainController::FacebookPageButton);
    RegisterMethod("InstagramPageButton", &MainController::InstagramPageButton);
    RegisterMethod("TwitterPageButton", &MainController::TwitterPageButton);
    RegisterMethod("LineStickerButton", &MainController::LineStickerButton);
    RegisterMethod("LineStickerIconButton", &MainController::LineStickerIconButton);
    RegisterMethod("LineStickerIconButtonActive", &MainController::LineStickerIconButtonActive);
    RegisterMethod("OrloSpringButton", &MainController::OrloSpringButton);
    RegisterMethod("OrloSummerButton", &MainController::OrloSummerButton);
    RegisterMethod("QuillberryButton", &MainController::QuillberryButton);
    RegisterMethod("QBYIconButton", &MainController::QBYIconButton);
    RegisterMethod("QBYIconButtonActive", &MainController::QBYIconButtonActive);
    RegisterMethod("ShareNoticeCloseButton", &MainController::ShareNoticeCloseButton);
}

void MainController::BindOutreach() {
    SceneRefs scene(GetEngine());
    PURRFALL_BIND_OBJECT(ratingPanel);
    PURRFALL_BIND_OBJECT(promotionLINEStickerIconButton);
    PURRFALL_BIND_OBJECT(promotionQBYIconButton);
    PURRFALL_BIND_OBJECT(shareNoticePanel);
    PURRFALL_BIND_LABEL(shareNoticeText);
    GetEngine().Service<StateSections>().Add(
        "urls", [] { return nlohmann::json(OpenAddress::Opened()); }, Handle());
    // The callback captures this and reads the picture and play state when it is called, not when
    // it is registered. The section is added under this object's handle.
    GetEngine().Service<StateSections>().Add(
        "share",
        [this] {
            // The image entry is null until a frame has been captured, and after that a two-number
            // array of width and height.
            return nlohmann::json{
                {"image",
                 shareImage.Empty() ? nlohmann::json() : nlohmann::json{shareImage.width, shareImage.height}},
                {"clipboard", ShareSheet::LastClipboardText()},
                {"text", ShareText()}};
        },
        Handle());
}

// ---- the rating prompt

void MainController::RatingPanelButton() {
    ratingNumber += 1;
    // A full storage shows its notice; the count stays raised in memory and the prompt still opens.
    SaveInt("RatingCheck", ratingNumber);
    // Only the press that brings the count to exactly 3 opens the prompt. A count of 2 becomes 3
    // and opens it; 3 becomes 4 and does not, so the prompt does not return on later presses.
    if (ratingNumber != 3) return;
    if (GameObject* panel = ratingPanel.Get()) {
        // The panel is set up while still inactive, before it is shown.
        panel->CallMethod("PanelSetup");
        panel->SetActive(true);
    }
}

void MainController::RatingOkButton() {
    OpenStorePage(Configuration::Of(GetEngine()).GetString("app.id", ""));
}

// Builds a mail link whose subject and body are filled in from translated text plus the device,
// system and app version. Subject and body are escaped separately, before they are joined, so an
// "&" or a line break in a translation cannot end a field early; the "?", "&" and "=" of the link
// itself must stay unescaped.
void MainController::BugReportButton() {
    const std::string subject = EscapeForMail(Translate("A_BugReportPanel_Title"));
    const std::string body = EscapeForMail(
        Translate("A_BugReportPanel_Description") + "\n\n" + Translate("A_BugReportPanel_Description2") +
        "\n\n--------\n\nDevice Model : " + DeviceModel() + "\n\nDevice OS : " + OperatingSystem() +
        "\n\nApp Version : " + PURRFALL_VERSION + "\n\n--------");
    const std::string mail = Configuration::Of(GetEngine()).GetString("support.mail", "");
    if (mail.empty()) {
        Log::Error("No support mail address is configured");
        return;
    }
    OpenAddress::Open("mailto:" + mail + "?subject=" + subject + "&body=" + body);
}

std::string MainController::EscapeForMail(const std::string& text) {
    // Query escaping (a space becomes "+"), then every "+" becomes "%20": a "+" of the text itself was
    // escaped to "%2B" by the first step and stays so.
    std::string query;
    // The bytes are read as unsigned so that the parts of a multi-byte UTF-8 character format as
    // two hex digits: "é" becomes "%C3%A9". A signed char could be negative and would print a
    // minus sign.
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
    // For example, "a b+c" is "a+b%2Bc" after the first pass and "a%20b%2Bc" after this one.
    // Swapping the "+" here is safe only because the first pass left none that came from the text.
    std::string escaped;
    for (char c : query) {
        if (c == '+')
            escaped += "%20";
        else
            escaped += c;
    }
    return escaped;
}

// ---- sharing a result

void MainController::CaptureScreen(const std::string& name) {
    StartSequence(CaptureScreenProcess(name));
}

// The name is taken by value because the sequence outlives the call that started it: after the
// wait, a reference to the caller's string could dangle.
Sequence MainController::CaptureScreenProcess(std::string name) {
    // Everything of this frame is drawn before the picture is taken.
    co_await WaitPool::EndOfFrame();
    // Other names still wait for the end of the frame but leave the previously captured picture in
    // place.
    if (name != "LastScene") co_return;
    shareImage = Screen::Of(GetEngine()).CaptureFrame();
}

// Builds the text from the play state at the moment of the call, so it must be asked for before a
// new game changes the mode or score. Three modes report the score; the Score mode reports the
// play time instead. With a score of 120 in Normal mode the record line is "🏆120". An unlisted
// mode leaves both lines empty but keeps the title and the closing line.
std::string MainController::ShareText() {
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
            // The cast drops the fraction, so a play time of 75.9 is formatted as 75.
            recordLine = "🏆" + MinutesSeconds(int(play.playTime));
            break;
        default:
            break;
    }
    return "#" + Translate("App_Name_NoSpace") + "\n\n" + modeLine + "\n" + recordLine + "\n\n" + "😺+😸=😻";
}

void MainController::RecordShareButton() {
    StartSequence(ShareProcess());
}

Sequence MainController::ShareProcess() {
    // Shares the picture kept by the last "LastScene" capture, while the text is made now; the
    // capture therefore has to finish before this runs. The call returns its result before the
    // first wait, so the notice below can already tell success from failure.
    const ShareSheet::Result result =
        ShareSheet::Share(shareImage, "Image.png", Translate("App_Name"), ShareText());
    Log::Info("Share result: " + result.name + ", selected app: " + result.target);
    // The desktop shares by saving: the player is told where the picture went, or why it could not go.
    const std::string notice = result.saved ? Translate("Share_Saved") : Translate("Share_Failed");
    SetText(shareNoticeText_Text, notice + "\n" + result.target);
    Show(shareNoticePanel, true);
    // The notice is already up by now, so these waits delay only the end of the sequence. It ends
    // once the short pause has passed and the app is not marked as paused.
    co_await WaitPool::Seconds(0.2f);
    co_await Wait::Until([this] { return !appPausedCheck; });
}

void MainController::ShareNoticeCloseButton() {
    Show(shareNoticePanel, false);
}

// ---- outside links and promotions

void MainController::OpenConfiguredAddress(const std::string& key) {
    // The links share this one lookup, so a key with no address is logged by name and nothing is
    // opened.
    const std::string address = Configuration::Of(GetEngine()).GetString(key, "");
    if (address.empty()) {
        Log::Error("No address is configured for " + key);
        return;
    }
    OpenAddress::Open(address);
}

// Serves both this game's own rating page and the pages of the other games. The identifier is
// appended directly to the base, so a configured base must end with its own separator, such as "/"
// or "id=".
void MainController::OpenStorePage(const std::string& storeId) {
    if (storeId.empty()) {
        Log::Error("No store identifier is configured");
        return;
    }
    const Configuration& config = Configuration::Of(GetEngine());
    // The phone's store address (market://) has no handler on a desktop: the desktop's own store page of
    // the same identifier opens instead, unless the maker clears it.
    std::string base = config.GetString("app.desktopStorePageBase", "https://flathub.org/apps/");
    // The built-in desktop base applies when the setting is absent. A setting that is present but
    // empty selects the other base here.
    if (base.empty()) base = config.GetString("app.storePageBase", "market://details?id=");
    OpenAddress::Open(base + storeId);
}

void MainController::PrivacyPolicyButton() {
    OpenConfiguredAddress("links.privacyPolicy");
}
void MainController::FacebookPageButton() {
    OpenConfiguredAddress("links.facebook");
}
void MainController::InstagramPageButton() {
    OpenConfiguredAddress("links.instagram");
}
void MainController::TwitterPageButton() {
    OpenConfiguredAddress("links.twitter");
}

void MainController::LineStickerButton() {
    // Three languages have a sticker page of their own and the rest share one: "ja" looks up
    // "links.stickerShop.ja", while "en" looks up "links.stickerShop.other". A new language with
    // its own page needs both a code here and a matching key.
    const bool own = languageCode == "ko" || languageCode == "ja" || languageCode == "zh-tw";
    OpenConfiguredAddress("links.stickerShop." + (own ? languageCode : std::string("other")));
}

// Unlike the plain sticker button, the icon also retires itself: the stored 1 makes
// LineStickerIconButtonActive keep it hidden from then on.
void MainController::LineStickerIconButton() {
    LineStickerButton();
    Show(promotionLINEStickerIconButton, false);
    SaveInt("LINESticker", 1);
}

void MainController::OrloSpringButton() {
    OpenStorePage(Configuration::Of(GetEngine()).GetString("otherGames.orloSpring", ""));
}
void MainController::OrloSummerButton() {
    OpenStorePage(Configuration::Of(GetEngine()).GetString("otherGames.orloSummer", ""));
}
void MainController::QuillberryButton() {
    OpenStorePage(Configuration::Of(GetEngine()).GetString("otherGames.quillberry", ""));
}

// Follows the same pattern as the sticker icon, with its own stored key, so using one promotion
// does not retire the other.
void MainController::QBYIconButton() {
    QuillberryButton();
    Show(promotionQBYIconButton, false);
    SaveInt("QBY", 1);
}

// Decides whether the sticker icon shows, from the total plays over four modes and a stored mark:
// 0 means offered and not yet used, 1 means used or not offered.
void MainController::LineStickerIconButtonActive() {
    const int plays = statistics[GameMode::Normal].playNumber + statistics[GameMode::Speed].playNumber +
                      statistics[GameMode::Min].playNumber + statistics[GameMode::Score].playNumber;
    // Twenty plays still hide the icon; the twenty-first is the first that can show it. Returning
    // here leaves the store untouched, so the offer is decided only after that point.
    if (plays <= 20) {
        Show(promotionLINEStickerIconButton, false);
        return;
    }
    SaveDataStore& store = SaveDataStore::Of(GetEngine());
    if (!store.HasKey("LINESticker")) {
        // The language is consulted only while no mark is stored. A player first checked in "en"
        // gets 1, and a later change to "ja" does not bring the icon back. "ko" has its own
        // sticker page but is not offered the icon.
        const bool offered = languageCode == "ja" || languageCode == "zh-tw";
        Show(promotionLINEStickerIconButton, offered);
        SaveInt("LINESticker", offered ? 0 : 1);
        return;
    }
    // The fallback of -1 matches neither branch, so an unexpected value leaves the icon as it was.
    const int stored = store.ReadInt("LINESticker", -1);
    if (stored == 0)
        Show(promotionLINEStickerIconButton, true);
    else if (stored == 1)
        Show(promotionLINEStickerIconButton, false);
}

// Works like the sticker check with a higher threshold, so the icon can first show at 41 plays,
// and without a language condition: the first check past the threshold always stores 0 and shows
// it.
void MainController::QBYIconButtonActive() {
    const int plays = statistics[GameMode::Normal].playNumber + statistics[GameMode::Speed].playNumber +
                      statistics[GameMode::Min].playNumber + statistics[GameMode::Score].playNumber;
    if (plays <= 40) {
        Show(promotionQBYIconButton, false);
        return;
    }
    SaveDataStore& store = SaveDataStore::Of(GetEngine());
    if (!store.HasKey("QBY")) {
        Show(promotionQBYIconButton, true);
        SaveInt("QBY", 0);
        return;
    }
    const int stored = store.ReadInt("QBY", -1);
    if (stored == 0)
        Show(promotionQBYIconButton, true);
    else if (stored == 1)
        Show(promotionQBYIconButton, false);
}

}  // namespace purrfall
