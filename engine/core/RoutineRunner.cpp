#include "engine/core/RoutineRunner.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    frame = scene ? scene->time().frameCount : 0;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::GameTime;
    until = (scene ? scene->time().time : 0.0) + w.seconds;
    frame = scene ? scene->time().frameCount : 0;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::RealTime;
    until = (scene ? scene->time().unscaledTime : 0.0) + w.seconds;
    frame = scene ? scene->time().frameCount : 0;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    condition = std::move(w.condition);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    wait = WaitKind::While;
    condition = std::move(w.condition);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    wait = WaitKind::Child;
    child = nested.Release();
    return {};
}

RoutineRunner::~RoutineRunner() {
    for (auto& e : _entries) DestroyStack(e);
}

void RoutineRunner::DestroyStack(Entry& e) {
    while (!e.stack.empty()) {
        e.stack.back().destroy();
        e.stack.pop_back();
    }
}

RoutineId RoutineRunner::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    h.promise().scene = &_scene;
    Entry e;
    e.id = _nextId++;
    e.owner = owner;
    if (owner) e.ownerLife = owner->LifeToken();
    e.stack.push_back(h);
    _entries.push_back(std::move(e));
    RoutineId id = _entries.back().id;
    Step(_entries.size() - 1);
    return id;
}

bool RoutineRunner::Ready(const Entry& e) const {
    const auto& p = e.stack.back().promise();
    const Time& t = _scene.time();
    switch (p.wait) {
        case Routine::WaitKind::None: return true;
        case Routine::WaitKind::Frame: return t.frameCount > p.frame;
        // A wait never ends in the frame it began, even for zero seconds.
        case Routine::WaitKind::GameTime: return t.frameCount > p.frame && t.time >= p.until;
        case Routine::WaitKind::RealTime: return t.frameCount > p.frame && t.unscaledTime >= p.until;
        case Routine::WaitKind::Until: return p.condition();
        case Routine::WaitKind::While: return !p.condition();
        case Routine::WaitKind::Child: return false;
    }
    return false;
}

void RoutineRunner::Step(std::size_t index) {
    // Entries may be appended while a routine runs (it starts another), so re-find by index
    // after every resume instead of holding a reference.
    _entries[index].running = true;
    ++_depth;
    for (;;) {
        Routine::Handle top = _entries[index].stack.back();
        top.promise().wait = Routine::WaitKind::None;
        top.promise().condition = nullptr;
        top.resume();
        Entry& e = _entries[index];
        if (e.stopped) break;
        if (top.done()) {
            if (top.promise().error) {
                try {
                    std::rethrow_exception(top.promise().error);
                } catch (const std::exception& ex) {
                    Log::Error(std::string("Routine stopped by an exception: ") + ex.what());
                } catch (...) {
                    Log::Error("Routine stopped by an exception");
                }
                DestroyStack(e);
                break;
            }
            top.destroy();
            e.stack.pop_back();
            if (e.stack.empty()) break;
            continue;  // the parent goes on in the same frame
        }
        if (top.promise().wait == Routine::WaitKind::Child) {
            Routine::Handle child = top.promise().child;
            top.promise().child = {};
            if (!child) { top.promise().wait = Routine::WaitKind::None; continue; }
            child.promise().scene = &_scene;
            e.stack.push_back(child);
            top.promise().wait = Routine::WaitKind::Child;
            continue;
        }
        break;
    }
    --_depth;
    Entry& e = _entries[index];
    e.running = false;
    if (e.stopped || e.stack.empty()) {
        DestroyStack(e);
        e.stopped = true;
    }
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& e : _entries) {
        if (e.id != id || e.stopped) continue;
        e.stopped = true;
        if (!e.running) DestroyStack(e);
    }
}

void RoutineRunner::StopAll(const Component* owner) {
    for (auto& e : _entries) {
        if (e.owner != owner || e.stopped) continue;
        e.stopped = true;
        if (!e.running) DestroyStack(e);
    }
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    for (const auto& e : _entries)
        if (e.id == id) return !e.stopped;
    return false;
}

std::size_t RoutineRunner::Count() const {
    std::size_t n = 0;
    for (const auto& e : _entries) n += e.stopped ? 0 : 1;
    return n;
}

void RoutineRunner::Tick() {
    std::size_t n = _entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = _entries[i];
        if (e.stopped || e.running) continue;
        if (e.ownerLife && !e.ownerLife->alive) {
            e.stopped = true;
            DestroyStack(e);
            continue;
        }
        if (Ready(e)) Step(i);
    }
    if (_depth == 0) Compact();
}

void RoutineRunner::Compact() {
    std::erase_if(_entries, [](const Entry& e) { return e.stopped && !e.running; });
}

}  // namespace engine
