#pragma once
// Writes down a match as it is played, for a replay: the scene's frames, the orders of the
// human's side as the match driver logs them, the state hash every second of match time and
// the battlefield in the frame the match is decided. It watches from the end of every frame
// (a scene system), so the window, the script driver, the demo and the simulator all record
// the same way, and a replay played back records itself again to compare.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"
#include "game/replay/ReplayFile.h"

namespace Korvane::InGame {
class Map;
}
namespace Korvane::Managers {
class GameManager;
}

namespace Korvane::Replays {

class MatchRecorder : public engine::SceneSystem {
public:
    using Sink = std::function<void(const ReplayFile&)>;
    // Replays the window keeps in the save folder.
    static constexpr int KeptInSaveFolder = 20;

    explicit MatchRecorder(engine::Scene& scene);
    ~MatchRecorder() override;

    // Every match the game flow starts (levels of the catalogues, without a tutorial running)
    // is recorded from the end of the frame it started in and handed to `sink` once decided.
    // Level files inside `dataDir` are named relative to it.
    void RecordGameFlow(std::string dataDir, std::uint64_t seed, Sink sink);
    // Starts on the current match now, between two frames (right after StartMap): the level
    // fields, seed and step of `header` are kept; the random state and profile are read now.
    // It ends in the frame the match is decided, or with `untilFinish` only at Finish.
    void Begin(ReplayFile header, Sink sink = {}, bool untilFinish = false);
    // Ends the recording with the state after the last frame (the simulator's time limit).
    void Finish();

    bool Recording() const { return _recording; }
    // The replay so far (complete once Done).
    const ReplayFile& Replay() const { return _replay; }
    bool Done() const { return _done; }

    void OnFrame(engine::Scene& scene, engine::FrameStage stage) override;

    // How a replay names a level file: relative to the data folder when it lies in it, so
    // the replay plays on another machine's copy of the game.
    static std::string LevelName(const std::string& file, const std::string& dataDir);
    // Writes the replay into `folder` as the next "replay-NNNNNN.json" and removes the oldest
    // so that at most `keep` stay; false with the reason.
    static bool KeepInFolder(const ReplayFile& replay, const std::string& folder, int keep,
                             std::string* error = nullptr);

private:
    void ListenForCompletion(Managers::GameManager& game);
    void TryBeginFromFlow();
    void RecordFrame(engine::Scene& scene);
    void End(const std::string& result, const char* at);

    ReplayFile _replay;
    Sink _sink;
    bool _recording = false;
    bool _done = false;
    bool _untilFinish = false;
    engine::Ref<InGame::Map> _map;
    std::size_t _logged = 0;
    int _lastMatchFrame = 0;
    double _seconds = 0;
    std::string _decided;  // "win" or "lose" once the game manager says so

    // Recording whatever the game flow starts.
    bool _followFlow = false;
    std::string _dataDir;
    std::uint64_t _seed = 1;
    Sink _flowSink;
    engine::Ref<InGame::Map> _lastSeenMap;
    Managers::GameManager* _listeningTo = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Korvane::Replays
