/*
 * Checks everything that depends on time: waits inside sequences, timed calls by method name, and
 * the physics steps taken per frame. Each sequence is a coroutine that belongs to a component; the
 * engine resumes it at a set point of a frame until it finishes, throws, is stopped or loses its
 * owner. Tests run a known number of fixed-length frames, so they can name the frame or journal
 * position where something must happen. Game-time waits follow the time scale and real-time waits
 * do not. The wait pool is shared by all tests in the process, unlike the engines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineTestSupport.h"

namespace purrfall::test {
namespace {

// Frames until a 1 s wait of each clock ends, at each time scale.
struct ClockCase {
    float timeScale;
    int gameSecondFrames;  // -1: never within the 200 frames run
    int realSecondFrames;
};

class ClockTest : public ::testing::TestWithParam<ClockCase> {};

// The coroutine keeps only a reference to the wait, so the caller's object must last until
// co_await has read it. The engine and the result pointer must outlive the whole sequence.
Sequence WaitThenNote(const Wait& wait, int* resumedAtFrame, Engine* engine) {
    co_await wait;
    *resumedAtFrame = int(engine->GetTime().frameCount);
}

TEST_P(ClockTest, WaitsAndTimedCallsFollowTheirClock) {
    const ClockCase c = GetParam();
    Journal j;
    Engine engine;
    auto& probe = engine.CreateObject("o").AddComponent<Probe>(&j, "o");
    engine.SetTimeScale(c.timeScale);
    // Stays at -1 if the wait never ends, which is also what the cases expect for a game second at
    // time scale 0.
    int gameResumed = -1, realResumed = -1;
    probe.StartSequence(WaitThenNote(WaitPool::Seconds(1.0f), &gameResumed, &engine));
    probe.StartSequence(WaitThenNote(Wait::RealSeconds(1.0), &realResumed, &engine));
    probe.Invoke("Ping", 1.0f);
    int pingFrame = -1;
    for (int f = 1; f <= 200; ++f) {
        engine.RunFrame(FRAME);
        // Keeps the first frame in which the entry shows up; later frames leave it alone.
        if (pingFrame < 0 && std::count(j.begin(), j.end(), "o:ping")) pingFrame = f;
    }
    EXPECT_EQ(gameResumed, c.gameSecondFrames);
    EXPECT_EQ(pingFrame, c.gameSecondFrames);
    EXPECT_EQ(realResumed, c.realSecondFrames);
}

// A game second takes 60 frames divided by the scale: 48 at 1.25 and 30 at 2. At 0 game time
// stands still, while the real second still takes 60 frames.
INSTANTIATE_TEST_SUITE_P(TimeScales, ClockTest,
                         ::testing::Values(ClockCase{1.0f, 60, 60}, ClockCase{1.25f, 48, 60},
                                           ClockCase{0.0f, -1, 60}, ClockCase{2.0f, 30, 60}));

TEST(TimedCalls, CancelByNameLeavesTheOthers) {
    Journal j;
    Engine engine;
    auto& probe = engine.CreateObject("o").AddComponent<Probe>(&j, "o");
    probe.Invoke("Ping", 0.5f);
    probe.Invoke("Take", 0.5f);  // wrong arity for a timed call: logged, nothing else
    EXPECT_TRUE(probe.IsInvoking("Ping"));
    probe.CancelInvoke("Ping");
    EXPECT_FALSE(probe.IsInvoking("Ping"));
    // The 60 frames below cover both the cancelled 0.5 s call and this one, so a count of exactly
    // 1 shows that the cancelled call stayed away and that cancelling does not block later calls
    // of the same name.
    probe.Invoke("Ping", 0.25f);
    RunFrames(engine, 60);
    EXPECT_EQ(std::count(j.begin(), j.end(), "o:ping"), 1);
    probe.Invoke("Ping", 0.1f);
    probe.CancelAllInvokes();
    // Half a second, well past the 0.1 s of the cancelled call; the count must not move.
    RunFrames(engine, 30);
    EXPECT_EQ(std::count(j.begin(), j.end(), "o:ping"), 1);
}

TEST(TimedCalls, DestroyedOwnerIsNeverCalled) {
    Journal j;
    Engine engine;
    auto& probe = engine.CreateObject("o").AddComponent<Probe>(&j, "o");
    probe.Invoke("Ping", 0.1f);
    // The call is due after about six frames, but the object is gone at the end of the first.
    engine.Destroy(probe.Handle());
    RunFrames(engine, 30);
    EXPECT_EQ(std::count(j.begin(), j.end(), "o:ping"), 0);
}

Sequence Steps(Journal* j) {
    j->push_back("seq:begin");
    co_await WaitPool::PhysicsStep();
    j->push_back("seq:after-physics");
    co_await WaitPool::EndOfFrame();
    j->push_back("seq:end-of-frame");
    co_await Wait::NextFrame();
    j->push_back("seq:next-frame");
}

TEST(Sequences, PhysicsAndEndOfFrameWaitsResumeAtTheirPoints) {
    Journal j;
    Engine engine;
    ProbeSystem system(&j);
    engine.AddSystem(&system);
    auto& probe = engine.CreateObject("o").AddComponent<Probe>(&j, "o", true);
    // Lets awake, enable, start and a first round of frame callbacks pass, so the cleared journal
    // holds just the sequence and two regular frames.
    RunFrames(engine, 1);
    j.clear();
    probe.StartSequence(Steps(&j));
    // 0.02 s is one physics step, so each of the two frames shows "physics" once.
    engine.RunFrame(0.02);
    engine.RunFrame(0.02);
    // The three waits resume at different points: after the physics hook, after render, and in the
    // following frame between Update and LateUpdate.
    EXPECT_EQ(j, (Journal{"seq:begin", "o:fixed", "physics", "seq:after-physics", "o:update", "o:late",
                          "tweens", "render", "seq:end-of-frame", "o:fixed", "physics", "o:update",
                          "seq:next-frame", "o:late", "tweens", "render"}));
    EXPECT_EQ(engine.RunningSequenceCount(), 0u);
}

// Never returns by itself; it ends when it is stopped or its owner goes, while suspended in the
// wait.
Sequence Forever(int* ticks) {
    while (true) {
        co_await WaitPool::Seconds(0.1f);
        ++*ticks;
    }
}

TEST(Sequences, StopWithTheirObjectOrByHandle) {
    Journal j;
    Engine engine;
    auto& a = engine.CreateObject("a").AddComponent<Probe>(&j, "a");
    auto& b = engine.CreateObject("b").AddComponent<Probe>(&j, "b");
    int aTicks = 0, bTicks = 0;
    a.StartSequence(Forever(&aTicks));
    const SequenceHandle bSeq = b.StartSequence(Forever(&bTicks));
    // About 0.217 s, enough for two ticks of 0.1 s and not for a third.
    RunFrames(engine, 13);
    EXPECT_EQ(aTicks, 2);
    engine.Destroy(a.Handle());
    b.StopSequence(bSeq);
    EXPECT_FALSE(b.IsSequenceRunning(bSeq));
    // Another second would add about ten ticks to a sequence that was still running. Here b stays
    // alive, so its count tests the handle alone.
    RunFrames(engine, 60);
    EXPECT_EQ(aTicks, 2);
    EXPECT_EQ(bTicks, 2);
    EXPECT_EQ(engine.RunningSequenceCount(), 0u);
}

// Stopping must not destroy the frame while its code is still running. The step after the second
// wait is the one that must never be reached.
Sequence StopsItself(Component* self, int* after) {
    co_await Wait::NextFrame();
    self->StopAllSequences();  // the running sequence ends at its next wait
    co_await Wait::NextFrame();
    ++*after;
}

TEST(Sequences, ASequenceMayStopItselfAndConditionsAreRechecked) {
    Journal j;
    Engine engine;
    auto& o = engine.CreateObject("o").AddComponent<Probe>(&j, "o");
    auto& other = engine.CreateObject("other").AddComponent<Probe>(&j, "other");
    int after = 0;
    o.StartSequence(StopsItself(&o, &after));
    bool open = false;
    int resumed = 0;
    // The lambda captures nothing and takes pointers as parameters. Parameters are copied into the
    // coroutine frame, while captures would stay in the closure, a temporary that is gone before
    // the sequence resumes.
    other.StartSequence([](bool* gate, int* n) -> Sequence {
        co_await Wait::Until([gate] { return *gate; });
        ++*n;
    }(&open, &resumed));
    RunFrames(engine, 5);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(resumed, 0);
    open = true;
    // The condition is tested again each frame, so one frame after the gate opens is enough.
    RunFrames(engine, 1);
    EXPECT_EQ(resumed, 1);
}

// What a sequence holds goes exactly once, and in order: its wait's condition (with all it captured) when
// the wait is over or the sequence stops, then its frame. A frame's destructor may stop sequences itself.
struct Lifetimes {
    int guards = 0;             // frame locals destroyed
    int released = 0;           // conditions' captures destroyed
    bool releasedLate = false;  // a capture outlived the frame's locals
    int resumed = 0;
};
// Its destructor stops the owner's sequences while one of them is being torn down. If that
// destroyed the same frame again, guards would reach 2.
struct FrameGuard {
    Component* owner;
    Lifetimes* note;
    ~FrameGuard() {
        ++note->guards;
        owner->StopAllSequences();
    }
};
// Can't be copied, so one release means one object. Closures share it through a shared_ptr, and it
// goes when the last copy of the condition does.
struct Captured {
    explicit Captured(Lifetimes* n) : note(n) {}
    Captured(const Captured&) = delete;
    Lifetimes* note;
    ~Captured() {
        ++note->released;
        // The guard has already gone, so some copy of the condition outlived the frame's locals.
        if (note->guards > 0) note->releasedLate = true;
    }
};

Sequence GuardedUntil(Component* owner, bool* gate, Lifetimes* note) {
    // Declared before the wait because locals are destroyed in reverse order: the local wait goes
    // first, the guard last.
    FrameGuard guard{owner, note};
    // Made before the co_await: GCC 12 destroys a closure that owns its captures twice when it is built in
    // the co_await expression itself.
    const Wait open = Wait::Until([held = std::make_shared<Captured>(note), gate] { return *gate; });
    co_await open;
    ++note->resumed;
}

// Takes the same arguments as GuardedUntil but ignores the gate. It has no condition, so nothing
// is ever counted as released.
Sequence GuardedRealSeconds(Component* owner, bool*, Lifetimes* note) {
    FrameGuard guard{owner, note};
    co_await Wait::RealSeconds(0.5);
    ++note->resumed;
}

TEST(Sequences, WhatASequenceHoldsGoesOnceAndInOrder) {
    enum class End { Finishes, Stopped, ObjectDestroyed };
    for (const bool onCondition : {true, false})
        for (const End end : {End::Finishes, End::Stopped, End::ObjectDestroyed}) {
            SCOPED_TRACE(std::string(onCondition ? "Until" : "RealSeconds") + ", end " +
                         std::to_string(int(end)));
            Journal j;
            Engine engine;
            auto& o = engine.CreateObject("o").AddComponent<Probe>(&j, "o");
            bool gate = false;
            Lifetimes note;
            const SequenceHandle h = o.StartSequence(onCondition ? GuardedUntil(&o, &gate, &note)
                                                                 : GuardedRealSeconds(&o, &gate, &note));
            // Three frames are 0.05 s and the gate is closed, so both kinds of sequence are still
            // waiting when the ending is chosen.
            RunFrames(engine, 3);
            if (end == End::Finishes) {
                gate = true;
                // One loop serves both kinds: the open gate frees the condition, and 40 frames,
                // about 0.67 s, outlast the 0.5 s wait.
                RunFrames(engine, 40);
                EXPECT_EQ(note.resumed, 1);
            } else if (end == End::Stopped) {
                o.StopSequence(h);
            } else {
                engine.Destroy(o.Object().Handle());
            }
            // Gives the destroyed object the end of a frame in which to be removed; the counts
            // must also hold after the other two endings.
            RunFrames(engine, 2);
            EXPECT_EQ(note.guards, 1);
            EXPECT_EQ(note.released, onCondition ? 1 : 0);
            EXPECT_FALSE(note.releasedLate);
            EXPECT_EQ(engine.RunningSequenceCount(), 0u);
        }
}

TEST(Sequences, AnExceptionEndsOnlyThatSequence) {
    Journal j;
    Engine engine;
    auto& o = engine.CreateObject("o").AddComponent<Probe>(&j, "o");
    int ticks = 0;
    o.StartSequence([]() -> Sequence {
        co_await Wait::NextFrame();
        throw std::runtime_error("broken step");
    }());
    o.StartSequence(Forever(&ticks));
    // Half a second: the sequence that throws ends in the first frames, and the other must go on
    // ticking past it.
    RunFrames(engine, 30);
    EXPECT_EQ(engine.RunningSequenceCount(), 1u);
    EXPECT_GT(ticks, 2);
}

TEST(WaitPoolTable, OneWaitObjectPerDistinctDuration) {
    // Other tests may already have filled the shared pool, so the count is compared with its value
    // here. At most two are added, as either duration may exist already.
    const std::size_t before = WaitPool::DurationCount();
    const Wait& half = WaitPool::Seconds(0.5f);
    EXPECT_EQ(&half, &WaitPool::Seconds(0.5f));
    EXPECT_NE(&half, &WaitPool::Seconds(0.25f));
    // Read after another duration was added, so the reference must survive the pool's growth. The
    // comparison can be exact because 0.5 has an exact float value.
    EXPECT_EQ(half.Seconds(), 0.5);
    EXPECT_LE(WaitPool::DurationCount(), before + 2);
    EXPECT_EQ(&WaitPool::EndOfFrame(), &WaitPool::EndOfFrame());
    EXPECT_EQ(&WaitPool::PhysicsStep(), &WaitPool::PhysicsStep());
}

TEST(FrameClock, PhysicsStepsAtFiftyPerGameSecondAndAtLeastOncePerPlayingFrame) {
    Journal j;
    Engine engine;
    ProbeSystem system(&j);
    engine.AddSystem(&system);
    engine.SetTimeScale(1.25f);
    int framesWithoutStep = 0;
    for (int f = 0; f < 120; ++f) {
        const auto before = std::count(j.begin(), j.end(), "physics");
        engine.RunFrame(FRAME);
        // At scale 1.25 a frame is about 0.0208 s of game time, a little over one step, so none
        // may go without. 125 steps in 120 frames means some frames take two.
        if (std::count(j.begin(), j.end(), "physics") == before) ++framesWithoutStep;
    }
    EXPECT_EQ(std::count(j.begin(), j.end(), "physics"), 125);  // 2 s × 1.25 ÷ 0.02
    EXPECT_EQ(framesWithoutStep, 0);
    EXPECT_NEAR(engine.GetTime().time, 2.5, 1e-9);
    EXPECT_NEAR(engine.GetTime().unscaledTime, 2.0, 1e-9);
    engine.SetTimeScale(0.0f);
    j.clear();
    RunFrames(engine, 10);
    EXPECT_EQ(std::count(j.begin(), j.end(), "physics"), 0);
}

}  // namespace
}  // namespace purrfall::test
