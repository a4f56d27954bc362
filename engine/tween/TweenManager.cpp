#include "engine/tween/TweenManager.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tween/SequenceCore.h"

namespace engine {
namespace {
constexpr std::size_t kPrefetchAhead = 8;

bool Targets(const TweenCore& core, Life life) {
    if (core.life == life || core.link == life) return true;
    if (auto* seq = dynamic_cast<const SequenceCore*>(&core))
        for (const auto& it : seq->items())
            if (it.tween && Targets(*it.tween, life)) return true;
    return false;
}
}  // namespace

TweenManager::TweenManager(Scene& scene) : _scene(scene) {}

TweenManager::~TweenManager() {
    // Handles may outlive the scene: leave them dead, and break any handle a callback holds.
    for (auto* list : {&_tweens, &_added, &_dropped})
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
    // One pass steps the tweens and closes the gaps the dead ones leave (entries between
    // `kept` and `i` are empty while it runs; Kill and Count skip them). Tweens killed from
    // callbacks of later ones are dropped next frame.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        // Thousands of tweens live scattered on the heap: ask for the next ones early.
        if (i + kPrefetchAhead < _tweens.size()) {
            if (const char* ahead = reinterpret_cast<const char*>(_tweens[i + kPrefetchAhead].get())) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
        }
        // ...and, once a tween fetched that way has arrived, what it writes to.
        if (i + kPrefetchAhead / 2 < _tweens.size()) {
            const TweenCore& soon = *_tweens[i + kPrefetchAhead / 2];
            soon.life.Prefetch();
            if (const void* target = soon.TargetAddress()) {
                __builtin_prefetch(target);
                __builtin_prefetch(static_cast<const char*>(target) + 64);
            }
        }
        if (Step(*_tweens[i], time)) {
            if (kept != i) _tweens[kept] = std::move(_tweens[i]);
            ++kept;
        } else {
            _dropped.push_back(std::move(_tweens[i]));
        }
    }
    _tweens.resize(kept);
    _stepping = false;
    for (auto& core : _dropped)
        if (!core->parent) core->Release();  // one nested in a sequence now belongs to it
    _dropped.clear();
    for (auto& core : _added) _tweens.push_back(std::move(core));
    _added.clear();
}

bool TweenManager::Step(TweenCore& core, const Time& time) {
    if (core.killed || core.parent) return false;
    if (!core.TargetsAlive()) {
        core.Kill();
        return false;
    }
    if (core.paused || core.complete) return true;
    double dt = core.unscaled ? time.unscaledDeltaTime : time.deltaTime;
    if (dt <= 0) return true;
    if (!core.Goto(core.position + dt, false)) {
        core.Kill();
        return false;
    }
    if (core.complete && core.autoKill) {
        core.Kill();
        return false;
    }
    return true;
}

int TweenManager::Kill(const Object& target, bool complete) {
    const Life life = target.LifeToken();
    int killed = 0;
    for (auto* list : {&_tweens, &_added}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (!(*list)[i]) continue;  // a gap of the step in progress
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
            if (!(*list)[i]) continue;  // a gap of the step in progress
            Tween handle((*list)[i]);
            if (!handle.core()->parent) handle.Kill(complete);
        }
}

std::size_t TweenManager::Count() const {
    std::size_t n = 0;
    for (const auto* list : {&_tweens, &_added})
        for (const auto& core : *list)
            if (core && !core->killed && !core->parent && core->TargetsAlive()) ++n;
    return n;
}

}  // namespace engine
