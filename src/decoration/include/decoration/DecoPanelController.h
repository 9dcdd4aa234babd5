// The decoration panel: the accessory side, on which the player picks one of the eleven cats, sees it
// dressed, tries accessories on, buys them with coins, puts them on and takes them off in four slots; and
// the background side, on which the player buys background colours and chooses one or none. It changes
// only the decoration data and the coins on the controller, writing each change to the save file at once;
// the play screen shows the changes from the next game start.
//
// Try-ons live only in the widgets (a highlighted, pulsing item button with its cancel control, and the
// piece drawn on the cat); any refresh of the shown cat, a drag of the list, or leaving the panel ends
// them. An item button's tint tells a first tap (white: try it on) from a second (highlighted: buy it).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace purrfall {

class Image;
class Label;
class RectTransform;
class Button;
class ScrollRect;
class IntGrid;
struct DecorationWrite;

class GameData;

class DecoPanelController : public Component {
public:
    static constexpr int SLOT_COUNT = 4;
    // White, and the highlight of a worn entry or one being tried on (255, 247, 182).
    static constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color HIGHLIGHT{1.0f, 0.96862745f, 0.7137255f, 1.0f};
    static constexpr int ACC1_PRICE = 300;
    static constexpr int ACC_PRICE = 200;  // slots 2, 3 and 4
    static constexpr int BACKGROUND_COLOR_PRICE = 2000;
    static constexpr int BACKGROUND_PRICE = 3000;

    DecoPanelController();

    // ---- the accessory side
    int catPickNumber = 0;
    int acc1PickNumber = 0, acc2PickNumber = 0, acc3PickNumber = 0, acc4PickNumber = 0;
    int lackCoinNumber = 0;
    int panelBackgroundPickNumber = 0;
    std::vector<Ref<GameObject>> catBallButton;
    std::vector<Ref<RectTransform>> catBallButton_Rect;
    std::vector<Ref<GameObject>> catLockImage;
    std::vector<Ref<GameObject>> catShowImage;
    std::vector<Ref<GameObject>> catShowAccImage1, catShowAccImage2, catShowAccImage3_Left,
        catShowAccImage3_Right, catShowAccImage4;
    std::vector<Ref<Image>> catShowAccImage1_Image, catShowAccImage2_Image, catShowAccImage3_Left_Image,
        catShowAccImage3_Right_Image, catShowAccImage4_Image;
    std::vector<std::string> catShowSprite;
    Ref<RectTransform> catContentPanel;
    Ref<Button> catLeftButton_Button, catRightButton_Button;
    Ref<GameObject> catNameText;
    Ref<Label> catNameText_Text;
    Ref<GameObject> nthcatText;
    Ref<Label> nthcatText_Text;
    Ref<GameObject> catAccImage1, catAccImage2, catAccImage3, catAccImage4;
    Ref<Image> catAccImage1_Image, catAccImage2_Image, catAccImage3_Image, catAccImage4_Image;
    std::vector<Ref<RectTransform>> catAcc1Cancel_Rect, catAcc2Cancel_Rect, catAcc3Cancel_Rect,
        catAcc4Cancel_Rect;
    Ref<GameObject> decoCatScrollView, decoCatContentPanel;
    std::vector<Ref<RectTransform>> decoCatAccPosition;
    float scrollTargetPosition = 1.0f;
    bool autoScrollCheck = false;
    std::vector<Ref<GameObject>> catAcc1Button, catAcc1CheckImage, catAcc1Price, catAcc1Cancel;
    std::vector<Ref<GameObject>> catAcc2Button, catAcc2CheckImage, catAcc2Price, catAcc2Cancel;
    std::vector<Ref<GameObject>> catAcc3Button, catAcc3CheckImage, catAcc3Price, catAcc3Cancel;
    std::vector<Ref<GameObject>> catAcc4Button, catAcc4CheckImage, catAcc4Price, catAcc4Cancel;
    std::vector<Ref<RectTransform>> catAcc1Button_Rect, catAcc2Button_Rect, catAcc3Button_Rect,
        catAcc4Button_Rect;

    // ---- the background side
    Ref<GameObject> backgroundNullButton, backgroundNullCheckImage, backgroundNullPrice;
    std::vector<Ref<GameObject>> backgroundColorItem, backgroundColorItemButton, backgroundColorCheckImage,
        backgroundColorPrice, backgroundColorCancel;
    std::vector<Ref<GameObject>> backgroundItem, backgroundItemButton, backgroundCheckImage, backgroundPrice,
        backgroundCancel;
    std::vector<Ref<RectTransform>> backgroundColorItemButton_Rect, backgroundColorCancel_Rect,
        backgroundItemButton_Rect, backgroundCancel_Rect;

    Ref<GameObject> outgameCautionPanel;
    Ref<Label> outgameMinusCatFishText;
    bool panelStartCheck = false;

    // ---- operations (scene buttons call them by name)
    void CatBallButton(int n);
    void CatLeftButton();
    void CatRightButton();
    void Acc1Button(int i);
    void Acc2Button(int i);
    void Acc3Button(int i);
    void Acc4Button(int i);
    void Acc1ApplyButton(int i);
    void Acc2ApplyButton(int i);
    void Acc3ApplyButton(int i);
    void Acc4ApplyButton(int i);
    void Acc1ApplyCancelButton();
    void Acc2ApplyCancelButton();
    void Acc3ApplyCancelButton();
    void Acc4ApplyCancelButton();
    void AccAllApplyCancelButton();
    void AccNullButton();
    void CatAccDirectGoButton(int k);
    void ResetDecoPanel();
    // Localisation hooks: "{[number]}" of the order text and "{[Minus_CatFish]}" of the caution text.
    std::string CatOrderTextModule() const;
    std::string CautionPanelMinusCatFishTextModule() const;

    void BackgroundColorButton(int i);
    void BackgroundButton(int i);
    void BackgroundNullButton();
    void ResetBackgroundPanel();

    // The two sides of the panel: 0 the cats, 1 the backgrounds (the tabs at the top).
    void DecoTabButton(int side);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    GameData* Data() const;
    int Coins() const;
    // What tells the four slots apart.
    struct Slot {
        IntGrid* grid;
        int* pick;
        int price;
        std::vector<Ref<GameObject>>* button;
        std::vector<Ref<GameObject>>* check;
        std::vector<Ref<GameObject>>* priceTag;
        std::vector<Ref<GameObject>>* cancel;
        std::vector<Ref<RectTransform>>* buttonRect;
        std::vector<Ref<RectTransform>>* cancelRect;
    };
    Slot SlotOf(int slot);
    int Columns(int slot) const;
    void BindCatSide();
    void BindBackgroundSide();
    void RefreshShownCat();
    void AccButton(int slot, int i);
    void ApplyButton(int slot, int i);
    void ApplyCancel(int slot);
    // Draws accessory i of a slot on the shown cat (0 hides the slot's layers).
    void DrawLayer(int slot, int i);
    void ShowCaution(int price);
    void ShowLockNotice();
    void HideLockNotice();
    void Pulse(GameObject* button);
    void PopCancel(GameObject* cancel);
    void StopItemTweens();
    void BackgroundTap(bool picture, int i);
    // Marks one background entry by its value: 0 price, 1 check, 2 check and highlight.
    void MarkBackgroundEntry(GameObject* button, GameObject* check, GameObject* price, int value);
    bool Save(const DecorationWrite& change);
    void AddCoins(int delta);
    ScrollRect* CatScroll() const;

    // The row of small cats under the stage; the shown one is highlighted.
    std::vector<Ref<GameObject>> catPickButton;
    std::uint64_t awakeFrame = 0;
    Ref<GameObject> catSidePanel, backgroundSidePanel;
    Ref<GameObject> catTabButton, backgroundTabButton;
};

}  // namespace purrfall
