/*
 * Tallies an event log line by line and prints the totals as two text tables. AddLine parses one
 * line, checks that it has an event name and a params object, and then adds to a level or a
 * placement, creating the entry at its first mention. Format only reads those maps, so it can be
 * called at any point, and it has the median worked out from the stored times on each call. Bad
 * lines come back as a message instead of an exception, so a caller can report one and carry on.
 */
#include "game/ads_analytics/AnalyticsSummary.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace Korvane::AppMetricas {

namespace {

using nlohmann::json;

// A key of the params, or nothing when it is missing or of another type.
std::optional<std::string> Text(const json& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<int> Number(const json& params, const char* key) {
    auto it = params.find(key);
    // True for signed and unsigned whole numbers; a value written as 3.0 is a float in JSON and
    // counts as missing.
    if (it == params.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int>();
}

}  // namespace

double AnalyticsSummary::Level::MedianTime() const {
    if (Times.empty()) return 0;
    // Sorts a copy, as the method is const and Times stays in log order.
    std::vector<int> sorted = Times;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // Times of 40, 10, 30 and 20 sort to 10, 20, 30, 40 and give (20 + 30) / 2.0 = 25; dividing by
    // 2.0 keeps the half for a pair such as 10 and 15.
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}

std::optional<std::string> AnalyticsSummary::AddLine(std::string_view line) {
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) return std::nullopt;  // blank lines are fine
    // The last argument turns exceptions off, so malformed text yields a discarded value, tested
    // next.
    json j = json::parse(line.begin(), line.end(), nullptr, false);
    if (j.is_discarded()) return "not JSON";
    if (!j.is_object()) return "not a JSON object";
    auto event = j.find("event");
    if (event == j.end() || !event->is_string()) return "no \"event\" name";
    auto paramsIt = j.find("params");
    if (paramsIt == j.end() || !paramsIt->is_object()) return "no \"params\" object";
    const json& params = *paramsIt;
    const std::string name = event->get<std::string>();
    // Event names that nothing below handles are counted here as well.
    ++_events;

    if (name == "level_start" || name == "level_finish") {
        auto number = Number(params, "level_number");
        auto type = Text(params, "level_type");
        if (!number || !type) return name + " without an integer \"level_number\" and a \"level_type\"";
        Level& level = _levels[{*type, *number}];
        // The last non-empty name seen for a level wins, and an event without one leaves the
        // earlier name in place.
        if (auto levelName = Text(params, "level_name"); levelName && !levelName->empty()) level.Name = *levelName;
        if (name == "level_start") {
            ++level.Starts;
            return std::nullopt;
        }
        auto result = Text(params, "result");
        auto time = Number(params, "time");
        if (!result || !time) return "level_finish without a \"result\" and an integer \"time\"";
        if (*result == "win") ++level.Wins;
        else if (*result == "lose") ++level.Losses;
        else if (*result == "restart") ++level.Restarts;
        else if (*result == "skip_level") ++level.Skips;
        else if (*result == "return_to_menu") ++level.ReturnsToMenu;
        // Every finish adds its time, whether won, lost or left, even when its result matches none
        // of the counters above.
        level.Times.push_back(*time);
        return std::nullopt;
    }
    // rfind with position 0 can only match at the start, which makes this a prefix test.
    if (name.rfind("video_ads_", 0) == 0) {
        auto placement = Text(params, "placement");
        auto result = Text(params, "result");
        if (!placement || !result) return name + " without a \"placement\" and a \"result\"";
        Placement& p = _placements[*placement];
        if (name == "video_ads_available") ++p.Requested;
        else if (name == "video_ads_started") (*result == "start" ? p.Shown : p.Failed) += 1;
        else if (name == "video_ads_watch") {
            if (*result == "watched") ++p.Watched;
            else if (*result == "clicked") ++p.Clicked;
            else if (*result == "canceled") ++p.Canceled;
        }
    }
    return std::nullopt;
}

std::string AnalyticsSummary::Format() const {
    std::string out;
    char row[256];
    out += "levels\n";
    std::snprintf(row, sizeof row, "  %-8s %5s  %-22s %6s %5s %6s %8s %5s %6s %8s\n", "type", "level", "name", "starts",
                  "wins", "losses", "restarts", "skips", "menu", "median s");
    out += row;
    if (_levels.empty()) out += "  (no level events)\n";
    // The map sorts by type and then by number, so "bonus" rows come before "normal" ones and
    // level 2 before level 10.
    for (const auto& [key, l] : _levels) {
        // The widths repeat those of the heading row and must change with them; .22 cuts a longer
        // name so the columns stay aligned.
        std::snprintf(row, sizeof row, "  %-8s %5d  %-22.22s %6d %5d %6d %8d %5d %6d %8.1f\n", key.first.c_str(),
                      key.second, l.Name.c_str(), l.Starts, l.Wins, l.Losses, l.Restarts, l.Skips, l.ReturnsToMenu,
                      l.MedianTime());
        out += row;
    }
    out += "\nplacements\n";
    std::snprintf(row, sizeof row, "  %-26s %9s %6s %7s %8s %7s %6s\n", "placement", "requested", "shown", "watched",
                  "canceled", "clicked", "failed");
    out += row;
    if (_placements.empty()) out += "  (no video events)\n";
    for (const auto& [name, p] : _placements) {
        std::snprintf(row, sizeof row, "  %-26.26s %9d %6d %7d %8d %7d %6d\n", name.c_str(), p.Requested, p.Shown,
                      p.Watched, p.Canceled, p.Clicked, p.Failed);
        out += row;
    }
    return out;
}

}  // namespace Korvane::AppMetricas
