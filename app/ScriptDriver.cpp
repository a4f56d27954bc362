/*
 * Plays a script against the running game by turning its lines into input and frames. Both Run
 * overloads hand lines to Execute until one returns something other than kContinue, which becomes
 * the exit status: 0 the game quit, 1 a picture could not be written, 2 a line could not be
 * parsed, 3 a line could not be carried out. Taps, drags and sends all end in Drag, so the game
 * receives them as pointer input. Frame advances the app, counts frames and remembers that the
 * game has quit, after which no more frames are run.
 */
#include "app/ScriptDriver.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <map>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Input.h"
#include "engine/sdl/App.h"
#include "engine/services/FileStorage.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/Map.h"
#include "game/battle/PlayersManager.h"
#include "game/battle/TestFollower.h"
#include "game/common/PlayerIds.h"
#include "game/flow/Autoplayer.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/interface/ScreenState.h"
#include "game/interface/UIManager.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProfileJson.h"

namespace app {

namespace {

using Korvane::InGame::UI::ScreenState;
using Korvane::Managers::GameManager;
using Korvane::Managers::GameplayManager;

// How far the finger moves in one frame of a drag, in reference pixels: slow enough that
// every building it passes over is under it for a frame.
constexpr float kDragStep = 24.0f;

// An empty list still gives a word, so that a failure message ending in this text reads as a full
// sentence.
std::string Joined(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Null when there is no manager, which callers must expect: a script can ask for the state or a
// send when no match exists.
GameplayManager* Gameplay() { return GameplayManager::Exists() ? GameplayManager::Instance() : nullptr; }
GameManager* Game() { return GameManager::Exists() ? GameManager::Instance() : nullptr; }

// The save file as it is on disk, under the names `profile show` uses; null when unreadable.
nlohmann::ordered_json SavedProfile() {
    const engine::FileReadResult read = engine::FileStorage::ReadAll(Korvane::Data::PlayerData::SaveFilePath());
    if (!read) return nullptr;
    try {
        return Korvane::Data::ProfileJson::Fields(Korvane::Data::PlayerData::ProcessPlayerData(read.bytes));
    } catch (const Korvane::Data::PlayerDataError&) {
        return nullptr;
    }
}

}  // namespace

ScriptDriver::ScriptDriver(engine::sdl::App& app, engine::Scene& scene, std::string scriptName)
    : _app(app), _scene(scene), _scriptName(std::move(scriptName)) {}

// A game that quits ends the script with status 0, so kContinue has to differ from 0 as well as
// from the error statuses.
int ScriptDriver::Run(const std::vector<ScriptLine>& lines) {
    for (const ScriptLine& line : lines)
        if (int status = Execute(line); status != kContinue) return status;
    return 0;
}

// Each line is carried out before the next is read, so another program can write a line, read the
// answer and then decide on the next. It also means that a parse error stops the script after the
// lines before it have already run.
int ScriptDriver::Run(std::istream& in) {
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        ++number;
        std::optional<ScriptLine> line;
        std::string error;
        if (!DriverScript::Parse(text, line, error)) {
            std::fprintf(stderr, "siegeroads play: %s:%d: %s\n", _scriptName.c_str(), number, error.c_str());
            return 2;
        }
        // Blank results are skipped after the count has gone up, so the numbers in messages match
        // the lines of the script.
        if (!line) continue;
        line->lineNumber = number;
        if (int status = Execute(*line); status != kContinue) return status;
    }
    return 0;
}

int ScriptDriver::Fail(const ScriptLine& line, const std::string& message) const {
    std::fprintf(stderr, "siegeroads play: %s:%d: %s\n", _scriptName.c_str(), line.lineNumber, message.c_str());
    std::fflush(stderr);
    return 3;
}

bool ScriptDriver::Frame() {
    // Once the game has quit the app is not advanced again, whichever command asks for the frame.
    if (_gameQuit) return false;
    // The interface lays itself out for this screen even on frames nobody draws.
    if (auto* ui = _scene.FindSystem<engine::UiSystem>()) ui->SetScreenSize(_app.screenSize());
    const bool running = _app.Advance(FrameTime);
    // Counted even when this frame is the one that quits; State works out its time from this
    // number.
    ++_frames;
    if (!running || _app.quitting()) _gameQuit = true;
    return !_gameQuit;
}

bool ScriptDriver::Frames(int count) {
    for (int i = 0; i < count; ++i)
        if (!Frame()) return false;
    return true;
}

int ScriptDriver::Execute(const ScriptLine& line) {
    if (_gameQuit) return 0;
    bool running = true;
    switch (line.kind) {
        case ScriptLine::Kind::Wait: running = RunSeconds(line.numbers[0]); break;
        case ScriptLine::Kind::Until: return Until(line);
        case ScriptLine::Kind::TapName: return TapName(line);
        case ScriptLine::Kind::TapPoint: {
            const engine::Vec2 p = FromReference(line.numbers[0], line.numbers[1]);
            // A tap is a drag between two equal points: press, one move to the same place,
            // release.
            running = Drag({p, p});
            break;
        }
        case ScriptLine::Kind::Drag: {
            std::vector<engine::Vec2> points;
            // Numbers come in x, y pairs; testing i + 1 keeps the second of a pair in range.
            for (std::size_t i = 0; i + 1 < line.numbers.size(); i += 2)
                points.push_back(FromReference(line.numbers[i], line.numbers[i + 1]));
            running = Drag(points);
            break;
        }
        case ScriptLine::Kind::Send: return Send(line);
        case ScriptLine::Kind::Back:
            engine::Input::Instance().BackDown();
            // One frame for the game to see the key and one for what it starts, as after the
            // release of a drag.
            running = Frames(2);
            break;
        // No frame passes here, so the change shows in the frames that later lines run.
        case ScriptLine::Kind::Autoplay: Korvane::Managers::Autoplayer::In(_scene)->SetEnabled(line.on); break;
        case ScriptLine::Kind::Shot: return Shot(line);
        case ScriptLine::Kind::State: {
            // Dumped without indentation, which makes one line for each state, and flushed at once
            // so that a program reading the pipe is not kept waiting.
            const std::string json = State().dump();
            std::fwrite(json.data(), 1, json.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
            break;
        }
    }
    // The cases that break off the switch get here; those that return have already dealt with a
    // quit themselves.
    return running ? kContinue : GameQuit(line);
}

// A quit is reported but counts as a normal end: status 0, with the rest of the script left out.
int ScriptDriver::GameQuit(const ScriptLine& line) const {
    std::fprintf(stderr, "siegeroads play: %s:%d: the game quit\n", _scriptName.c_str(), line.lineNumber);
    return 0;
}

int ScriptDriver::Until(const ScriptLine& line) {
    // Rounded, not cut off, because the division may land just under a whole number. At 60 frames
    // a second 2.5 s gives 150 frames.
    const int limit = static_cast<int>(std::lround(line.numbers[0] / FrameTime));
    for (int i = 0;; ++i) {
        const std::vector<std::string> shown = ScreenState::ShownPanels(_scene);
        // Looked at before the frame is run, so a panel that is already up costs no time, and a
        // limit of 0 still gets one look. With a limit of 150 there are 151 looks and 150 frames.
        if (std::find(shown.begin(), shown.end(), line.word) != shown.end()) return kContinue;
        if (i >= limit) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(line.numbers[0]));
            return Fail(line,
                        "until " + line.word + ": not shown within " + seconds + " s; shown panels: " + Joined(shown));
        }
        if (!Frame()) return GameQuit(line);
    }
}

std::vector<std::string> ScriptDriver::TappableNames() {
    std::vector<std::string> names;
    // Several buttons can share a name; the list keeps the first place of each.
    for (const auto& t : ScreenState::TappableButtons(_scene, _app.screenSize()))
        if (std::find(names.begin(), names.end(), t.Name) == names.end()) names.push_back(t.Name);
    return names;
}

int ScriptDriver::TapName(const ScriptLine& line) {
    // Set here as well as in Frame, since a tap may be the script's first line, with no frame run
    // yet.
    if (auto* ui = _scene.FindSystem<engine::UiSystem>()) ui->SetScreenSize(_app.screenSize());
    const auto target = ScreenState::FindTappable(_scene, _app.screenSize(), line.word);
    if (!target)
        return Fail(line, "tap " + line.word +
                              ": no visible, interactable element of that name; tappable: " + Joined(TappableNames()));
    // Centre is passed on unscaled, unlike the points a script writes, which go through
    // FromReference.
    if (!Drag({target->Centre, target->Centre})) return GameQuit(line);
    return kContinue;
}

std::optional<engine::Vec2> ScriptDriver::ScreenOfBuilding(int id, std::string& error) const {
    GameplayManager* gameplay = Gameplay();
    Korvane::InGame::Map* map = gameplay ? gameplay->CurrentMap() : nullptr;
    // A map alone is not enough: it has to belong to a match in progress. The second test is
    // reached just when gameplay is not null.
    if (!map || !gameplay->GameInProgress()) {
        error = "no match is running";
        return std::nullopt;
    }
    const auto& buildings = map->Environments();
    // The sign is tested before the cast, which would turn -1 into a huge index. A slot in range
    // can still be empty, and that counts as no building.
    if (id < 0 || static_cast<std::size_t>(id) >= buildings.size() ||
        !buildings[static_cast<std::size_t>(id)].EnvironmentBase) {
        error =
            "no building " + std::to_string(id) + " on this level (0.." + std::to_string(buildings.size() - 1) + ")";
        return std::nullopt;
    }
    engine::Camera* camera = nullptr;
    // The camera manager's camera comes first; the scene's own main camera stands in when there is
    // no manager or it has none.
    if (auto* cameras = Korvane::Managers::CameraManager::Exists() ? Korvane::Managers::CameraManager::Instance()
                                                                   : nullptr)
        camera = cameras->MainCamera();
    if (!camera) camera = engine::Camera::Main(_scene);
    if (!camera) {
        error = "the scene has no camera";
        return std::nullopt;
    }
    const auto* building = buildings[static_cast<std::size_t>(id)].EnvironmentBase.get();
    // Aims 0.9 units above the building's position, then projects that point to screen pixels,
    // which Drag takes as they are.
    const engine::Vec3 p = camera->WorldToScreenPoint(building->transform().position() + engine::Vec3{0, 0.9f, 0});
    return engine::Vec2{p.x, p.y};
}

int ScriptDriver::Send(const ScriptLine& line) {
    const int from = static_cast<int>(line.numbers[0]);
    std::string error;
    std::vector<engine::Vec2> points;
    // All buildings are looked up before the finger goes down, so a wrong number fails the line
    // without leaving a half-made drag in the game.
    for (double id : line.numbers) {
        const auto at = ScreenOfBuilding(static_cast<int>(id), error);
        if (!at) return Fail(line, line.text + ": " + error);
        points.push_back(*at);
    }
    const int owner =
        Gameplay()->CurrentMap()->Environments()[static_cast<std::size_t>(from)].EnvironmentBase->PlayerId();
    // A warning and no failure: the drag is still made, and the script goes on.
    if (owner != Korvane::InGame::HumanPlayerId)
        std::fprintf(stderr,
                     "siegeroads play: %s:%d: building %d is not the player's (owner %d); the drag sends nothing\n",
                     _scriptName.c_str(), line.lineNumber, from, owner);
    if (!Drag(points)) return GameQuit(line);
    return kContinue;
}

int ScriptDriver::Shot(const ScriptLine& line) {
    engine::Image picture;
    // Draws the present state without advancing, so a picture takes no game time.
    _app.Render(&picture);
    std::string why;
    if (!picture.WritePng(line.word, &why)) {
        std::fprintf(stderr, "siegeroads play: %s:%d: %s\n", _scriptName.c_str(), line.lineNumber, why.c_str());
        return 1;
    }
    return kContinue;
}

// Needs at least one point. Each position is held for a frame, and false means that the game quit
// on the way.
bool ScriptDriver::Drag(const std::vector<engine::Vec2>& points) {
    engine::Input& input = engine::Input::Instance();
    input.PointerDown(points.front());
    if (!Frame()) return false;
    // The step is scaled by screen height to cover the same share of any screen: at half the
    // reference height it is 12 pixels.
    const float step = kDragStep * _app.screenSize().y / ReferenceScreen.y;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const engine::Vec2 from = points[i - 1], to = points[i];
        // Rounded up so that no move is longer than the step: 100 pixels at a step of 24 make 5
        // moves of 20. The inner max keeps a tiny screen from giving a divisor near zero; the
        // outer one gives equal points their single move.
        const int steps =
            std::max(1, static_cast<int>(std::ceil(engine::Vec2::Distance(from, to) / std::max(step, 1.0f))));
        for (int k = 1; k <= steps; ++k) {
            // The last move has t = 1 and lands on the waypoint itself, so rounding does not build
            // up along the path.
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            input.PointerMove(from + (to - from) * t);
            if (!Frame()) return false;
        }
    }
    input.PointerUp(points.back());
    // The release, and a frame for whatever it started.
    return Frames(2);
}

// The axes are scaled separately, so a point keeps its relative place on a screen of another
// shape. On a screen half the reference size both ways, (100, 200) becomes (50, 100).
engine::Vec2 ScriptDriver::FromReference(float x, float y) const {
    const engine::Vec2 size = _app.screenSize();
    return {x * size.x / ReferenceScreen.x, y * size.y / ReferenceScreen.y};
}

nlohmann::ordered_json ScriptDriver::State() {
    if (auto* ui = _scene.FindSystem<engine::UiSystem>()) ui->SetScreenSize(_app.screenSize());
    nlohmann::ordered_json j;
    // Worked out from the frame count and rounded to milliseconds, so it does not depend on the
    // clock: 100 frames give 1.667.
    j["time"] = std::round(static_cast<double>(_frames) * 1000.0 / 60.0) / 1000.0;  // game seconds of the driver
    j["panels"] = ScreenState::ShownPanels(_scene);
    j["tappable"] = TappableNames();
    const GameManager* game = Game();
    // Null without a game manager; any flow state other than Pause is reported as "Update".
    j["flowState"] = !game                                                          ? nullptr
                     : game->FlowState() == Korvane::Managers::GameFlowState::Pause ? nlohmann::ordered_json("Pause")
                                                                                    : nlohmann::ordered_json("Update");
    const GameplayManager* gameplay = Gameplay();
    Korvane::InGame::Map* map = gameplay ? gameplay->CurrentMap() : nullptr;
    j["matchRunning"] = map && gameplay->GameInProgress();
    j["speed"] = _scene.time().stepsPerFrame;  // fixed steps per frame: 1, or 2 at double speed
    j["colourBlindPalette"] = Korvane::Managers::PlayersManager::Exists() &&
                              Korvane::Managers::PlayersManager::Instance()->ColourBlindPalette();
    j["levelNumber"] = Korvane::Data::PlayerData::HasInstance() ? Korvane::Data::PlayerData::Instance().LevelNumber : 0;
    j["coinsShown"] = Korvane::InGame::UIManager::Exists() ? Korvane::InGame::UIManager::Instance()->CoinsShown() : 0;
    // Read from disk, while levelNumber above comes from memory, so the two can differ until the
    // game saves.
    j["profile"] = SavedProfile();
    // The battlefield, for a program that decides what to send: every building of the level
    // as `sim` numbers them, and the soldiers on the roads by owner.
    j["buildings"] = nlohmann::ordered_json::array();
    // Owners are kept as text because a map with string keys becomes a JSON object, while number
    // keys would give a list of pairs. An owner without soldiers has no entry.
    std::map<std::string, int> soldiers;
    if (map) {
        for (const auto& entry : map->Environments()) {
            const Korvane::InGame::EnvironmentBase* b = entry.EnvironmentBase.get();
            // Empty slots are left out, so a building's place in the list may differ from its
            // number; readers should go by "id".
            if (!b) continue;
            j["buildings"].push_back({{"id", b->EnvironmentId()},
                                      {"type", std::string(Korvane::InGame::ToString(b->EnvironmentType()))},
                                      {"owner", b->PlayerId()},
                                      {"capacity", b->CurrentCapacity()},
                                      {"maxCapacity", b->MaxCapacity()}});
        }
        for (const auto* soldier : map->CurrentFollowers()) ++soldiers[std::to_string(soldier->PlayerId())];
    }
    j["soldiers"] = soldiers;
    return j;
}

}  // namespace app
