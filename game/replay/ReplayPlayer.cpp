/*
 * Plays a recorded match again in a scene of its own and finds the first place where it goes
 * differently. Load must come before Scene, Step, Finished and Summary, which all use the State it
 * creates. Step plays one recorded frame: it sets pause and time scale, gives the orders, ticks
 * the scene and compares. A MatchRecorder in that scene records the playback, and Compare holds
 * its hashes and end against the file's. The first difference is kept in _difference; an empty one
 * means none has been found.
 */
#include "game/replay/ReplayPlayer.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "engine/core/JsonView.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/LevelBuilder.h"
#include "game/battle/LevelFile.h"
#include "game/battle/Map.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSession.h"
#include "game/opponents/SimpleAI.h"
#include "game/opponents/SimpleAiSettings.h"
#include "game/progress/PlayerData.h"
#include "game/replay/Fnv1a.h"
#include "game/replay/MatchRecorder.h"
#include "game/sim/MatchSimulator.h"
#include "game/sim/MatchSnapshot.h"

namespace Korvane::Replays {

using json = nlohmann::ordered_json;
using InGame::EnvironmentBase;
using InGame::Map;

namespace {

// Soldiers waiting in the send queues of the human's buildings (as the simulator counts them).
int HumanQueued(const Map& map) {
    // Callers take this sum before and after an order and count the growth as soldiers sent: 12
    // before and 20 after makes 8.
    int total = 0;
    for (const auto& info : map.UnitsInfo()) {
        const EnvironmentBase* from = info.EnvironmentNode ? info.EnvironmentNode->EnvironmentBase.get() : nullptr;
        if (from && from->PlayerId() == InGame::HumanPlayerId) total += info.TotalUnits();
    }
    return total;
}

}  // namespace

struct ReplayPlayer::State {
    std::unique_ptr<engine::Scene> scene;
    Map* map = nullptr;
    MatchRecorder* recorder = nullptr;
    // The simulator's autoplayer, when it played the human's side.
    std::unique_ptr<InGame::SimpleAI> autoplayer;
    int tick = 0;         // frames played
    std::size_t run = 0;  // the run of ReplayTicks the next frame is in
    int inRun = 0;        // frames of that run played
    std::size_t nextOrder = 0;
    std::size_t compared = 0;  // state hashes compared so far
    bool reported = false;
    int humanSent = 0;
    // The profile settings of the process, put back afterwards.
    Data::PlayerData::StorageMode storageMode = Data::PlayerData::GetStorageMode();
    // These are read as the State is constructed, so Load has to create it before it changes any
    // of them.
    std::string saveFolder = Data::PlayerData::ConfiguredSaveFolder();
    std::string aiFolder = Data::SimpleAiSettings::SettingsFolder();

    // The input hook points back to the player, so it goes first. The autoplayer and scene follow
    // while the playback's profile is still in place, and that profile is dropped before the
    // storage mode and folder return to the process's own. This also runs after a Load that threw
    // halfway; if it had no scene yet, the gameplay manager is left alone.
    ~State() {
        if (auto* gameplay = scene && Managers::GameplayManager::Exists() ? Managers::GameplayManager::Instance()
                                                                          : nullptr)
            gameplay->SetInputStepHook({});
        autoplayer.reset();
        scene.reset();
        Data::SimpleAiSettings::SetSettingsFolder(aiFolder);
        Data::PlayerData::ResetInstance();
        Data::PlayerData::SetStorageMode(storageMode);
        Data::PlayerData::SetSaveFolder(saveFolder);
    }
};

ReplayPlayer::ReplayPlayer(ReplayFile replay, std::string replayName, std::string dataDir, std::string levelFile)
    : _replay(std::move(replay)),
      _name(std::move(replayName)),
      _dataDir(std::move(dataDir)),
      _levelFile(std::move(levelFile)) {}

// Defined after State, because destroying _state needs the full type.
ReplayPlayer::~ReplayPlayer() = default;

engine::Scene& ReplayPlayer::Scene() { return *_state->scene; }

void ReplayPlayer::Load(bool camera) {
    _state = std::make_unique<State>();
    State& s = *_state;
    const std::string data = _dataDir.empty() ? Sim::MatchSimulator::DefaultDataDir() : _dataDir;

    Managers::GameSession::ResetWorld(_replay.Seed);
    // The profile values the battle reads, in a profile of its own that is never written.
    Data::PlayerData::ResetInstance();
    Data::PlayerData::SetStorageMode(Data::PlayerData::StorageMode::MemoryOnly);
    Managers::GameSession::LoadMatchData(data);

    // A level file given by the caller wins, then an absolute path in the replay, then the data
    // folder: levels/a.json under /game/data is read from /game/data/levels/a.json.
    std::string levelPath = _levelFile;
    if (levelPath.empty())
        levelPath = std::filesystem::path(_replay.LevelFile).is_absolute() ? _replay.LevelFile
                                                                           : data + "/" + _replay.LevelFile;
    std::string bytes;
    try {
        bytes = engine::JsonView::ReadTextFile(levelPath);
    } catch (const engine::DataError& e) {
        throw engine::DataError(_name + ": its level cannot be read (" + e.what() + ")");
    }
    // Checked before anything is built. A changed level would otherwise only show up later as a
    // puzzling difference in the state.
    if (Fnv1a::Of(bytes) != _replay.LevelHash)
        throw engine::DataError(_name + ": recorded on another version of the level " + levelPath + " (content hash " +
                                Fnv1a::Hex(_replay.LevelHash) + ", the file has " + Fnv1a::Hex(Fnv1a::Of(bytes)) + ")");
    const InGame::LevelFile level = InGame::LevelFile::Load(levelPath);
    const int buildings = static_cast<int>(level.Environments.size());
    for (std::size_t i = 0; i < _replay.Orders.size(); ++i) {
        const InGame::Order& o = _replay.Orders[i].Logged.Value;
        std::vector<int> ids = o.Sources;
        // The target counts as a building only for the two kinds of send; a boost or freeze may
        // carry -1 there. In a level of 12 buildings the ids run from 0 to 11.
        if (o.Kind == InGame::OrderKind::Send || o.Kind == InGame::OrderKind::ForceSend) ids.push_back(o.Target);
        for (int id : ids)
            if (id < 0 || id >= buildings)
                throw engine::DataError(_name + ": orders[" + std::to_string(i) + "]: " + std::to_string(id) +
                                        " is not a building of the level (0.." + std::to_string(buildings - 1) + ")");
    }
    const auto defaultAi = Data::SimpleAiSettings::LoadNamed(Data::SimpleAiSettings::DefaultName);

    s.scene = std::make_unique<engine::Scene>(_replay.Seed);
    engine::Scene& scene = *s.scene;
    scene.MakeCurrent();
    // The profile first: the managers may read it as they wake.
    Data::PlayerData& profile = Data::PlayerData::Instance();
    profile.TutorialCompleted = true;
    profile.BarracksTowerLevel = _replay.Profile.Barracks;
    profile.TurretTowerLevel = _replay.Profile.Turret;
    profile.MagicTowerLevel = _replay.Profile.Magic;
    profile.CannonTowerLevel = _replay.Profile.Cannon;
    profile.ShieldTowerLevel = _replay.Profile.Shield;
    profile.CurrentHelmetSkin = _replay.Profile.Helmet;
    Managers::GameSession::CreateManagers(scene);
    if (camera) Managers::CameraManager::CreateInScene(scene);

    // s refers to the State on the heap, not to a local object, so the captured reference still
    // holds after Load returns.
    Managers::GameManager::Instance()->AddCompletionListener([&s](bool, bool) { s.reported = true; });
    auto* gameplay = Managers::GameplayManager::Instance();
    gameplay->SetDefaultAiSettings(defaultAi);
    s.map = InGame::LevelBuilder::Build(scene, level);
    gameplay->StartMap(s.map, _replay.UpgradedBeforeLevel, _replay.MapSkin, false, false);
    // Set after StartMap, because building and starting the map may draw numbers too. Begin took
    // the recorded state with the match already current, so this is the matching moment.
    engine::Random::Shared().SetState(_replay.Random);
    // Called from inside the scene's frame, it gives the orders logged at the input step; Step
    // gives the others before the tick.
    gameplay->SetInputStepHook([this] { GiveOrders(true); });

    if (_replay.Autoplay) {
        // As the simulator makes it: the default opponent settings, sending before the frame.
        s.autoplayer = std::make_unique<InGame::SimpleAI>(InGame::HumanPlayerId, defaultAi, 1, 1, 1, 1, 1);
        s.autoplayer->PlayAsHuman([&s](const InGame::Order& order) {
            const int before = HumanQueued(*s.map);
            Managers::GameplayManager::Instance()->Issue(order, InGame::OrderStep::BeforeFrame);
            s.humanSent += std::max(0, HumanQueued(*s.map) - before);
        });
    }
    s.recorder = &scene.System<MatchRecorder>();
    ReplayFile header;
    // With the recorded step the new hashes fall on the same match frames as the old ones. Left at
    // 0, it would be taken from the first frame's time.
    header.Step = _replay.Step;
    // A recording that ended by "stop" may run on past the decision, so its playback must not
    // close there either.
    s.recorder->Begin(header, {}, _replay.End.value("at", "") == "stop");
}

bool ReplayPlayer::Finished() const {
    const State& s = *_state;
    // run moves past the last entry once that run is used up; a replay without ticks is finished
    // at once.
    return s.run >= _replay.Ticks.size();
}

void ReplayPlayer::GiveOrders(bool input) {
    State& s = *_state;
    auto* gameplay = Managers::GameplayManager::Instance();
    const InGame::OrderStep step = input ? InGame::OrderStep::Input : InGame::OrderStep::BeforeFrame;
    // Orders of this frame at this step, in the order they were logged.
    for (std::size_t i = s.nextOrder; i < _replay.Orders.size() && _replay.Orders[i].Tick == s.tick; ++i) {
        const ReplayOrder& o = _replay.Orders[i];
        if (o.Logged.Step != step) continue;
        // A different match frame shows that playback has drifted, often before the next hash
        // would. The order is given all the same, and an earlier difference is not replaced.
        if (gameplay->MatchFrame() != o.Logged.Frame && _difference.empty()) {
            // Rounds up to the second whose hash covers the frame. At 60 frames per hash, frame 60
            // gives 1 and frame 61 gives 2; frame 0 would give 0 and is raised to 1.
            const int second = std::max(1, (o.Logged.Frame + _replay.FramesPerHash() - 1) / _replay.FramesPerHash());
            Differs(second, "the state differs at second " + std::to_string(second) + " (orders[" + std::to_string(i) +
                                "] was given at match frame " + std::to_string(o.Logged.Frame) + ", here at " +
                                std::to_string(gameplay->MatchFrame()) + ")");
        }
        const int before = HumanQueued(*s.map);
        gameplay->Issue(o.Logged.Value, step);
        // If the queues shrink while the order is given, it counts as 0 and takes nothing off the
        // total.
        s.humanSent += std::max(0, HumanQueued(*s.map) - before);
    }
}

bool ReplayPlayer::Step() {
    State& s = *_state;
    if (Finished()) return false;
    const ReplayTicks& run = _replay.Ticks[s.run];
    engine::Scene& scene = *s.scene;
    auto* game = Managers::GameManager::Instance();
    game->SetFlowState(run.Paused ? Managers::GameFlowState::Pause : Managers::GameFlowState::Update);
    // Must come before the autoplayer, whose time is the frame time multiplied by this scale: 0.02
    // s at scale 2 is 0.04 s.
    scene.SetTimeScale(run.TimeScale);
    GiveOrders(false);
    auto* gameplay = Managers::GameplayManager::Instance();
    if (s.autoplayer && gameplay->GameInProgress() && game->FlowState() != Managers::GameFlowState::Pause &&
        game->UpdatePlayerInput) {
        // Asked for again every frame, since buildings change hands during the match.
        const std::vector<EnvironmentBase*> own = s.map->GetEnvironmentsForPlayerId(InGame::HumanPlayerId);
        s.autoplayer->UpdateAI(*s.map, own, run.FrameTime * scene.time().timeScale, static_cast<int>(own.size()));
    }
    scene.Tick(run.FrameTime);
    // Orders of this frame that the input step did not take (the input was closed) are
    // skipped: the recording had them at an input step of this frame.
    while (s.nextOrder < _replay.Orders.size() && _replay.Orders[s.nextOrder].Tick <= s.tick) ++s.nextOrder;
    // Moves only after the loop above, which compares with the frame just played.
    ++s.tick;
    // A run with Count 3 is left after its third frame, and the next Step reads the following run.
    if (++s.inRun >= run.Count) {
        ++s.run;
        s.inRun = 0;
    }
    // Comes after the run has moved on, so that after the last frame Finished is already true and
    // the end is compared too.
    Compare();
    return true;
}

void ReplayPlayer::Differs(int second, std::string message) {
    // Second 0 stands for a difference in the closing state, not in a particular second of the
    // match.
    _differentSecond = second;
    _difference = std::move(message);
}

void ReplayPlayer::Compare() {
    State& s = *_state;
    const ReplayFile& now = s.recorder->Replay();
    if (_difference.empty()) {
        // Only hashes that both sides have can be compared. The position is kept between calls, so
        // each pair is looked at once, and index 0 is reported as second 1.
        const std::size_t n = std::min(now.Hashes.size(), _replay.Hashes.size());
        for (; s.compared < n; ++s.compared)
            if (now.Hashes[s.compared] != _replay.Hashes[s.compared]) {
                Differs(static_cast<int>(s.compared) + 1,
                        "the state differs at second " + std::to_string(s.compared + 1));
                break;
            }
    }
    if (!Finished()) return;
    // A playback decided in its last frame has already closed itself. If the recorder gave up
    // because the map went away, Finish does nothing, and the empty end then differs from the
    // recorded one.
    if (!s.recorder->Done()) s.recorder->Finish();
    if (!_difference.empty()) return;
    const json& end = s.recorder->Replay().End;
    // All shared hashes agree at this point, so the first missing one marks the place: 41 here
    // against 43 recorded gives second 42.
    if (now.Hashes.size() != _replay.Hashes.size()) {
        const int second = static_cast<int>(std::min(now.Hashes.size(), _replay.Hashes.size())) + 1;
        Differs(second, "the state differs at second " + std::to_string(second) + " (the match has " +
                            std::to_string(now.Hashes.size()) + " seconds of state hashes, the recording " +
                            std::to_string(_replay.Hashes.size()) + ")");
        return;
    }
    // The first key that differs is the one reported, so the result comes before the details. A
    // key missing on one side is read as null. "seconds" and "at" are not compared.
    for (const char* key : {"result", "frames", "hash", "buildings", "soldiers"}) {
        // Compared as plain JSON: the recording's keys come back in another order.
        const nlohmann::json here = end.value(key, json()), recorded = _replay.End.value(key, json());
        if (here != recorded) {
            Differs(
                0, std::string("the end differs (") + key + ": " + here.dump() + ", recorded " + recorded.dump() + ")");
            return;
        }
    }
}

json ReplayPlayer::Summary() const {
    const State& s = *_state;
    // Both the game manager's completion call and a closed recording with a result are needed;
    // until then the summary says "undecided".
    const bool decided = s.reported && s.recorder->Done() &&
                         s.recorder->Replay().End.value("result", "") != "undecided";
    std::string result = "undecided";
    if (decided) result = s.recorder->Replay().End.value("result", "undecided");
    return {{"result", result},
            {"seconds", Sim::MatchSnapshot::Round(s.scene->time().time, 1e-3)},
            {"frames", s.tick},
            {"soldiersSent", s.humanSent},
            {"buildings", Sim::MatchSnapshot::Buildings(*s.map)},
            {"soldiers", Sim::MatchSnapshot::Soldiers(*s.map)}};
}

int ReplayPlayer::Run(std::ostream& out, std::ostream& err) {
    // Goes on to the last frame even after a difference, so the summary describes the whole
    // playback. It is printed either way; the difference goes to err and makes the return value 1.
    while (Step()) {}
    out << Summary().dump() << '\n';
    if (_difference.empty()) return 0;
    err << _name << ": " << _difference << '\n';
    return 1;
}

}  // namespace Korvane::Replays
