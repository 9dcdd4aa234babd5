/*
 * Carries out script calls on scene objects in the running engine. The constructor registers each
 * method under the name a script uses, and the hook from Installer creates the object that holds
 * the component when the app starts. Targets are looked up by name at each call, so no object is
 * kept between calls.
 */
#include "ShellProbe.h"

#include <sstream>

#include "engine/GameObject.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"

namespace purrfall::test {

namespace {
// A name the scene lacks throws with that name in the message, so callers can use the result
// without a null check.
GameObject& Named(Engine& engine, const std::string& name) {
    GameObject* o = engine.FindByName(name);
    if (!o) throw std::runtime_error("ShellProbe: no object " + name);
    return *o;
}
}  // namespace

ShellProbe::ShellProbe() {
    RegisterMethod("Show", &ShellProbe::Show);
    RegisterMethod("Hide", &ShellProbe::Hide);
    RegisterMethod("ScaleX", &ShellProbe::ScaleX);
    RegisterMethod("AnchorY", &ShellProbe::AnchorY);
    RegisterMethod("StandIn", &ShellProbe::StandIn);
    RegisterMethod("Resize", &ShellProbe::Resize);
}

AppStartHook ShellProbe::Installer() {
    return [](App& app) { app.GetEngine().CreateObject("shellProbe").AddComponent<ShellProbe>(); };
}

void ShellProbe::Show(const std::string& name) {
    Named(GetEngine(), name).SetActive(true);
}

void ShellProbe::Hide(const std::string& name) {
    Named(GetEngine(), name).SetActive(false);
}

void ShellProbe::ScaleX(const std::string& what) {
    std::istringstream in(what);
    std::string name;
    float x = 0;
    in >> name >> x;
    Named(GetEngine(), name).transform.localScale.x = x;
}

void ShellProbe::AnchorY(const std::string& what) {
    std::istringstream in(what);
    std::string name;
    float y = 0;
    in >> name >> y;
    RectTransform* rect = Named(GetEngine(), name).GetComponent<RectTransform>();
    // The x just read is passed back, so only the height changes.
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

void ShellProbe::StandIn(const std::string& name) {
    Engine& engine = GetEngine();
    if (engine.FindByName(name)) return;
    GameObject& panel = engine.CreateObject(name, engine.FindByName("Canvas"));
    panel.AddComponent<RectTransform>();
    panel.SetActive(false);
}

void ShellProbe::Resize(const std::string& size) {
    int w = 0, h = 0;
    char x = 0;
    // For "607x1080" the char swallows the x between the two numbers.
    std::istringstream(size) >> w >> x >> h;
    Screen& screen = Screen::Of(GetEngine());
    screen.SetGameArea({0, 0, w, h});
}

}  // namespace purrfall::test
