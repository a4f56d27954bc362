#pragma once
// The players settings asset: one look entry per player id that can appear (0 included)
// and the soldier skin catalogue.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/PlayerHelmetSkinInformation.h"
#include "game/battle/PlayerInformation.h"

namespace engine {
class JsonView;
}

namespace Korvane::Data {

class PlayersInformation {
public:
    const std::vector<PlayerInformation>& PlayersInfos() const { return _playersInfos; }
    const std::vector<PlayerHelmetSkinInformation>& PlayerHelmetSkinInfos() const { return _playerHelmetSkinInfos; }
    std::vector<PlayerInformation>& MutablePlayersInfos() { return _playersInfos; }
    std::vector<PlayerHelmetSkinInformation>& MutablePlayerHelmetSkinInfos() { return _playerHelmetSkinInfos; }

    static PlayersInformation FromJson(const engine::JsonView& view);
    static PlayersInformation LoadFile(const std::string& file);
    // Loads a file and registers the result as a settings asset (throws engine::DataError).
    static std::shared_ptr<PlayersInformation> LoadAsset(const std::string& file);
    // As LoadAsset, without throwing: the one-line problem, or nothing when it loaded.
    static std::optional<std::string> TryLoadAsset(const std::string& file);
    // The file shipped with the game.
    static std::string DefaultFile();

private:
    std::vector<PlayerInformation> _playersInfos;
    std::vector<PlayerHelmetSkinInformation> _playerHelmetSkinInfos;
};

}  // namespace Korvane::Data
