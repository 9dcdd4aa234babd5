// Questions about any object that the headless driver and tests ask of the user interface: is it an
// element, where is it on the screen, what does its label say, how opaque is it as drawn, can its button
// be clicked. Every answer reflects the layout as it stands now.
#pragma once

#include <optional>
#include <string>

#include "ui/ScreenRect.h"

namespace purrfall {

class GameObject;

namespace ui {

// The object has a rect inside a canvas.
bool IsElement(const GameObject& object);
// Its bounding rectangle on the screen (pixels, y down; click its Center() to tap it); none for objects
// that are not elements.
std::optional<ScreenRect> ScreenRectOf(const GameObject& object);
// The text of its own Label, or of the first label below it.
std::optional<std::string> LabelText(const GameObject& object);
// The product of the group alphas above it and its own graphic's alpha (1 without a graphic); 0 when
// the object is inactive in the hierarchy.
float DrawnAlpha(const GameObject& object);
// Whether its Button would click now; none when it has no button.
std::optional<bool> ButtonInteractable(const GameObject& object);
// For a label inside a button: the name of a picture of the same button (an icon, not the button's own
// face) that the text as drawn runs into; none when the text keeps clear of them all.
std::optional<std::string> PictureUnderText(const GameObject& object);

}  // namespace ui
}  // namespace purrfall
