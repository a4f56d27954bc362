#pragma once
// Test double of the analytics SDK: every event with its keys in order, and whether a send
// of the buffer came right after it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Analytics.h"

namespace engine {

class RecordingAnalytics : public Analytics {
public:
    struct Event {
        std::string Name;
        AnalyticsParams Params;
        bool Flushed = false;  // the buffer was sent right after this event
    };

    void ReportEvent(std::string_view name, const AnalyticsParams& params) override {
        Events.push_back({std::string(name), params, false});
    }
    void SendEventsBuffer() override {
        ++Flushes;
        if (!Events.empty()) Events.back().Flushed = true;
    }

    // Names of the events in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : Events) names.push_back(e.Name);
        return names;
    }

    std::vector<Event> Events;
    int Flushes = 0;
};

}  // namespace engine
