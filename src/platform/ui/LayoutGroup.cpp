/*
 * Places the active children of a group in a row or a column by rewriting their anchors, sizes and
 * positions. A cursor starts at the leading padding and moves on by each child's length and the
 * spacing. With fitContent the group then takes the length the cursor reached, so the children
 * must be placed first.
 */
#include "ui/LayoutGroup.h"

#include "UiTree.h"
#include "engine/GameObject.h"
#include "ui/RectTransform.h"

namespace purrfall {

void LayoutGroup::Rebuild() {
    RectTransform* self = Object().GetComponent<RectTransform>();
    if (!self) return;
    const bool vertical = direction == LayoutDirection::Vertical;
    const Vec2 size = self->Size();
    float cursor = vertical ? paddingTop : paddingLeft;
    int placed = 0;
    for (ObjectHandle h : Object().Children()) {
        GameObject* child = GetEngine().Get(h);
        if (!child || !child->ActiveSelf()) continue;
        RectTransform* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        // Spacing goes between placed children only; inactive ones and those without a rect leave
        // no gap.
        if (placed++ > 0) cursor += spacing;
        if (vertical) {
            // Children hang from the top-left corner, one below the other.
            const float width = stretchChildren ? size.x - paddingLeft - paddingRight : rect->sizeDelta.x;
            // Both vertical anchors sit at the top, so sizeDelta.y is the child's height itself.
            rect->anchorMin = {0.0f, 1.0f};
            rect->anchorMax = {stretchChildren ? 1.0f : 0.0f, 1.0f};
            if (stretchChildren) rect->sizeDelta.x = -(paddingLeft + paddingRight);
            const float height = rect->sizeDelta.y;
            // Stretched, the position counts from the pivot's point along the parent's width. With
            // width 200, paddings 10 and 30 and pivot 0.5, the child is 160 wide and x is -10: its
            // pivot lies at 90, its left edge at 10.
            const float x = stretchChildren ? paddingLeft - rect->pivot.x * (paddingLeft + paddingRight)
                                            : paddingLeft + rect->pivot.x * width;
            // Y points up, so the cursor is negated. Cursor 10, height 40 and pivot 0.5 give -30,
            // which puts the top edge at -10.
            rect->SetAnchoredPosition({x, -cursor - (1.0f - rect->pivot.y) * height});
            cursor += height;
        } else {
            const float height = stretchChildren ? size.y - paddingTop - paddingBottom : rect->sizeDelta.y;
            rect->anchorMin = {0.0f, stretchChildren ? 0.0f : 1.0f};
            rect->anchorMax = {0.0f, 1.0f};
            if (stretchChildren) rect->sizeDelta.y = -(paddingTop + paddingBottom);
            const float width = rect->sizeDelta.x;
            const float y = stretchChildren ? paddingBottom - rect->pivot.y * (paddingTop + paddingBottom)
                                            : -paddingTop - (1.0f - rect->pivot.y) * height;
            rect->SetAnchoredPosition({cursor + rect->pivot.x * width, y});
            cursor += width;
        }
    }
    if (!fitContent) return;
    const float length = cursor + (vertical ? paddingBottom : paddingRight);
    RectTransform* parent = self->ParentRect();
    const Vec2 parentSize = parent ? parent->Size() : Vec2{};
    // sizeDelta holds only what the anchors don't already span: length 105 with anchors across a
    // parent of 300 gives -195.
    if (vertical)
        self->sizeDelta.y = length - (self->anchorMax.y - self->anchorMin.y) * parentSize.y;
    else
        self->sizeDelta.x = length - (self->anchorMax.x - self->anchorMin.x) * parentSize.x;
}

void RebuildLayout(RectTransform& root) {
    // Twice: a label's height may depend on the width its group gave it a moment before.
    uitree::LayoutTree(root.Object());
    uitree::LayoutTree(root.Object());
}

}  // namespace purrfall
