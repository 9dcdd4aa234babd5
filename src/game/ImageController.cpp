/*
 * Holds lists of picture entries and background colours, moved in at construction, and answers
 * lookups by index while its instance is claimed between waking and destruction.
 */
#include "game/ImageController.h"

namespace purrfall {

ImageController::ImageController(Catalogue c)
    : catImage(std::move(c.catImage)),
      backgroundColor(std::move(c.backgroundColor)),
      backgroundImage(std::move(c.backgroundImage)),
      nullImage(std::move(c.nullImage)),
      catAcc1Image(std::move(c.catAcc1Image)),
      catAcc2Image(std::move(c.catAcc2Image)),
      catAcc3Image_Left(std::move(c.catAcc3Image_Left)),
      catAcc3Image_Right(std::move(c.catAcc3Image_Right)),
      catAcc4Image(std::move(c.catAcc4Image)),
      catAccIcon(std::move(c.catAccIcon)) {}

void ImageController::Awake() {
    ClaimInstance(*this);
}

void ImageController::OnDestroy() {
    ReleaseInstance(*this);
}

// The size is compared as an int, so -1 fails the first test. In a list of three, index 2 gives
// the last entry and 3 gives an empty string.
std::string ImageController::Entry(const std::vector<std::string>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)] : std::string();
}

Color ImageController::BackgroundColor(int index) const {
    // An index outside the list gives a default Color instead of reading past its end.
    if (index < 0 || index >= int(backgroundColor.size())) return {};
    const auto& c = backgroundColor[std::size_t(index)];
    return Color::FromBytes(c[0], c[1], c[2], c[3]);
}

}  // namespace purrfall
