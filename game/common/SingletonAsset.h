#pragma once
// Global-instance base of settings assets: the first loaded asset of the type.
#include <cstdint>

#include "engine/core/Assets.h"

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

private:
    static inline T* _instance = nullptr;
    static inline std::uint64_t _version = ~std::uint64_t{0};
};

}  // namespace Plumwick::Base
