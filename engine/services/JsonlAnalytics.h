#pragma once
// The desktop's analytics: one JSON line per event appended to a local log,
//   {"time": "2026-05-01T12:00:00.250Z", "event": "level_start", "params": {"level_number": 3, ...}}
// with the keys in the order they were reported. Lines are buffered and written when the
// game asks for a send (and when the log is destroyed). A failure to write is logged once;
// the game goes on and the lines of that send are dropped.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "engine/services/Analytics.h"

namespace engine {

class JsonlAnalytics : public Analytics {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // The folder of `path` is created when needed. Without a clock, the system's.
    explicit JsonlAnalytics(std::string path, Clock clock = nullptr);
    ~JsonlAnalytics() override;
    JsonlAnalytics(const JsonlAnalytics&) = delete;
    JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

    void ReportEvent(std::string_view name, const AnalyticsParams& params) override;
    void SendEventsBuffer() override;

    const std::string& Path() const { return _path; }
    // One event as its line (no newline).
    static std::string FormatLine(std::chrono::system_clock::time_point time, std::string_view name,
                                  const AnalyticsParams& params);
    // ISO-8601 UTC with milliseconds: 2026-05-01T12:00:00.250Z.
    static std::string FormatTime(std::chrono::system_clock::time_point time);

private:
    std::string _path;
    Clock _clock;
    std::string _buffer;
    bool _failureLogged = false;
};

}  // namespace engine
