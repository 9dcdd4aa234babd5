// A reference to a scene object that turns empty when the object is destroyed. Handles never dangle:
// each slot of the scene carries a generation that changes when its object goes away.
#pragma once

#include <cstdint>
#include <functional>

namespace purrfall {

struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never a live generation: a default handle is empty

    bool IsNull() const { return generation == 0; }
    bool operator==(const ObjectHandle&) const = default;
};

}  // namespace purrfall

template <>
struct std::hash<purrfall::ObjectHandle> {
    std::size_t operator()(const purrfall::ObjectHandle& h) const noexcept {
        return (std::size_t(h.index) << 32) ^ h.generation;
    }
};
