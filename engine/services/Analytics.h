#pragma once
// The analytics SDK as the game sees it: report a named event with its keys in order, and
// send the buffered events now. The headless default (NullAnalytics) drops everything;
// JsonlAnalytics writes a local event log; RecordingAnalytics keeps events for tests.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// An event value: a 32-bit integer, a boolean or a string.
using AnalyticsValue = std::variant<int, bool, std::string>;
// Keys in the order they were added, which is the order the SDK receives them.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void ReportEvent(std::string_view name, const AnalyticsParams& params) = 0;
    // Send the buffered events now.
    virtual void SendEventsBuffer() = 0;
};

class NullAnalytics : public Analytics {
public:
    void ReportEvent(std::string_view, const AnalyticsParams&) override {}
    void SendEventsBuffer() override {}
};

}  // namespace engine
