/*
 * Sends each message to standard error and to the attached sinks, with the console settings and
 * the sink list held in one process-wide state. The two outputs are decided separately in Write.
 * LogCapture uses the same sink calls as other listeners, attaching when built and detaching when
 * destroyed.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
};
// Built on first use, so a message logged from another file's static constructor finds it ready.
LogState& State() {
    static LogState state;
    return state;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (s.consoleEnabled && level >= s.consoleLevel) {
        // A string_view need not end in a zero byte, so the length is passed explicitly.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    }
    if (s.sinks.empty()) return;
    LogEntry entry{level, std::string(message)};
    // Copy so a sink may remove itself while being called.
    auto sinks = s.sinks;
    // A sink removed during this loop still gets the entry if its turn is yet to come; one added
    // during it does not.
    for (auto& [id, sink] : sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    // Ids count upwards, so removing an id a second time does not hit a later sink.
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& p) { return p.first == id; });
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() : _sink(Log::AddSink([this](const LogEntry& e) { _entries.push_back(e); })) {}
// The sink holds `this`, so it must be detached before _entries is destroyed.
LogCapture::~LogCapture() { Log::RemoveSink(_sink); }

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    for (const auto& e : _entries)
        if (e.level == level && e.message == message) return true;
    return false;
}

bool LogCapture::ContainsText(std::string_view fragment) const {
    for (const auto& e : _entries)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
