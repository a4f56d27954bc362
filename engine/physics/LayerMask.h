#pragma once
// Which layers (0..31) a physics query looks at: one bit per layer, bit n for layer n.
// Layers are the GameObject layer numbers; the names are a table the game fills at start-up
// so data and code can say "Ground" instead of 8.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    std::uint32_t Value = 0;

    constexpr LayerMask() = default;
    // A plain bit mask converts implicitly, so masks kept as integers pass straight through.
    constexpr LayerMask(std::uint32_t value) : Value(value) {}
    constexpr operator std::uint32_t() const { return Value; }

    static constexpr LayerMask Everything() { return LayerMask{0xFFFFFFFFu}; }
    static constexpr LayerMask Nothing() { return LayerMask{0u}; }
    // The bit of one layer; layers outside 0..31 have no bit and so are never matched.
    static constexpr std::uint32_t Bit(int layer) {
        return layer >= 0 && layer < kLayerCount ? (std::uint32_t{1} << layer) : 0u;
    }
    constexpr bool Contains(int layer) const { return (Value & Bit(layer)) != 0; }

    // The mask of the given layer numbers (out-of-range numbers add nothing).
    static constexpr LayerMask GetMask(std::initializer_list<int> layers) {
        std::uint32_t v = 0;
        for (int l : layers) v |= Bit(l);
        return LayerMask{v};
    }
    // The mask of the named layers; an unknown name adds nothing and logs a warning.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    // Layer names. Layer 0 is "Default" until renamed; the rest are empty until set.
    // NameToLayer returns -1 for a name no layer has; LayerToName "" for an unnamed layer.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // Returns false (and changes nothing) for a layer outside 0..31.
    static bool SetLayerName(int layer, std::string_view name);
    // Back to the start-up table (only "Default" named).
    static void ResetLayerNames();
};

}  // namespace engine
