// Every button of the loaded game does something: each call in its onClick names an object that exists and a
// method some component of that object registers, and no button only plays the click sound. The audit walks
// every object, shown or hidden, once the home screen is up and again in a game (the box's own scene).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DriverFixture.h"
#include "app/App.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "ui/Button.h"

namespace purrfall::test {
namespace {

std::string PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// The target a call reaches, found as a click finds it: in the caller's own root tree, then anywhere.
GameObject* TargetOf(Engine& engine, GameObject& caller, const ObjectCall& call) {
    if (call.target.empty()) return &caller;
    GameObject* root = &caller;
    while (root->Parent()) root = root->Parent();
    if (root->Name() == call.target) return root;
    if (GameObject* found = root->FindDescendant(call.target)) return found;
    return engine.FindByName(call.target);
}

bool Registers(const GameObject& object, const std::string& method) {
    for (const auto& component : object.Components())
        if (component->HasMethod(method)) return true;
    return false;
}

// Called from the script; each finding is one line "path: what is wrong".
class ButtonAudit : public Component {
public:
    static inline std::vector<std::string> findings;
    static inline std::size_t buttons = 0;

    ButtonAudit() { RegisterMethod("Run", &ButtonAudit::Run); }

    void Run() {
        for (GameObject* root : GetEngine().Roots()) Walk(*root);
    }

private:
    void Walk(GameObject& object) {
        for (Button* button : object.GetComponents<Button>()) Check(object, *button);
        for (ObjectHandle child : object.Children())
            if (GameObject* c = GetEngine().Get(child)) Walk(*c);
    }

    void Check(GameObject& object, const Button& button) {
        ++buttons;
        const std::string path = PathOf(object);
        bool doesSomething = false;
        for (const ObjectCall& call : button.onClick) {
            if (call.method != "ButtonSound") doesSomething = true;
            GameObject* target = TargetOf(GetEngine(), object, call);
            if (!target)
                findings.push_back(path + ": calls " + call.method + " on \"" + call.target +
                                   "\", which does not exist");
            else if (!Registers(*target, call.method))
                findings.push_back(path + ": calls " + call.method + " on \"" + target->Name() +
                                   "\", which has no such method");
        }
        if (!doesSomething && !Waived(object.Name()))
            findings.push_back(path + ": only plays the click sound");
    }

    // Buttons whose action is wired in code rather than in the scene.
    static bool Waived(const std::string& name) {
        // The game-over advert button: shown only when a rewarded advert is ready, and the advert service
        // binds its action.
        static const std::set<std::string> WAIVED = {"gameoverADButton1"};
        return WAIVED.count(name) != 0;
    }
};

class ButtonWiring : public DriverFixture {};

TEST_F(ButtonWiring, EveryButtonCallsAMethodItsTargetHas) {
    ButtonAudit::findings.clear();
    ButtonAudit::buttons = 0;
    const ScriptRun run = RunScript(
        "savefile set TutorialCheck bool true\nrestart\n"
        "waituntil objects.startButtonPanel.active == true timeout 8\nwait 0.5\n"
        "call ButtonAudit.Run\n"
        "click normalPlayButton\nwaituntil controller.gameStartCheck == true timeout 5\nwait 0.5\n"
        "call ButtonAudit.Run\n",
        {}, [](App& app) { app.GetEngine().CreateObject("ButtonAudit").AddComponent<ButtonAudit>(); });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GT(ButtonAudit::buttons, 200u);  // the whole scene was walked, twice
    std::string all;
    for (const std::string& f :
         std::set<std::string>(ButtonAudit::findings.begin(), ButtonAudit::findings.end()))
        all += f + "\n";
    EXPECT_TRUE(ButtonAudit::findings.empty()) << all;
}

}  // namespace
}  // namespace purrfall::test
