#pragma once
// Plays the game off screen from a script (see DriverScript.h): a fixed frame step of
// 1/60 s, as fast as the machine goes, drawing only when a `shot` asks. Every finger
// movement goes through engine::Input, so the game sees taps and drags exactly as from the
// window; `state` answers on standard output, one JSON line each, flushed at once so a
// program on the other end of a pipe can read, decide and write the next line.
//
// Exit status: 0 when the script has run to its end (or the game quit by itself), 1 when
// the game cannot run or a picture cannot be written, 2 for a bad script line, 3 when a
// line cannot be done (a panel never shown, nothing of that name to tap, no such building).
#include <cmath>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DriverScript.h"
#include "engine/core/Math.h"

namespace engine {
class Scene;
namespace sdl {
class App;
}
}  // namespace engine

namespace app {

class ScriptDriver {
public:
    static constexpr float FrameTime = 1.0f / 60.0f;
    static constexpr engine::Vec2 ReferenceScreen{1080, 2340};

    // `scriptName` names the script in messages ("stdin" for standard input).
    ScriptDriver(engine::sdl::App& app, engine::Scene& scene, std::string scriptName);

    // Runs checked lines, or lines read from `in` one at a time as the game reaches them.
    int Run(const std::vector<ScriptLine>& lines);
    int Run(std::istream& in);

    // What `state` prints.
    nlohmann::ordered_json State();
    // Frames stepped so far.
    long long FrameCount() const { return _frames; }

private:
    static constexpr int kContinue = -1;

    int Execute(const ScriptLine& line);
    int Fail(const ScriptLine& line, const std::string& message) const;
    int GameQuit(const ScriptLine& line) const;
    // One frame of the game; false once the game quits.
    bool Frame();
    bool Frames(int count);
    bool RunSeconds(float seconds) { return Frames(static_cast<int>(std::lround(seconds / FrameTime))); }

    int Until(const ScriptLine& line);
    int TapName(const ScriptLine& line);
    int Send(const ScriptLine& line);
    int Shot(const ScriptLine& line);
    // The finger down at the first point, through the others, up at the last.
    bool Drag(const std::vector<engine::Vec2>& points);
    engine::Vec2 FromReference(float x, float y) const;
    // Where a building is on the screen: a little above its ground point, as the finger picks it.
    std::optional<engine::Vec2> ScreenOfBuilding(int id, std::string& error) const;
    std::vector<std::string> TappableNames();

    engine::sdl::App& _app;
    engine::Scene& _scene;
    std::string _scriptName;
    long long _frames = 0;
    bool _gameQuit = false;
};

}  // namespace app
