#pragma once
// The saved profile as JSON, one key per saved field under the field's own name, in the
// record's order. `profile show` prints it and the script driver's `state` answers with it,
// so a test reads the same names whichever it looks at.
#include <nlohmann/json.hpp>

namespace Korvane::Data {

class PlayerData;

class ProfileJson {
public:
    static nlohmann::ordered_json Fields(const PlayerData& profile);
};

}  // namespace Korvane::Data
