#include "engine/tween/TweenManager.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tween/SequenceCore.h"

namespace engine {
namespace {
bool Targets(const TweenCore& core, const Life* life) {
    if (core.life.get() == life || core.link.get() == life) return true;
    if (auto* seq = dynamic_cast<const SequenceCore*>(&core))
        for (const auto& it : seq->items())
            if (it.tween && Targets(*it.tween, life)) return true;
    return false;
}
}  // namespace

TweenManager::TweenManager(Scene& scene) : _scene(scene) {}

TweenManager::~TweenManager() {
    // Handles may outlive the scene: leave them dead, and break any handle a callback holds.
    for (auto* list : {&_tweens, &_added})
        for (auto& core : *list)
            if (core && !core->parent) {
                core->Kill();
                core->Release();
            }
}

Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
    (_stepping ? _added : _tweens).push_back(core);
    return Tween(std::move(core));
}

void TweenManager::OnFrame(Scene& scene, FrameStage stage) {
    if (stage != FrameStage::AfterRoutines) return;
    const Time& time = scene.time();
    _stepping = true;
    bool gone = false;  // anything to drop from the list
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        TweenCore* core = _tweens[i].get();
        if (core->killed || core->parent) {
            gone = true;
            continue;
        }
        if (!core->TargetsAlive()) {
            core->Kill();
            gone = true;
            continue;
        }
        if (core->paused || core->complete) continue;
        double dt = core->unscaled ? time.unscaledDeltaTime : time.deltaTime;
        if (dt <= 0) continue;
        if (!core->Goto(core->position + dt, false)) {
            core->Kill();
            gone = true;
            continue;
        }
        if (core->complete && core->autoKill) {
            core->Kill();
            gone = true;
        }
    }
    _stepping = false;
    // Tweens killed from callbacks of later ones are dropped next frame.
    if (gone) Compact();
    for (auto& core : _added) _tweens.push_back(std::move(core));
    _added.clear();
}

void TweenManager::Compact() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < _tweens.size(); ++r) {
        auto& core = _tweens[r];
        if (core->parent) continue;  // owned by its sequence now
        if (core->killed) {
            core->Release();
            continue;
        }
        if (w != r) _tweens[w] = std::move(core);
        ++w;
    }
    _tweens.resize(w);
}

int TweenManager::Kill(const Object& target, bool complete) {
    const Life* life = target.LifeToken().get();
    int killed = 0;
    for (auto* list : {&_tweens, &_added}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            Tween handle((*list)[i]);
            TweenCore& core = *handle.core();
            if (core.killed || core.parent || !Targets(core, life)) continue;
            handle.Kill(complete);
            ++killed;
        }
    }
    return killed;
}

void TweenManager::KillAll(bool complete) {
    for (auto* list : {&_tweens, &_added})
        for (std::size_t i = 0; i < list->size(); ++i) {
            Tween handle((*list)[i]);
            if (!handle.core()->parent) handle.Kill(complete);
        }
}

std::size_t TweenManager::Count() const {
    std::size_t n = 0;
    for (const auto* list : {&_tweens, &_added})
        for (const auto& core : *list)
            if (!core->killed && !core->parent && core->TargetsAlive()) ++n;
    return n;
}

}  // namespace engine
