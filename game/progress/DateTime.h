#pragma once
// A point in time the way the save file stores it: a count of 100-nanosecond ticks since
// 00:00:00 on 1 January of year 1 (proleptic Gregorian calendar) and a kind. In the file it
// is one int64: the ticks in bits 0-61 and the kind in bits 62-63 (01 for UTC).
#include <cstdint>
#include <string>

namespace Korvane::Data {

struct DateTime {
    enum class Kind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86'400;
    // 31 December 9999, 23:59:59.9999999: the last representable moment.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    // 1 January 1970, 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    std::int64_t Ticks = 0;
    Kind TimeKind = Kind::Utc;

    static DateTime FromUtcTicks(std::int64_t ticks) { return {ticks, Kind::Utc}; }
    static DateTime FromUnixSeconds(std::int64_t seconds) {
        return FromUtcTicks(UnixEpochTicks + seconds * TicksPerSecond);
    }
    // The wall clock, in UTC.
    static DateTime SystemUtcNow();

    // True for ticks within years 1 to 9999.
    bool IsValid() const { return Ticks >= 0 && Ticks <= MaxTicks; }
    // The stored form: ticks or-ed with the kind bits.
    std::int64_t ToBinary() const;
    // "2024-05-01T12:34:56.1234567Z" (always seven fraction digits).
    std::string ToIso8601() const;

    bool operator==(const DateTime&) const = default;
};

}  // namespace Korvane::Data
