#include "UiTree.h"

#include <algorithm>

#include "ui/Canvas.h"
#include "ui/Label.h"
#include "ui/LayoutGroup.h"
#include "ui/RectTransform.h"

namespace purrfall::uitree {

std::vector<Canvas*> RootCanvases(Engine& engine) {
    std::vector<Canvas*> canvases;
    for (GameObject* root : engine.Roots())
        if (root->ActiveSelf() && !root->IsDestroying())
            if (Canvas* canvas = root->GetComponent<Canvas>(); canvas && canvas->Enabled())
                canvases.push_back(canvas);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

void Walk(GameObject& object, const std::function<bool(GameObject&)>& visit) {
    if (!visit(object)) return;
    Engine& engine = object.GetEngine();
    // Children may be added while walking; take the list as it is now.
    const std::vector<ObjectHandle> children = object.Children();
    for (ObjectHandle h : children)
        if (GameObject* child = engine.Get(h)) Walk(*child, visit);
}

namespace {
void FitLabel(Label& label, RectTransform& rect) {
    if (!label.fitWidth && !label.fitHeight) return;
    const Vec2 preferred = label.PreferredSize();
    const RectTransform* parent = rect.ParentRect();
    const Vec2 parentSize = parent ? parent->Size() : Vec2{};
    if (label.fitWidth) rect.sizeDelta.x = preferred.x - (rect.anchorMax.x - rect.anchorMin.x) * parentSize.x;
    if (label.fitHeight)
        rect.sizeDelta.y = preferred.y - (rect.anchorMax.y - rect.anchorMin.y) * parentSize.y;
}

// activeOnly: inactive objects and everything under them are left as they were (most of the scene is
// hidden panels); they are laid out again once they show, before they are drawn or hit.
void Layout(GameObject& object, bool activeOnly) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect) rect->SyncTransform();
    Engine& engine = object.GetEngine();
    for (ObjectHandle h : object.Children())
        if (GameObject* child = engine.Get(h); child && (!activeOnly || child->ActiveSelf()))
            Layout(*child, activeOnly);
    if (object.GetComponent<Label>())  // most objects have none: no list made for them
        for (Label* label : object.GetComponents<Label>()) {
            label->RefreshTerm();
            if (rect) FitLabel(*label, *rect);
        }
    if (LayoutGroup* group = object.GetComponent<LayoutGroup>();
        group && group->Enabled() && object.ActiveInHierarchy())
        group->Rebuild();
}
}  // namespace

void LayoutTree(GameObject& root) {
    Layout(root, false);
}

void LayoutAll(Engine& engine) {
    for (Canvas* canvas : RootCanvases(engine)) {
        canvas->Fit();
        Layout(canvas->Object(), true);
    }
}

}  // namespace purrfall::uitree
