/*
 * Turns the text of a driver script into ScriptLine values, refusing a script with a bad line.
 * Load reads the file and hands one line at a time to Parse, which splits it at white space, picks
 * the command by the first word and checks the arguments with the small helpers above it. A helper
 * that rejects a word writes the message itself and returns false; Load then puts the path and
 * line number in front.
 */
#include "app/DriverScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace app {

namespace {

constexpr float kMaxSeconds = 24 * 3600.0f;

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Takes the whole word or nothing: strtod stops at the first character it cannot use, so '12px'
// leaves end at 'p' and fails. The finite check turns away 'inf' and 'nan', which strtod accepts.
bool Number(const std::string& word, float& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

// The text in what opens the message. On false, out may already hold the rejected number; Parse
// then drops its half-built line.
bool Seconds(const std::string& word, const char* what, bool zeroAllowed, float& out, std::string& error) {
    if (Number(word, out) && (zeroAllowed ? out >= 0 : out > 0) && out <= kMaxSeconds) return true;
    error = std::string(what) + " '" + word + "' is not a number of seconds (" + (zeroAllowed ? "0" : "above 0") +
            " to 86400)";
    return false;
}

// Appends x and y together, and only when both are numbers, so the list stays in whole pairs.
bool Point(const std::string& x, const std::string& y, std::vector<float>& out, std::string& error) {
    float px = 0, py = 0;
    if (!Number(x, px) || !Number(y, py)) {
        error = "'" + x + " " + y + "' is not a point (X Y in pixels of the 1080 x 2340 screen)";
        return false;
    }
    out.push_back(px);
    out.push_back(py);
    return true;
}

bool BuildingId(const std::string& word, float& out, std::string& error) {
    char* end = nullptr;
    // strtol reports overflow through errno and does not clear it on success, so a stale value
    // would reject a good id.
    errno = 0;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || errno != 0 || v < 0 || v > 100000) {
        error = "'" + word + "' is not a building id (0, 1, 2, ... as sim numbers them)";
        return false;
    }
    // Ids share the float list with points and times; a float holds whole numbers exactly up to
    // 16777216, well above the 100000 allowed.
    out = static_cast<float>(v);
    return true;
}

}  // namespace

bool DriverScript::Parse(std::string_view text, std::optional<ScriptLine>& out, std::string& error) {
    // Cleared first, so a bad line and a blank or comment line both leave out empty; the return
    // value tells them apart.
    out.reset();
    const std::vector<std::string> w = Words(text);
    if (w.empty() || w[0][0] == '#') return true;
    ScriptLine line;
    line.text = std::string(text);
    const std::string& cmd = w[0];
    const std::size_t args = w.size() - 1;
    auto usage = [&](const char* form) {
        error = cmd + ": expected '" + form + "'";
        return false;
    };
    if (cmd == "wait") {
        if (args != 1) return usage("wait SECONDS");
        line.kind = ScriptLine::Kind::Wait;
        line.numbers.resize(1);
        if (!Seconds(w[1], "wait:", true, line.numbers[0], error)) return false;
    } else if (cmd == "until") {
        if (args < 1 || args > 2) return usage("until PANEL [TIMEOUT]");
        line.kind = ScriptLine::Kind::Until;
        line.word = w[1];
        line.numbers = {DefaultUntilTimeout};
        if (args == 2 && !Seconds(w[2], "until: timeout", false, line.numbers[0], error)) return false;
    } else if (cmd == "tap") {
        if (args == 1) {
            line.kind = ScriptLine::Kind::TapName;
            line.word = w[1];
        } else if (args == 2) {
            line.kind = ScriptLine::Kind::TapPoint;
            if (!Point(w[1], w[2], line.numbers, error)) return false;
        } else {
            // usage wraps its text in single quotes, so the inner ones close and reopen them: tap:
            // expected 'tap NAME' or 'tap X Y'.
            return usage("tap NAME' or 'tap X Y");
        }
    } else if (cmd == "drag") {
        if (args < 4 || args % 2 != 0) return usage("drag X1 Y1 X2 Y2 [X3 Y3 ...]");
        line.kind = ScriptLine::Kind::Drag;
        for (std::size_t i = 1; i + 1 < w.size(); i += 2)
            if (!Point(w[i], w[i + 1], line.numbers, error)) return false;
    } else if (cmd == "send") {
        // Through every building named in between (a selection of several in one drag).
        if (args < 2) return usage("send FROM [VIA ...] TO");
        line.kind = ScriptLine::Kind::Send;
        line.numbers.resize(args);
        for (std::size_t i = 0; i < args; ++i)
            if (!BuildingId(w[i + 1], line.numbers[i], error)) return false;
    } else if (cmd == "back") {
        if (args != 0) return usage("back");
        line.kind = ScriptLine::Kind::Back;
    } else if (cmd == "autoplay") {
        if (args != 1 || (w[1] != "on" && w[1] != "off")) return usage("autoplay on|off");
        line.kind = ScriptLine::Kind::Autoplay;
        line.on = w[1] == "on";
    } else if (cmd == "shot") {
        if (args != 1) return usage("shot FILE");
        line.kind = ScriptLine::Kind::Shot;
        line.word = w[1];
    } else if (cmd == "state") {
        if (args != 0) return usage("state");
        line.kind = ScriptLine::Kind::State;
    } else {
        error = "unknown command '" + cmd + "' (wait, until, tap, drag, send, back, autoplay, shot, state)";
        return false;
    }
    out = std::move(line);
    return true;
}

bool DriverScript::Load(const std::string& path, std::vector<ScriptLine>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the script (" + std::strerror(errno) + ")";
        return false;
    }
    // Emptied after the file has opened: an unreadable path leaves the caller's list alone, while
    // a bad line leaves the lines parsed before it.
    out.clear();
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        // Blank and comment lines count too, so the number matches the line in an editor.
        ++number;
        std::optional<ScriptLine> line;
        std::string why;
        if (!Parse(text, line, why)) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        if (!line) continue;
        line->lineNumber = number;
        out.push_back(std::move(*line));
    }
    return true;
}

}  // namespace app
