// Fallbacks for subcommands whose real implementation lives in its own file; a file that
// defines the command replaces the weak definition here at link time.
#include <cstdio>
#include <string>

#include "app/Commands.h"

namespace app {
namespace {
int NotYet(const char* name, const Args& args) {
    for (const auto& a : args)
        if (a == "--help") {
            std::printf("usage: siegeroads %s (not available in this build)\n", name);
            return 0;
        } else if (a.rfind("-", 0) == 0) {
            return UsageError(name, "unknown option " + a);
        }
    std::fprintf(stderr, "siegeroads %s: not available in this build\n", name);
    return 1;
}
}  // namespace

__attribute__((weak)) int RunPlay(const Args& args) { return NotYet("play", args); }
__attribute__((weak)) int RunDemo(const Args& args) { return NotYet("demo", args); }
__attribute__((weak)) int RunSim(const Args& args) { return NotYet("sim", args); }
__attribute__((weak)) int RunProfile(const Args& args) { return NotYet("profile", args); }
__attribute__((weak)) int RunLevels(const Args& args) { return NotYet("levels", args); }

}  // namespace app
