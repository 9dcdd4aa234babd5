#include "SequenceRunner.h"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

#include "engine/Component.h"
#include "engine/Log.h"

namespace purrfall {

namespace {
// Waits on game or real seconds count as due this close to their time: frame times are sums of 1/60.
constexpr double DUE_TOLERANCE = 1e-6;
}  // namespace

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A sequence stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A sequence stopped on an unknown exception");
    }
}

Sequence::Sequence(Sequence&& other) noexcept : handle(std::exchange(other.handle, {})) {}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle) handle.destroy();
}

Sequence::Handle Sequence::Release() {
    return std::exchange(handle, {});
}

Wait Wait::Until(std::function<bool()> condition) {
    Wait w(WaitKind::Condition, 0.0);
    w.condition = std::make_shared<std::function<bool()>>(std::move(condition));
    return w;
}

void Wait::Awaiter::await_suspend(Sequence::Handle h) const {
    auto& promise = h.promise();
    if (promise.runner) promise.runner->Suspend(promise.id, wait);
}

// ---- WaitPool

namespace {
struct SecondsWait : Wait {
    explicit SecondsWait(double s) : Wait(WaitKind::GameSeconds, s) {}
};
struct FixedWait : Wait {
    explicit FixedWait(WaitKind k) : Wait(k, 0.0) {}
};
std::unordered_map<float, std::unique_ptr<SecondsWait>>& SecondsTable() {
    static std::unordered_map<float, std::unique_ptr<SecondsWait>> table = [] {
        std::unordered_map<float, std::unique_ptr<SecondsWait>> t;
        t.reserve(100);
        return t;
    }();
    return table;
}
}  // namespace

const Wait& WaitPool::Seconds(float seconds) {
    auto& table = SecondsTable();
    auto it = table.find(seconds);
    if (it == table.end()) it = table.emplace(seconds, std::make_unique<SecondsWait>(seconds)).first;
    return *it->second;
}

const Wait& WaitPool::EndOfFrame() {
    static const FixedWait wait(WaitKind::EndOfFrame);
    return wait;
}

const Wait& WaitPool::PhysicsStep() {
    static const FixedWait wait(WaitKind::PhysicsStep);
    return wait;
}

std::size_t WaitPool::DurationCount() {
    return SecondsTable().size();
}

// ---- SequenceRunner

SequenceRunner::SequenceRunner(const Time& t) : time(t) {}

SequenceRunner::~SequenceRunner() {
    // Taken out first: what a frame holds may stop sequences as it goes, and finds none left.
    auto entries = std::move(byId);
    byId.clear();
    order.clear();
    for (auto& [id, e] : entries) {
        e->condition.reset();
        if (e->handle) e->handle.destroy();
    }
}

SequenceHandle SequenceRunner::Start(Component& owner, Sequence sequence) {
    auto handle = sequence.Release();
    if (!handle) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId++;
    entry->handle = handle;
    entry->owner = &owner;
    handle.promise().runner = this;
    handle.promise().id = entry->id;
    Entry& e = *entry;
    order.push_back(e.id);
    byId.emplace(e.id, std::move(entry));
    const std::uint64_t id = e.id;
    Step(e);
    return SequenceHandle{id};
}

void SequenceRunner::Suspend(std::uint64_t id, const Wait& wait) {
    auto it = byId.find(id);
    if (it == byId.end()) return;
    Entry& e = *it->second;
    e.kind = wait.Kind();
    e.waitFrame = time.frameCount;
    e.condition = wait.condition;
    switch (wait.Kind()) {
        case WaitKind::GameSeconds:
            e.resumeAt = time.time + wait.Seconds();
            break;
        case WaitKind::RealSeconds:
            e.resumeAt = time.unscaledTime + wait.Seconds();
            break;
        default:
            e.resumeAt = 0.0;
            break;
    }
}

void SequenceRunner::Stop(std::uint64_t id) {
    auto it = byId.find(id);
    if (it == byId.end()) return;
    if (it->second->running) {
        it->second->stopped = true;  // destroyed when it suspends
        return;
    }
    Remove(id);
}

void SequenceRunner::StopOwner(const Component* owner) {
    std::vector<std::uint64_t> ids;
    for (auto& [id, e] : byId)
        if (e->owner == owner) ids.push_back(id);
    for (auto id : ids) Stop(id);
}

bool SequenceRunner::IsRunning(std::uint64_t id) const {
    auto it = byId.find(id);
    return it != byId.end() && !it->second->stopped;
}

bool SequenceRunner::IsDue(const Entry& e, Phase phase) const {
    if (e.stopped) return false;
    switch (e.kind) {
        case WaitKind::PhysicsStep:
            return phase == Phase::PhysicsStep;
        case WaitKind::EndOfFrame:
            return phase == Phase::EndOfFrame;
        default:
            break;
    }
    // The remaining waits resume after the updates, never in the frame in which they began.
    if (phase != Phase::AfterUpdate || time.frameCount <= e.waitFrame) return false;
    switch (e.kind) {
        case WaitKind::GameSeconds:
            return time.time + DUE_TOLERANCE >= e.resumeAt;
        case WaitKind::RealSeconds:
            return time.unscaledTime + DUE_TOLERANCE >= e.resumeAt;
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Condition:
            return !e.condition || (*e.condition)();
        default:
            return false;
    }
}

void SequenceRunner::Step(Entry& e) {
    const std::uint64_t id = e.id;
    e.running = true;
    // The wait is over: its condition (and all it holds) goes with the wait itself, in the sequence.
    e.condition.reset();
    e.handle.resume();
    auto it = byId.find(id);
    if (it == byId.end()) return;
    it->second->running = false;
    if (it->second->handle.done() || it->second->stopped) Remove(id);
}

void SequenceRunner::Remove(std::uint64_t id) {
    auto it = byId.find(id);
    if (it == byId.end()) return;
    // Out of the tables before its frame goes: destroying the frame runs the destructors of what the
    // sequence holds, which may stop sequences (this one too) or start new ones.
    std::unique_ptr<Entry> entry = std::move(it->second);
    byId.erase(it);
    order.erase(std::remove(order.begin(), order.end(), id), order.end());
    // A condition may hold on to what lives in the frame: it lets go first.
    entry->condition.reset();
    if (entry->handle) entry->handle.destroy();
}

void SequenceRunner::Resume(Phase phase) {
    // Only the sequences waiting when the pass begins; those that wait again resume at a later pass.
    std::vector<std::uint64_t> due;
    for (auto id : order) {
        auto it = byId.find(id);
        if (it != byId.end() && !it->second->running && IsDue(*it->second, phase)) due.push_back(id);
    }
    for (auto id : due) {
        auto it = byId.find(id);
        if (it == byId.end() || it->second->stopped) continue;
        // A condition may have been settled by an earlier sequence of this pass; the wait stands as it was.
        Step(*it->second);
    }
}

}  // namespace purrfall
