// The art catalogue of the decorations: the cat pictures, the eleven background colours, the ten
// background pictures, the empty-slot sprite and the accessory pictures of the four slots by accessory
// index (slot 3 in a left and a right piece; an empty entry is a piece the accessory does not have). All
// of it is assigned in the scene, never computed; entry 0 of each accessory list is what a cat shows with
// nothing worn. One instance for the whole run. The balls dress from it, the play screen's background and
// the decoration panel show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SingleInstance.h"

namespace purrfall {

class ImageController : public Component, public SingleInstance<ImageController> {
public:
    struct Catalogue {
        std::vector<std::string> catImage;
        std::vector<std::array<std::uint8_t, 4>> backgroundColor;  // 8-bit RGBA
        std::vector<std::string> backgroundImage;
        std::string nullImage;
        std::vector<std::string> catAcc1Image;
        std::vector<std::string> catAcc2Image;
        std::vector<std::string> catAcc3Image_Left;
        std::vector<std::string> catAcc3Image_Right;
        std::vector<std::string> catAcc4Image;
        // The panel's pictures of each accessory (the piece cropped to its own area), by slot and index.
        std::array<std::vector<std::string>, 4> catAccIcon;
    };

    explicit ImageController(Catalogue catalogue);

    std::vector<std::string> catImage;
    std::vector<std::array<std::uint8_t, 4>> backgroundColor;
    std::vector<std::string> backgroundImage;
    std::string nullImage;
    std::vector<std::string> catAcc1Image;
    std::vector<std::string> catAcc2Image;
    std::vector<std::string> catAcc3Image_Left;
    std::vector<std::string> catAcc3Image_Right;
    std::vector<std::string> catAcc4Image;
    std::array<std::vector<std::string>, 4> catAccIcon;

    // Entry index of a list, or an empty picture when the list has no such entry (a damaged save's index).
    static std::string Entry(const std::vector<std::string>& list, int index);
    // Background colour i with its channels divided by 255; white when there is no such colour.
    Color BackgroundColor(int index) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace purrfall
