// siegeroads analytics: read a local event log.
#include <cstdio>
#include <fstream>
#include <string>

#include "app/Commands.h"
#include "game/ads_analytics/AnalyticsSummary.h"

namespace app {

namespace {

// Checks the arguments down to a single path, feeds that file line by line to an AnalyticsSummary
// and prints the totals. RunAnalytics sorts out options and words, BadUsage answers a wrong call
// with status 2, and Summary does the reading. The report goes to standard output and complaints
// to standard error, so the two can be redirected apart.
const char* kAnalyticsUsage =
    "usage: siegeroads analytics summary FILE\n"
    "\n"
    "  summary FILE   per level: starts, wins, losses, restarts, skips, returns to the menu and\n"
    "                 the median play time; per ad placement: videos requested, shown,\n"
    "                 watched, canceled, clicked and failed. FILE is an event log written by\n"
    "                 the game (analytics.jsonl in the save folder, or play --analytics FILE).\n"
    "  --help         this text\n"
    "\n"
    "Lines that are not events are named on standard error and left out; the exit status is\n"
    "then 1.\n";

int BadUsage(const std::string& message) {
    std::fprintf(stderr, "siegeroads analytics: %s\n\n%s", message.c_str(), kAnalyticsUsage);
    return 2;
}

int Summary(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "siegeroads analytics: %s: cannot open the event log\n", file.c_str());
        return 1;
    }
    Korvane::AppMetricas::AnalyticsSummary summary;
    std::string line;
    int number = 0, bad = 0;
    // Bad lines are all counted but only the first ten are named: with 13 of them, ten are printed
    // one by one and the closing message says 3 more.
    constexpr int kShownProblems = 10;
    while (std::getline(in, line)) {
        ++number;
        if (auto problem = summary.AddLine(line)) {
            if (++bad <= kShownProblems)
                std::fprintf(stderr, "siegeroads analytics: %s:%d: %s; line left out\n", file.c_str(), number,
                             problem->c_str());
        }
    }
    if (bad > kShownProblems)
        std::fprintf(stderr, "siegeroads analytics: %s: %d more bad lines left out\n", file.c_str(),
                     bad - kShownProblems);
    // Printed even when lines were left out; the exit status is what tells a script that the
    // totals are not complete.
    std::printf("%s: %d events\n\n%s", file.c_str(), summary.Events(), summary.Format().c_str());
    return bad ? 1 : 0;
}

}  // namespace

int RunAnalytics(const Args& args) {
    std::vector<std::string> words;
    for (const std::string& a : args) {
        // Arguments are looked at in order, so an unknown option standing before --help still ends
        // in a usage error.
        if (a == "--help" || a == "-h") {
            std::fputs(kAnalyticsUsage, stdout);
            return 0;
        }
        // A lone "-" is too short to be an option and counts as a word, so as FILE it means a file
        // of that name, not standard input.
        if (a.size() > 1 && a[0] == '-') return BadUsage("unknown option " + a);
        words.push_back(a);
    }
    if (words.empty()) return BadUsage("missing summary");
    if (words[0] != "summary") return BadUsage("unknown action '" + words[0] + "' (summary)");
    if (words.size() < 2) return BadUsage("missing FILE, the event log to read");
    if (words.size() > 2) return BadUsage("unexpected argument '" + words[2] + "'");
    return Summary(words[1]);
}

}  // namespace app
