/*
 * Turns a running match into a ReplayFile, one scene frame at a time. A recording starts in Begin,
 * called directly or by TryBeginFromFlow once the game flow shows a fresh map. RecordFrame then
 * adds frame times, orders and hashes until the match is decided or its map goes away, and End
 * writes the closing state and calls the sink. The completion listener only notes the result in
 * _decided; the recording closes later, at the end of a frame, so the closing state includes that
 * whole frame.
 */
#include "game/replay/MatchRecorder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/JsonView.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/Map.h"
#include "game/flow/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/replay/Fnv1a.h"
#include "game/replay/StateHash.h"
#include "game/sim/MatchSnapshot.h"

namespace Korvane::Replays {

namespace {

// A level's own tutorial counts as running until the profile marks it completed, even before it
// has started. TryBeginFromFlow passes over such matches.
bool TutorialRuns(const Managers::GameManager& game, const Data::MapsList::LevelEntry& entry) {
    const Data::PlayerData& profile = Data::PlayerData::Instance();
    if (game.TutorialStarted()) return true;
    if (entry.TutorialInMap == InGame::TutorialInMap::TurretTutorial && !profile.TurretTutorialCompleted) return true;
    return entry.TutorialInMap == InGame::TutorialInMap::BonusLevelTutorial && !profile.BonusLevelTutorialCompleted;
}

}  // namespace

std::string MatchRecorder::LevelName(const std::string& file, const std::string& dataDir) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::weakly_canonical(file, ec);
    const std::filesystem::path data = std::filesystem::weakly_canonical(dataDir, ec);
    if (ec || data.empty()) return file;
    // For data folder /game/data, /game/data/levels/a.json becomes levels/a.json, while
    // /tmp/b.json becomes ../../tmp/b.json. A leading ".." therefore means the file lies outside,
    // and the full path is used instead.
    const std::filesystem::path relative = full.lexically_relative(data);
    if (relative.empty() || *relative.begin() == "..") return full.string();
    // Forward slashes on every platform, so a name written on Windows also opens elsewhere.
    return relative.generic_string();
}

MatchRecorder::MatchRecorder(engine::Scene&) {}
// The completion listener stays with the game manager and may be called after this object is gone.
// It shares ownership of the flag, so it can still read it then and leave the dead recorder alone.
MatchRecorder::~MatchRecorder() { *_alive = false; }

void MatchRecorder::RecordGameFlow(std::string dataDir, std::uint64_t seed, Sink sink) {
    _followFlow = true;
    _dataDir = std::move(dataDir);
    _seed = seed;
    _flowSink = std::move(sink);
}

void MatchRecorder::ListenForCompletion(Managers::GameManager& game) {
    // Begin comes here for each match; without this test the same manager would collect one more
    // listener every time.
    if (_listeningTo == &game) return;
    _listeningTo = &game;
    game.AddCompletionListener([this, alive = _alive](bool win, bool) {
        if (*alive && _recording) _decided = win ? "win" : "lose";
    });
}

void MatchRecorder::Begin(ReplayFile header, Sink sink, bool untilFinish) {
    _untilFinish = untilFinish;
    auto* gameplay = Managers::GameplayManager::Instance();
    _replay = std::move(header);
    // Playback puts this state back after it has started the map, so it has to be taken before the
    // match draws its next number.
    _replay.Random = engine::Random::Shared().State();
    const Data::PlayerData& profile = Data::PlayerData::Instance();
    _replay.Profile = {profile.BarracksTowerLevel, profile.TurretTowerLevel, profile.MagicTowerLevel,
                       profile.CannonTowerLevel,   profile.ShieldTowerLevel, profile.CurrentHelmetSkin};
    _replay.Ticks.clear();
    _replay.Orders.clear();
    _replay.Hashes.clear();
    _replay.End = nlohmann::ordered_json::object();
    _sink = std::move(sink);
    _map = gameplay ? gameplay->CurrentMap() : nullptr;
    // Entries already in the log are passed over; only orders that arrive from now on belong to
    // the recording.
    _logged = gameplay ? gameplay->OrderLog().size() : 0;
    _lastMatchFrame = gameplay ? gameplay->MatchFrame() : 0;
    _seconds = 0;
    _decided.clear();
    _done = false;
    // With no current map nothing is recorded, and a later Finish does nothing.
    _recording = _map.get() != nullptr;
    if (Managers::GameManager* game = Managers::GameManager::Instance()) ListenForCompletion(*game);
}

void MatchRecorder::TryBeginFromFlow() {
    if (!Managers::GameplayManager::Exists() || !Managers::GameManager::Exists()) return;
    auto* gameplay = Managers::GameplayManager::Instance();
    auto* game = Managers::GameManager::Instance();
    InGame::Map* map = gameplay ? gameplay->CurrentMap() : nullptr;
    if (!map || !game || map == _lastSeenMap.get() || !gameplay->GameInProgress()) return;
    // Set before the checks below, so a map that is turned down is not tried again, nor its file
    // read again, every frame. A map whose game is not yet in progress has not come this far and
    // gets another chance.
    _lastSeenMap = map;
    const Data::MapsList::LevelEntry* entry = game->CurrentLevel();
    // Only a match that has not played a frame yet can be recorded from its start.
    if (!entry || gameplay->MatchFrame() != 0 || TutorialRuns(*game, *entry)) return;
    std::string bytes;
    try {
        bytes = engine::JsonView::ReadTextFile(entry->File);
    } catch (const engine::DataError&) {
        return;  // a level made in memory has no file to name
    }
    ReplayFile header;
    header.LevelFile = LevelName(entry->File, _dataDir);
    header.LevelHash = Fnv1a::Of(bytes);
    header.LevelNumber = entry->LevelNumber;
    header.MapSkin = game->GetMapSkinId();
    header.UpgradedBeforeLevel = game->EnvironmentTypesUpgraded();
    header.Seed = _seed;
    header.Step = 0;  // the frame time of its first frame
    Begin(std::move(header), _flowSink);
}

void MatchRecorder::OnFrame(engine::Scene& scene, engine::FrameStage stage) {
    if (stage != engine::FrameStage::EndOfFrame) return;
    // Recording comes before starting: a match picked up below gets its first tick at the end of
    // the next frame, not of this one.
    if (_recording) RecordFrame(scene);
    // Also right after a match was left or restarted: its successor may have started in this frame.
    if (!_recording && _followFlow) TryBeginFromFlow();
}

void MatchRecorder::RecordFrame(engine::Scene& scene) {
    auto* gameplay = Managers::GameplayManager::Exists() ? Managers::GameplayManager::Instance() : nullptr;
    InGame::Map* map = _map.get();
    // Left, restarted or a new match: this one will not be decided.
    if (!gameplay || !map || gameplay->CurrentMap() != map || gameplay->OrderLog().size() < _logged) {
        // The partial replay is dropped: Done stays false and the sink is not called.
        _recording = false;
        return;
    }
    const engine::Time& time = scene.time();
    const auto* game = Managers::GameManager::Exists() ? Managers::GameManager::Instance() : nullptr;
    ReplayTicks frame;
    frame.Count = 1;
    frame.FrameTime = time.unscaledDeltaTime;
    // Worked out from the two frame times, so the ordinary cases give exactly 1 or 0 and equal
    // frames fall into one run.
    frame.TimeScale = time.deltaTime == time.unscaledDeltaTime ? 1.0f : time.deltaTime == 0.0f ? 0.0f : time.timeScale;
    frame.Paused = game && game->FlowState() == Managers::GameFlowState::Pause;
    // Taken before this frame is added, so it is the frame's index from 0: after three recorded
    // frames it is 3.
    const int tick = _replay.TickCount();
    if (_replay.Step <= 0) _replay.Step = time.unscaledDeltaTime > 0 ? time.unscaledDeltaTime : 1.0f / 60.0f;
    // Equal neighbours share a run, so 600 identical frames take one entry with Count 600. The
    // floats are compared exactly because playback has to use the very same times.
    if (!_replay.Ticks.empty() && _replay.Ticks.back().FrameTime == frame.FrameTime &&
        _replay.Ticks.back().TimeScale == frame.TimeScale && _replay.Ticks.back().Paused == frame.Paused)
        ++_replay.Ticks.back().Count;
    else _replay.Ticks.push_back(frame);
    _seconds += time.deltaTime;

    const auto& log = gameplay->OrderLog();
    for (; _logged < log.size(); ++_logged)
        if (log[_logged].Step != InGame::OrderStep::Opponent) _replay.Orders.push_back({tick, log[_logged]});

    // At a step of 1/60 the hashes fall on match frames 60, 120 and so on. If several scene frames
    // leave the match frame at 60, only the first of them adds a hash.
    const int matchFrame = gameplay->MatchFrame();
    if (matchFrame != _lastMatchFrame && matchFrame % _replay.FramesPerHash() == 0)
        _replay.Hashes.push_back(MatchStateHash(*map));
    _lastMatchFrame = matchFrame;

    // Comes last, so the deciding frame's tick, orders and hash are in the replay before it is
    // closed.
    if (!_decided.empty() && !_untilFinish) End(_decided, "decision");
}

void MatchRecorder::Finish() {
    if (_recording) End(_decided.empty() ? "undecided" : _decided, "stop");
}

void MatchRecorder::End(const std::string& result, const char* at) {
    InGame::Map& map = *_map.get();
    _replay.End = nlohmann::ordered_json::object();
    _replay.End["result"] = result;
    _replay.End["at"] = at;
    _replay.End["seconds"] = Sim::MatchSnapshot::Round(_seconds, 1e-3);
    _replay.End["frames"] = _replay.TickCount();
    _replay.End["hash"] = Fnv1a::Hex(MatchStateHash(map));
    _replay.End["buildings"] = Sim::MatchSnapshot::Buildings(map);
    _replay.End["soldiers"] = Sim::MatchSnapshot::Soldiers(map);
    // Both flags change before the sink runs, so the sink already sees a finished recorder.
    _recording = false;
    _done = true;
    if (_sink) _sink(_replay);
}

bool MatchRecorder::KeepInFolder(const ReplayFile& replay, const std::string& folder, int keep, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        if (error) *error = folder + ": cannot make the folder for the replays";
        return false;
    }
    // Numbered files: the highest number is the newest, whatever the clock says.
    std::vector<std::pair<long, std::filesystem::path>> found;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = item.path().filename().string();
        long number = 0;
        char tail[8] = {};
        if (std::sscanf(name.c_str(), "replay-%6ld.%4s", &number, tail) == 2 && std::string(tail) == "json")
            found.emplace_back(number, item.path());
    }
    std::sort(found.begin(), found.end());
    const long next = found.empty() ? 1 : found.back().first + 1;
    char name[48];
    std::snprintf(name, sizeof name, "replay-%06ld.json", next % 1000000);
    // Written before anything is removed: if this fails, the older replays are all still there.
    if (!replay.Write((std::filesystem::path(folder) / name).string(), error)) return false;
    // The new file takes one of the places. With keep 20 and 20 files found, 19 may stay, so only
    // the first in the sorted list, the oldest, is removed.
    const std::size_t keepOld = keep > 1 ? static_cast<std::size_t>(keep - 1) : 0;
    for (std::size_t i = 0; i + keepOld < found.size(); ++i) std::filesystem::remove(found[i].second, ec);
    return true;
}

}  // namespace Korvane::Replays
