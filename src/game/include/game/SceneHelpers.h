// Small null-safe writes to scene objects that the game's controllers make everywhere: show or hide an
// object, ask whether it is shown, write a label, set an image's fill. A reference whose object is gone
// does nothing.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace purrfall {

// A button's drop shadow is its sibling "<name>Shadow", drawn under it: it shows and hides with it, so that
// a button hidden on its own leaves no dark shape behind.
inline void ShowWithShadow(GameObject& object, bool shown) {
    object.SetActive(shown);
    if (const GameObject* parent = object.Parent())
        if (GameObject* shadow = parent->FindChild(object.Name() + "Shadow")) shadow->SetActive(shown);
}

inline void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) ShowWithShadow(*o, shown);
}

inline bool Shown(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

inline void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.Get()) l->text = text;
}

// Whole seconds as "m:ss", the way the start, play and result panels show a time.
std::string MinutesSeconds(int totalSeconds);

inline void SetFill(const Ref<Image>& image, float fill) {
    if (Image* i = image.Get()) i->fillAmount = fill;
}

}  // namespace purrfall
