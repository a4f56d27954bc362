#include "game/progress/DateTime.h"

#include <chrono>
#include <cstdio>

namespace Korvane::Data {

DateTime DateTime::SystemUtcNow() {
    using namespace std::chrono;
    // system_clock counts from the Unix epoch; one tick is 100 ns.
    auto sinceEpoch =
        duration_cast<duration<std::int64_t, std::ratio<1, TicksPerSecond>>>(system_clock::now().time_since_epoch());
    return FromUtcTicks(UnixEpochTicks + sinceEpoch.count());
}

std::int64_t DateTime::ToBinary() const {
    const std::uint64_t ticks = static_cast<std::uint64_t>(Ticks) & 0x3FFF'FFFF'FFFF'FFFFull;
    const std::uint64_t kind = static_cast<std::uint64_t>(TimeKind) << 62;
    return static_cast<std::int64_t>(ticks | kind);
}

std::string DateTime::ToIso8601() const {
    // Civil date from a day count (days since 1 January of year 1), after H. Hinnant's
    // days-to-civil algorithm shifted to start the era on 1 March of year 0.
    std::int64_t days = Ticks / TicksPerDay;
    std::int64_t rest = Ticks % TicksPerDay;
    if (rest < 0) {
        rest += TicksPerDay;
        --days;
    }
    const std::int64_t z = days + 306;  // 1 January 0001 is day 306 after 1 March 0000
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = era * 400 + yoe + (month <= 2 ? 1 : 0);

    const std::int64_t seconds = rest / TicksPerSecond;
    const std::int64_t fraction = rest % TicksPerSecond;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%07lld%s",
                  static_cast<long long>(year), static_cast<long long>(month), static_cast<long long>(day),
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60), static_cast<long long>(fraction),
                  TimeKind == Kind::Utc ? "Z" : "");
    return buffer;
}

}  // namespace Korvane::Data
