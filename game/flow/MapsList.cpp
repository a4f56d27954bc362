/*
 * Reads a level catalogue together with the level files it names, and answers lookups by level
 * number. LoadFile() parses the catalogue and gives its folder to FromJson(), which loads each
 * level, copies its header through EntryFor() and checks the entry against the catalogue's kind
 * and the entries before it. One failed check abandons the whole catalogue. LoadAsset() adds the
 * result to the engine's assets, where FirstLoaded() looks.
 */
#include "game/flow/MapsList.h"

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/JsonView.h"

namespace Korvane::Data {

// The result points into _maps, so do not keep it across an AddMap(), which can move the entries.
const MapsList::LevelEntry* MapsList::FindByLevelNumber(int levelNumber) const {
    for (const auto& m : _maps)
        if (m.LevelNumber == levelNumber) return &m;
    return nullptr;
}

std::vector<int> MapsList::LevelNumbers() const {
    std::vector<int> out;
    out.reserve(_maps.size());
    for (const auto& m : _maps) out.push_back(m.LevelNumber);
    return out;
}

// `level` must not be null, as its header is read straight away. The entry shares ownership of the
// parsed level, so the level lives at least as long as the entry.
MapsList::LevelEntry MapsList::EntryFor(std::string file, std::shared_ptr<const InGame::LevelFile> level) {
    LevelEntry e;
    e.File = std::move(file);
    e.LevelNumber = level->LevelNumber;
    e.MapName = level->MapName;
    e.BossLevel = level->BossLevel;
    e.InRandomRotation = level->InRandomRotation;
    e.BonusLevel = level->BonusLevel;
    e.BossLevelSprite = level->BossLevelSprite;
    e.TutorialInMap = level->TutorialInMap;
    e.Reward = level->Reward;
    // Moved last, because the lines above still read through `level`.
    e.Level = std::move(level);
    return e;
}

MapsList MapsList::FromJson(const engine::JsonView& view, Kind kind, const std::string& folder) {
    view.RejectUnknownKeys({"format", "levels"});
    auto format = view["format"];
    // Checked before the levels are touched, so a file in another format fails with this message
    // and not on one of its entries.
    if (format.Int() != CurrentFormat)
        format.Fail("format " + std::to_string(format.Int()) + " is not supported (expected " +
                    std::to_string(CurrentFormat) + ")");
    MapsList out(kind);
    auto levels = view["levels"];
    const std::size_t count = levels.Size();
    for (std::size_t i = 0; i < count; ++i) {
        auto item = levels.At(i);
        std::string name = item.String();
        // An empty name would resolve to the folder itself and fail further down with a less
        // telling message.
        if (name.empty()) item.Fail("expected the name of a level file");
        std::filesystem::path path = std::filesystem::path(name).is_absolute() ? std::filesystem::path(name)
                                                                               : std::filesystem::path(folder) / name;
        // With folder data/levels, the name ../bonus/b1.json becomes data/bonus/b1.json, which is
        // the form that messages and LevelEntry::File show.
        std::string file = path.lexically_normal().string();
        // With an error code the check below does not throw: a file-system error counts as "not a
        // regular file" and is reported against this item.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) item.Fail("level file " + file + " does not exist");
        // A broken level reports its own file and path.
        auto level = std::make_shared<const InGame::LevelFile>(InGame::LevelFile::Load(file));
        LevelEntry entry = EntryFor(file, level);

        // The queues use 0 for "nothing queued", so a catalogue level needs a number from 1.
        if (entry.LevelNumber < 1)
            item.Fail(name + " has levelNumber " + std::to_string(entry.LevelNumber) +
                      "; catalogue levels are numbered from 1");
        // A second level with the same number could never be reached through FindByLevelNumber().
        // Each item is either added or ends the load, so index k in _maps is also its index in the
        // file's "levels".
        for (std::size_t k = 0; k < out._maps.size(); ++k)
            if (out._maps[k].LevelNumber == entry.LevelNumber)
                item.Fail(name + " has levelNumber " + std::to_string(entry.LevelNumber) + ", already used by levels[" +
                          std::to_string(k) + "] (" + out._maps[k].File + ")");
        if (kind == Kind::Bonus && !entry.BonusLevel)
            item.Fail(name + " is not a bonus level (bonusLevel is false) but is listed in the bonus catalogue");
        if (kind == Kind::Normal && entry.BonusLevel)
            item.Fail(name + " is a bonus level (bonusLevel is true); bonus levels belong in the bonus catalogue");
        out._maps.push_back(std::move(entry));
    }
    return out;
}

MapsList MapsList::LoadFile(const std::string& file, Kind kind) {
    nlohmann::json json = engine::JsonView::ParseFile(file);
    // A bare file name gives an empty folder, and the listed names are then looked for from the
    // working directory.
    std::string folder = std::filesystem::path(file).parent_path().string();
    return FromJson(engine::JsonView(json, file), kind, folder);
}

std::shared_ptr<MapsList> MapsList::LoadAsset(const std::string& file, Kind kind) {
    auto asset = std::make_shared<MapsList>(LoadFile(file, kind));
    engine::Assets::Add(asset);
    return asset;
}

const MapsList* MapsList::FirstLoaded(Kind kind) {
    // Normal and bonus catalogues are registered under the same type, so the kind has to be
    // compared here.
    for (MapsList* list : engine::Assets::All<MapsList>())
        if (list->CatalogueKind() == kind) return list;
    return nullptr;
}

}  // namespace Korvane::Data
