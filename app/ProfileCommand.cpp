// siegeroads profile: look into a save file, or write a new one.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "engine/services/FileStorage.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProfileJson.h"

namespace app {
namespace {

using Korvane::Data::PlayerData;

const char* kProfileUsage =
    "usage: siegeroads profile show SAVE\n"
    "       siegeroads profile new SAVE\n"
    "\n"
    "  show SAVE   print the profile stored in SAVE as JSON; the file is only read, never changed\n"
    "  new SAVE    write a new profile to SAVE (replacing the file) and print it\n"
    "  --help      this text\n"
    "\n"
    "Fields a record of an older format does not store show their new-profile values.\n";

// The whole usage text follows the message, and both go to stderr, so stdout carries no stray text
// for a caller that expects JSON. Status 2 marks a wrong command line; Failure's 1 marks a file
// that could not be read or written.
int BadUsage(const std::string& message) {
    std::fprintf(stderr, "siegeroads profile: %s\n\n%s", message.c_str(), kProfileUsage);
    return 2;
}

int Failure(const std::string& message) {
    std::fprintf(stderr, "siegeroads profile: %s\n", message.c_str());
    return 1;
}

// The record's header, then the saved fields.
nlohmann::ordered_json ToJson(const PlayerData& p, const std::string& file, std::int32_t formatVersion,
                              std::size_t bytes) {
    nlohmann::ordered_json j;
    j["SaveFile"] = file;
    j["FormatVersion"] = formatVersion;
    j["RecordBytes"] = bytes;
    // Held in a named variable because items() refers to the object it is called on; looping over
    // a temporary here would leave the loop reading a destroyed object. Ordered JSON keeps
    // insertion order, which puts the three header values first.
    const nlohmann::ordered_json fields = Korvane::Data::ProfileJson::Fields(p);
    for (const auto& [key, value] : fields.items()) j[key] = value;
    return j;
}

void Print(const nlohmann::ordered_json& j) { std::printf("%s\n", j.dump(2).c_str()); }

// Reads the file directly: going through the profile singleton would rewrite a damaged file.
int Show(const std::string& file) {
    engine::FileReadResult read = engine::FileStorage::ReadAll(file);
    if (!read) return Failure(read.error);
    PlayerData profile;
    try {
        profile = PlayerData::ProcessPlayerData(read.bytes);
    } catch (const Korvane::Data::PlayerDataError& e) {
        return Failure(file + ": " + e.what());
    }
    // ProcessPlayerData has checked that the version is there.
    std::int32_t version = 0;
    // The first four bytes hold the version, lowest byte first: 02 01 00 00 gives 2 + 256 = 258.
    // Each byte is widened to unsigned before the shift so that the top one does not shift into a
    // sign bit.
    for (int i = 0; i < 4; ++i)
        version |= static_cast<std::int32_t>(static_cast<std::uint32_t>(read.bytes[i]) << (8 * i));
    Print(ToJson(profile, file, version, read.bytes.size()));
    return 0;
}

int New(const std::string& file) {
    PlayerData profile = PlayerData::GetNewSave();
    const std::vector<std::uint8_t> record = profile.GetBinaryData();
    // Written before anything is printed, so a failed write shows no profile as if it had been
    // stored.
    engine::FileResult written = engine::FileStorage::WriteAtomic(file, record);
    if (!written) return Failure(written.error);
    Print(ToJson(profile, file, PlayerData::FormatVersion(), record.size()));
    return 0;
}

}  // namespace

int RunProfile(const Args& args) {
    std::vector<std::string> words;
    for (const std::string& a : args) {
        // Help is answered as soon as it is met, ahead of the word checks after the loop: "show a
        // b --help" prints the usage, while "-x --help" stops at -x.
        if (a == "--help" || a == "-h") {
            std::fputs(kProfileUsage, stdout);
            return 0;
        }
        // A lone "-" and an empty argument count as words; the size test also keeps a[0] in range.
        if (a.size() > 1 && a[0] == '-') return BadUsage("unknown option " + a);
        words.push_back(a);
    }
    if (words.empty()) return BadUsage("missing show or new");
    const std::string& action = words[0];
    if (action != "show" && action != "new") return BadUsage("unknown action '" + action + "' (show or new)");
    if (words.size() < 2)
        return BadUsage("missing SAVE, the save file to " + std::string(action == "show" ? "read" : "write"));
    if (words.size() > 2) return BadUsage("unexpected argument '" + words[2] + "'");
    return action == "show" ? Show(words[1]) : New(words[1]);
}

}  // namespace app
