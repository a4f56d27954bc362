#pragma once
// Global-instance base of settings assets: the first loaded asset of the type.
#include "engine/core/Assets.h"

namespace Plumwick::Base {

template <class T>
class SingletonAsset {
public:
    static T* Instance() {
        if (!_instance || !IsLoaded(_instance)) _instance = engine::Assets::First<T>();
        return _instance;
    }

private:
    static bool IsLoaded(T* asset) {
        for (T* a : engine::Assets::All<T>())
            if (a == asset) return true;
        return false;
    }
    static inline T* _instance = nullptr;
};

}  // namespace Plumwick::Base
