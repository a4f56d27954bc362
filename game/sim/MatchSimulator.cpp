/*
 * Plays a match from a level file in steps of a set length and writes JSON lines, ending with a
 * summary. Load has to succeed before Run: it resets the shared world, selects the profile, reads
 * the data, builds the scene and connects the observers. Run then loops, giving the script's and
 * the autoplayer's orders ahead of each scene tick. Events and orders are gathered in
 * _pendingLines and written by Run, so they keep the order in which they occurred. What belongs to
 * the match sits in State, whose destructor also puts the process-wide settings back.
 */
#include "game/sim/MatchSimulator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/core/Assets.h"
#include "engine/core/JsonView.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/GameplaySettings.h"
#include "game/battle/LevelBuilder.h"
#include "game/battle/LevelFile.h"
#include "game/battle/Map.h"
#include "game/battle/PlayersInformation.h"
#include "game/battle/PlayersManager.h"
#include "game/battle/TestFollower.h"
#include "game/common/InGameEvents.h"
#include "game/common/LayersManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSession.h"
#include "game/flow/MapSkinManager.h"
#include "game/interface/UIManager.h"
#include "game/opponents/SimpleAI.h"
#include "game/opponents/SimpleAiSettings.h"
#include "game/progress/PlayerData.h"
#include "game/progress/TowerUpgradesManager.h"
#include "game/progress/TowerUpgradesSettings.h"
#include "game/replay/Fnv1a.h"
#include "game/replay/MatchRecorder.h"
#include "game/sim/MatchSnapshot.h"
#include "game/sim/SimScript.h"

namespace Korvane::Sim {

using json = nlohmann::ordered_json;
using InGame::EnvironmentBase;
using InGame::HumanPlayerId;
using InGame::Map;
using InGame::Order;
using InGame::OrderStep;

namespace {
double Round(double v, double step) { return MatchSnapshot::Round(v, step); }

// The visitor returns whichever alternative the value holds as JSON of that type, so numbers stay
// numbers and text stays text. A new alternative in EventValue must convert to JSON or this won't
// compile.
json EventValueJson(const engine::EventValue& v) {
    return std::visit([](const auto& x) -> json { return x; }, v);
}

// Soldiers waiting in the send queues of the human's buildings.
int HumanQueued(const Map& map) {
    int total = 0;
    for (const auto& info : map.UnitsInfo()) {
        // A queue whose node or building is gone counts for nobody.
        const EnvironmentBase* from = info.EnvironmentNode ? info.EnvironmentNode->EnvironmentBase.get() : nullptr;
        if (from && from->PlayerId() == HumanPlayerId) total += info.TotalUnits();
    }
    return total;
}

// One line of --events per order, as it reached the match's door.
json OrderLine(double time, const InGame::LoggedOrder& logged) {
    const Order& o = logged.Value;
    // Keys come out in the order they are added here, because the json type is the ordered one.
    // Sources and target are written for the two send kinds only, and count just for a forced
    // send.
    json order{{"kind", InGame::ToString(o.Kind)}, {"player", o.PlayerId}, {"step", InGame::ToString(logged.Step)}};
    if (o.Kind == InGame::OrderKind::Send || o.Kind == InGame::OrderKind::ForceSend) {
        order["sources"] = o.Sources;
        order["target"] = o.Target;
    }
    if (o.Kind == InGame::OrderKind::ForceSend) order["count"] = o.Count;
    return {{"t", Round(time, 1e-4)}, {"frame", logged.Frame}, {"order", order}};
}
}  // namespace

// Holds one match. The storage mode and the two folders are read by the member initialisers, so a
// State has to exist before Load starts changing those settings.
struct MatchSimulator::State {
    std::unique_ptr<engine::Scene> scene;
    Map* map = nullptr;
    SimScript script;
    std::vector<bool> done;
    bool reported = false;
    bool won = false;
    engine::SubscriptionId observer = 0;
    // The profile settings of the process, put back after the match.
    Data::PlayerData::StorageMode storageMode = Data::PlayerData::GetStorageMode();
    std::string saveFolder = Data::PlayerData::ConfiguredSaveFolder();
    int humanSent = 0;
    // Plays the human's side with --autoplay.
    std::unique_ptr<InGame::SimpleAI> autoplayer;
    // Belongs to the scene, as the map does, so neither pointer may be used once the scene is
    // gone.
    Replays::MatchRecorder* recorder = nullptr;
    std::string aiFolder = Data::SimpleAiSettings::SettingsFolder();

    // Any order of the human's side, counted by what it adds to the human's send queues.
    template <class Send>
    void SendAsHuman(Send&& send) {
        // Counts by comparing the queues before and after: 12 waiting before and 20 after adds 8.
        // An order that adds nothing to the human's queues, such as a send from another player's
        // building, counts 0, and a drop is never subtracted. The order must take effect within
        // send() to be counted.
        const int before = HumanQueued(*map);
        send();
        humanSent += std::max(0, HumanQueued(*map) - before);
    }

    // The order matters. The observer goes first because its handler reads the scene's clock
    // through _state, and an event raised during teardown would still reach it. The autoplayer and
    // the scene follow, and the profile is dropped while the match's own storage mode still
    // applies; only then are the earlier settings restored.
    ~State() {
        if (observer) engine::EventHub::Instance().RemoveObserver(observer);
        autoplayer.reset();
        scene.reset();
        Data::SimpleAiSettings::SetSettingsFolder(aiFolder);
        Data::PlayerData::ResetInstance();
        Data::PlayerData::SetStorageMode(storageMode);
        Data::PlayerData::SetSaveFolder(saveFolder);
    }
};

MatchSimulator::MatchSimulator(SimOptions options) : _options(std::move(options)) {}
// Defaulted here and not in the class, since destroying the owned State needs its full definition.
MatchSimulator::~MatchSimulator() = default;

// The macro is set when the program is built, so this default is tied to the build and not to the
// working folder.
std::string MatchSimulator::DefaultDataDir() { return SIEGE_DATA_DIR; }

// Bad input ends in an engine::DataError: a wrong save folder, for example, or opponent settings
// that can't be read. State is then only partly filled, with no map, and Run must not be called.
void MatchSimulator::Load() {
    _state = std::make_unique<State>();
    State& s = *_state;
    const std::string data = _options.dataDir.empty() ? DefaultDataDir() : _options.dataDir;

    // A fresh world: no assets, handlers or draws left over from an earlier match.
    Managers::GameSession::ResetWorld(_options.seed);

    // The human's upgrade levels come from a profile: the given one, read and never written,
    // else a new one in memory. Nothing is written, so a killed match leaves nothing behind.
    Data::PlayerData::ResetInstance();
    if (_options.saveDir.empty()) {
        Data::PlayerData::SetStorageMode(Data::PlayerData::StorageMode::MemoryOnly);
    } else {
        std::error_code ec;
        // The error_code overloads turn a file system failure into a plain false, so the caller
        // gets the DataError below and not a second kind of exception. The exists test only
        // chooses the wording.
        if (!std::filesystem::is_directory(_options.saveDir, ec))
            throw engine::DataError(_options.saveDir +
                                    (std::filesystem::exists(_options.saveDir, ec)
                                         ? ": is not a folder (--save-dir names the folder of save.bin)"
                                         : ": no such folder"));
        Data::PlayerData::SetStorageMode(Data::PlayerData::StorageMode::ReadOnly);
        Data::PlayerData::SetSaveFolder(_options.saveDir);
    }

    Managers::GameSession::LoadMatchData(data, _options.gameplayFile);
    const InGame::LevelFile level = InGame::LevelFile::Load(_options.levelPath);
    // Opponent settings: a level naming a difficulty that cannot be read is refused here
    // rather than quietly played with the default.
    const auto defaultAi = Data::SimpleAiSettings::LoadNamed(Data::SimpleAiSettings::DefaultName);
    if (!level.AiSettings.empty()) {
        try {
            // The result is dropped; the call only tests that the name loads. On failure the
            // level's path is put in front of the message, so the user sees which file holds the
            // bad name.
            Data::SimpleAiSettings::LoadNamed(level.AiSettings);
        } catch (const engine::DataError& e) {
            throw engine::DataError(_options.levelPath + ": aiSettings: " + e.what());
        }
    }
    if (!_options.scriptPath.empty()) {
        s.script = SimScript::Load(_options.scriptPath);
        // The script refers to buildings by index, so it can only be checked once the level has
        // told how many there are.
        s.script.Validate(static_cast<int>(level.Environments.size()), _options.scriptPath);
    }
    // One flag per order, as Run goes through the whole list on each frame.
    s.done.assign(s.script.Orders().size(), false);

    s.scene = std::make_unique<engine::Scene>(_options.seed);
    engine::Scene& scene = *s.scene;
    scene.MakeCurrent();
    Managers::GameSession::CreateManagers(scene);
    Data::PlayerData::Instance();

    // Used without a null check, here and for the gameplay manager below, so CreateManagers has to
    // come first.
    Managers::GameManager* game = Managers::GameManager::Instance();
    game->UpdateAI = !_options.noAi;
    // Captures the State by reference, which holds because it lives on the heap as long as the
    // scene that calls back. Without a time limit, reported is what ends Run's loop.
    game->AddCompletionListener([&s](bool win, bool) {
        s.reported = true;
        s.won = win;
    });

    auto& hub = engine::EventHub::Instance();
    if (_options.events) {
        // Connected before the level is built, so events raised while building and starting the
        // map are logged too. They wait in _pendingLines, as there is no output stream until Run.
        s.observer = hub.AddObserver([this](std::string_view name, const std::vector<engine::EventValue>& args) {
            json line;
            line["t"] = Round(_state->scene->time().time, 1e-4);
            line["event"] = std::string(name);
            line["args"] = json::array();
            for (const auto& a : args) line["args"].push_back(EventValueJson(a));
            _pendingLines.push_back(line.dump());
        });
    }

    auto* gameplay = Managers::GameplayManager::Instance();
    gameplay->SetDefaultAiSettings(defaultAi);
    if (_options.events)
        gameplay->SetOrderObserver([this](const InGame::LoggedOrder& logged) {
            _pendingLines.push_back(OrderLine(_state->scene->time().time, logged).dump());
        });
    s.map = InGame::LevelBuilder::Build(scene, level);
    gameplay->StartMap(s.map, {}, 1, false, false);
    if (_options.record) {
        Replays::ReplayFile header;
        header.LevelFile = Replays::MatchRecorder::LevelName(_options.levelPath, data);
        // Hashes the text of the level file, so any later edit of the level, even one of spacing,
        // no longer matches the recording.
        header.LevelHash = Replays::Fnv1a::Of(engine::JsonView::ReadTextFile(_options.levelPath));
        header.LevelNumber = level.LevelNumber;
        header.Seed = _options.seed;
        header.Step = _options.dt;
        header.Autoplay = _options.autoplay;
        s.recorder = &scene.System<Replays::MatchRecorder>();
        // With a time limit the simulation plays on past the decision, and so does its replay.
        s.recorder->Begin(std::move(header), {}, _options.seconds.has_value());
    }

    if (_options.autoplay) {
        // The opponent logic with the default settings, sending the way the human does.
        // Its orders are given ahead of the frame, where the script's are.
        s.autoplayer = std::make_unique<InGame::SimpleAI>(HumanPlayerId, defaultAi, 1, 1, 1, 1, 1);
        // The callback fires from inside UpdateAI in Run. Going through SendAsHuman puts these
        // orders into soldiersSent together with the script's.
        s.autoplayer->PlayAsHuman([&s, gameplay](const Order& order) {
            s.SendAsHuman([&] { gameplay->Issue(order, OrderStep::BeforeFrame); });
        });
    }
}

// Describes the match as it stands between two ticks. A building with two targets waiting gives
// two entries in "queued", and -1 stands for a building that no longer exists.
json MatchSimulator::Snapshot() const {
    Map* map = _state->map;
    json buildings = MatchSnapshot::Buildings(*map);
    json soldiers = MatchSnapshot::Soldiers(*map);
    json queued = json::array();
    for (const auto& info : map->UnitsInfo()) {
        const EnvironmentBase* from = info.EnvironmentNode ? info.EnvironmentNode->EnvironmentBase.get() : nullptr;
        for (const auto& batch : info.UnitsToNodes) {
            const EnvironmentBase* to = batch.EnvironmentNode ? batch.EnvironmentNode->EnvironmentBase.get() : nullptr;
            queued.push_back({{"from", from ? from->EnvironmentId() : -1},
                              {"to", to ? to->EnvironmentId() : -1},
                              {"units", batch.UnitsCount}});
        }
    }
    return {{"buildings", buildings}, {"soldiers", soldiers}, {"queued", queued}};
}

// Each pass tests for the end, gives the orders that are due, lets the autoplayer move and then
// ticks the scene. The end is tested first, so a limit of zero seconds plays no frame but still
// prints a summary.
SimResult MatchSimulator::Run(std::ostream& out) {
    State& s = *_state;
    engine::Scene& scene = *s.scene;
    Map* map = s.map;
    auto* gm = Managers::GameplayManager::Instance();
    auto* game = Managers::GameManager::Instance();
    auto flush = [&] {
        for (const auto& line : _pendingLines) out << line << '\n';
        _pendingLines.clear();
    };
    auto find = [&](int id) -> EnvironmentBase* {
        const auto& envs = map->Environments();
        // Ids are positions in the map's list; one outside it gives null rather than a read past
        // the end.
        return id >= 0 && id < static_cast<int>(envs.size()) ? envs[static_cast<std::size_t>(id)].EnvironmentBase.get()
                                                             : nullptr;
    };
    flush();
    SimResult r;
    for (;;) {
        const double now = scene.time().time;
        if (_options.seconds) {
            // A sum of many steps can fall just short of the limit: ten steps of 0.1 add up to
            // 0.9999999999999999. The tolerance accepts that as 1 and saves an extra frame. In
            // this mode a decided match plays on.
            if (now >= *_options.seconds - 1e-9) break;
        } else if (s.reported) {
            break;
        }
        // Applies with or without a time limit, so a match that is never decided still ends.
        if (now >= _options.maxSeconds) break;

        // The time the coming tick will reach. With a step of 0.5 and now at 0.5, an order for 1.0
        // is given before the tick that goes from 0.5 to 1.0.
        const double next = now + static_cast<double>(_options.dt) * scene.time().timeScale;
        const auto& orders = s.script.Orders();
        for (std::size_t i = 0; i < orders.size(); ++i) {
            // Orders due in the same frame go out in script order, each of them once.
            if (s.done[i] || orders[i].time > next + 1e-9) continue;
            s.done[i] = true;
            const SimOrder& o = orders[i];
            // The script's orders come ahead of the frame, before the scene's tick.
            auto issue = [&](const Order& order) { s.SendAsHuman([&] { gm->Issue(order, OrderStep::BeforeFrame); }); };
            switch (o.kind) {
                case SimOrder::Kind::Send: issue(Order::Send(HumanPlayerId, o.sources, o.target)); break;
                case SimOrder::Kind::Order: {
                    // One building's send as its owner gives it.
                    const EnvironmentBase* source = find(o.sources.front());
                    // The owner is looked up at this moment, so a building captured earlier sends
                    // for its new owner. If there is no such building, the order goes out in
                    // nobody's name.
                    issue(Order::Send(source ? source->PlayerId() : InGame::NobodyPlayerId, o.sources, o.target));
                    break;
                }
                case SimOrder::Kind::Force: issue(Order::ForceSend(o.sources.front(), o.target, o.count)); break;
                // Boost and freeze bypass SendAsHuman, so they have no part in the count of
                // soldiers sent.
                case SimOrder::Kind::Boost: gm->Issue(Order::Boost(), OrderStep::BeforeFrame); break;
                case SimOrder::Kind::Freeze: gm->Issue(Order::Freeze(), OrderStep::BeforeFrame); break;
                case SimOrder::Kind::Pause: game->SetFlowState(Managers::GameFlowState::Pause); break;
                case SimOrder::Kind::Resume: game->SetFlowState(Managers::GameFlowState::Update); break;
                case SimOrder::Kind::Dump: {
                    // Earlier lines are written first so that the dump doesn't overtake them. It
                    // is stamped with the coming tick's time but shows the state before that tick,
                    // including orders already given in this frame.
                    flush();
                    json line{{"t", Round(next, 1e-4)}, {"dump", Snapshot()}};
                    out << line.dump() << '\n';
                    break;
                }
            }
        }
        // The autoplayer takes the human's turn, where the touch input would come.
        if (s.autoplayer && gm->GameInProgress() && game->FlowState() != Managers::GameFlowState::Pause &&
            game->UpdatePlayerInput) {
            // Fetched anew on each frame, because buildings change hands during the match.
            const std::vector<EnvironmentBase*> own = map->GetEnvironmentsForPlayerId(HumanPlayerId);
            // Gets the scaled step, the same amount by which next runs ahead of now, so the
            // autoplayer keeps pace when the game's time scale changes.
            s.autoplayer->UpdateAI(*map, own, _options.dt * scene.time().timeScale, static_cast<int>(own.size()));
        }
        flush();
        scene.Tick(_options.dt);
        ++r.frames;
        flush();
    }
    // The recorder may have finished by itself; otherwise it is closed here, as Recording()
    // returns nothing until it is done.
    if (s.recorder && !s.recorder->Done()) s.recorder->Finish();
    r.seconds = scene.time().time;
    r.soldiersSent = s.humanSent;
    // A match stopped by a limit before any decision keeps the result that SimResult starts with.
    if (s.reported) r.result = s.won ? "win" : "lose";
    out << Summary(r).dump() << '\n';
    return r;
}

// Null before Load, without the record option and until the recorder has finished. The pointer
// leads into the scene's recorder, so it must not outlive this simulator or a further Load.
const Replays::ReplayFile* MatchSimulator::Recording() const {
    return _state && _state->recorder && _state->recorder->Done() ? &_state->recorder->Replay() : nullptr;
}

json MatchSimulator::Summary(const SimResult& r) const {
    // The snapshot's queues are left out, so soldiers still waiting to leave don't show among the
    // soldiers of the final line.
    json snapshot = Snapshot();
    return {{"result", r.result},
            {"seconds", Round(r.seconds, 1e-3)},
            {"frames", r.frames},
            {"soldiersSent", r.soldiersSent},
            {"buildings", snapshot["buildings"]},
            {"soldiers", snapshot["soldiers"]}};
}

}  // namespace Korvane::Sim
