#pragma once
// Global-instance base of the game's managers: found in the scene, or created when missing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

namespace Plumwick::Base {

template <class T = void>
class Singleton;

// The non-generic companion: set when the application quits, after which no instance is handed out.
template <>
class Singleton<void> {
public:
    static inline bool Quitting = false;
};

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (Singleton<>::Quitting) {
            engine::Log::Warning("[Singleton<" + TypeName() +
                                 ">] Instance will not be returned because the application is quitting.");
            return nullptr;
        }
        // Asked for every frame by many callers: the found instance is the fast path.
        if (T* existing = _instance.get()) return existing;
        if (_looking) return nullptr;  // re-entered from the lookup itself
        engine::Scene* scene = engine::Scene::Current();
        if (!scene) return nullptr;
        _looking = true;
        std::vector<T*> found = scene->FindObjectsOfType<T>();
        if (found.empty()) {
            _looking = false;
            // A scene that is being torn down gets no new managers.
            if (scene->IsClearing()) return nullptr;
            engine::Log::Warning(
                "[Singleton<" + TypeName() +
                ">] An instance is needed in the scene and no existing instances were found, so a new instance will be created.");
            engine::GameObject* go = scene->CreateObject("(Singleton)" + TypeName());
            // Unlocked before the component wakes, so its own start-up may ask for the instance.
            T* created = go->AddComponent<T>();
            if (!_instance && !created->IsDestroying()) _instance = created;
            return _instance.get();
        }
        if (found.size() > 1) {
            engine::Log::Warning(
                "[Singleton<" + TypeName() + ">] There should never be more than one Singleton of type " + TypeName() +
                " in the scene, but " + std::to_string(found.size()) +
                " were found. The first instance found will be used, and all others will be destroyed.");
            for (std::size_t i = 1; i < found.size(); ++i) scene->Destroy(found[i]);
        }
        _instance = found.front();
        _looking = false;
        return _instance.get();
    }

    // True when an instance exists right now, without creating one.
    static bool Exists() { return static_cast<bool>(_instance); }

protected:
    // Managers put their start-up work in OnAwake. A persistent singleton survives scene
    // changes; our game has a single scene, so the flag is kept only for what callers read.
    void Awake() final { OnAwake(); }
    virtual void OnAwake() {}
    bool _persistent = true;

private:
    static const std::string& TypeName() {
        static const std::string name = engine::ShortTypeName<T>();
        return name;
    }
    static inline engine::Ref<T> _instance;
    static inline bool _looking = false;
};

}  // namespace Plumwick::Base
