// Lines up the active children of an element one after another, vertically (top down) or horizontally
// (left to right), with padding and spacing; optionally stretches them across and makes the element as
// long as its children need (a scroll list's content). Layouts are rebuilt every frame before drawing,
// and at once on request (RebuildLayout).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace purrfall {

class RectTransform;

enum class LayoutDirection { Vertical, Horizontal };

class LayoutGroup : public Component {
public:
    LayoutDirection direction = LayoutDirection::Vertical;
    float spacing = 0.0f;
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    bool stretchChildren = true;  // children take the full width (vertical) or height (horizontal)
    bool fitContent = false;      // this rect's length follows the children

    void Rebuild();
};

// Rebuilds every layout group and fitted label in the element's tree now, innermost first.
void RebuildLayout(RectTransform& root);

}  // namespace purrfall
