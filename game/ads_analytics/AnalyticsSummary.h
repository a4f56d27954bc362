#pragma once
// Reads an event log (one JSON line per event, as the desktop analytics writes it) and
// counts what a designer looks at: per level the starts and how its plays ended with the
// median play time, per ad placement how many videos were asked for, shown, watched and
// canceled.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvane::AppMetricas {

class AnalyticsSummary {
public:
    struct Level {
        std::string Name;
        int Starts = 0, Wins = 0, Losses = 0, Restarts = 0, Skips = 0, ReturnsToMenu = 0;
        std::vector<int> Times;  // "time" of every finish
        // The median finish time in seconds (the mean of the middle two for an even count); 0 without finishes.
        double MedianTime() const;
    };
    struct Placement {
        int Requested = 0;                           // "video_ads_available", ready or not
        int Shown = 0;                               // "video_ads_started" with "start"
        int Failed = 0;                              // "video_ads_started" with "failed"
        int Watched = 0, Clicked = 0, Canceled = 0;  // "video_ads_watch" by result
    };

    // One line of the log; the problem when it is not an event line (it is then left out).
    std::optional<std::string> AddLine(std::string_view line);

    // Keyed by level type ("normal", "bonus", "tutorial") and number.
    const std::map<std::pair<std::string, int>, Level>& Levels() const { return _levels; }
    const std::map<std::string, Placement>& Placements() const { return _placements; }
    int Events() const { return _events; }

    // The tables as text.
    std::string Format() const;

private:
    std::map<std::pair<std::string, int>, Level> _levels;
    std::map<std::string, Placement> _placements;
    int _events = 0;
};

}  // namespace Korvane::AppMetricas
