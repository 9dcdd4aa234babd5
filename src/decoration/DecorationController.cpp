// The decoration data at a game's start: every cat's worn accessories rebuilt from the ownership grids,
// the play background painted from the chosen code; and the one write of a decoration change.
#include "decoration/DecorationController.h"

#include "decoration/DecorationWrite.h"
#include "engine/GameObject.h"
#include "game/GameState.h"
#include "game/ImageController.h"
#include "game/SceneRefs.h"
#include "shared/SaveDataStore.h"
#include "storage/SaveBatch.h"
#include "ui/SpriteRenderer.h"

namespace purrfall {

namespace {
// Slot s's worn accessory of one cat: the highest column from 1 up that holds 2; none leaves column 0
// at 2 (the empty slot).
int RebuildRow(IntGrid& grid, int cat) {
    int worn = 0;
    for (int j = 1; j < grid.Columns(); ++j)
        if (grid.At(cat, j) == 2) worn = j;
    if (worn == 0) grid.Set(cat, 0, 2);
    return worn;
}
}  // namespace

DecorationController::DecorationController(Decorations& decorations) : decorations(decorations) {}

void DecorationController::Awake() {
    SceneRefs scene(GetEngine(), *this);
    backgroundImage = scene.Object("backgroundImage");
}

void DecorationController::DressForGame() {
    RebuildWornAccessories();
    PaintBackground();
}

void DecorationController::RebuildWornAccessories() {
    for (std::size_t s = 0; s < Decorations::SLOT_COUNT; ++s) {
        IntGrid& grid = decorations.catAccData[s];
        std::vector<int>& worn = decorations.catAccNowNumber[s];
        worn.assign(Decorations::CAT_COUNT, 0);
        for (int c = 0; c < Decorations::CAT_COUNT && c < grid.Rows(); ++c)
            worn[std::size_t(c)] = RebuildRow(grid, c);
    }
}

void DecorationController::PaintBackground() {
    SpriteRenderer* sprite = backgroundImage ? backgroundImage->GetComponent<SpriteRenderer>() : nullptr;
    if (!sprite) return;
    if (!plainBackgroundKnown) {
        // The scene's own colour is the plain play screen.
        plainBackgroundColor = sprite->color;
        plainBackgroundKnown = true;
    }
    const ImageController* art = ImageController::instance;
    const int code = decorations.backgroundPickNumber;
    if (code == 0) {
        sprite->picture.clear();
        sprite->color = plainBackgroundColor;
    } else if (code >= 100 && code <= 110) {
        sprite->picture.clear();
        sprite->color = art ? art->BackgroundColor(code - 100) : Color{};
    } else if (code >= 200 && code <= 299) {
        // The chosen picture is found by its mark, so a code past the last picture still shows it.
        for (int j = 0; j < int(decorations.backgroundData.size()); ++j)
            if (decorations.backgroundData[std::size_t(j)] == 2 && art) {
                sprite->picture = ImageController::Entry(art->backgroundImage, j);
                sprite->color = Color{};
            }
    }
    // Any other code names nothing: the screen keeps what it showed.
}

bool WriteDecoration(Engine& engine, const DecorationWrite& change) {
    static const char* const GRID_KEYS[4] = {"CatAcc1Data", "CatAcc2Data", "CatAcc3Data", "CatAcc4Data"};
    SaveBatch batch;
    for (std::size_t s = 0; s < 4; ++s)
        if (change.catAccData[s]) batch.WriteIntGrid(GRID_KEYS[s], *change.catAccData[s]);
    if (change.backgroundPickNumber) batch.WriteInt("BackgroundPickNumber", *change.backgroundPickNumber);
    if (change.backgroundColorData) batch.WriteIntArray("BackgroundColorData", *change.backgroundColorData);
    if (change.backgroundData) batch.WriteIntArray("BackgroundData", *change.backgroundData);
    if (change.coinNumber) batch.WriteInt("CoinNumber", *change.coinNumber);
    if (batch.Empty()) return true;
    return SaveDataStore::Of(engine).WriteBatch(batch);
}

}  // namespace purrfall
