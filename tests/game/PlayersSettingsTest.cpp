// Loading the match constants and the players asset from their files.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/JsonView.h"
#include "game/battle/GameplaySettings.h"
#include "game/battle/PlayersInformation.h"
#include "game/common/SingletonAsset.h"

namespace {

using Korvane::Data::GameplaySettings;
using Korvane::Data::PlayersInformation;

// Turns a load into a string the tables below can compare: the DataError's message, or "(loaded)"
// when nothing was thrown.
template <class T>
std::string ErrorOf(const std::string& text, const std::string& file) {
    // Parsed outside the try block: text that is not JSON at all throws the library's own
    // exception out of this helper, so the cases must be well-formed and wrong only in content.
    nlohmann::json json = nlohmann::json::parse(text);
    try {
        T::FromJson(engine::JsonView(json, file));
    } catch (const engine::DataError& e) {
        return e.what();
    }
    // No expected message reads like this, so a bad file that loads after all shows up as a
    // mismatch.
    return "(loaded)";
}

// A minimal valid players entry with `extra` members spliced in.
std::string Player(int id, const std::string& extra = "") {
    // The extra text lands right after the materials array, so it has to bring its own leading
    // comma, as in the EnvironmentColor case below. Without it, Player(0) holds just the id 0 and
    // one grey material.
    return "{\"PlayerId\": " + std::to_string(id) + ", \"BarracksMaterials\": [\"#808080\"]" + extra + "}";
}

// Reads the files at the default paths, so changing an authored value checked here means changing
// this test too.
TEST(PlayersSettings, ShippedFilesLoadWithTheirAuthoredValues) {
    GameplaySettings g = GameplaySettings::LoadFile(GameplaySettings::DefaultFile());
    EXPECT_EQ(g.UnitsCountInLine, 3);
    EXPECT_FLOAT_EQ(g.DelayBetweenUnitsLine, 0.15f);
    // The pair is a range of seconds, x the shortest and y the longest; the loader accepts a
    // minimum of 0, but the shipped one must be above it.
    EXPECT_LE(g.CannonTowerFireRate.x, g.CannonTowerFireRate.y);
    EXPECT_GT(g.CannonTowerFireRate.x, 0.0f);
    // The jump is at its full height halfway and back on the ground at the end, while the rotation
    // curve finishes at 1.
    EXPECT_FLOAT_EQ(g.JumpEase.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(g.JumpEase.Evaluate(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(g.JumpEaseRotation.Evaluate(1.0f), 1.0f);

    PlayersInformation p = PlayersInformation::LoadFile(PlayersInformation::DefaultFile());
    // An assertion rather than an expectation, because the loop below indexes five entries.
    ASSERT_EQ(p.PlayersInfos().size(), 5u);
    // Indexed by player id. Each channel is a hex byte over 255, so 0x8e is 142 / 255, about
    // 0.557.
    const engine::Color expected[] = {{0x8e / 255.f, 0x93 / 255.f, 0x99 / 255.f},   // grey: nobody
                                      {0x2f / 255.f, 0x6f / 255.f, 0xdb / 255.f},   // blue: the human
                                      {0xd6 / 255.f, 0x3a / 255.f, 0x3a / 255.f},   // red
                                      {0x8e / 255.f, 0x44 / 255.f, 0xc9 / 255.f},   // purple
                                      {0xee / 255.f, 0x8a / 255.f, 0x24 / 255.f}};  // orange
    for (int id = 0; id < 5; ++id) {
        const auto& info = p.PlayersInfos()[static_cast<std::size_t>(id)];
        SCOPED_TRACE(info.EditorName());
        // The shipped entries stand in id order, which is what lets the loop use the id as the
        // index.
        EXPECT_EQ(info.PlayerId(), id);
        EXPECT_EQ(info.EnvironmentColor(), expected[id]);
        // Three visual levels of every kind, each drawn in a real material.
        for (const auto* list :
             {&info.BarracksMaterials(), &info.TurretMaterial(), &info.MagicMaterials(), &info.CannonMaterials(),
              &info.BossTowerMaterials(), &info.GoldMineMaterials(), &info.ShieldTowerMaterials()}) {
            ASSERT_EQ(list->size(), 3u);
            for (const auto& m : *list) ASSERT_TRUE(m);
        }
        EXPECT_TRUE(info.KnightMaterial());
        // Only nobody's buildings keep the door light off; an entry that leaves the key out gets
        // it on.
        EXPECT_EQ(info.EnableDoorLight(), id != 0);
    }
    ASSERT_FALSE(p.PlayerHelmetSkinInfos().empty());
    // Skin 1 is the one the loader insists on once a skin list is given.
    EXPECT_EQ(p.PlayerHelmetSkinInfos().front().Id(), 1);
}

TEST(PlayersSettings, MissingKeysKeepTheDefaultsOfANewAsset) {
    // Two keys are given; the checks after them show that a key left out is no error and keeps its
    // default.
    nlohmann::json json = nlohmann::json::parse(R"({"UnitsCountInLine": 5, "CannonTowerFireRate": [0.5, 0.75]})");
    GameplaySettings s = GameplaySettings::FromJson(engine::JsonView(json, "gameplay.json"));
    GameplaySettings defaults;
    EXPECT_EQ(s.UnitsCountInLine, 5);
    EXPECT_EQ(s.CannonTowerFireRate, engine::Vec2(0.5f, 0.75f));
    // These defaults are pinned as numbers, so changing one in the settings must be matched here.
    // Only the line delay is compared with a new object.
    EXPECT_EQ(s.TutorialReward, 50);
    EXPECT_EQ(s.BaseRewardForMap, 250);
    EXPECT_FLOAT_EQ(s.DecreasingPlayerUnitsPerSecond, 2.0f);
    EXPECT_FLOAT_EQ(s.DelayBetweenUnitsLine, defaults.DelayBetweenUnitsLine);
    EXPECT_FLOAT_EQ(s.PlayerUnitsSpeed, 3.0f);
    EXPECT_FLOAT_EQ(s.BaseUnitsPerSecondForNonBarracks, 0.1f);
    EXPECT_FLOAT_EQ(s.BoostUnitsPerSecondMultiplier, 1.2f);
    EXPECT_EQ(s.BoostMaxCapacityMultiplier, 2);
    // The default jump lands again.
    EXPECT_FLOAT_EQ(s.JumpEase.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(s.JumpEase.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(s.JumpEase.Evaluate(1.0f), 0.0f);

    // An entry with only the required members: colours white, door light on, no tower lists.
    nlohmann::json players = nlohmann::json::parse("{\"PlayersInfos\": [" + Player(0) + "]}");
    PlayersInformation p = PlayersInformation::FromJson(engine::JsonView(players, "players.json"));
    ASSERT_EQ(p.PlayersInfos().size(), 1u);
    EXPECT_TRUE(p.PlayersInfos()[0].EnableDoorLight());
    EXPECT_TRUE(p.PlayersInfos()[0].TurretMaterial().empty());
    // Leaving the skin list out altogether is accepted, while a list that lacks Id 1 is refused.
    EXPECT_TRUE(p.PlayerHelmetSkinInfos().empty());
}

// Each message names the file, then the path of the bad value, then the reason, and the whole text
// is compared, so rewording a message in the loader breaks its case here.
TEST(PlayersSettings, BadGameplayFilesAreRefusedWithOneMessage) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The path is as narrow as the fault: [-1, 2] blames CannonTowerFireRate[0], but in [3, 2]
    // both numbers are valid alone, so the pair itself is named. Limits differ too: a count may
    // equal its minimum of 1, the speed must be strictly above 0, and curve keys must strictly
    // increase in time, so two keys at 0 are refused.
    const Case cases[] = {
        {R"([1])", "gameplay.json: (top level): expected an object"},
        {R"({"UnitsCountInLines": 3})", "gameplay.json: UnitsCountInLines: unknown key"},
        {R"({"UnitsCountInLine": 0})", "gameplay.json: UnitsCountInLine: 0 is below the minimum 1"},
        {R"({"UnitsCountInLine": 2.5})", "gameplay.json: UnitsCountInLine: expected an integer"},
        {R"({"DelayBetweenUnitsLine": "fast"})", "gameplay.json: DelayBetweenUnitsLine: expected a number"},
        {R"({"PlayerUnitsSpeed": 0})", "gameplay.json: PlayerUnitsSpeed: 0 must be above 0"},
        {R"({"BoostMaxCapacityMultiplier": 0})", "gameplay.json: BoostMaxCapacityMultiplier: 0 is below the minimum 1"},
        {R"({"CannonTowerFireRate": 2})", "gameplay.json: CannonTowerFireRate: expected [min, max] in seconds"},
        {R"({"CannonTowerFireRate": [1, 2, 3]})", "gameplay.json: CannonTowerFireRate: expected [min, max] in seconds"},
        {R"({"CannonTowerFireRate": [1, "x"]})", "gameplay.json: CannonTowerFireRate[1]: expected a number"},
        {R"({"CannonTowerFireRate": [3, 2]})", "gameplay.json: CannonTowerFireRate: min 3 is above max 2"},
        {R"({"CannonTowerFireRate": [-1, 2]})", "gameplay.json: CannonTowerFireRate[0]: -1 is below the minimum 0"},
        {R"({"JumpEase": []})", "gameplay.json: JumpEase: a curve needs at least one key"},
        {R"({"JumpEaseRotation": [[0, 0], [0, 1]]})",
         "gameplay.json: JumpEaseRotation[1]: key time 0 does not come after the previous key's 0"},
    };
    // The JSON is printed on a mismatch, since the loop would otherwise not show which case
    // failed.
    for (const Case& c : cases) EXPECT_EQ(ErrorOf<GameplaySettings>(c.json, "gameplay.json"), c.message) << c.json;
}

TEST(PlayersSettings, BadPlayersFilesAreRefusedWithOneMessage) {
    // Used once or twice in a list; twice gives the duplicate Id, which is reported at the second
    // entry and points back to the first.
    const std::string skin1 = R"({"Id": 1})";
    // The JSON is an owned string here, because many cases are joined together at run time and a
    // plain pointer would outlive the joined text.
    struct Case {
        std::string json;
        const char* message;
    };
    // Some cases break two rules and so fix the order of the checks. An empty list with an Extra
    // key reports the unknown key, and a material with Colour reports that key before the missing
    // Color. Player(-1) also leaves the list without an id 0, yet the bad id is reported first, so
    // an entry is checked before the rule about the whole list.
    const Case cases[] = {
        {R"({})", "players.json: PlayersInfos: missing"},
        {R"({"PlayersInfos": [], "Extra": 1})", "players.json: Extra: unknown key"},
        {R"({"PlayersInfos": []})",
         "players.json: PlayersInfos: needs an entry with PlayerId 0 (the look of nobody and of unknown ids)"},
        {"{\"PlayersInfos\": [" + Player(1) + "]}",
         "players.json: PlayersInfos: needs an entry with PlayerId 0 (the look of nobody and of unknown ids)"},
        {R"({"PlayersInfos": [{"PlayerId": 0}]})", "players.json: PlayersInfos[0].BarracksMaterials: missing"},
        {R"({"PlayersInfos": [{"PlayerId": 0, "BarracksMaterials": []}]})",
         "players.json: PlayersInfos[0].BarracksMaterials: needs at least one material"},
        {"{\"PlayersInfos\": [" + Player(-1) + "]}",
         "players.json: PlayersInfos[0].PlayerId: -1 is not a player id (0 or more)"},
        {"{\"PlayersInfos\": [" + Player(0, R"(, "EnvironmentColor": "blue")") + "]}",
         "players.json: PlayersInfos[0].EnvironmentColor: expected a colour \"#rrggbb\" or \"#rrggbbaa\""},
        {R"({"PlayersInfos": [{"PlayerId": 0, "BarracksMaterials": [{"Colour": "#ffffff"}]}]})",
         "players.json: PlayersInfos[0].BarracksMaterials[0].Colour: unknown key"},
        {R"({"PlayersInfos": [{"PlayerId": 0, "BarracksMaterials": [{"Name": "stone"}]}]})",
         "players.json: PlayersInfos[0].BarracksMaterials[0].Color: missing"},
        {"{\"PlayersInfos\": [" + Player(0, R"(, "TurretMaterial": "#ffffff")") + "]}",
         "players.json: PlayersInfos[0].TurretMaterial: expected an array"},
        {"{\"PlayersInfos\": [" + Player(0) + "], \"PlayerHelmetSkinInfos\": [{\"Id\": 2}]}",
         "players.json: PlayerHelmetSkinInfos: needs the starting skin with Id 1"},
        {"{\"PlayersInfos\": [" + Player(0) + "], \"PlayerHelmetSkinInfos\": [" + skin1 + ", " + skin1 + "]}",
         "players.json: PlayerHelmetSkinInfos[1].Id: 1 is already used by PlayerHelmetSkinInfos[0]"},
        {"{\"PlayersInfos\": [" + Player(0) + "], \"PlayerHelmetSkinInfos\": [{\"Id\": 1, \"Rarity\": \"Rare\"}]}",
         "players.json: PlayerHelmetSkinInfos[0].Rarity: \"Rare\" is not a rarity (Common, Epic)"},
        {"{\"PlayersInfos\": [" + Player(0) +
             "], \"PlayerHelmetSkinInfos\": [{\"Id\": 1, \"Materials\": [{\"PlayerId\": 1}]}]}",
         "players.json: PlayerHelmetSkinInfos[0].Materials[0].Materials: missing"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf<PlayersInformation>(c.json, "players.json"), c.message) << c.json;
}

TEST(PlayersSettings, LoadedAssetsAreTheSettingsInstancesAndBadFilesRegisterNothing) {
    // Both assets are dropped first, so the null instance below can only come from the failed load
    // and not from an earlier test.
    engine::Assets::Remove<GameplaySettings>();
    engine::Assets::Remove<PlayersInformation>();
    // TryLoadAsset hands the error back as a value instead of throwing it; an empty optional means
    // the asset was loaded and registered.
    EXPECT_EQ(GameplaySettings::TryLoadAsset("/nonexistent/gameplay.json"),
              std::optional<std::string>("/nonexistent/gameplay.json: cannot open the file"));
    EXPECT_EQ(Plumwick::Base::SingletonAsset<GameplaySettings>::Instance(), nullptr);

    EXPECT_EQ(GameplaySettings::TryLoadAsset(GameplaySettings::DefaultFile()), std::nullopt);
    EXPECT_EQ(PlayersInformation::TryLoadAsset(PlayersInformation::DefaultFile()), std::nullopt);
    // Nothing is passed from the load to these calls: the instance is found through the registry
    // by its type.
    auto* gameplay = Plumwick::Base::SingletonAsset<GameplaySettings>::Instance();
    auto* players = Plumwick::Base::SingletonAsset<PlayersInformation>::Instance();
    ASSERT_NE(gameplay, nullptr);
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(gameplay->UnitsCountInLine, 3);
    EXPECT_EQ(players->PlayersInfos().size(), 5u);
    // Settings lookups fall back to the registered asset, so one left here could change what
    // another test reads.
    engine::Assets::Remove<GameplaySettings>();
    engine::Assets::Remove<PlayersInformation>();
}

}  // namespace
