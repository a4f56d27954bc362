#pragma once
// Loaded settings assets by type: the "first loaded asset of type T" lookups read from here.
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Assets {
public:
    template <class T>
    static T* Add(std::shared_ptr<T> asset) {
        T* raw = asset.get();
        Store()[typeid(T)].push_back(std::static_pointer_cast<void>(std::move(asset)));
        ++VersionCounter();
        return raw;
    }
    template <class T>
    static T* First() {
        auto& s = Store();
        auto it = s.find(typeid(T));
        if (it == s.end() || it->second.empty()) return nullptr;
        return static_cast<T*>(it->second.front().get());
    }
    template <class T>
    static std::vector<T*> All() {
        std::vector<T*> out;
        auto it = Store().find(typeid(T));
        if (it != Store().end())
            for (auto& p : it->second) out.push_back(static_cast<T*>(p.get()));
        return out;
    }
    template <class T>
    static void Remove() {
        Store().erase(typeid(T));
        ++VersionCounter();
    }
    static void Clear() {
        Store().clear();
        ++VersionCounter();
    }
    // True while this asset is loaded.
    template <class T>
    static bool Contains(const T* asset) {
        auto it = Store().find(typeid(T));
        if (it == Store().end()) return false;
        for (auto& p : it->second)
            if (p.get() == asset) return true;
        return false;
    }
    // Changes whenever an asset is added or removed, so cached lookups know when to look again.
    static std::uint64_t Version() { return VersionCounter(); }

private:
    static std::uint64_t& VersionCounter() {
        static std::uint64_t version = 0;
        return version;
    }
    static std::unordered_map<std::type_index, std::vector<std::shared_ptr<void>>>& Store() {
        static std::unordered_map<std::type_index, std::vector<std::shared_ptr<void>>> store;
        return store;
    }
};

}  // namespace engine
