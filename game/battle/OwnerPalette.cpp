/*
 * Reads a palette of colours and marks per owner from JSON and applies the colours to a copy of
 * the players' data. FromJson checks each entry as it reads, so that Recolour can rely on what it
 * finds. For each owner, Recolour changes the colours and building materials first and records
 * every old colour with its new one; that record then recolours the soldiers' materials. The order
 * matters, since the soldiers' step needs the finished record.
 */
#include "game/battle/OwnerPalette.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/JsonView.h"
#include "engine/core/Log.h"
#include "game/battle/PlayersInformation.h"
#include "game/common/SingletonAsset.h"

namespace Korvane::Data {

namespace {

constexpr std::array<std::pair<std::string_view, OwnerPalette::Mark>, 5> kMarkNames{{
    {"Circle", OwnerPalette::Mark::Circle},
    {"Triangle", OwnerPalette::Mark::Triangle},
    {"Square", OwnerPalette::Mark::Square},
    {"Diamond", OwnerPalette::Mark::Diamond},
    {"Ring", OwnerPalette::Mark::Ring},
}};

// The name must match exactly, capitals included. Nothing is returned after Fail, so this relies
// on Fail not coming back.
OwnerPalette::Mark ReadMark(const engine::JsonView& view) {
    const std::string name = view.String();
    for (const auto& [known, mark] : kMarkNames)
        if (name == known) return mark;
    view.Fail("\"" + name + "\" is not a mark (Circle, Triangle, Square, Diamond or Ring)");
}

// Only checks against `seen`; the caller adds the id afterwards. Player id 0 is accepted.
int ReadPlayerId(const engine::JsonView& entry, const std::vector<int>& seen) {
    const engine::JsonView id = entry["PlayerId"];
    const int playerId = id.Int();
    if (playerId < 0) id.Fail(std::to_string(playerId) + " is not a player id (0 or more)");
    for (int earlier : seen)
        if (earlier == playerId) id.Fail(std::to_string(playerId) + " is listed twice");
    return playerId;
}

// Exact comparison, alpha included: a colour that differs by the smallest fraction counts as
// another colour.
bool Same(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// What one owner's usual colours turn into: the first rule whose colour matches wins.
class ColourMap {
public:
    void Add(const engine::Color& from, const engine::Color& to) {
        // A later rule for the same source colour is ignored. If an owner's environment colour
        // equals the colour of a first-level building, soldiers in that colour get the
        // environment's new colour, not the building's shade.
        for (const auto& rule : _rules)
            if (Same(rule.first, from)) return;
        _rules.emplace_back(from, to);
    }
    // A new material in the mapped colour, or the same one when its colour is not mapped.
    engine::MaterialPtr Apply(const engine::MaterialPtr& material) const {
        // Empty entries pass through, so a material list may have gaps.
        if (!material) return material;
        for (const auto& [from, to] : _rules)
            if (Same(material->color, from)) return Recoloured(material, to);
        return material;
    }
    static engine::MaterialPtr Recoloured(const engine::MaterialPtr& material, const engine::Color& colour) {
        // Materials are shared by pointer, so the change goes into a copy and other users of the
        // original keep their colour. The original's alpha is kept too; only red, green and blue
        // come from the new colour.
        auto copy = std::make_shared<engine::Material>(*material);
        copy->color = colour.WithAlpha(material->color.a);
        return copy;
    }

private:
    std::vector<std::pair<engine::Color, engine::Color>> _rules;
};

// A building list in the shades by visual level; the rim colours of the material stay.
void Reshade(MaterialList& list, const std::vector<engine::Color>& shades, ColourMap& map) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        // Levels beyond the last shade reuse it: five materials with three shades take shades 0,
        // 1, 2, 2, 2. The list must not be empty, because size() - 1 would wrap around; FromJson
        // rejects an empty one.
        const engine::Color& shade = shades[std::min(i, shades.size() - 1)];
        // The old colour has to be recorded before the next line replaces the material that holds
        // it.
        map.Add(list[i]->color, shade);
        list[i] = ColourMap::Recoloured(list[i], shade);
    }
}

}  // namespace

// An owner without an entry gets None, so the palette need not list every player.
OwnerPalette::Mark OwnerPalette::MarkFor(int playerId) const {
    for (const auto& [id, mark] : _marks)
        if (id == playerId) return mark;
    return Mark::None;
}

PlayersInformation OwnerPalette::Recolour(const PlayersInformation& players) const {
    PlayersInformation out = players;
    for (const OwnerColours& owner : _colourBlind) {
        // A fresh map for each owner keeps one owner's rules from recolouring another owner's
        // soldiers.
        ColourMap map;
        for (PlayerInformation& info : out.MutablePlayersInfos()) {
            if (info.PlayerId() != owner.PlayerId) continue;
            // Both rules are added before the setters overwrite the old colours, and before the
            // building lists, so they win where a building has the same colour.
            map.Add(info.EnvironmentColor(), owner.Colour);
            map.Add(info.MapProgressionColor(), owner.MapProgressionColor);
            info.SetEnvironmentColor(owner.Colour);
            info.SetMapProgressionColor(owner.MapProgressionColor);
            for (MaterialList* list :
                 {&info.MutableBarracksMaterials(), &info.MutableTurretMaterial(), &info.MutableMagicMaterials(),
                  &info.MutableCannonMaterials(), &info.MutableBossTowerMaterials(), &info.MutableGoldMineMaterials(),
                  &info.MutableShieldTowerMaterials()})
                Reshade(*list, owner.Shades, map);
            if (const engine::MaterialPtr& knight = info.KnightMaterial()) {
                // Knights have one material rather than one per level, so they take the middle
                // shade: index 1 of three, index 2 of four, index 0 of a single one.
                const engine::Color& middle = owner.Shades[owner.Shades.size() / 2];
                map.Add(knight->color, middle);
                info.SetKnightMaterial(ColourMap::Recoloured(knight, middle));
            }
        }
        // Soldiers wear the skin's materials for their owner: the owner's colours in them change.
        for (PlayerHelmetSkinInformation& skin : out.MutablePlayerHelmetSkinInfos())
            for (MaterialsByPlayerId& entry : skin.MutableMaterials())
                if (entry.PlayerId == owner.PlayerId)
                    for (engine::MaterialPtr& m : entry.Materials) m = map.Apply(m);
    }
    return out;
}

OwnerPalette OwnerPalette::FromJson(const engine::JsonView& view) {
    if (!view.IsObject()) view.Fail("expected an object with ColourBlind and Marks");
    // A misspelt key is reported here instead of being silently ignored.
    view.RejectUnknownKeys({"ColourBlind", "Marks"});
    OwnerPalette palette;
    std::vector<int> seen;
    const engine::JsonView colours = view["ColourBlind"];
    if (!colours.IsArray()) colours.Fail("expected a list of owners");
    for (std::size_t i = 0; i < colours.Size(); ++i) {
        const engine::JsonView entry = colours.At(i);
        entry.RejectUnknownKeys({"PlayerId", "Colour", "MapProgressionColor", "Shades"});
        OwnerColours owner;
        owner.PlayerId = ReadPlayerId(entry, seen);
        seen.push_back(owner.PlayerId);
        owner.Colour = PlayerInformation::ReadColor(entry["Colour"]);
        owner.MapProgressionColor = PlayerInformation::ReadColor(entry["MapProgressionColor"]);
        const engine::JsonView shades = entry["Shades"];
        // At least one shade is required because both Reshade and the knight's middle shade index
        // into the list unchecked.
        if (!shades.IsArray() || shades.Size() == 0) shades.Fail("expected a list of one or more colours");
        for (std::size_t k = 0; k < shades.Size(); ++k)
            owner.Shades.push_back(PlayerInformation::ReadColor(shades.At(k)));
        palette._colourBlind.push_back(std::move(owner));
    }
    // An owner may appear once in each of the two lists, so the check for repeats starts again for
    // the marks.
    seen.clear();
    const engine::JsonView marks = view["Marks"];
    if (!marks.IsArray()) marks.Fail("expected a list of owners");
    for (std::size_t i = 0; i < marks.Size(); ++i) {
        const engine::JsonView entry = marks.At(i);
        entry.RejectUnknownKeys({"PlayerId", "Mark"});
        const int playerId = ReadPlayerId(entry, seen);
        seen.push_back(playerId);
        // Marks have to tell owners apart, so each new one is compared with those already taken.
        // If player 1 has Circle and player 2 asks for it too, loading fails and the message names
        // player 1.
        const Mark mark = ReadMark(entry["Mark"]);
        for (const auto& [other, taken] : palette._marks)
            if (taken == mark)
                entry["Mark"].Fail("already marks player " + std::to_string(other) + "; every owner needs its own");
        palette._marks.emplace_back(playerId, mark);
    }
    return palette;
}

OwnerPalette OwnerPalette::LoadFile(const std::string& file) { return engine::LoadDataFile<OwnerPalette>(file); }

std::shared_ptr<OwnerPalette> OwnerPalette::LoadAsset(const std::string& file) {
    return engine::LoadDataAsset<OwnerPalette>(file);
}

std::optional<std::string> OwnerPalette::TryLoadAsset(const std::string& file) {
    return engine::TryLoadDataAsset<OwnerPalette>(file);
}

std::string OwnerPalette::DefaultFile() { return std::string(SIEGE_DATA_DIR) + "/settings/owner_palette.json"; }

const OwnerPalette* OwnerPalette::Shared() { return Plumwick::Base::SingletonAsset<OwnerPalette>::InstanceOrLoad(); }

}  // namespace Korvane::Data
