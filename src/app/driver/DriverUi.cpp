/*
 * Carries a script's actions into a running engine and reads the scene back out. It keeps no state
 * of its own: pointer, key and pad events go to the engine's Input, and a tap by name goes from
 * FindByName through ClickPointOf, which lays out the panel and asks the event system what would
 * take the tap. Objects and ButtonsCalling walk the scene from its roots instead, one to describe
 * it as JSON, the other to find buttons by the method they call.
 */
#include "driver/DriverUi.h"

#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "input/Input.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/EventSystem.h"
#include "ui/Label.h"
#include "ui/LayoutGroup.h"
#include "ui/Picture.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/UiQuery.h"

namespace purrfall {

namespace {
// Space has no case of its own and comes from the default, so a new ScriptKey without a case here
// would be pressed as Space.
Key ToKey(ScriptKey key) {
    switch (key) {
        case ScriptKey::Left:
            return Key::Left;
        case ScriptKey::Right:
            return Key::Right;
        case ScriptKey::Back:
            return Key::Back;
        case ScriptKey::Up:
            return Key::Up;
        case ScriptKey::Down:
            return Key::Down;
        case ScriptKey::Tab:
            return Key::Tab;
        case ScriptKey::Enter:
            return Key::Confirm;
        default:
            return Key::Space;
    }
}

// A likewise comes from the default; the script's plain directions become the D-pad.
PadButton ToPad(ScriptPad pad) {
    switch (pad) {
        case ScriptPad::B: return PadButton::B;
        case ScriptPad::Start: return PadButton::Start;
        case ScriptPad::Left: return PadButton::DpadLeft;
        case ScriptPad::Right: return PadButton::DpadRight;
        case ScriptPad::Up: return PadButton::DpadUp;
        case ScriptPad::Down: return PadButton::DpadDown;
        default: return PadButton::A;
    }
}

// Climbs from the hit towards the root, so a tap that lands on a label inside a button counts as
// the button's. A null hit never enters the loop and gives false.
bool IsSelfOrBelow(const GameObject* hit, const GameObject& object) {
    for (const GameObject* at = hit; at; at = at->Parent())
        if (at == &object) return true;
    return false;
}
}  // namespace

void DriverUi::Pointer(Engine& engine, Vec2 screenPoint, bool down) {
    Input::Of(engine).InjectPointer(screenPoint, down);
}

void DriverUi::ReleasePointer(Engine& engine) {
    Input& input = Input::Of(engine);
    // The release goes out at the pointer's present position, so letting go does not also move it.
    input.InjectPointer(input.PointerPosition(), false);
}

void DriverUi::KeyState(Engine& engine, ScriptKey key, bool down) {
    Input::Of(engine).InjectKey(ToKey(key), down);
}

void DriverUi::PadButtonState(Engine& engine, ScriptPad pad, bool down) {
    Input::Of(engine).InjectPadButton(ToPad(pad), down);
}

bool DriverUi::Screenshot(Engine& engine, const std::string& path, std::string& error) {
    const Picture picture = Screen::Of(engine).CaptureFrame();
    if (picture.Empty()) {
        error = "there is no frame to capture";
        return false;
    }
    std::string why;
    if (WritePng(picture, path, &why)) return true;
    error = "cannot write " + path + (why.empty() ? "" : ": " + why);
    return false;
}

nlohmann::json DriverUi::Describe(const GameObject& object) {
    nlohmann::json o;
    o["active"] = object.ActiveInHierarchy();
    // Elements report their anchored position (what the game moves), other objects their world one.
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        const Vec2 p = rect->AnchoredPosition();
        o["x"] = p.x;
        o["y"] = p.y;
    } else {
        const Vec3 p = object.Position();
        o["x"] = p.x;
        o["y"] = p.y;
    }
    o["scale"] = object.transform.localScale.x;
    o["alpha"] = ui::DrawnAlpha(object);
    if (const Label* label = object.GetComponent<Label>()) {
        o["text"] = label->text;
        // Measuring renders into the label's own cache; what it shows does not change.
        o["overflow"] = const_cast<Label*>(label)->Overflows();
        if (const auto picture = ui::PictureUnderText(object)) o["overlaps"] = *picture;
    }
    // A missing key differs from false: without a value from ButtonInteractable the object gets no
    // interactable entry at all.
    if (const auto interactable = ui::ButtonInteractable(object)) o["interactable"] = *interactable;
    return o;
}

nlohmann::json DriverUi::Objects(Engine& engine, std::string_view onlyName) {
    nlohmann::json objects = nlohmann::json::object();
    // A single name skips the walk. One that is not found, or is being destroyed, gives an empty
    // JSON object and no error.
    if (!onlyName.empty()) {
        if (const GameObject* object = engine.FindByName(onlyName); object && !object->IsDestroying())
            objects[std::string(onlyName)] = Describe(*object);
        return objects;
    }
    // With three objects of one name, the walk describes the first it meets and lists the name
    // twice here; the last loop then overwrites that entry with the object FindByName gives.
    std::vector<std::string> repeated;
    std::function<void(const GameObject&)> visit = [&](const GameObject& object) {
        if (!object.Name().empty() && !object.IsDestroying()) {
            if (!objects.contains(object.Name()))
                objects[object.Name()] = Describe(object);
            else
                repeated.push_back(object.Name());
        }
        for (ObjectHandle child : object.Children())
            if (const GameObject* c = engine.Get(child)) visit(*c);
    };
    for (const GameObject* root : engine.Roots()) visit(*root);
    // A repeated name (pooled effects) means the one the game finds by that name: the first made.
    for (const std::string& name : repeated)
        if (const GameObject* first = engine.FindByName(name)) objects[name] = Describe(*first);
    return objects;
}

std::optional<Vec2> DriverUi::ClickPoint(Engine& engine, const std::string& name, std::string& why) {
    const GameObject* object = engine.FindByName(name);
    if (!object || object->IsDestroying()) {
        why = "there is no object named " + name;
        return std::nullopt;
    }
    return ClickPointOf(engine, *object, why);
}

// Each check that fails sets why and ends the search, so the reason given is the first that
// applies. On success why is left as it was.
std::optional<Vec2> DriverUi::ClickPointOf(Engine& engine, const GameObject& target, std::string& why) {
    const GameObject* object = &target;
    const std::string& name = object->Name();
    // A panel shown since the last frame's layout is tapped where it will be drawn, as the event system
    // lays out before it takes a press.
    GameObject* root = const_cast<GameObject*>(object);
    while (root->Parent()) root = root->Parent();
    // This must come before ScreenRectOf, which would otherwise measure the old layout. It starts
    // at the topmost ancestor because a parent's layout can move the target.
    if (RectTransform* rootRect = root->GetComponent<RectTransform>()) RebuildLayout(*rootRect);
    const std::optional<ScreenRect> rect = ui::ScreenRectOf(*object);
    if (!rect) {
        why = name + " is not a user-interface element";
        return std::nullopt;
    }
    // A faded-out panel hides what is on it; a transparent hit area of its own is still there to tap.
    if (!object->ActiveInHierarchy() || CanvasGroup::GroupAlpha(*object) <= 0.0f) {
        why = name + " is not visible";
        return std::nullopt;
    }
    const Vec2 centre = rect->Center();
    const Screen& screen = Screen::Of(engine);
    // The far edges are outside: on a screen 800 wide, x = 799.5 passes and x = 800 does not.
    if (centre.x < 0 || centre.y < 0 || centre.x >= screen.Width() || centre.y >= screen.Height()) {
        why = name + " is off the screen";
        return std::nullopt;
    }
    const GameObject* hit = EventSystem::Of(engine).Raycast(centre);
    if (!IsSelfOrBelow(hit, *object)) {
        why = name +
              " does not take the tap: " + (hit ? hit->Name() + " is on top of it" : "nothing receives it");
        return std::nullopt;
    }
    // Comparing with false lets an element without a value pass; negating the optional would
    // instead test whether a value is there.
    if (ui::ButtonInteractable(*object) == false) {
        why = name + " is not interactable";
        return std::nullopt;
    }
    return centre;
}

}  // namespace purrfall

namespace purrfall {

namespace {
// A script's argument matches a scene call's: the same value, a whole number matching a number.
bool SameArg(const MethodArg& asked, const MethodArg& wired) {
    auto number = [](const MethodArg& a) -> std::optional<double> {
        if (const int* i = std::get_if<int>(&a)) return double(*i);
        if (const float* f = std::get_if<float>(&a)) return double(*f);
        return std::nullopt;
    };
    // An asked int 2 and a wired float 2.0 both become 2.0 and match. In the other cases type and
    // value must both agree.
    const auto x = number(asked), y = number(wired);
    if (x && y) return *x == *y;
    return asked == wired;
}
}  // namespace

const GameObject* DriverUi::TopElementAt(Engine& engine, Vec2 screenPoint) {
    return EventSystem::Of(engine).Raycast(screenPoint);
}

std::vector<const GameObject*> DriverUi::ButtonsCalling(Engine& engine, const std::string& method,
                                                        const std::optional<MethodArg>& arg) {
    std::vector<const GameObject*> found;
    std::function<void(const GameObject&)> visit = [&](const GameObject& object) {
        // Returning here leaves out the children too; the walk in Objects still goes down into
        // them.
        if (object.IsDestroying()) return;
        if (const Button* button = object.GetComponent<Button>()) {
            for (const ObjectCall& call : button->onClick)
                if (call.method == method && (!arg || SameArg(*arg, call.arg))) {
                    found.push_back(&object);
                    // A button with two matching calls is listed once. Hidden or disabled buttons
                    // are listed as well; ClickPointOf is where those are turned down.
                    break;
                }
        }
        for (ObjectHandle child : object.Children())
            if (const GameObject* c = engine.Get(child)) visit(*c);
    };
    for (const GameObject* root : engine.Roots()) visit(*root);
    return found;
}

}  // namespace purrfall
