/*
 * Reads a text of timed orders into a list and checks it in two stages. Parse splits each line
 * into words, the time, the verb and its arguments, and refuses whatever can be judged from the
 * text alone. Validate comes later, once the level's building count is known, and checks the ids
 * against it. Both stop at the first problem by throwing with the file and line, which is why each
 * order remembers the line it came from.
 */
#include "game/sim/SimScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/JsonView.h"

namespace Korvane::Sim {
namespace {

[[noreturn]] void Fail(const std::string& file, int line, const std::string& problem) {
    throw engine::DataError(file + ":" + std::to_string(line) + ": " + problem);
}

// Accepts a word only if the whole of it is a number: "12x" fails because two of its three
// characters were used. What stol throws for words and huge values becomes false, the limit of a
// million keeps the cast within int, and `out` is left alone on failure.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    std::size_t used = 0;
    try {
        long v = std::stol(s, &used);
        if (used != s.size() || v < -1000000 || v > 1000000) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

// stod also reads "inf" and "nan", hence the finiteness test. Unlike ParseInt, this may have
// changed `out` even when it returns false.
bool ParseTime(const std::string& s, double& out) {
    std::size_t used = 0;
    try {
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out) && out >= 0;
    } catch (...) {
        return false;
    }
}

}  // namespace

SimScript SimScript::Parse(const std::string& text, const std::string& file) {
    SimScript script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // The comment is cut off before the split, so "8 boost # now" leaves two words. A line
        // left with no words is skipped but still counted, which keeps the line numbers in
        // messages right.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        SimOrder o;
        o.line = lineNo;
        if (!ParseTime(w[0], o.time)) Fail(file, lineNo, "'" + w[0] + "' is not a time in seconds");
        if (w.size() < 2) Fail(file, lineNo, "an order is missing after the time");
        const std::string& verb = w[1];
        auto expectArgs = [&](std::size_t n, const char* usage) {
            // `n` counts the words after the time and the verb, so send with 2 needs four words in
            // all. A space inside the source list, as in "0, 2", makes a fifth and is refused.
            if (w.size() != n + 2) Fail(file, lineNo, std::string("expected: T ") + usage);
        };
        auto building = [&](const std::string& s) {
            int id = 0;
            // Only negative ids are refused here; the upper bound depends on the level and is left
            // to Validate.
            if (!ParseInt(s, id) || id < 0) Fail(file, lineNo, "'" + s + "' is not a building id");
            return id;
        };
        if (verb == "send") {
            expectArgs(2, "send FROM[,FROM...] TO");
            o.kind = SimOrder::Kind::Send;
            std::stringstream list(w[2]);
            // "0,2" gives the sources 0 and 2 in that order, repeats included. An empty part, as
            // in "0,,2", fails as a building id, while one trailing comma yields no further part
            // and passes.
            for (std::string part; std::getline(list, part, ',');) o.sources.push_back(building(part));
            if (o.sources.empty()) Fail(file, lineNo, "send needs at least one source building");
            o.target = building(w[3]);
        } else if (verb == "order") {
            expectArgs(2, "order FROM TO");
            o.kind = SimOrder::Kind::Order;
            o.sources.push_back(building(w[2]));
            o.target = building(w[3]);
        } else if (verb == "force") {
            expectArgs(3, "force FROM TO COUNT");
            o.kind = SimOrder::Kind::Force;
            o.sources.push_back(building(w[2]));
            o.target = building(w[3]);
            if (!ParseInt(w[4], o.count) || o.count < 0) Fail(file, lineNo, "'" + w[4] + "' is not a soldier count");
        } else {
            static const std::pair<const char*, SimOrder::Kind> simple[] = {{"boost", SimOrder::Kind::Boost},
                                                                            {"freeze", SimOrder::Kind::Freeze},
                                                                            {"pause", SimOrder::Kind::Pause},
                                                                            {"resume", SimOrder::Kind::Resume},
                                                                            {"dump", SimOrder::Kind::Dump}};
            bool found = false;
            for (auto& [name, kind] : simple) {
                if (verb == name) {
                    expectArgs(0, name);
                    o.kind = kind;
                    found = true;
                }
            }
            if (!found)
                Fail(file, lineNo,
                     "unknown order '" + verb + "' (send, order, force, boost, freeze, pause, resume, dump)");
        }
        // Orders stay in file order and are not sorted by time.
        script._orders.push_back(o);
    }
    return script;
}

SimScript SimScript::Load(const std::string& path) {
    return Parse(engine::JsonView::ReadTextFile(path, MaxFileBytes), path);
}

void SimScript::Validate(int buildingCount, const std::string& file) const {
    for (const auto& o : _orders) {
        auto check = [&](int id) {
            // With 4 buildings, id 3 passes and id 4 is refused.
            if (id >= buildingCount)
                Fail(file, o.line,
                     "building " + std::to_string(id) + " does not exist (the level has " +
                         std::to_string(buildingCount) + ": 0.." + std::to_string(buildingCount - 1) + ")");
        };
        for (int s : o.sources) check(s);
        // A target still at -1 belongs to an order without one, such as boost or dump.
        if (o.target >= 0) check(o.target);
    }
}

}  // namespace Korvane::Sim
