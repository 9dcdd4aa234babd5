// The small components that keep the decoration lists tidy: two begin-drag listeners (the accessory
// list's drag ends every try-on, the background list's ends a purchase mark) and a reset that puts list
// contents back to rest or stops a list's glide on request.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace purrfall {

class RectTransform;

// On the accessory list: a drag that begins runs AccAllApplyCancelButton of the panel on decoPanel.
class CatAccScrollRect : public Component {
public:
    explicit CatAccScrollRect(std::string panelName = "decoPanel");
    Ref<GameObject> decoPanel;

protected:
    void Awake() override;

private:
    std::string panelName;
};

// On the background list: a drag that begins runs ResetBackgroundPanel of the panel on decoPanel.
class BackgroundScrollRect : public Component {
public:
    explicit BackgroundScrollRect(std::string panelName = "decoPanel");
    Ref<GameObject> decoPanel;

protected:
    void Awake() override;

private:
    std::string panelName;
};

// Puts list contents back to rest: both offsets of each rect to zero, so it fills its anchors again.
class ListPositionResetController : public Component {
public:
    explicit ListPositionResetController(std::vector<std::string> targetNames = {});
    std::vector<Ref<RectTransform>> targetPanel;

    void ResetPanel();
    // The same for one rect, named (a scene button's argument is text).
    void ClickButton(const std::string& rectName);
    // Stops the named scroll view's glide at once.
    void StopScroll(const std::string& scrollViewName);

protected:
    void Awake() override;

private:
    std::vector<std::string> targetNames;
};

}  // namespace purrfall
