/*
 * Converts a replay between the struct in memory and its JSON text on disk. Write dumps the result
 * of ToJson through a temporary file; Read parses the text and passes it to FromJson, which checks
 * it section by section. Reading is strict: unknown keys, numbers out of range and a frame count
 * that does not add up are refused with an error that names the place. ReplayPlayer relies on some
 * of these checks, such as runs of at least one frame and orders sorted by tick.
 */
#include "game/replay/ReplayFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/JsonView.h"
#include "game/replay/Fnv1a.h"

namespace Korvane::Replays {

using json = nlohmann::ordered_json;
using InGame::OrderKind;
using InGame::OrderStep;

namespace {

// Written as a string because many JSON tools hold numbers as doubles, which cannot keep all 64
// bits.
std::string HashJson(std::uint64_t v) { return Fnv1a::Hex(v); }

std::uint64_t ReadHash(const engine::JsonView& v) {
    std::uint64_t out = 0;
    // The type is tested first, since get<std::string> on another type would throw the JSON
    // library's own error without the file's name and place.
    if (!v.json().is_string() || !Fnv1a::ParseHex(v.json().get<std::string>(), out))
        v.Fail("expected a hash of up to sixteen hex digits");
    return out;
}

// Both bounds are allowed values. The message carries the number and the range, for example "2 is
// out of range (0..1)".
int ReadInt(const engine::JsonView& v, int low, int high) {
    const int n = v.Int();
    if (n < low || n > high)
        v.Fail(std::to_string(n) + " is out of range (" + std::to_string(low) + ".." + std::to_string(high) + ")");
    return n;
}

OrderKind ReadKind(const engine::JsonView& v) {
    const std::string name = v.String();
    // The words are compared with those ToJson writes, from the same ToString. A new order kind
    // must also be added to this list, or replays holding it cannot be read back.
    for (OrderKind k : {OrderKind::Send, OrderKind::Boost, OrderKind::Freeze, OrderKind::ForceSend})
        if (name == InGame::ToString(k)) return k;
    v.Fail("'" + name + "' is not an order (send, boost, freeze, force)");
}

OrderStep ReadStep(const engine::JsonView& v) {
    const std::string name = v.String();
    if (name == InGame::ToString(OrderStep::BeforeFrame)) return OrderStep::BeforeFrame;
    if (name == InGame::ToString(OrderStep::Input)) return OrderStep::Input;
    // The opponent step is refused like any unknown word: the recorder leaves those orders out.
    v.Fail("'" + name + "' is not a step a replay gives orders at (before-frame, input)");
}

}  // namespace

// Adds up the runs: counts of 600, 1 and 30 make 631 frames.
int ReplayFile::TickCount() const {
    int total = 0;
    for (const ReplayTicks& run : Ticks) total += run.Count;
    return total;
}

int ReplayFile::FramesPerHash() const {
    // Rounded, because 1/60 as a float is slightly too large and gives about 59.999997, which
    // cutting off would turn into 59.
    const long frames = Step > 0 ? std::lround(1.0 / static_cast<double>(Step)) : 1;
    // At least 1, as callers divide by this number: a step of 5 seconds gives 0.2, which rounds to
    // 0.
    return frames < 1 ? 1 : static_cast<int>(frames);
}

json ReplayFile::ToJson() const {
    json out;
    // The ordered JSON type keeps this key first in the text. A file cut off further on still
    // shows it, and Read uses that to tell a damaged replay from some other file.
    out["format"] = Format;
    out["version"] = Version;
    out["level"] = {{"file", LevelFile}, {"hash", HashJson(LevelHash)}, {"number", LevelNumber}, {"skin", MapSkin}};
    out["seed"] = Seed;
    out["random"] = json::array();
    for (std::uint64_t word : Random) out["random"].push_back(HashJson(word));
    out["profile"] = {{"barracks", Profile.Barracks}, {"turret", Profile.Turret}, {"magic", Profile.Magic},
                      {"cannon", Profile.Cannon},     {"shield", Profile.Shield}, {"helmet", Profile.Helmet}};
    out["upgradedBeforeLevel"] = json::array();
    for (InGame::EnvironmentType kind : UpgradedBeforeLevel)
        out["upgradedBeforeLevel"].push_back(std::string(InGame::ToString(kind)));
    out["step"] = Step;
    out["autoplay"] = Autoplay;
    out["ticks"] = json::array();
    for (const ReplayTicks& run : Ticks)
        out["ticks"].push_back({run.Count, run.FrameTime, run.TimeScale, run.Paused ? 1 : 0});
    out["orders"] = json::array();
    for (const ReplayOrder& o : Orders) {
        const InGame::Order& v = o.Logged.Value;
        out["orders"].push_back({{"tick", o.Tick},
                                 {"frame", o.Logged.Frame},
                                 {"step", InGame::ToString(o.Logged.Step)},
                                 {"kind", InGame::ToString(v.Kind)},
                                 {"player", v.PlayerId},
                                 {"sources", v.Sources},
                                 {"target", v.Target},
                                 {"count", v.Count}});
    }
    out["hashes"] = json::array();
    for (std::uint64_t h : Hashes) out["hashes"].push_back(HashJson(h));
    out["end"] = End;
    return out;
}

ReplayFile ReplayFile::FromJson(const nlohmann::json& root, const std::string& file) {
    const engine::JsonView top(root, file);
    // The key is looked for before it is read, because operator[] on a const object must not be
    // given a missing key.
    if (!root.is_object() || !root.contains("format") || root["format"] != Format)
        throw engine::DataError(file + ": not a Siege Roads replay");
    // Checked ahead of the key names, so a replay of another version is reported as such and not
    // as one with unknown keys.
    const int version = top["version"].Int();
    if (version != Version)
        throw engine::DataError(file + ": a replay of format version " + std::to_string(version) +
                                "; this game reads version " + std::to_string(Version));
    top.RejectUnknownKeys({"format", "version", "level", "seed", "random", "profile", "upgradedBeforeLevel", "step",
                           "autoplay", "ticks", "orders", "hashes", "end"});
    ReplayFile r;
    const engine::JsonView level = top["level"];
    level.RejectUnknownKeys({"file", "hash", "number", "skin"});
    r.LevelFile = level["file"].String();
    if (r.LevelFile.empty()) level["file"].Fail("expected the level file's name");
    r.LevelHash = ReadHash(level["hash"]);
    r.LevelNumber = level["number"].Int();
    r.MapSkin = ReadInt(level["skin"], 0, 1000);
    // The double serves only for the checks. The seed itself is read again as an integer, since a
    // double is exact only up to 2^53. The limit of 1.8e19 lies just under 2^64, so the value
    // fits.
    const double seed = top["seed"].Double();
    if (seed < 0 || seed != std::floor(seed) || seed > 1.8e19) top["seed"].Fail("expected a whole number of 0 or more");
    r.Seed = root["seed"].get<std::uint64_t>();
    const engine::JsonView random = top["random"];
    if (!random.IsArray() || random.Size() != 4) random.Fail("expected the four words of the random source");
    for (std::size_t i = 0; i < 4; ++i) r.Random[i] = ReadHash(random.At(i));
    const engine::JsonView profile = top["profile"];
    profile.RejectUnknownKeys({"barracks", "turret", "magic", "cannon", "shield", "helmet"});
    r.Profile.Barracks = ReadInt(profile["barracks"], 1, 1000);
    r.Profile.Turret = ReadInt(profile["turret"], 1, 1000);
    r.Profile.Magic = ReadInt(profile["magic"], 1, 1000);
    r.Profile.Cannon = ReadInt(profile["cannon"], 1, 1000);
    r.Profile.Shield = ReadInt(profile["shield"], 1, 1000);
    r.Profile.Helmet = ReadInt(profile["helmet"], 0, 1000);
    const engine::JsonView upgraded = top["upgradedBeforeLevel"];
    if (!upgraded.IsArray()) upgraded.Fail("expected a list of building kinds");
    for (std::size_t i = 0; i < upgraded.Size(); ++i) {
        // An unknown name gives an empty result, which must be caught before it is dereferenced
        // below.
        const auto kind = InGame::EnvironmentTypeFromString(upgraded.At(i).String());
        if (!kind) upgraded.At(i).Fail("not a building kind");
        r.UpgradedBeforeLevel.push_back(*kind);
    }
    r.Step = top["step"].Float();
    // Put as a negated "in range" so that NaN, which fails every comparison, is refused too.
    if (!(r.Step > 0.0f && r.Step <= 1.0f)) top["step"].Fail("expected a frame time in seconds (0 < step <= 1)");

    r.Autoplay = top["autoplay"].Bool();

    const engine::JsonView ticks = top["ticks"];
    if (!ticks.IsArray()) ticks.Fail("expected runs of frames");
    long long total = 0;
    for (std::size_t i = 0; i < ticks.Size(); ++i) {
        const engine::JsonView run = ticks.At(i);
        if (!run.IsArray() || run.Size() != 4) run.Fail("expected [count, frame time, time scale, paused]");
        ReplayTicks t;
        // A run of 0 frames must not get through: the player plays a frame before it looks at the
        // count, so it would play one too many.
        t.Count = ReadInt(run.At(0), 1, 100000000);
        t.FrameTime = run.At(1).Float();
        if (!(t.FrameTime >= 0.0f && t.FrameTime <= 1.0f)) run.At(1).Fail("expected a frame time in seconds (0..1)");
        t.TimeScale = run.At(2).Float();
        if (!(t.TimeScale >= 0.0f && t.TimeScale <= 100.0f)) run.At(2).Fail("expected a time scale (0..100)");
        t.Paused = ReadInt(run.At(3), 0, 1) == 1;
        // Tested after each run, so the sum never passes 200000000 and the casts to int further
        // down are exact.
        total += t.Count;
        if (total > 100000000) run.Fail("more frames than a match can have");
        r.Ticks.push_back(t);
    }

    const engine::JsonView orders = top["orders"];
    if (!orders.IsArray()) orders.Fail("expected a list of orders");
    int lastTick = 0;
    for (std::size_t i = 0; i < orders.Size(); ++i) {
        const engine::JsonView o = orders.At(i);
        o.RejectUnknownKeys({"tick", "frame", "step", "kind", "player", "sources", "target", "count"});
        ReplayOrder order;
        // The previous tick is the lower bound, so orders stay sorted and several may share a
        // frame. The player walks them with a single index and depends on this. With 600 frames
        // the last possible tick is 599.
        order.Tick = ReadInt(o["tick"], lastTick, static_cast<int>(total > 0 ? total - 1 : 0));
        lastTick = order.Tick;
        // The match frame may be at most one ahead of the tick: an order in tick 5 can name match
        // frames 0 to 6.
        order.Logged.Frame = ReadInt(o["frame"], 0, order.Tick + 1);
        order.Logged.Step = ReadStep(o["step"]);
        InGame::Order& v = order.Logged.Value;
        v.Kind = ReadKind(o["kind"]);
        v.PlayerId = ReadInt(o["player"], 0, 1000);
        const engine::JsonView sources = o["sources"];
        if (!sources.IsArray()) sources.Fail("expected a list of building ids");
        // Only a rough range is checked here. ReplayPlayer::Load compares the ids with the
        // buildings of the level, which is not known at this point.
        for (std::size_t k = 0; k < sources.Size(); ++k) v.Sources.push_back(ReadInt(sources.At(k), 0, 100000));
        v.Target = ReadInt(o["target"], -1, 100000);
        v.Count = ReadInt(o["count"], 0, 1000000);
        r.Orders.push_back(std::move(order));
    }

    const engine::JsonView hashes = top["hashes"];
    if (!hashes.IsArray()) hashes.Fail("expected a list of state hashes");
    for (std::size_t i = 0; i < hashes.Size(); ++i) r.Hashes.push_back(ReadHash(hashes.At(i)));

    const engine::JsonView end = top["end"];
    end.RejectUnknownKeys({"result", "at", "seconds", "frames", "hash", "buildings", "soldiers"});
    const std::string at = end["at"].String();
    if (at != "decision" && at != "stop") end["at"].Fail("expected decision or stop");
    const std::string result = end["result"].String();
    if (result != "win" && result != "lose" && result != "undecided")
        end["result"].Fail("expected win, lose or undecided");
    end["seconds"].Double();
    // The end has to agree with the runs: counts of 600 and 30 need "frames" to be 630.
    if (ReadInt(end["frames"], 0, 100000000) != total) end["frames"].Fail("does not match the frames of the ticks");
    // Called for its check alone; the end is kept below as the JSON it came in.
    ReadHash(end["hash"]);
    if (!end["buildings"].IsArray() || !end["soldiers"].IsArray())
        end.Fail("expected the buildings and soldiers at the end");
    r.End = root["end"];
    return r;
}

bool ReplayFile::Write(const std::string& path, std::string* error) const {
    // Placed beside the target, so the rename stays within one file system.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ToJson().dump() << '\n';
        // Pushes buffered text out now, so that a full disk shows up in the test below and not
        // unnoticed when the stream closes.
        out.flush();
        if (!out) {
            if (error) *error = temporary + ": cannot write the replay";
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    // The block above has closed the stream by now; Windows does not rename a file that is still
    // open this way.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is made first, because the remove below overwrites ec.
        if (error) *error = path + ": cannot write the replay (" + ec.message() + ")";
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

ReplayFile ReplayFile::Read(const std::string& path) {
    const std::string text = engine::JsonView::ReadTextFile(path, MaxFileBytes);
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        // A replay is one JSON object written at once: what does not parse is cut short,
        // damaged or some other file.
        const std::size_t start = text.find_first_not_of(" \t\r\n");
        const bool looksLikeReplay = start != std::string::npos && text[start] == '{' &&
                                     text.find(std::string("\"format\":\"") + Format + "\"") != std::string::npos;
        throw engine::DataError(
            path + (looksLikeReplay ? ": the replay is cut short or damaged" : ": not a Siege Roads replay"));
    }
    return FromJson(root, path);
}

}  // namespace Korvane::Replays
