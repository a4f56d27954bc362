#pragma once
// Plays a replay again on a fresh scene without a window: the same level, profile values,
// random state and frames, the recorded orders of the human's side given at the same place
// of the same frames (before the frame, or at the match driver's input step), the opponents
// thinking for themselves. Every second it compares the state hash with the recorded one;
// the first second that differs is where the match went another way.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/replay/ReplayFile.h"

namespace engine {
class Scene;
}

namespace Korvane::Replays {

class ReplayPlayer {
public:
    // `replayName` names the replay in messages; `levelFile` (if not empty) is played instead
    // of the level the replay names.
    ReplayPlayer(ReplayFile replay, std::string replayName, std::string dataDir, std::string levelFile = "");
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // The data, the level (checked against the replay's hash) and the match up to its first
    // frame; with `camera` also the battle camera, for showing it. Throws engine::DataError
    // with one message when the replay cannot be played here.
    void Load(bool camera = false);
    // One recorded frame. False once every frame has been played.
    bool Step();
    bool Finished() const;
    // The first difference from the recording: the second whose hash differs (1-based), or
    // 0 with a message about the end; empty while none.
    const std::string& Difference() const { return _difference; }
    int DifferentSecond() const { return _differentSecond; }

    // Plays to the end, writes the summary line as `sim` prints it and returns 0 when every
    // hash and the end agree with the recording, 1 otherwise (the difference on `err`).
    int Run(std::ostream& out, std::ostream& err);
    nlohmann::ordered_json Summary() const;

    engine::Scene& Scene();
    const ReplayFile& Replay() const { return _replay; }

private:
    struct State;
    void GiveOrders(bool input);
    void Compare();
    void Differs(int second, std::string message);

    ReplayFile _replay;
    std::string _name;
    std::string _dataDir;
    std::string _levelFile;
    std::unique_ptr<State> _state;
    std::string _difference;
    int _differentSecond = 0;
};

}  // namespace Korvane::Replays
