// siegeroads sim LEVEL.json: one match headless, for level designers and tests.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/Commands.h"
#include "engine/core/JsonView.h"
#include "game/replay/ReplayFile.h"
#include "game/sim/MatchSimulator.h"

namespace app {
namespace {

const char* kSimUsage =
    "usage: siegeroads sim LEVEL.json [options]\n"
    "\n"
    "Plays one match without a window and ends with a JSON summary line.\n"
    "\n"
    "  --seed N          random seed (default 1)\n"
    "  --dt S            frame time in seconds (default 1/60)\n"
    "  --seconds T       stop after T seconds of game time (default: until the match is decided)\n"
    "  --gameplay FILE   match constants from another settings file\n"
    "  --no-ai           opponents never act\n"
    "  --autoplay        the human's side is played by the opponent logic\n"
    "  --events          print every event and every order (with its frame) as a JSON line\n"
    "  --script FILE     timed orders: 'T send FROM[,FROM...] TO', 'T order FROM TO',\n"
    "                    'T force FROM TO COUNT', 'T boost|freeze|pause|resume|dump'\n"
    "  --data DIR        the data folder (settings)\n"
    "  --save-dir DIR    play with the profile in DIR (its upgrade levels; only read, never written)\n"
    "  --record FILE     write a replay of the match to FILE (siegeroads replay FILE plays it again)\n";

// True only when the whole text is one finite number. strtod stops at the first character it
// cannot use, so "12x" leaves `end` on the x and fails; it also accepts "inf" and "nan", and turns
// "1e999" into infinity, which isfinite refuses. Empty text needs its own test, since `end` would
// then already stand on the terminator. `out` is written even when the answer is false.
bool ParseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(out);
}

}  // namespace

// Gathers the options first, checks how they combine, then loads and plays the match. Returns 2
// for a bad command line or level data that cannot be loaded, 1 when the replay cannot be written,
// otherwise 0.
int RunSim(const Args& args) {
    Korvane::Sim::SimOptions options;
    std::string recordPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` onto it, so the loop's own step passes over the
        // value. Null when the flag comes last. The value is not looked at: in `--script --events`
        // the script path becomes "--events" and events stay off.
        auto value = [&](const char* flag) -> const std::string* {
            if (i + 1 >= args.size()) return nullptr;
            (void)flag;
            return &args[++i];
        };
        double number = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kSimUsage, stdout);
            return 0;
        } else if (a == "--seed") {
            const std::string* v = value("--seed");
            // The range is checked before the cast because converting a negative or too large
            // double to an unsigned integer is undefined; 1e18 fits well within 64 bits. "1e3"
            // passes as 1000 and "1.5" is refused. Above 2^53 a double cannot hold every whole
            // number, so neighbouring seeds can come out the same.
            if (!v || !ParseNumber(*v, number) || number < 0 || number != std::floor(number) || number > 1e18)
                return UsageError("sim", "--seed needs a whole number of 0 or more");
            options.seed = static_cast<std::uint64_t>(number);
        } else if (a == "--dt") {
            const std::string* v = value("--dt");
            if (!v || !ParseNumber(*v, number) || number <= 0 || number > 1)
                return UsageError("sim", "--dt needs a frame time in seconds (0 < S <= 1)");
            options.dt = static_cast<float>(number);
        } else if (a == "--seconds") {
            const std::string* v = value("--seconds");
            if (!v || !ParseNumber(*v, number) || number < 0)
                return UsageError("sim", "--seconds needs a time in seconds");
            options.seconds = number;
        } else if (a == "--gameplay" || a == "--script" || a == "--data" || a == "--save-dir" || a == "--record") {
            const std::string* v = value(a.c_str());
            if (!v) return UsageError("sim", a + " needs a value");
            if (a == "--gameplay") options.gameplayFile = *v;
            else if (a == "--script") options.scriptPath = *v;
            else if (a == "--data") options.dataDir = *v;
            else if (a == "--record") recordPath = *v;
            else options.saveDir = *v;
        } else if (a == "--no-ai") {
            options.noAi = true;
        } else if (a == "--events") {
            options.events = true;
        } else if (a == "--autoplay") {
            options.autoplay = true;
        } else if (!a.empty() && a[0] == '-') {
            // Comes after every known flag, so whatever still starts with a dash is refused; a
            // level file named that way has to be given as ./-name.json.
            return UsageError("sim", "unknown option " + a);
        } else if (options.levelPath.empty()) {
            options.levelPath = a;
        } else {
            return UsageError("sim", "one level file only (got '" + options.levelPath + "' and '" + a + "')");
        }
    }
    if (options.levelPath.empty()) return UsageError("sim", "a level file is needed");
    // Checked after the loop, so the flags may come in any order.
    if (!recordPath.empty()) {
        // A replay plays the shipped match constants with the opponents thinking; the
        // autoplayer's orders are worked out again, so they cannot be mixed with a script's.
        if (!options.gameplayFile.empty() || options.noAi)
            return UsageError(
                "sim", "--record plays the shipped match constants with the opponents on (no --gameplay, --no-ai)");
        if (options.autoplay && !options.scriptPath.empty())
            return UsageError("sim", "--record takes --autoplay or --script, not both");
        options.record = true;
    }

    Korvane::Sim::MatchSimulator sim(options);
    try {
        sim.Load();
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "siegeroads sim: %s\n", e.what());
        return 2;
    }
    // Lets cout buffer apart from C stdio, whose output would no longer keep its order with it.
    // The flush after the run therefore puts the whole match output out before a replay error can
    // be printed.
    std::ios::sync_with_stdio(false);
    sim.Run(std::cout);
    std::cout.flush();
    if (const Korvane::Replays::ReplayFile* recorded = sim.Recording()) {
        // Works on a copy because the simulator hands out its recording as const, and the orders
        // may be cleared below.
        Korvane::Replays::ReplayFile replay = *recorded;
        if (replay.Autoplay) replay.Orders.clear();  // the replay's autoplayer gives them again
        std::string error;
        // The match has already printed its output by now, so a failed write shows only in the
        // message and the exit status.
        if (!replay.Write(recordPath, &error)) {
            std::fprintf(stderr, "siegeroads sim: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace app
