/*
 * Checks when components wake, start, update and go away, and a few services around them:
 * transforms, single-instance components, calls by method name and random numbers. Apart from the
 * random-number test, each test builds its own Engine, drives it frame by frame and compares what
 * the probes wrote to a journal, or the object state, with what is expected. Journals are cleared
 * where setup entries would get in the way. A reference to an object holds good only until the
 * frame that removes it, so after that the tests ask through handles, a Ref or a name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "EngineTestSupport.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"

namespace purrfall::test {
namespace {

TEST(Lifecycle, AwakeEnableStartThenFrameCallbacksInOrder) {
    Journal j;
    Engine engine;
    ProbeSystem system(&j);
    engine.AddSystem(&system);
    // Outside a construction block, adding a component to an active object wakes and enables it at
    // once. Start waits for the next frame.
    engine.CreateObject("a").AddComponent<Probe>(&j, "a", true);
    EXPECT_EQ(j, (Journal{"a:awake", "a:enable"}));
    j.clear();
    engine.RunFrame(0.02);  // exactly one physics step
    // Start comes ahead of even the first fixed update, and the system's physics hook follows the
    // components' FixedUpdate. Moving any phase changes this list.
    EXPECT_EQ(j, (Journal{"a:start", "a:fixed", "physics", "a:update", "a:late", "tweens", "render"}));
}

TEST(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
    Journal j;
    Engine engine;
    GameObject& panel = engine.CreateObject("panel");
    panel.SetActive(false);
    // The child itself is never switched off; only its parent is. That alone must hold back Awake,
    // however many frames pass.
    GameObject& child = engine.CreateObject("child", &panel);
    child.AddComponent<Probe>(&j, "child");
    RunFrames(engine, 3);
    EXPECT_TRUE(j.empty());
    panel.SetActive(true);
    EXPECT_EQ(j, (Journal{"child:awake", "child:enable"}));
    panel.SetActive(false);
    panel.SetActive(true);
    RunFrames(engine, 1);
    // Awake appears once, while enable and disable follow each switch. Start is written once
    // although the probe was enabled twice, because no frame ran between the switches.
    EXPECT_EQ(j, (Journal{"child:awake", "child:enable", "child:disable", "child:enable", "child:start"}));
}

// Lookups are kept between frames: they must follow components added and hierarchies changed later.
TEST(Lifecycle, LookupsFollowAddedComponentsAndChangedHierarchies) {
    Journal j;
    Engine engine;
    GameObject& root = engine.CreateObject("root");
    GameObject& other = engine.CreateObject("other");
    GameObject& child = engine.CreateObject("child", &root);
    // Asking before the component exists gives the engine a chance to remember "not found"; the
    // same question after AddComponent must then find the probe.
    EXPECT_EQ(child.GetComponent<Probe>(), nullptr);
    Probe& probe = child.AddComponent<Probe>(&j, "child");
    EXPECT_EQ(child.GetComponent<Probe>(), &probe);
    // A lookup by base type finds the derived component too.
    EXPECT_EQ(child.GetComponent<Component>(), &probe);
    EXPECT_TRUE(child.ActiveInHierarchy());
    root.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The root is still off here, so the child can become active only through its new parent. An
    // answer remembered from the old parent would fail the next check.
    child.SetParent(&other, false);
    EXPECT_TRUE(child.ActiveInHierarchy());
    other.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_FALSE(probe.IsActiveAndEnabled());
    // Takes the child along, so child and probe must not be touched after the next frame. The
    // root, which the child has left, must still switch on normally.
    engine.Destroy(other.Handle());
    RunFrames(engine, 1);
    EXPECT_FALSE(root.ActiveInHierarchy());
    root.SetActive(true);
    EXPECT_TRUE(root.ActiveInHierarchy());
}

// Runs a replaceable action inside its own Update, so a test can change other objects in the
// middle of the phase.
class Switcher : public Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// A frame phase keeps the list of who takes part in it: an object or component switched on or off by an
// earlier update of the same phase takes part, or not, in that very phase.
TEST(Lifecycle, SwitchesMadeDuringAnUpdateCountInThatUpdate) {
    Journal j;
    Engine engine;
    // Created before the object it switches, so that its update comes earlier in the phase. The
    // expected counts rest on this order.
    Switcher& switcher = engine.CreateObject("first").AddComponent<Switcher>();
    GameObject& later = engine.CreateObject("later");
    Probe& probe = later.AddComponent<Probe>(&j, "later", true);
    // Gets Start out of the way, so each case below sees a plain update.
    RunFrames(engine, 1);
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool updates;
    };
    // The cases build on each other and can't be reordered: "still off" changes nothing and
    // expects no update because the case before it left the object off.
    const Case cases[] = {
        {"object off", [&] { later.SetActive(false); }, false},
        {"still off", [] {}, false},
        {"object on", [&] { later.SetActive(true); }, true},
        {"component off", [&] { probe.SetEnabled(false); }, false},
        {"component on", [&] { probe.SetEnabled(true); }, true},
        {"nothing", [] {}, true},
    };
    for (const Case& c : cases) {
        switcher.onUpdate = c.apply;
        j.clear();
        engine.RunFrame(FRAME);
        // Counts rather than searches, so an update delivered twice after switching on would fail
        // as well.
        EXPECT_EQ(std::count(j.begin(), j.end(), "later:update"), c.updates ? 1 : 0) << c.change;
    }
}

TEST(Lifecycle, ConstructionWakesEveryComponentAfterTheWholeTreeExists) {
    Journal j;
    Engine engine;
    // The builder captures the journal by reference and runs at Instantiate, not at registration,
    // so the journal must still exist then.
    engine.RegisterTemplate({"pair", [&](Engine& e) -> GameObject& {
                                 GameObject& root = e.CreateObject("pair");
                                 root.AddComponent<Probe>(&j, "first");
                                 EXPECT_TRUE(j.empty());  // nobody wakes half-built
                                 e.CreateObject("inner", &root).AddComponent<Probe>(&j, "second");
                                 return root;
                             }});
    GameObject& made = engine.Instantiate(*engine.FindTemplate("pair"), {10, 20}, nullptr);
    // The root's component wakes before the inner one, and each gets its enable straight after its
    // awake.
    EXPECT_EQ(j, (Journal{"first:awake", "first:enable", "second:awake", "second:enable"}));
    // The position is given to the root. The inner object has no offset of its own, so it ends up
    // at the same world point.
    EXPECT_EQ(made.FindChild("inner")->Position(), (Vec3{10, 20}));
}

TEST(Lifecycle, ObjectMadeDuringAFrameStartsBeforeItsFirstUpdate) {
    Journal j;
    Engine engine;
    auto& spawner = engine.CreateObject("spawner").AddComponent<Probe>(&j, "spawner");
    // Creates the object while the engine is already running Start callbacks, so the newcomer has
    // to be picked up within that same frame.
    spawner.onStart = [&](Probe&) { engine.CreateObject("late").AddComponent<Probe>(&j, "late", true); };
    RunFrames(engine, 1);
    const auto start = std::find(j.begin(), j.end(), "late:start");
    const auto update = std::find(j.begin(), j.end(), "late:update");
    ASSERT_NE(start, j.end());
    EXPECT_LT(start, update);
}

TEST(Destruction, ObjectIsMissingOnlyAfterTheFrameAndTakesItsChildren) {
    Journal j;
    Engine engine;
    GameObject& parent = engine.CreateObject("parent");
    GameObject& child = engine.CreateObject("child", &parent);
    auto& probe = child.AddComponent<Probe>(&j, "child");
    // Handles are copied out now because both references dangle once the frame has removed the
    // objects.
    const ObjectHandle parentHandle = parent.Handle(), childHandle = child.Handle();
    Ref<Probe> ref(&probe);

    engine.Destroy(parentHandle);
    engine.Destroy(parentHandle);  // twice is harmless
    EXPECT_TRUE(engine.IsAlive(childHandle)) << "still there until the end of the frame";
    // Destroy was called on the parent only; the mark reaches the child at once, though the child
    // is still alive.
    EXPECT_TRUE(child.IsDestroying());
    RunFrames(engine, 1);
    EXPECT_FALSE(engine.IsAlive(parentHandle));
    EXPECT_FALSE(engine.IsAlive(childHandle));
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.FindByName("child"), nullptr);
    // Two Destroy calls on the parent still give the child a single OnDestroy.
    EXPECT_EQ(std::count(j.begin(), j.end(), "child:destroy"), 1);

    // The slot is reused, but the old handle stays empty.
    GameObject& reused = engine.CreateObject("new");
    // Either freed slot may be handed out first. An equal index must not be enough for a handle to
    // count as alive, or old handles would point at the new object.
    EXPECT_EQ(reused.Handle().index == childHandle.index || reused.Handle().index == parentHandle.index,
              true);
    EXPECT_FALSE(engine.IsAlive(childHandle));
    EXPECT_FALSE(engine.IsAlive(parentHandle));
}

TEST(Transforms, ChildFollowsScaledRotatedParent) {
    Engine engine;
    GameObject& parent = engine.CreateObject("parent");
    parent.transform.localPosition = {100, 0};
    parent.transform.localScale = {2, 2, 1};
    parent.transform.localRotation = 90;
    GameObject& child = engine.CreateObject("child", &parent);
    child.transform.localPosition = {10, 0};
    // Scale, then rotate, then move: (10, 0) doubled is (20, 0), turned by 90 degrees is (0, 20),
    // and moved by the parent's (100, 0) is (100, 20).
    EXPECT_NEAR(child.Position().x, 100, 1e-4);
    EXPECT_NEAR(child.Position().y, 20, 1e-4);
    // Sets a world position, so the parent's transform has to be undone: the offset (-100, 0)
    // turned back is (0, 100), and halved gives a local (0, 50).
    child.SetPosition({0, 0});
    EXPECT_NEAR(child.Position().x, 0, 1e-4);
    EXPECT_NEAR(child.Position().y, 0, 1e-4);
    // With true the world pose is kept, so the child takes over what it used to inherit: scale 2
    // and rotation 90.
    child.SetParent(nullptr, true);
    EXPECT_NEAR(child.Position().x, 0, 1e-4);
    EXPECT_FLOAT_EQ(child.transform.localScale.x, 2);
    EXPECT_FLOAT_EQ(child.transform.localRotation, 90);
}

// Awake claims the shared instance and OnDestroy gives it up. When a second copy goes, the first
// must remain registered.
class Controller : public Component, public SingleInstance<Controller> {
protected:
    void Awake() override { ClaimInstance(*this); }
    void OnDestroy() override { ReleaseInstance(*this); }
};

TEST(SingleInstanceRule, SecondCopyDestroysItselfAndTheFirstStays) {
    Engine engine;
    auto& first = engine.CreateObject("first").AddComponent<Controller>();
    GameObject& second = engine.CreateObject("second");
    second.AddComponent<Controller>();
    RunFrames(engine, 1);
    EXPECT_EQ(Controller::instance, &first);
    // The test never asks for this; claiming the instance is what marks the object to survive
    // scene loads.
    EXPECT_TRUE(first.Object().SurvivesSceneLoads());
    EXPECT_EQ(engine.FindByName("second"), nullptr);
    // The instance is static and not tied to this engine, so the test also checks that destroying
    // the holder empties it.
    engine.Destroy(first.Handle());
    RunFrames(engine, 1);
    EXPECT_EQ(Controller::instance, nullptr);
}

TEST(MethodsByName, ArgumentsMustFit) {
    Journal j;
    Engine engine;
    GameObject& o = engine.CreateObject("o");
    o.AddComponent<Probe>(&j, "p");
    j.clear();
    struct Case {
        const char* method;
        MethodArg arg;
        bool ok;
        const char* wrote;
    };
    // An empty argument means a call without one, and a null "wrote" means the journal must stay
    // empty. A refused call must both return false and leave no trace.
    const Case cases[] = {
        {"Ping", {}, true, "p:ping"},      {"Ping", 3, false, nullptr},
        {"Take", 2.5f, true, "p:take 25"}, {"Take", 4, true, "p:take 40"},  // an int serves a float
        {"Take", {}, false, nullptr},      {"Take", std::string("x"), false, nullptr},
        {"Missing", {}, false, nullptr},
    };
    for (const Case& c : cases) {
        j.clear();
        EXPECT_EQ(o.CallMethod(c.method, c.arg), c.ok) << c.method << " with " << DescribeMethodArg(c.arg);
        EXPECT_EQ(j, c.wrote ? Journal{c.wrote} : Journal{}) << c.method;
    }
}

TEST(RandomNumbers, SeedReplaysAndRangesHoldTheirEnds) {
    Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::RangeInt(1, 6));
    Random::Seed(42);
    // The same seed must give the same 50 numbers in the same order.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::RangeInt(1, 6), first[i]);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::RangeInt(1, 6);
        ASSERT_GE(v, 1);
        // The integer range leaves out its upper end, so 1 to 6 yields 1 through 5. The float
        // range may return its upper end.
        ASSERT_LT(v, 6);
        sawLow |= v == 1;
        sawHigh |= v == 5;
        const float f = Random::RangeFloat(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range returns its bound.
    EXPECT_EQ(Random::RangeInt(3, 3), 3);
}

}  // namespace
}  // namespace purrfall::test

namespace purrfall::test {
namespace {

// A controller that fills a pool from a template while it wakes, as the game's controller does.
class PoolFiller : public Component {
public:
    explicit PoolFiller(Journal* j) : journal(j) {}
    // Counts this component's own Awake calls, so a second wake-up shows even though its copies
    // are counted apart.
    int awakes = 0;

protected:
    void Awake() override {
        ++awakes;
        Engine& engine = GetEngine();
        for (int i = 0; i < 3; ++i) {
            // The template must be registered before this component wakes, since the lookup result
            // is dereferenced directly.
            GameObject& copy = engine.Instantiate(*engine.FindTemplate("pop"), {0, 4000}, nullptr);
            // Written right after each Instantiate, so its place in the journal shows whether the
            // copy was already awake when the call returned.
            journal->push_back(copy.GetComponent<Probe>()->Enabled() ? "made" : "?");
        }
    }

private:
    Journal* journal;
};

TEST(Lifecycle, InstantiateInsideAwakeWakesTheCopyAtOnceAndNobodyTwice) {
    Journal j;
    Engine engine;
    engine.RegisterTemplate({"pop", [&](Engine& e) -> GameObject& {
                                 GameObject& o = e.CreateObject("pop");
                                 o.AddComponent<Probe>(&j, "pop");
                                 return o;
                             }});
    // Nothing wakes until EndConstruction. The controller's Awake then creates objects while the
    // engine is still waking the waiting ones, which is where a component could be woken twice or
    // missed.
    engine.BeginConstruction();
    auto& filler = engine.CreateObject("controller").AddComponent<PoolFiller>(&j);
    engine.CreateObject("other").AddComponent<Probe>(&j, "other");
    engine.EndConstruction();
    EXPECT_EQ(filler.awakes, 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "pop:awake"), 3);
    EXPECT_EQ(std::count(j.begin(), j.end(), "other:awake"), 1);
    // Each copy was awake before the controller's Awake went on to the next.
    EXPECT_EQ(j[0], "pop:awake");
    // The first copy writes "pop:awake" and "pop:enable" at 0 and 1, so the controller's note
    // lands at 2. Had the copy's wake-up been put off, the note would come first.
    EXPECT_EQ(j[2], "made") << ::testing::PrintToString(j);
}

}  // namespace
}  // namespace purrfall::test

namespace purrfall::test {
namespace {

TEST(Transforms, NothingIsInsideAnObjectScaledToZero) {
    Engine engine;
    GameObject& page = engine.CreateObject("page");
    page.transform.localScale = {0, 0, 1};
    const Vec3 local = page.InverseTransformPoint({10, 10});
    // Written as "not smaller" instead of "greater or equal" so that NaN passes as well:
    // comparisons with NaN are false. Infinity and huge values also count as outside.
    EXPECT_FALSE(std::abs(local.x) < 1e6f) << "a point must not land inside a collapsed object";
}

}  // namespace
}  // namespace purrfall::test
