// siegeroads replay FILE: plays a recorded match again without a window and checks it.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "engine/core/JsonView.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayer.h"

namespace app {
namespace {

const char* kReplayUsage =
    "usage: siegeroads replay FILE [options]\n"
    "\n"
    "Plays a replay again without a window, prints the summary line as sim does and checks\n"
    "the match against the recording every second of match time.\n"
    "Exit status: 0 the same match, 1 it went another way (the first second that differs is\n"
    "named), 2 the file is no replay, is damaged or cut short, or its level is not here.\n"
    "\n"
    "  --data DIR    the data folder the level and settings come from\n"
    "  --level FILE  play this level file instead of the one the replay names\n";

}  // namespace

int RunReplay(const Args& args) {
    std::string file, dataDir, levelFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kReplayUsage, stdout);
            return 0;
        } else if (a == "--data" || a == "--level") {
            // The value is taken whatever it looks like, even with a leading dash, and ++i keeps
            // the loop from reading it again as an argument. A repeated option replaces the
            // earlier value.
            if (i + 1 >= args.size()) return UsageError("replay", a + " needs a value");
            (a == "--data" ? dataDir : levelFile) = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            return UsageError("replay", "unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            return UsageError("replay", "one replay file only");
        }
    }
    if (file.empty()) return UsageError("replay", "a replay file is needed");
    try {
        // Reading the file, building the player and loading the level all sit inside the try, so a
        // DataError from any of them ends as status 2. Folders and level names not given are
        // passed on as empty strings.
        Korvane::Replays::ReplayPlayer player(Korvane::Replays::ReplayFile::Read(file), file, dataDir, levelFile);
        player.Load();
        // From here std::cout no longer shares its buffering with stdio, which is why it is
        // flushed below before fprintf writes to stderr.
        std::ios::sync_with_stdio(false);
        // The player's explanation is collected first, so it can be printed behind the command's
        // name, and is dropped when the status is 0.
        std::ostringstream err;
        const int status = player.Run(std::cout, err);
        std::cout.flush();
        if (status != 0) std::fprintf(stderr, "siegeroads replay: %s", err.str().c_str());
        return status;
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "siegeroads replay: %s\n", e.what());
        return 2;
    }
}

}  // namespace app
