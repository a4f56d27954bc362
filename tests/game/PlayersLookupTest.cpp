// Per-player lookups: looks and skins by id, and the opponent-derived numbers.
#include "EnvironmentTestScene.h"

#include "engine/core/Assets.h"

namespace environment_test {
namespace {

using PlayersLookup = EnvironmentScene;

// Ids 0, 1 and 5 have no opponent here and id 2 has two. Each id is put through the same set of
// lookups, first with the opponents in place and then, for id 2 alone, after they are cleared.
TEST_F(PlayersLookup, NumbersByIdComeFromTheMatchingOpponentOrTheNeutralColumn) {
    // The five tower levels run from 3 to 7 without a repeat, so a lookup that answers with
    // another tower's level fails.
    FakeAI& ai = AddAi(2);
    ai.castleLevel = 3;
    ai.turretLevel = 4;
    ai.magicLevel = 5;
    ai.cannonLevel = 6;
    ai.shieldLevel = 7;
    ai.castleMaxCapacity = 50;
    ai.castleUnitsPerSecond = 2.5f;
    ai.unitsPerSecondDiff = 0.25f;
    ai.baseUnitsPerSecond = 0.6f;
    ai.capacityDiff = 4;
    // A second opponent for the same id is never asked: the first one answers.
    AddAi(2).capacityDiff = 99;
    // The first number becomes the default rate of ids 1 and 5. The other two do not depend on the
    // player, which is why check compares them with plain literals instead of row fields.
    Korvane::Data::GameplaySettings settings;
    settings.BaseUnitsPerSecondForNonBarracks = 0.3f;
    settings.DecreasingPlayerUnitsPerSecond = 1.5f;
    settings.DelayBetweenUnitsLine = 0.2f;
    gameplay->SetGameplaySettings(std::make_shared<Korvane::Data::GameplaySettings>(settings));

    struct Row {
        int id;
        int castle, turret, magic, cannon, shield, gold, bossMax;
        float bossRate, rateDiff, defaultRate;
        int capDiff;
    };
    // The rows are filled by position, in the order Row declares its members. Ids 0, 1 and 5
    // differ in the default rate alone: nobody gets 0, while an id without an opponent gets the
    // settings' 0.3. Id 2 repeats the numbers set above, but its gold mine stays at level 1.
    const Row rows[] = {
        {0, 1, 1, 1, 1, 1, 1, 0, 1.0f, 0.0f, 0.0f, 0},
        {1, 1, 1, 1, 1, 1, 1, 0, 1.0f, 0.0f, 0.3f, 0},
        {2, 3, 4, 5, 6, 7, 1, 50, 2.5f, 0.25f, 0.6f, 4},
        {5, 1, 1, 1, 1, 1, 1, 0, 1.0f, 0.0f, 0.3f, 0},
    };
    auto check = [&](const Row& r) {
        SCOPED_TRACE("player " + std::to_string(r.id));
        EXPECT_EQ(gameplay->GetEnvironmentLevelByPlayerId(r.id, EnvironmentType::Castle), r.castle);
        EXPECT_EQ(gameplay->GetEnvironmentLevelByPlayerId(r.id, EnvironmentType::Turret), r.turret);
        EXPECT_EQ(gameplay->GetEnvironmentLevelByPlayerId(r.id, EnvironmentType::MagicTower), r.magic);
        EXPECT_EQ(gameplay->GetEnvironmentLevelByPlayerId(r.id, EnvironmentType::CannonTower), r.cannon);
        EXPECT_EQ(gameplay->GetEnvironmentLevelByPlayerId(r.id, EnvironmentType::ShieldTower), r.shield);
        EXPECT_EQ(gameplay->GetEnvironmentLevelByPlayerId(r.id, EnvironmentType::GoldMine), r.gold);
        // The boss castle reads level 1 even for id 2, whose plain castle is level 3; what sets it
        // apart is its own capacity and rate, checked next.
        EXPECT_EQ(gameplay->GetEnvironmentLevelByPlayerId(r.id, EnvironmentType::CastleBoss), 1);
        EXPECT_EQ(gameplay->GetCastleBossMaxCapacityByPlayerId(r.id), r.bossMax);
        EXPECT_FLOAT_EQ(gameplay->GetCastleBossUnitsPerSecondByPlayerId(r.id), r.bossRate);
        EXPECT_FLOAT_EQ(gameplay->GetUnitsPerSecondDiffByPlayerId(r.id), r.rateDiff);
        EXPECT_FLOAT_EQ(gameplay->GetDefaultUnitsPerSecondByPlayerId(r.id), r.defaultRate);
        EXPECT_EQ(gameplay->GetCapacityDiff(r.id), r.capDiff);
        EXPECT_FLOAT_EQ(gameplay->GetDecreaseUnitsPerSecond(r.id), 1.5f);
        EXPECT_FLOAT_EQ(gameplay->GetDelayBetweenUnitsCreation(r.id), 0.2f);
    };
    for (const Row& r : rows) check(r);

    // Once dropped from the match, the id reads like one that never had an opponent.
    gameplay->MutableAis().clear();
    // The opponents are looked up at the moment of the call: the capacity drops from 50 to 0 and
    // the default rate from 0.6 to the settings' 0.3.
    check({2, 1, 1, 1, 1, 1, 1, 0, 1.0f, 0.0f, 0.3f, 0});
}

TEST_F(PlayersLookup, SoldierSkinsAndMaterials) {
    auto info = TestPlayers();
    using Korvane::Data::MaterialsByPlayerId;
    // Three shapes of material list: iron has entries for players 0 and 2, gold has one for player
    // 1 only, and bare has none.
    Korvane::Data::PlayerHelmetSkinInformation iron, gold, bare;
    iron.SetId(1);
    iron.MutableUnitTemplate().name = "IronKnight";
    iron.MutableMaterials() = {MaterialsByPlayerId{0, {engine::MakeMaterial("iron grey", {})}},
                               MaterialsByPlayerId{2, {engine::MakeMaterial("iron red", {})}}};
    gold.SetId(3);
    gold.MutableUnitTemplate().name = "GoldKnight";
    gold.MutableMaterials() = {MaterialsByPlayerId{1, {engine::MakeMaterial("gold blue", {})}}};
    bare.SetId(4);
    info->MutablePlayerHelmetSkinInfos() = {iron, gold, bare};
    players->SetPlayersInformation(info);

    // A null list reads as "none". The front material is taken without an empty check, so an entry
    // added to this test needs at least one material.
    auto materialOf = [&](int player, int skinId) -> std::string {
        const auto* list = players->GetUnitMaterialByPlayerId(player, skinId);
        return list ? list->front()->name : "none";
    };
    EXPECT_EQ(materialOf(2, 1), "iron red");
    EXPECT_EQ(materialOf(7, 1), "iron grey");  // no entry for 7: the skin's first entry
    // Gold's only entry belongs to player 1, yet it also serves player 2, being the first.
    EXPECT_EQ(materialOf(2, 3), "gold blue");
    EXPECT_EQ(materialOf(1, 4), "none");  // a skin without entries
    EXPECT_EQ(materialOf(1, 9), "none");  // an unknown skin
    EXPECT_EQ(players->GetHelmetSkinInfoBySkinId(9), nullptr);

    // The human wears the profile's skin, every opponent skin 1.
    profile->CurrentHelmetSkin = 3;
    EXPECT_EQ(gameplay->GetUnitSkinId(1), 3);
    EXPECT_EQ(gameplay->GetUnitSkinId(2), 1);
    // The template is found through the skin id: player 1 wears skin 3 and gets GoldKnight, player
    // 4 wears skin 1 and gets IronKnight.
    EXPECT_EQ(gameplay->GetUnitTemplate(1)->name, "GoldKnight");
    EXPECT_EQ(gameplay->GetUnitTemplate(4)->name, "IronKnight");
    profile->CurrentHelmetSkin = 9;
    // An unknown profile skin gives null; there is no fallback to skin 1.
    EXPECT_EQ(gameplay->GetUnitTemplate(1), nullptr);
}

TEST_F(PlayersLookup, LooksByIdFallBackToNobody) {
    auto info = TestPlayers();
    // A second entry for id 2 is never used: the first one wins.
    info->MutablePlayersInfos().push_back(info->PlayersInfos()[0]);
    info->MutablePlayersInfos().back().SetPlayerId(2);
    info->MutablePlayersInfos().back().SetEnvironmentColor({1, 0, 0});
    players->SetPlayersInformation(info);
    // Compared by address, so the red duplicate at the back of the list cannot pass for the entry
    // at index 2.
    EXPECT_EQ(players->GetPlayerInfoById(2), &info->PlayersInfos()[2]);
    EXPECT_EQ(players->GetPlayerInfoById(1)->EnvironmentColor(), info->PlayersInfos()[1].EnvironmentColor());
    EXPECT_EQ(players->GetPlayerInfoById(6), &info->PlayersInfos()[0]);
    EXPECT_EQ(players->GetPlayerInfoById(6)->EditorName(), "Player Info 0");

    // The fallback is found by its PlayerId 0, not by its place: with it erased another entry
    // stands first, and id 6 still gets null. The edit shows without setting the information
    // again.
    info->MutablePlayersInfos().erase(info->MutablePlayersInfos().begin());
    EXPECT_EQ(players->GetPlayerInfoById(6), nullptr);
    EXPECT_EQ(players->GetPlayerInfoById(1)->PlayerId(), 1);
}

TEST_F(PlayersLookup, SettingsComeFromTheManagerThenTheLoadedAssetThenTheDefaults) {
    // Each source holds a different count, 3 by default, 6 in the asset and 2 in the manager, so
    // the number tells which one answered. The asset is removed first so that one left registered
    // cannot answer in place of the defaults.
    gameplay->SetGameplaySettings(nullptr);
    engine::Assets::Remove<Korvane::Data::GameplaySettings>();
    EXPECT_EQ(gameplay->GameplaySettings().UnitsCountInLine, 3);
    auto loaded = std::make_shared<Korvane::Data::GameplaySettings>();
    loaded->UnitsCountInLine = 6;
    engine::Assets::Add(loaded);
    EXPECT_EQ(gameplay->GameplaySettings().UnitsCountInLine, 6);
    auto own = std::make_shared<Korvane::Data::GameplaySettings>();
    own->UnitsCountInLine = 2;
    gameplay->SetGameplaySettings(own);
    EXPECT_EQ(gameplay->GameplaySettings().UnitsCountInLine, 2);
    // The registry outlives this test, so the count of 6 must not stay behind for the next one.
    engine::Assets::Remove<Korvane::Data::GameplaySettings>();
}

}  // namespace
}  // namespace environment_test
