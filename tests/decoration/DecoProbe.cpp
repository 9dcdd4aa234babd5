/*
 * Adds a "deco" section to the engine's state sections, so that tests can read the decoration
 * state as JSON. Each call checks the rules that tie together the game data, the save file and the
 * open panel, and lists the broken ones as text under "violations". It then reports what is on
 * show: the panel's picks, marks and layers, the accessories on the pooled balls and the
 * background. Parts that do not exist are left out, so a test can ask before the panel is there.
 */
#include "DecoProbe.h"

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "GameParts.h"
#include "decoration/DecoPanelController.h"
#include "decoration/DecorationController.h"
#include "engine/GameObject.h"
#include "game/BallController.h"
#include "game/ImageController.h"
#include "services/StateSections.h"
#include "shared/SaveDataStore.h"
#include "storage/SaveFile.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ScrollRect.h"
#include "ui/SpriteRenderer.h"

namespace purrfall::test {

namespace {
using nlohmann::json;

const Color HIGHLIGHT = DecoPanelController::HIGHLIGHT;

// Channels are floats, so they are compared with a small tolerance, alpha included.
bool Same(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f &&
           std::abs(a.a - b.a) < 1e-5f;
}

// An empty reference counts as not shown, so an owned item whose check mark has no object is
// reported as a broken rule.
bool Shown(const Ref<GameObject>& o) {
    return o && o->ActiveSelf();
}

json Colour(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The rules every panel operation keeps; each broken one is one line of text.
void CheckRules(Engine& engine, GameData& c, DecoPanelController* panel, json& violations) {
    // Collects and carries on, so one pass can report several broken rules.
    auto broken = [&](const std::string& what) { violations.push_back(what); };
    // The order of the slots is shared with the keys here and with the picks, checks and prices
    // further down; all are indexed by the same s.
    const IntGrid* grids[4] = {&c.decorations.catAccData[0], &c.decorations.catAccData[1],
                               &c.decorations.catAccData[2], &c.decorations.catAccData[3]};
    const char* keys[4] = {"CatAcc1Data", "CatAcc2Data", "CatAcc3Data", "CatAcc4Data"};
    SaveFile& file = SaveDataStore::Of(engine).File();
    for (int s = 0; s < 4; ++s) {
        const IntGrid& g = *grids[s];
        for (int r = 0; r < g.Rows(); ++r) {
            int worn = 0;
            // A cell of 2 is a worn item, and a cat wears at most one per slot. A row of 0, 1, 2,
            // 2 counts two and is reported.
            for (int j = 1; j < g.Columns(); ++j) worn += g.At(r, j) == 2;
            if (worn > 1)
                broken(std::string(keys[s]) + " row " + std::to_string(r) + " wears " + std::to_string(worn));
        }
        // Every change is on disk at once (column 0 is the panel's own mark and carries no ownership).
        if (file.KeyExists(keys[s])) {
            // The row count is compared before At is called on the stored grid, so a grid with a
            // different number of rows is reported without being read. A key that is not in the
            // file is skipped.
            const IntGrid stored = file.ReadIntGrid(keys[s]);
            for (int r = 0; r < g.Rows(); ++r)
                for (int j = 1; j < g.Columns(); ++j)
                    if (stored.Rows() != g.Rows() || stored.At(r, j) != g.At(r, j))
                        broken(std::string(keys[s]) + " on disk differs at " + std::to_string(r) + "," +
                               std::to_string(j));
        }
    }
    if (file.ReadInt("CoinNumber") != c.wallet.coinNumber) broken("coins on disk differ");
    if (c.wallet.coinNumber < 0) broken("coins below zero");
    // Rebuilds the background code from the two lists: 100 plus the index for a colour, 200 plus
    // the index for a picture, 0 when nothing is chosen. Colour 3 gives 103, picture 0 gives 200.
    // If several entries are 2, the last one found sets the code, pictures after colours.
    int chosen = 0, code = 0;
    for (int i = 0; i < int(c.decorations.backgroundColorData.size()); ++i)
        if (c.decorations.backgroundColorData[std::size_t(i)] == 2) ++chosen, code = 100 + i;
    for (int i = 0; i < int(c.decorations.backgroundData.size()); ++i)
        if (c.decorations.backgroundData[std::size_t(i)] == 2) ++chosen, code = 200 + i;
    if (chosen > 1) broken("several backgrounds chosen");
    if (c.decorations.backgroundPickNumber != code)
        broken("backgroundPickNumber " + std::to_string(c.decorations.backgroundPickNumber) +
               " but the chosen entry is " + std::to_string(code));
    if (file.ReadInt("BackgroundPickNumber") != c.decorations.backgroundPickNumber)
        broken("background code on disk differs");
    if (file.ReadIntArray("BackgroundColorData") != c.decorations.backgroundColorData)
        broken("colours on disk differ");
    if (file.ReadIntArray("BackgroundData") != c.decorations.backgroundData)
        broken("pictures on disk differ");

    // From here on the panel's own copies are compared with the game data, which makes sense only
    // once the panel has started. Until then the rules above are the whole check.
    if (!panel || !panel->panelStartCheck) return;
    if (panel->panelBackgroundPickNumber != c.decorations.backgroundPickNumber)
        broken("the panel's background code differs");
    // The shown cat: its worn indexes, column 0 and the marks of every item.
    const int cat = panel->catPickNumber;
    // Cat indexes run from 0 up to and including maxBallNumber; the index is also the row of the
    // grids.
    if (cat < 0 || cat > c.player.maxBallNumber) broken("an undiscovered cat is shown");
    const int picks[4] = {panel->acc1PickNumber, panel->acc2PickNumber, panel->acc3PickNumber,
                          panel->acc4PickNumber};
    const std::vector<Ref<GameObject>>* checks[4] = {&panel->catAcc1CheckImage, &panel->catAcc2CheckImage,
                                                     &panel->catAcc3CheckImage, &panel->catAcc4CheckImage};
    const std::vector<Ref<GameObject>>* prices[4] = {&panel->catAcc1Price, &panel->catAcc2Price,
                                                     &panel->catAcc3Price, &panel->catAcc4Price};
    for (int s = 0; s < 4; ++s) {
        const IntGrid& g = *grids[s];
        // Stays 0 when the cat wears nothing in this slot, and the panel's pick must be 0 then as
        // well.
        int worn = 0;
        for (int j = 1; j < g.Columns(); ++j)
            if (g.At(cat, j) == 2) worn = j;
        const std::string slot = "slot " + std::to_string(s + 1);
        if (picks[s] != worn)
            broken(slot + ": the panel's worn index " + std::to_string(picks[s]) + ", the grid's " +
                   std::to_string(worn));
        // Column 0 is the "nothing worn" entry: 2 when no item is worn, 0 as soon as one is. A row
        // of 2, 1, 0 is right, and so is 0, 2, 1.
        if (g.At(cat, 0) != (worn ? 0 : 2)) broken(slot + ": column 0 is " + std::to_string(g.At(cat, 0)));
        for (int j = 1; j < g.Columns(); ++j) {
            const int v = g.At(cat, j);
            // Exactly one of the two marks may show: the price for a cell of 0, the check for any
            // other value, worn or not.
            if (Shown((*checks[s])[std::size_t(j)]) != (v != 0) ||
                Shown((*prices[s])[std::size_t(j)]) != (v == 0))
                broken(slot + " item " + std::to_string(j) + ": the marks do not match " + std::to_string(v));
        }
    }
}

json Probe(Engine& engine) {
    json out;
    GameData* c = GameControllerPart<GameData>(engine);
    // Without game data the result stays a null JSON value, not an empty object.
    if (!c) return out;
    GameObject* panelObject = engine.FindByName("decoPanel");
    DecoPanelController* panel = panelObject ? panelObject->GetComponent<DecoPanelController>() : nullptr;
    json violations = json::array();
    // The panel may be null here; the rules on data and disk are still checked.
    CheckRules(engine, *c, panel, violations);
    out["violations"] = violations;
    if (panel) {
        out["catPickNumber"] = panel->catPickNumber;
        out["picks"] = {panel->acc1PickNumber, panel->acc2PickNumber, panel->acc3PickNumber,
                        panel->acc4PickNumber};
        out["lackCoinNumber"] = panel->lackCoinNumber;
        out["autoScrollCheck"] = panel->autoScrollCheck;
        // Highlighted item buttons by name, and the layers and slot icons of the shown cat.
        json lit = json::array();
        // A std::function because the walk calls itself. It visits an object before its children,
        // so the names come out in tree order.
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            // The items and entries only: not the tabs or the cat picker, which highlight what is shown.
            const bool tab = o.Name() == "decoCatTabButton" || o.Name() == "decoBackgroundTabButton" ||
                             o.Name().rfind("catPickButton", 0) == 0;
            // Items share the button name "ItemButton", which would not tell them apart, so such a
            // button is listed under its parent's name.
            if (auto* image = o.GetComponent<Image>();
                image && !tab && o.GetComponent<Button>() && Same(image->color, HIGHLIGHT))
                lit.push_back(o.Name() == "ItemButton" && o.Parent() ? o.Parent()->Name() : o.Name());
            for (ObjectHandle h : o.Children())
                if (GameObject* child = engine.Get(h)) walk(*child);
        };
        walk(*panelObject);
        out["highlighted"] = lit;
        // Each colour entry's marks, and whether it pulses.
        for (std::size_t i = 0; i < panel->backgroundColorItemButton.size(); ++i) {
            // A scale of 0 stands for a button that is gone. The marks are read from lists that
            // run parallel to the buttons, entry by entry.
            const GameObject* button = panel->backgroundColorItemButton[i].Get();
            out["colours"].push_back({{"check", Shown(panel->backgroundColorCheckImage[i])},
                                      {"price", Shown(panel->backgroundColorPrice[i])},
                                      {"cancel", Shown(panel->backgroundColorCancel[i])},
                                      {"scale", button ? button->transform.localScale.x : 0.0f}});
        }
        if (const ScrollRect* list =
                panel->decoCatScrollView ? panel->decoCatScrollView->GetComponent<ScrollRect>() : nullptr)
            out["listPosition"] = list->VerticalNormalizedPosition();
        const int cat = panel->catPickNumber;
        // Five layers for four slots, because the third slot is drawn as a left and a right
        // picture. Each list holds one image per cat.
        const std::pair<const char*, const std::vector<Ref<Image>>*> layers[] = {
            {"acc1", &panel->catShowAccImage1_Image},
            {"acc2", &panel->catShowAccImage2_Image},
            {"acc3Left", &panel->catShowAccImage3_Left_Image},
            {"acc3Right", &panel->catShowAccImage3_Right_Image},
            {"acc4", &panel->catShowAccImage4_Image}};
        for (const auto& [name, list] : layers) {
            // Null means that the layer is absent or switched off for this cat; otherwise its
            // picture is given.
            const Image* image = (*list)[std::size_t(cat)].Get();
            out["layers"][name] =
                image && image->Object().ActiveSelf() ? json(image->picture) : json(nullptr);
        }
        const Ref<Image>* icons[] = {&panel->catAccImage1_Image, &panel->catAccImage2_Image,
                                     &panel->catAccImage3_Image, &panel->catAccImage4_Image};
        for (const Ref<Image>* icon : icons)
            if (const Image* i = icon->Get())
                out["icons"].push_back(
                    {{"picture", i->picture}, {"scale", i->Object().transform.localScale.x}});
    }
    json balls = json::array();
    // Handles in the pool that have no ball behind them are skipped.
    for (ObjectHandle h : c->ballPool)
        if (const BallController* ball = test::Spawner(engine).BallOf(h)) {
            json layers = json::array();
            // A hidden layer is written as an empty text instead of being left out, so the
            // positions still match catAccImage.
            for (const auto& layer : ball->catAccImage)
                layers.push_back(layer && layer->Enabled() ? json(layer->picture) : json(""));
            balls.push_back({{"level", ball->tempBallType}, {"layers", layers}});
        }
    out["balls"] = balls;
    const DecorationController* decoration = c->Object().GetComponent<DecorationController>();
    // Each link of the chain may be missing, and then "background" is left out. The colour is
    // given as floats and rounded to 0 to 255, where 0.5 becomes 128, so that tests can compare
    // whole numbers.
    if (const SpriteRenderer* bg = decoration && decoration->backgroundImage
                                       ? decoration->backgroundImage->GetComponent<SpriteRenderer>()
                                       : nullptr)
        out["background"] = {{"picture", bg->picture},
                             {"color", Colour(bg->color)},
                             {"color255",
                              {std::lround(bg->color.r * 255), std::lround(bg->color.g * 255),
                               std::lround(bg->color.b * 255), std::lround(bg->color.a * 255)}}};
    return out;
}
}  // namespace

void AddDecoProbe(App& app) {
    Engine& engine = app.GetEngine();
    // The callback keeps a reference to the engine, which must outlive it, and builds the state
    // anew on each call.
    engine.Service<StateSections>().Add("deco", [&engine] { return Probe(engine); });
}

}  // namespace purrfall::test
