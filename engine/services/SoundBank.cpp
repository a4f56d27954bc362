/*
 * Hands out sound data made by either a worker thread or the asking thread. An entry moves from
 * Waiting to Making to Made under _mutex, and whichever thread sets Making does the work, so a
 * name is made once. The maker itself runs unlocked, and _changed wakes those waiting for the
 * result.
 */
#include "engine/services/SoundBank.h"

namespace engine {

SoundBank::SoundBank(std::vector<std::string> names, Maker make, bool background, std::function<void()> onWorkerStart)
    : _order(std::move(names)), _make(std::move(make)) {
    // Filled before the thread starts, and the map's entries stay the same until the bank is
    // destroyed; that is why Work and Get may hold on to an Entry while the mutex is free. A name
    // listed twice shares one entry.
    for (const std::string& name : _order) _entries.try_emplace(name, std::make_unique<Entry>());
    if (background)
        _worker = std::thread([this, start = std::move(onWorkerStart)] {
            if (start) start();
            Work();
        });
    else _workerDone = true;
}

SoundBank::~SoundBank() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    if (_worker.joinable()) _worker.join();
}

void SoundBank::Work() {
    for (const std::string& name : _order) {
        Entry* e = nullptr;
        {
            std::lock_guard lock(_mutex);
            if (_stop) break;
            Entry& entry = *_entries.find(name)->second;
            if (entry.state != State::Waiting) continue;  // asked for and made (or being made) elsewhere
            entry.state = State::Making;
            e = &entry;
        }
        Data data = _make(name);
        {
            std::lock_guard lock(_mutex);
            e->data = std::move(data);
            e->state = State::Made;
        }
        _changed.notify_all();
    }
    {
        std::lock_guard lock(_mutex);
        _workerDone = true;
    }
    _changed.notify_all();
}

const SoundBank::Data* SoundBank::Get(std::string_view name) {
    std::unique_lock lock(_mutex);
    auto it = _entries.find(name);
    if (it == _entries.end()) return nullptr;
    Entry& e = *it->second;
    if (e.state == State::Waiting) {
        e.state = State::Making;
        lock.unlock();
        Data data = _make(it->first);
        lock.lock();
        e.data = std::move(data);
        e.state = State::Made;
        _changed.notify_all();
    } else {
        _changed.wait(lock, [&e] { return e.state == State::Made; });
    }
    // Nothing writes data once the state is Made, so the caller may read through the pointer
    // without the lock.
    return e.data.empty() ? nullptr : &e.data;
}

bool SoundBank::Ready(std::string_view name) const {
    std::lock_guard lock(_mutex);
    auto it = _entries.find(name);
    return it != _entries.end() && it->second->state == State::Made;
}

void SoundBank::WaitAll() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _workerDone; });
}

}  // namespace engine
