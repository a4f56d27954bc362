/*
 * Turns reported events into JSON lines, gathers them in one string and appends that string to the
 * log file on a send. ReportEvent stamps the event with the clock and touches no file, so the disk
 * work falls on SendEventsBuffer, which empties the buffer whether or not the write worked. The
 * destructor makes a last send.
 */
#include "engine/services/JsonlAnalytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

JsonlAnalytics::JsonlAnalytics(std::string path, Clock clock) : _path(std::move(path)), _clock(std::move(clock)) {
    if (!_clock) _clock = [] { return std::chrono::system_clock::now(); };
}

JsonlAnalytics::~JsonlAnalytics() { SendEventsBuffer(); }

std::string JsonlAnalytics::FormatTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    long millis = static_cast<long>(ms % 1000);
    // Division truncates toward zero, so a time before 1970 leaves a negative remainder: -250 ms
    // gives 0 s and -250, which becomes -1 s and 750 and prints as 23:59:59.750.
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

std::string JsonlAnalytics::FormatLine(std::chrono::system_clock::time_point time, std::string_view name,
                                       const AnalyticsParams& params) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& entry : params) {
        const auto& key = entry.first;  // a plain name: clang 14 cannot capture a structured binding
        std::visit([&p, &key](const auto& v) { p[key] = v; }, entry.second);
    }
    nlohmann::ordered_json line;
    line["time"] = FormatTime(time);
    line["event"] = std::string(name);
    line["params"] = std::move(p);
    // Names and texts are the game's own; a stray byte that is not UTF-8 is replaced, never thrown over.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonlAnalytics::ReportEvent(std::string_view name, const AnalyticsParams& params) {
    _buffer += FormatLine(_clock(), name, params);
    _buffer += '\n';
}

void JsonlAnalytics::SendEventsBuffer() {
    if (_buffer.empty()) return;
    std::string problem;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
    // A bare file name has an empty parent and needs no folder. The error code is not read: if the
    // folder is still missing, fopen fails and supplies the reason.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (std::FILE* f = std::fopen(_path.c_str(), "ab")) {
        const bool written = std::fwrite(_buffer.data(), 1, _buffer.size(), f) == _buffer.size();
        // Kept before fclose, which may overwrite errno. Both results count, since buffered bytes
        // may reach the disk, and fail, only at the close.
        const int savedErrno = errno;
        const bool closed = std::fclose(f) == 0;
        if (!written || !closed) problem = std::strerror(written ? errno : savedErrno);
    } else {
        problem = std::strerror(errno);
    }
    _buffer.clear();
    // The flag is not reset by a later successful send, so one instance warns at most once.
    if (!problem.empty() && !_failureLogged) {
        _failureLogged = true;
        Log::Warning(_path + ": cannot write the analytics event log (" + problem + "); events are dropped");
    }
}

}  // namespace engine
