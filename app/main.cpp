// siegeroads: the game in a window, and the headless tools around it.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Commands.h"

namespace {

const char* kUsage =
    "usage: siegeroads [command] [options]\n"
    "\n"
    "commands:\n"
    "  play                 the game in a window (the default)\n"
    "  demo                 the game plays itself; --frames DIR writes PNG frames off screen\n"
    "  sim LEVEL.json       one match headless, ends with a JSON summary\n"
    "  profile show|new SAVE  print or create a save file\n"
    "  levels check|balance|generate  level tools\n"
    "  analytics summary FILE  what an event log says about levels and ad placements\n"
    "  replay FILE          plays a recorded match again headless and checks it\n"
    "\n"
    "  --help               this text (also after a command: siegeroads sim --help)\n"
    "  --version            the version\n";

}  // namespace

namespace app {

// Returns the exit status so a command can leave with `return UsageError(...)`. The text goes to
// stderr, which keeps a command's standard output free for its results. For "sim" and "a level
// file is needed" it prints "siegeroads sim: a level file is needed", then the hint to run
// siegeroads sim --help.
int UsageError(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "siegeroads %s: %s\n(see siegeroads %s --help)\n", command.c_str(), message.c_str(),
                 command.c_str());
    return 2;
}

}  // namespace app

int main(int argc, char** argv) {
    app::Args args(argv + 1, argv + argc);
    std::string command = "play";
    if (!args.empty()) {
        const std::string& first = args.front();
        // Only the first argument is tested here; in `sim --help` the flag is passed on to the
        // command.
        if (first == "--help" || first == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (first == "--version") {
            std::printf("siegeroads %s\n", SIEGE_VERSION);
            return 0;
        }
        // rfind from position 0 tests the prefix alone. A leading dash means no command was named,
        // so the arguments stay whole and go to play; `sim a.json` gives command "sim" and leaves
        // just a.json.
        if (first.rfind("-", 0) != 0) {
            command = first;
            // The name must be copied before this, because `first` refers into the vector being
            // changed.
            args.erase(args.begin());
        }
    }
    if (command == "play") return app::RunPlay(args);
    if (command == "demo") return app::RunDemo(args);
    if (command == "sim") return app::RunSim(args);
    if (command == "profile") return app::RunProfile(args);
    if (command == "levels") return app::RunLevels(args);
    if (command == "analytics") return app::RunAnalytics(args);
    if (command == "replay") return app::RunReplay(args);
    // Here the usage text follows an error, so it goes to stderr, not to stdout as for --help.
    std::fprintf(stderr, "siegeroads: unknown command '%s'\n\n%s", command.c_str(), kUsage);
    return 2;
}
