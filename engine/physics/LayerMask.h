#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {

// A set of the 32 object layers, one bit per layer, for filtering queries.
struct LayerMask {
    // Objects on this layer are skipped by ray and sphere casts unless a mask names it.
    static constexpr int kIgnoreRaycastLayer = 2;

    std::uint32_t value = 0;

    static constexpr LayerMask Nothing() { return {0u}; }
    static constexpr LayerMask Everything() { return {~0u}; }
    // What casts hit when no mask is given: every layer but kIgnoreRaycastLayer.
    static constexpr LayerMask DefaultRaycastLayers() { return {~(1u << kIgnoreRaycastLayer)}; }
    static constexpr LayerMask Layer(int layer) { return {1u << layer}; }
    static constexpr LayerMask GetMask(std::initializer_list<int> layers) {
        LayerMask mask;
        for (int layer : layers)
            mask.value |= 1u << layer;
        return mask;
    }

    constexpr bool Contains(int layer) const { return (value >> layer) & 1u; }
    constexpr LayerMask Without(int layer) const { return {value & ~(1u << layer)}; }

    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return {a.value | b.value}; }
    friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return {a.value & b.value}; }
    friend constexpr LayerMask operator~(LayerMask a) { return {~a.value}; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
