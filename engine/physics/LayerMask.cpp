/*
 * Keeps the one table of layer names and looks names up in it to build masks. A mask holds only
 * bits, so renaming a layer later leaves masks already built as they were.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::array<std::string, LayerMask::kLayerCount>& Names() {
    // A function-local static is built on the first call, so the table is ready even for code that
    // runs before main.
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t v = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask.GetMask: no layer is named '" + std::string(name) + "'");
            continue;
        }
        v |= Bit(layer);
    }
    return LayerMask{v};
}

int LayerMask::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed layer, which is 1 in the start-up
    // table.
    if (name.empty()) return -1;
    const auto& table = Names();
    // SetLayerName accepts duplicates, so the lowest layer wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (table[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) return false;
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

void LayerMask::ResetLayerNames() {
    auto& table = Names();
    for (auto& n : table) n.clear();
    table[0] = "Default";
}

}  // namespace engine
