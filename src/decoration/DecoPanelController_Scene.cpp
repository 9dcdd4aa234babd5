// The decoration panel's side of the scene: the names its buttons call, and the widgets of the cat side
// it finds at wake (the background side's are in DecoPanelController_Background.cpp).
#include <fmt/format.h>

#include "decoration/DecoPanelController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/MainController.h"
#include "game/SceneHelpers.h"
#include "game/SceneRefs.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/RectTransform.h"

namespace purrfall {

namespace {
constexpr int CATS = MainController::catBallNumber;
// Entries per accessory slot, indexed by slot number minus one. The count includes entry 0, the
// empty slot, so a value of 5 means widgets numbered 1 to 4.
constexpr int COLUMNS[4] = {MainController::catAcc1Number, MainController::catAcc2Number,
                            MainController::catAcc3Number, MainController::catAcc4Number};
}  // namespace

// Ties each method to the string it is called by. The string is the key: a C++ method can be
// renamed freely, but changing its string breaks whatever still uses the old one. A new handler
// needs a line here before it can be reached by name.
DecoPanelController::DecoPanelController() {
    RegisterMethod("CatBallButton", &DecoPanelController::CatBallButton);
    RegisterMethod("CatLeftButton", &DecoPanelController::CatLeftButton);
    RegisterMethod("CatRightButton", &DecoPanelController::CatRightButton);
    RegisterMethod("Acc1Button", &DecoPanelController::Acc1Button);
    RegisterMethod("Acc2Button", &DecoPanelController::Acc2Button);
    RegisterMethod("Acc3Button", &DecoPanelController::Acc3Button);
    RegisterMethod("Acc4Button", &DecoPanelController::Acc4Button);
    RegisterMethod("Acc1ApplyButton", &DecoPanelController::Acc1ApplyButton);
    RegisterMethod("Acc2ApplyButton", &DecoPanelController::Acc2ApplyButton);
    RegisterMethod("Acc3ApplyButton", &DecoPanelController::Acc3ApplyButton);
    RegisterMethod("Acc4ApplyButton", &DecoPanelController::Acc4ApplyButton);
    RegisterMethod("Acc1ApplyCancelButton", &DecoPanelController::Acc1ApplyCancelButton);
    RegisterMethod("Acc2ApplyCancelButton", &DecoPanelController::Acc2ApplyCancelButton);
    RegisterMethod("Acc3ApplyCancelButton", &DecoPanelController::Acc3ApplyCancelButton);
    RegisterMethod("Acc4ApplyCancelButton", &DecoPanelController::Acc4ApplyCancelButton);
    RegisterMethod("AccAllApplyCancelButton", &DecoPanelController::AccAllApplyCancelButton);
    RegisterMethod("AccNullButton", &DecoPanelController::AccNullButton);
    RegisterMethod("CatAccDirectGoButton", &DecoPanelController::CatAccDirectGoButton);
    RegisterMethod("ResetDecoPanel", &DecoPanelController::ResetDecoPanel);
    RegisterMethod("BackgroundColorButton", &DecoPanelController::BackgroundColorButton);
    RegisterMethod("BackgroundButton", &DecoPanelController::BackgroundButton);
    RegisterMethod("BackgroundNullButton", &DecoPanelController::BackgroundNullButton);
    RegisterMethod("ResetBackgroundPanel", &DecoPanelController::ResetBackgroundPanel);
    RegisterMethod("DecoTabButton", &DecoPanelController::DecoTabButton);
    RegisterMethod("HideLockNotice", &DecoPanelController::HideLockNotice);
}

// Finds the widgets of both sides, then sets up the texts worked out at run time. BindCatSide has
// to come before the second hook, because it fills nthcatText_Text; with the order reversed the
// reference would still be empty and the hook would be skipped without notice.
void DecoPanelController::Awake() {
    awakeFrame = GetEngine().GetTime().frameCount;
    BindCatSide();
    BindBackgroundSide();
    SceneRefs scene(GetEngine(), *this);
    outgameCautionPanel = scene.Object("outGameCautionPanel");
    outgameMinusCatFishText = scene.Get<Label>("outgameMinusCatFishText");
    // The hook calls back into this controller for its text, so the amount is worked out when
    // asked for, not fixed here. It holds a bare this, so the label must not use it once the
    // controller is gone.
    if (Label* text = outgameMinusCatFishText.Get())
        text->localized.SetTokenHook("Minus_CatFish",
                                     [this] { return CautionPanelMinusCatFishTextModule(); });
    if (Label* text = nthcatText_Text.Get())
        text->localized.SetTokenHook("number", [this] { return CatOrderTextModule(); });
    Show(outgameCautionPanel, false);
}

// Looks the cat side's widgets up by numbered name and appends them to the member lists, so it is
// meant to run once per controller. The cat lists count from 0, while accessory slots and their
// entries count from 1 in the scene's names.
void DecoPanelController::BindCatSide() {
    SceneRefs scene(GetEngine(), *this);
    // These three differ only in what they return for a name: the object itself, its Image or its
    // RectTransform. One name can therefore feed several lists, as catBallButton does for its
    // object and its rectangle.
    auto object = [&](const std::string& name) { return scene.Object(name); };
    auto image = [&](const std::string& name) { return scene.Get<Image>(name); };
    auto rect = [&](const std::string& name) { return scene.Get<RectTransform>(name); };
    for (int i = 0; i < CATS; ++i) {
        catBallButton.push_back(object(fmt::format("catBallButton{}", i)));
        catBallButton_Rect.push_back(rect(fmt::format("catBallButton{}", i)));
        catLockImage.push_back(object(fmt::format("catLockImage{}", i)));
        catPickButton.push_back(object(fmt::format("catPickButton{}", i)));
        catShowImage.push_back(object(fmt::format("catShowImage{}", i)));
        // Pairs the object list with the image list of each accessory layer. There are five layers
        // for four slots because slot 3 has a left and a right part. The order must match names
        // below, as both are read with the same index.
        const std::pair<std::vector<Ref<GameObject>>*, std::vector<Ref<Image>>*> layers[] = {
            {&catShowAccImage1, &catShowAccImage1_Image},
            {&catShowAccImage2, &catShowAccImage2_Image},
            {&catShowAccImage3_Left, &catShowAccImage3_Left_Image},
            {&catShowAccImage3_Right, &catShowAccImage3_Right_Image},
            {&catShowAccImage4, &catShowAccImage4_Image}};
        const char* names[] = {"catShowAccImage1", "catShowAccImage2", "catShowAccImage3_Left",
                               "catShowAccImage3_Right", "catShowAccImage4"};
        for (int l = 0; l < 5; ++l) {
            // Layer first, then cat: l = 2 and i = 4 give catShowAccImage3_Left_4, stored at index
            // 4 of both left lists.
            const std::string name = fmt::format("{}_{}", names[l], i);
            layers[l].first->push_back(object(name));
            layers[l].second->push_back(image(name));
        }
        if (Image* cat = image(fmt::format("catShowImage{}", i)).Get()) catShowSprite.push_back(cat->picture);
    }
    catContentPanel = rect("catContentPanel");
    catLeftButton_Button = scene.Get<Button>("catLeftButton");
    catRightButton_Button = scene.Get<Button>("catRightButton");
    catNameText = object("catNameText");
    catNameText_Text = scene.Get<Label>("catNameText");
    nthcatText = object("nthcatText");
    nthcatText_Text = scene.Get<Label>("nthcatText");
    // Pointers to the single members, so that the loop can fill them by slot. Both arrays hold
    // four, so SLOT_COUNT must not go above that without adding to them and to COLUMNS.
    Ref<GameObject>* icons[] = {&catAccImage1, &catAccImage2, &catAccImage3, &catAccImage4};
    Ref<Image>* iconImages[] = {&catAccImage1_Image, &catAccImage2_Image, &catAccImage3_Image,
                                &catAccImage4_Image};
    // Here s counts from 0, while SlotOf and the scene's names take s + 1: s = 2 fills
    // catAccImage3 and is bounded by COLUMNS[2].
    for (int s = 0; s < SLOT_COUNT; ++s) {
        *icons[s] = object(fmt::format("catAccImage{}", s + 1));
        *iconImages[s] = image(fmt::format("catAccImage{}", s + 1));
        decoCatAccPosition.push_back(rect(fmt::format("decoCatAccPosition{}", s + 1)));
        // Slot is a local copy, but its members are pointers to lists, so what is added through it
        // outlives the loop.
        Slot slot = SlotOf(s + 1);
        // Entry 0 stands for the empty slot and has no widgets.
        for (auto* list : {slot.button, slot.check, slot.priceTag, slot.cancel}) list->assign(1, {});
        slot.buttonRect->assign(1, {});
        slot.cancelRect->assign(1, {});
        // Starting at 1 after the placeholder keeps the list index equal to the number in the
        // name: catAcc2Button5 lands at index 5. Without the placeholder each lookup by entry
        // number would hit its neighbour.
        for (int i = 1; i < COLUMNS[s]; ++i) {
            slot.button->push_back(object(fmt::format("catAcc{}Button{}", s + 1, i)));
            slot.check->push_back(object(fmt::format("catAcc{}CheckImage{}", s + 1, i)));
            slot.priceTag->push_back(object(fmt::format("catAcc{}Price{}", s + 1, i)));
            slot.cancel->push_back(object(fmt::format("catAcc{}Cancel{}", s + 1, i)));
            slot.buttonRect->push_back(rect(fmt::format("catAcc{}Button{}", s + 1, i)));
            slot.cancelRect->push_back(rect(fmt::format("catAcc{}Cancel{}", s + 1, i)));
        }
    }
    decoCatScrollView = object("decoCatScrollView");
    decoCatContentPanel = object("decoCatContentPanel");
    catSidePanel = object("decoCatSidePanel");
    backgroundSidePanel = object("decoBackgroundSidePanel");
    catTabButton = object("decoCatTabButton");
    backgroundTabButton = object("decoBackgroundTabButton");
}

}  // namespace purrfall
