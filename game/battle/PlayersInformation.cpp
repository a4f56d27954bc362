/*
 * Loads the table of player looks and helmet skins and checks the rules that span several entries,
 * which the entry readers cannot see. FromJson does the work; the load functions hand the file to
 * the engine's shared data loaders with this class as the type.
 */
#include "game/battle/PlayersInformation.h"
#include "game/common/PlayerIds.h"

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/JsonView.h"

namespace Korvane::Data {

PlayersInformation PlayersInformation::FromJson(const engine::JsonView& view) {
    view.RejectUnknownKeys({"PlayersInfos", "PlayerHelmetSkinInfos"});
    PlayersInformation out;
    auto players = view["PlayersInfos"];
    std::size_t n = players.Size();
    bool hasNeutral = false;
    for (std::size_t i = 0; i < n; ++i) {
        out._playersInfos.push_back(PlayerInformation::FromJson(players.At(i)));
        // Remembers a neutral entry at any position, so the order of players in the file is free.
        hasNeutral = hasNeutral || out._playersInfos.back().PlayerId() == InGame::NobodyPlayerId;
    }
    // Ids without an entry of their own are drawn with the neutral look.
    if (!hasNeutral) players.Fail("needs an entry with PlayerId 0 (the look of nobody and of unknown ids)");

    if (auto skins = view.Optional("PlayerHelmetSkinInfos")) {
        std::size_t count = skins->Size();
        bool hasStartSkin = false;
        for (std::size_t i = 0; i < count; ++i) {
            auto entry = skins->At(i);
            PlayerHelmetSkinInformation skin = PlayerHelmetSkinInformation::FromJson(entry);
            // Compares with the skins already stored, so of the ids 1, 2, 1 the third entry fails
            // and the message points to index 0.
            for (std::size_t k = 0; k < out._playerHelmetSkinInfos.size(); ++k)
                if (out._playerHelmetSkinInfos[k].Id() == skin.Id())
                    entry["Id"].Fail(std::to_string(skin.Id()) + " is already used by PlayerHelmetSkinInfos[" +
                                     std::to_string(k) + "]");
            hasStartSkin = hasStartSkin || skin.Id() == 1;
            out._playerHelmetSkinInfos.push_back(std::move(skin));
        }
        // Every computer opponent wears skin 1, and so does a new profile.
        if (count > 0 && !hasStartSkin) skins->Fail("needs the starting skin with Id 1");
    }
    return out;
}

PlayersInformation PlayersInformation::LoadFile(const std::string& file) {
    return engine::LoadDataFile<PlayersInformation>(file);
}

std::shared_ptr<PlayersInformation> PlayersInformation::LoadAsset(const std::string& file) {
    return engine::LoadDataAsset<PlayersInformation>(file);
}

std::optional<std::string> PlayersInformation::TryLoadAsset(const std::string& file) {
    return engine::TryLoadDataAsset<PlayersInformation>(file);
}

// Wrapped in std::string first so that + joins text, and the directory is fixed when the program
// is built.
std::string PlayersInformation::DefaultFile() { return std::string(SIEGE_DATA_DIR) + "/settings/players.json"; }

}  // namespace Korvane::Data
