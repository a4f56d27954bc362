#pragma once
// Global-instance base of the game's managers: found in the scene, or created when missing.
#include <string>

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
        const std::string typeName = engine::ShortTypeName<T>();
        if (Singleton<>::Quitting) {
            engine::Log::Warning("[Singleton<" + typeName + ">] Instance will not be returned because the application is quitting.");
            return nullptr;
        }
        if (T* existing = _instance.get()) return existing;
        if (_looking) return nullptr;  // re-entered from the lookup itself
        engine::Scene* scene = engine::Scene::Current();
        if (!scene) return nullptr;
        _looking = true;
        std::vector<T*> found = scene->FindObjectsOfType<T>();
        if (found.empty()) {
            engine::Log::Warning("[Singleton<" + typeName +
                                 ">] An instance is needed in the scene and no existing instances were found, so a new instance will be created.");
            engine::GameObject* go = scene->CreateObject("(Singleton)" + typeName);
            _looking = false;
            T* created = go->AddComponent<T>();
            if (!_instance) _instance = created;
        } else {
            if (found.size() > 1) {
                engine::Log::Warning("[Singleton<" + typeName + ">] There should never be more than one Singleton of type " +
                                     typeName + " in the scene, but " + std::to_string(found.size()) +
                                     " were found. The first instance found will be used, and all others will be destroyed.");
                for (std::size_t i = 1; i < found.size(); ++i) scene->Destroy(found[i]);
            }
            _instance = found.front();
        }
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
    static inline engine::Ref<T> _instance;
    static inline bool _looking = false;
};

}  // namespace Plumwick::Base
