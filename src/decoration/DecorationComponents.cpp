/*
 * Connects component names in scene data to the decoration code's types. Most registrations work
 * in two steps: the fields are read and checked first, then a builder is returned that adds the
 * component to a GameObject using the values it captured. The panel controller takes no fields
 * here and is registered by type alone.
 */
#include "decoration/DecorationComponents.h"

#include "decoration/DecoPanelController.h"
#include "decoration/ScrollListeners.h"
#include "game/ImageController.h"
#include "scene/ComponentReader.h"
#include "scene/ComponentRegistry.h"

namespace purrfall {

namespace {
// Reads a list of colours, giving an empty one for a null field. [255, 128, 0, 255] is accepted;
// three channels, 256 or 0.5 are refused. The code after each check relies on Fail not returning.
std::vector<std::array<std::uint8_t, 4>> Colours(ComponentReader& r, const std::string& field) {
    std::vector<std::array<std::uint8_t, 4>> colours;
    const nlohmann::json& list = r.Raw(field);
    if (!list.is_null() && !list.is_array()) ComponentReader::Fail(field, "expected a list of [r, g, b, a]");
    // A null field walks an empty array instead, which lives as long as the loop.
    for (const nlohmann::json& c : list.is_array() ? list : nlohmann::json::array()) {
        if (!c.is_array() || c.size() != 4)
            ComponentReader::Fail(field, "expected each colour as [r, g, b, a] in 0..255");
        std::array<std::uint8_t, 4> rgba{};
        for (std::size_t i = 0; i < 4; ++i) {
            if (!c[i].is_number_integer() || c[i].get<int>() < 0 || c[i].get<int>() > 255)
                ComponentReader::Fail(field, "expected each channel as a whole number 0..255");
            rgba[i] = std::uint8_t(c[i].get<int>());
        }
        colours.push_back(rgba);
    }
    return colours;
}
}  // namespace

void RegisterDecorationComponents(ComponentRegistry& registry) {
    registry.Register("ImageController", [](ComponentReader& r) -> ComponentRegistry::Builder {
        ImageController::Catalogue c;
        c.catImage = r.Strings("catImage");
        c.backgroundColor = Colours(r, "backgroundColor");
        c.backgroundImage = r.Strings("backgroundImage");
        c.nullImage = r.String("nullImage", "");
        c.catAcc1Image = r.Strings("catAcc1Image");
        c.catAcc2Image = r.Strings("catAcc2Image");
        c.catAcc3Image_Left = r.Strings("catAcc3Image_Left");
        c.catAcc3Image_Right = r.Strings("catAcc3Image_Right");
        c.catAcc4Image = r.Strings("catAcc4Image");
        // Icons are held by slot counted from 0, the fields from 1.
        c.catAccIcon[0] = r.Strings("catAcc1Icon");
        c.catAccIcon[1] = r.Strings("catAcc2Icon");
        c.catAccIcon[2] = r.Strings("catAcc3Icon");
        c.catAccIcon[3] = r.Strings("catAcc4Icon");
        // Captured by copy, since c is gone once the reading function returns.
        return [c](GameObject& o) { o.AddComponent<ImageController>(c); };
    });
    registry.Register<DecoPanelController>("DecoPanelController");
    registry.Register("CatAccScrollRect", [](ComponentReader& r) -> ComponentRegistry::Builder {
        // The second argument is the panel name used when the field is not given.
        const std::string panel = r.String("decoPanel", "decoPanel");
        return [panel](GameObject& o) { o.AddComponent<CatAccScrollRect>(panel); };
    });
    registry.Register("BackgroundScrollRect", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const std::string panel = r.String("decoPanel", "decoPanel");
        return [panel](GameObject& o) { o.AddComponent<BackgroundScrollRect>(panel); };
    });
    registry.Register("ListPositionResetController", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const std::vector<std::string> targets = r.Strings("targetPanel");
        return [targets](GameObject& o) { o.AddComponent<ListPositionResetController>(targets); };
    });
}

}  // namespace purrfall
