#pragma once
// One match without a window: a level file, a seed, a frame time and optional timed orders,
// played frame by frame on a fresh scene. Prints the event log and snapshots as JSON lines
// and ends with a summary line. Same inputs, same output, byte for byte.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Korvane::Replays {
struct ReplayFile;
}

namespace Korvane::Sim {

struct SimOptions {
    std::string levelPath;
    std::string dataDir;  // data/ folder (settings); empty for the built-in one
    std::uint64_t seed = 1;
    float dt = 1.0f / 60.0f;
    std::optional<double> seconds;  // stop after this much game time
    std::string gameplayFile;       // other match constants
    bool noAi = false;
    bool events = false;
    std::string scriptPath;
    bool autoplay = false;      // the human's side played by the opponent logic
    std::string saveDir;        // a profile to play with (upgrade levels); empty for a new one
    double maxSeconds = 900.0;  // a match that has not been decided by then is undecided
    bool record = false;        // keep a replay of the match (Recording)
};

struct SimResult {
    std::string result = "undecided";  // "win", "lose" or "undecided"
    double seconds = 0;
    int frames = 0;
    int soldiersSent = 0;  // soldiers the human's side sent
};

class MatchSimulator {
public:
    explicit MatchSimulator(SimOptions options);
    ~MatchSimulator();
    MatchSimulator(const MatchSimulator&) = delete;
    MatchSimulator& operator=(const MatchSimulator&) = delete;

    // Loads the settings, the level and the script and starts the match; throws
    // engine::DataError with one message (file, place, problem) for bad input.
    void Load();
    // Plays to the end and writes the JSON lines; returns the outcome.
    SimResult Run(std::ostream& out);

    static std::string DefaultDataDir();
    // The replay of the match once Run is done (with SimOptions::record); none otherwise.
    const Replays::ReplayFile* Recording() const;

private:
    struct State;
    nlohmann::ordered_json Snapshot() const;
    nlohmann::ordered_json Summary(const SimResult& r) const;
    SimOptions _options;
    std::unique_ptr<State> _state;
    std::vector<std::string> _pendingLines;  // event lines waiting to be written
};

}  // namespace Korvane::Sim
