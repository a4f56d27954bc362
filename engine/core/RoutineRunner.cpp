#include "engine/core/RoutineRunner.h"

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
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

namespace {
void LogRoutineError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        Log::Error(std::string("Routine stopped by an exception: ") + ex.what());
    } catch (...) {
        Log::Error("Routine stopped by an exception");
    }
}
}  // namespace

RoutineRunner::~RoutineRunner() {
    for (auto& e : _entries) DestroyStack(e);
}

void RoutineRunner::DestroyStack(Entry& e) {
    while (!e.stack.empty()) {
        e.stack.back().destroy();
        e.stack.pop_back();
    }
}

RoutineRunner::Entry* RoutineRunner::FindEntry(RoutineId id) {
    auto it =
        std::lower_bound(_entries.begin(), _entries.end(), id, [](const Entry& e, RoutineId v) { return e.id < v; });
    return it != _entries.end() && it->id == id ? &*it : nullptr;
}

const RoutineRunner::Entry* RoutineRunner::FindEntry(RoutineId id) const {
    return const_cast<RoutineRunner*>(this)->FindEntry(id);
}

void RoutineRunner::MarkStopped(Entry& e) {
    if (e.stopped) return;
    e.stopped = true;
    ++_stoppedCount;
    // A running routine is torn down by Step once it reaches its next wait; destroying its
    // frame now would pull the stack out from under it.
    if (!e.running) DestroyStack(e);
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
    if (owner) _byOwner[owner].push_back(id);
    Step(_entries.size() - 1);
    return id;
}

bool RoutineRunner::Ready(std::size_t index) {
    Entry& e = _entries[index];
    auto& p = e.stack.back().promise();
    const Time& t = _scene.time();
    switch (p.wait) {
        case Routine::WaitKind::None: return true;
        case Routine::WaitKind::Frame: return t.frameCount > p.frame;
        // A wait never ends in the frame it began, even for zero seconds.
        case Routine::WaitKind::GameTime: return t.frameCount > p.frame && t.time >= p.until;
        case Routine::WaitKind::RealTime: return t.frameCount > p.frame && t.unscaledTime >= p.until;
        case Routine::WaitKind::Until:
        case Routine::WaitKind::While: break;
        case Routine::WaitKind::Child: return false;
    }
    // The condition is the routine's own code: it may stop this routine or start others
    // (which can move the entries), and a throw stops the routine like any other.
    bool until = p.wait == Routine::WaitKind::Until;
    std::function<bool()>& condition = p.condition;
    e.running = true;
    ++_depth;
    bool ready = false;
    std::exception_ptr error;
    try {
        ready = condition ? condition() == until : true;
    } catch (...) {
        error = std::current_exception();
    }
    --_depth;
    Entry& after = _entries[index];
    after.running = false;
    if (error) {
        LogRoutineError(error);
        MarkStopped(after);
        return false;
    }
    if (after.stopped) {
        DestroyStack(after);
        return false;
    }
    return ready;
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
                LogRoutineError(top.promise().error);
                MarkStopped(e);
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
            if (!child) {
                top.promise().wait = Routine::WaitKind::None;
                continue;
            }
            child.promise().scene = &_scene;
            e.stack.push_back(child);
            continue;  // the child runs at once, up to its first wait
        }
        break;
    }
    --_depth;
    Entry& e = _entries[index];
    e.running = false;
    if (e.stack.empty()) MarkStopped(e);
    if (e.stopped) DestroyStack(e);
}

void RoutineRunner::Stop(RoutineId id) {
    if (Entry* e = FindEntry(id)) MarkStopped(*e);
}

void RoutineRunner::StopAll(const Component* owner) {
    auto it = _byOwner.find(owner);
    if (it == _byOwner.end()) return;
    std::vector<RoutineId> ids = std::move(it->second);
    _byOwner.erase(it);
    for (RoutineId id : ids)
        if (Entry* e = FindEntry(id); e && e->owner == owner) MarkStopped(*e);
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    const Entry* e = FindEntry(id);
    return e && !e->stopped;
}

std::size_t RoutineRunner::Count() const { return _entries.size() - _stoppedCount; }

void RoutineRunner::Tick() {
    std::size_t n = _entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Routine frames and their owners are scattered on the heap: ask for the next ones early.
        if (i + 8 < n) {
            const Entry& ahead = _entries[i + 8];
            ahead.ownerLife.Prefetch();
            // A walker's frame spans several lines: its promise, then its resume point and locals.
            if (ahead.stack.top) PrefetchBytes(ahead.stack.top.address(), 256);
            // A routine mostly works on its owner's first fields.
            if (ahead.owner && !ahead.stopped) PrefetchBytes(ahead.owner, 320);
        }
        // Four ahead the owner is here: fetch its object's transform, which a routine moving
        // its owner reads and writes first (a walker's step), and which lies elsewhere.
        if (i + 4 < n) {
            const Entry& ahead = _entries[i + 4];
            if (ahead.owner && !ahead.stopped && (ahead.ownerLife.empty() || ahead.ownerLife.alive()))
                ahead.owner->gameObject().PrefetchForMove();
        }
        Entry& e = _entries[i];
        if (e.stopped || e.running) continue;
        if (!e.ownerLife.empty() && !e.ownerLife.alive()) {
            MarkStopped(e);
            continue;
        }
        if (Ready(i)) Step(i);
    }
    // Stopped entries are skipped until they are an eighth of all: closing the gaps moves
    // every entry behind the first, and a busy battle stops a few routines every frame.
    if (_depth == 0 && _stoppedCount > 0 && _stoppedCount * 8 >= _entries.size()) Compact();
}

void RoutineRunner::Compact() {
    for (const Entry& e : _entries) {
        if (!e.stopped || e.running || !e.owner) continue;
        auto it = _byOwner.find(e.owner);
        if (it == _byOwner.end()) continue;
        std::erase(it->second, e.id);
        if (it->second.empty()) _byOwner.erase(it);
    }
    std::size_t before = _entries.size();
    std::erase_if(_entries, [](const Entry& e) { return e.stopped && !e.running; });
    _stoppedCount -= before - _entries.size();
}

}  // namespace engine
