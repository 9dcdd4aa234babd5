/*
 * Plays short rumble patterns through a replaceable backend and counts them by type. Play hands
 * over a whole pattern at once, and AfterLateUpdate then gives the backend the frame time to step
 * through it.
 */
#include "services/Haptics.h"

#include "SdlControllerHaptics.h"
#include "engine/Engine.h"
#include "services/StateSections.h"

namespace purrfall {

const std::vector<RumbleStep>& HapticPattern(HapticType type) {
    // Success: two light, quick taps of the fast motor. Failure: one heavy, longer thud of the slow one.
    static const std::vector<RumbleStep> success{{0x1800, 0xA000, 45}, {0, 0, 60}, {0x1800, 0xC000, 45}};
    static const std::vector<RumbleStep> failure{{0xE000, 0x3000, 220}};
    return type == HapticType::Success ? success : failure;
}

Haptics::Haptics(Engine& e) : engine(e), backend(std::make_unique<SdlControllerHaptics>()) {
    engine.AddSystem(this);
    engine.Service<StateSections>().Add("haptics", [this] {
        return nlohmann::json{{"supported", IsSupported()},
                              {"enabled", enabled},
                              {"success", SentCount(HapticType::Success)},
                              {"failure", SentCount(HapticType::Failure)}};
    });
}

Haptics::~Haptics() {
    engine.RemoveSystem(this);
}

Haptics& Haptics::Of(Engine& engine) {
    return engine.Service<Haptics>();
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> b) {
    // Null is accepted: Play then returns false and ticks are skipped. The counts carry over.
    backend = std::move(b);
}

bool Haptics::IsSupported() const {
    return backend && backend->Supported();
}

bool Haptics::Play(HapticType type) {
    if (!enabled || !IsSupported()) return false;
    backend->Play(HapticPattern(type));
    ++sent[type == HapticType::Success ? 0 : 1];
    return true;
}

int Haptics::SentCount(HapticType type) const {
    return sent[type == HapticType::Success ? 0 : 1];
}

void Haptics::AfterLateUpdate() {
    // Ticks do not depend on enabled, so switching haptics off does not stop them.
    if (backend) backend->Tick(engine.GetTime().unscaledDeltaTime);
}

}  // namespace purrfall
