#pragma once
// The lines of a `play --headless --script` script, one command a line; blank lines and
// lines starting with # are skipped:
//
//   wait SECONDS              let the game run that long
//   until PANEL [TIMEOUT]     run until the panel (its component name) is shown; 30 s at most
//   tap NAME                  tap the visible, interactable button of that object name
//   tap X Y                   tap a point of the 1080 x 2340 reference screen
//   drag X1 Y1 X2 Y2 [...]    drag the finger through points of the reference screen
//   send FROM [VIA ...] TO    drag from building FROM (over VIA) to building TO (ids as `sim` numbers them)
//   back                      the back key (Esc on the desktop)
//   autoplay on|off           the human's side plays itself
//   shot FILE                 a PNG of the frame
//   state                     one JSON line of what is on the screen and in the profile
//
// Times are seconds of game time.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptLine {
    enum class Kind { Wait, Until, TapName, TapPoint, Drag, Send, Back, Autoplay, Shot, State };
    Kind kind = Kind::Wait;
    std::string word;            // the panel, button name or file
    std::vector<float> numbers;  // seconds, timeout, points (x, y pairs), building ids
    bool on = false;             // autoplay on|off
    int lineNumber = 0;
    std::string text;  // the line as written, for messages
};

class DriverScript {
public:
    static constexpr float DefaultUntilTimeout = 30.0f;

    // One line: nothing for a blank or comment line; false with the problem in `error`.
    static bool Parse(std::string_view text, std::optional<ScriptLine>& out, std::string& error);
    // Every line of a file, checked before any runs: false with "FILE:LINE: problem", or
    // "FILE: cannot read ..." when the file cannot be read.
    static bool Load(const std::string& path, std::vector<ScriptLine>& out, std::string& error);
};

}  // namespace app
