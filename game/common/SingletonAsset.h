#pragma once
// Global-instance base of settings assets: the first loaded asset of the type.
#include <cstdint>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Plumwick::Base {

template <class T>
class SingletonAsset {
public:
    static T* Instance() {
        // Looked at again only when the loaded assets changed since the last answer.
        std::uint64_t version = engine::Assets::Version();
        if (version != _version) {
            _version = version;
            if (!_instance || !engine::Assets::Contains<T>(_instance)) _instance = engine::Assets::First<T>();
        }
        return _instance;
    }

    // The loaded instance, or else the one in T::DefaultFile(), loaded when first asked for.
    // A broken file is tried once per state of the loaded assets, so it is reported once
    // rather than every frame something asks.
    static T* InstanceOrLoad() {
        if (T* loaded = Instance()) return loaded;
        if (_triedAt == engine::Assets::Version()) return nullptr;
        if (auto problem = T::TryLoadAsset(T::DefaultFile())) {
            engine::Log::Error(*problem);
            _triedAt = engine::Assets::Version();
            return nullptr;
        }
        return Instance();
    }

private:
    static inline T* _instance = nullptr;
    static inline std::uint64_t _version = ~std::uint64_t{0};
    static inline std::uint64_t _triedAt = ~std::uint64_t{0};
};

}  // namespace Plumwick::Base
