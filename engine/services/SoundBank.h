#pragma once
// Sounds made by code, made off the main thread: a worker makes them one after the other in
// the order given, while the game starts. A sound asked for before the worker got to it is
// made at once on the asking thread; one the worker is making is waited for. So no sound is
// ever missing, and start-up never waits for the whole library.
//
//   SoundBank bank({"Click", "Music"}, [](const std::string& name) { return Synthesise(name); });
//   if (const SoundBank::Data* pcm = bank.Get("Click")) Play(*pcm);
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class SoundBank {
public:
    using Data = std::vector<std::uint8_t>;
    // Makes one sound; empty data for a sound that cannot be made. Called once per name, from
    // the worker or from a thread asking for it, never from two threads for the same name.
    using Maker = std::function<Data(const std::string& name)>;

    // With `background` false nothing is made until it is asked for. `onWorkerStart` runs
    // first thing on the worker thread (to lower its priority, so start-up keeps the CPU).
    SoundBank(std::vector<std::string> names, Maker make, bool background = true,
              std::function<void()> onWorkerStart = {});
    // Stops the worker after the sound it is making.
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // The sound's data, made or waited for as needed; null for a name the bank does not hold
    // or a sound that could not be made. The data stays put as long as the bank lives.
    const Data* Get(std::string_view name);
    // Made already (never waits).
    bool Ready(std::string_view name) const;
    // Waits until the worker has made everything (benchmarks, tests).
    void WaitAll();

private:
    enum class State { Waiting, Making, Made };
    struct Entry {
        State state = State::Waiting;
        Data data;
    };
    void Work();

    std::vector<std::string> _order;
    Maker _make;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> _entries;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    bool _stop = false;
    bool _workerDone = false;
    std::thread _worker;
};

}  // namespace engine
