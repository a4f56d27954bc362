#pragma once
// A mesh renderer's materials: a list like any other, which also keeps its first material's
// address beside it, inside the renderer. Drawing reads only that one, for every renderer in
// the scene each frame, and the list's own storage lies elsewhere on the heap: one cold read
// fewer per shape drawn.
#include <cstddef>
#include <vector>

#include "engine/render/Material.h"

namespace engine {

class MaterialSlots {
public:
    MaterialSlots() = default;
    MaterialSlots(std::vector<MaterialPtr> all) : _all(std::move(all)) { Refresh(); }
    MaterialSlots(const MaterialSlots& o) : _all(o._all) { Refresh(); }
    MaterialSlots(MaterialSlots&& o) noexcept : _all(std::move(o._all)) {
        Refresh();
        o.Refresh();
    }
    MaterialSlots& operator=(MaterialSlots&& o) noexcept {
        _all = std::move(o._all);
        Refresh();
        o.Refresh();
        return *this;
    }
    MaterialSlots& operator=(const MaterialSlots& o) {
        _all = o._all;
        Refresh();
        return *this;
    }
    MaterialSlots& operator=(std::vector<MaterialPtr> all) {
        _all = std::move(all);
        Refresh();
        return *this;
    }
    void assign(std::size_t count, const MaterialPtr& m) {
        _all.assign(count, m);
        Refresh();
    }
    void clear() {
        _all.clear();
        Refresh();
    }

    // The first material, or nullptr: read without touching the list's storage.
    const Material* first() const { return _first; }

    std::size_t size() const { return _all.size(); }
    bool empty() const { return _all.empty(); }
    const MaterialPtr& front() const { return _all.front(); }
    const MaterialPtr& operator[](std::size_t i) const { return _all[i]; }
    auto begin() const { return _all.begin(); }
    auto end() const { return _all.end(); }
    const std::vector<MaterialPtr>& all() const { return _all; }

    friend bool operator==(const MaterialSlots& a, const MaterialSlots& b) { return a._all == b._all; }
    friend bool operator==(const MaterialSlots& a, const std::vector<MaterialPtr>& b) { return a._all == b; }

private:
    void Refresh() { _first = _all.empty() ? nullptr : _all.front().get(); }

    const Material* _first = nullptr;  // first, so it lies next to what comes before the list
    std::vector<MaterialPtr> _all;
};

}  // namespace engine
