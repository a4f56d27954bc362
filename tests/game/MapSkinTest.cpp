// Map skins (biomes): the shipped skins, the lookups with their fallbacks, the ground
// decorations built from data, the main-menu scenery, and refused skin files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/JsonView.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/PlayerDataTestSupport.h"
#include "game/flow/GroundDecorations.h"
#include "game/flow/MapSkinManager.h"
#include "game/flow/MapSkinsDatabase.h"

namespace {

using Korvane::Data::MapSkinsDatabase;
using Korvane::InGame::GroundDecorations;
using Korvane::InGame::SkinInformation;
using Korvane::Managers::MapSkinManager;

const std::string kSkinsFile = std::string(SIEGE_DATA_DIR) + "/settings/map_skins.json";

// Alpha is left out, so colours that differ only in transparency count as the same. The tuple
// supplies the ordering std::set needs, and its comparison is exact, with no tolerance.
std::tuple<float, float, float> Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

// The scene is made current before the manager is added to it, and it owns the manager, so the raw
// pointer dangles once TearDown resets the scene. The skins asset lives outside the scene and has
// to be removed separately. Otherwise the shipped biomes loaded by one test would still be there
// for a test that expects nothing loaded.
class MapSkinScene : public ::testing::Test {
protected:
    void SetUp() override {
        _scene = std::make_unique<engine::Scene>();
        _scene->MakeCurrent();
        manager = _scene->CreateObject("MapSkins")->AddComponent<MapSkinManager>();
    }
    void TearDown() override {
        _scene.reset();
        engine::Assets::Remove<MapSkinsDatabase>();
    }
    engine::Scene& scene() { return *_scene; }

    MapSkinManager* manager = nullptr;
    std::unique_ptr<engine::Scene> _scene;
};

TEST_F(MapSkinScene, ShippedBiomesLookApartAndKeepTheirPropsOffTheBattlefield) {
    MapSkinsDatabase::LoadAsset(kSkinsFile);
    const auto& skins = manager->Skins();
    ASSERT_GE(skins.size(), 4u);

    std::set<std::tuple<float, float, float>> grounds, roads;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const SkinInformation& s = skins[i];
        SCOPED_TRACE(s.SkinName);
        // Ids are one-based positions in the list: index 0 must carry id 1. The loader refuses
        // files that break this numbering, as the first case in the table of broken files shows.
        EXPECT_EQ(s.SkinId, static_cast<int>(i) + 1);
        // The materials are dereferenced just below, so a missing one has to end the test here.
        ASSERT_TRUE(s.LevelMaterial);
        ASSERT_TRUE(s.RoadMaterial);
        // insert().second is false when the colour is already in the set, which is how a repeat
        // among the earlier biomes is found.
        EXPECT_TRUE(grounds.insert(Rgb(s.LevelMaterial->color)).second) << "two biomes share a ground colour";
        EXPECT_TRUE(roads.insert(Rgb(s.RoadMaterial->color)).second) << "two biomes share a road colour";
        EXPECT_NE(Rgb(s.RoadMaterial->color), Rgb(s.LevelMaterial->color));
        EXPECT_GT(s.RangeUIColor.a, 0.0f);
        ASSERT_FALSE(s.GroundDetails.empty());

        for (const auto& detail : s.GroundDetails) {
            // Each detail is a template. An instance is built to inspect its direct children, one
            // per prop, and destroyed before the next so that sets don't pile up in the scene.
            engine::GameObject* set = scene().Instantiate(detail);
            const auto& props = set->transform().children();
            EXPECT_GE(props.size(), 10u) << detail.name;
            for (engine::Transform* prop : props) {
                // A prop fails only when both coordinates are inside the field. (5, 0) passes
                // because 5 is beyond 4.6, (4, 9) passes because 9 is beyond 8.8, and (4, 8)
                // fails. The position tested is the prop's own origin relative to the set, not the
                // extent of its meshes.
                engine::Vec3 p = prop->localPosition();
                // Nodes and buildings live in |x| < 4.6, |z| < 8.8.
                EXPECT_FALSE(std::fabs(p.x) < 4.6f && std::fabs(p.z) < 8.8f)
                    << detail.name << ": " << prop->gameObject().name() << " at " << p.x << ", " << p.z;
                // The meshes may sit on child objects of the prop, so the whole subtree is
                // searched.
                EXPECT_FALSE(prop->gameObject().GetComponentsInChildren<engine::MeshRenderer>().empty());
            }
            scene().Destroy(set);
        }
    }
}

TEST_F(MapSkinScene, LookupsFallBackToTheFirstSkin) {
    // Nothing loaded: one plain skin, so a level always has a look.
    ASSERT_EQ(manager->GetSkinCount(), 1);
    ASSERT_NE(manager->GetSkinById(7), nullptr);
    EXPECT_TRUE(manager->GetSkinById(7)->LevelMaterial);

    std::vector<SkinInformation> list(3);
    for (int i = 0; i < 3; ++i) list[static_cast<std::size_t>(i)].SkinId = i + 1;
    manager->SetSkins(list);
    EXPECT_EQ(manager->GetSkinCount(), 3);
    EXPECT_EQ(manager->GetSkinById(2)->SkinId, 2);
    // Addresses are compared, not ids: the fallback must be the first element of the manager's own
    // list and not a copy. Ids 99 and 0 try both sides of the valid range 1 to 3.
    EXPECT_EQ(manager->GetSkinById(99), &manager->Skins().front());
    EXPECT_EQ(manager->GetSkinById(0), &manager->Skins().front());
    // An explicitly empty list also drops the built-in plain skin. With no first element to fall
    // back to, the lookup returns null, unlike the state at the start of this test.
    manager->SetSkins({});
    EXPECT_EQ(manager->GetSkinById(1), nullptr);
}

TEST_F(MapSkinScene, MainMenuSceneryGroupsBySkin) {
    engine::GameObject* meadow = scene().CreateObject("MeadowMenu");
    engine::GameObject* desert = scene().CreateObject("DesertMenu");
    manager->SkinMainMenuObjects() = {{1, meadow}, {2, desert}};
    EXPECT_EQ(manager->GetMainMenuObjectById(2), desert);
    // Scenery has no fallback: an id without an entry gives null, where GetSkinById would return
    // the first skin.
    EXPECT_EQ(manager->GetMainMenuObjectById(3), nullptr);
    manager->DisableAllMenuObjects();
    EXPECT_FALSE(meadow->activeSelf());
    EXPECT_FALSE(desert->activeSelf());
}

TEST_F(MapSkinScene, DecorationColoursReplaceTheKindsPaletteInOrder) {
    for (const std::string& kind : GroundDecorations::Kinds()) {
        SCOPED_TRACE(kind);
        // The pair {6, 9} is x and z on the ground, so the built prop is expected at (6, 0, 9),
        // and 2.0f becomes a uniform scale on all three axes. Pure red is the single override
        // colour searched for below.
        Korvane::InGame::GroundProp prop{kind, {6, 9}, 2.0f, 90.0f, {engine::Color{1, 0, 0, 1}}};
        engine::GameObject* set = scene().Instantiate(GroundDecorations::MakeTemplate("Set", {prop}));
        ASSERT_EQ(set->transform().children().size(), 1u);
        engine::Transform* built = set->transform().children().front();
        EXPECT_EQ(built->localPosition(), (engine::Vec3{6, 0, 9}));
        EXPECT_EQ(built->localScale(), (engine::Vec3{2, 2, 2}));
        auto renderers = built->gameObject().GetComponentsInChildren<engine::MeshRenderer>();
        ASSERT_FALSE(renderers.empty());
        // The first colour of the kind is the one replaced; at least one part wears it.
        bool red = false;
        // The flag accumulates over all renderers because parts that use the kind's other colours
        // keep them. One red part is enough.
        for (auto* r : renderers) red = red || r->sharedMaterial()->color == engine::Color{1, 0, 0, 1};
        EXPECT_TRUE(red);
        scene().Destroy(set);
    }
}

class MapSkinFiles : public SiegeTests::SaveFolderTest {};

TEST_F(MapSkinFiles, BrokenSkinFilesAreRefusedWithOneMessage) {
    const std::string file = Folder() + "/map_skins.json";
    const std::string prop = R"({"Kind": "Tree", "Position": [5, 9]})";
    // The id is pasted in as raw JSON and the extra text follows the last member, so a non-empty
    // extra must start with a comma. skin("1", "") gives {"SkinId": 1, "LevelMaterial":
    // "#78b05c"}.
    auto skin = [](const std::string& id, const std::string& extra) {
        return R"({"SkinId": )" + id + R"(, "LevelMaterial": "#78b05c")" + extra + "}";
    };
    struct Case {
        std::string text;
        std::string message;
    };
    // Each text has one mistake, and its message starts with the path to the offending key.
    // Indexes in the path count from zero while ids count from one, so a second skin numbered 3 is
    // reported at Skins[1] with 2 expected.
    const Case cases[] = {
        {R"({"Skins": [)" + skin("1", "") + ", " + skin("3", "") + "]}",
         "Skins[1].SkinId: 3 is out of order: skins are numbered 1, 2, 3, ... as listed (expected 2)"},
        {R"({"Skins": []})", "Skins: needs at least one skin"},
        {R"({"Skins": [{"SkinId": 1}]})", "Skins[0].LevelMaterial: missing"},
        {R"({"Skins": [)" + skin("1", R"(, "RangeUIColor": "white")") + "]}",
         R"(Skins[0].RangeUIColor: expected a colour "#rrggbb" or "#rrggbbaa")"},
        {R"({"Skins": [)" +
             skin("1", R"(, "GroundDetails": [{"Name": "A", "Props": [{"Kind": "Palm", "Position": [5, 9]}]}])") + "]}",
         R"(Skins[0].GroundDetails[0].Props[0].Kind: "Palm" is not a decoration kind (Tree, )"},
        {R"({"Skins": [)" +
             skin("1", R"(, "GroundDetails": [{"Name": "A", "Props": [{"Kind": "Rock", "Position": [5]}]}])") + "]}",
         "Skins[0].GroundDetails[0].Props[0].Position: expected [x, z]"},
        {R"({"Skins": [)" +
             skin(
                 "1",
                 R"(, "GroundDetails": [{"Name": "A", "Props": [{"Kind": "Rock", "Position": [5, 9], "Colors": ["#ffffff", "#000000"]}]}])") +
             "]}",
         "Skins[0].GroundDetails[0].Props[0].Colors: Rock takes at most 1 colour"},
        {R"({"Skins": [)" + skin("1", R"(, "GroundDetails": [{"Name": "A", "Props": [)" + prop + R"(], "Size": 2}])") +
             "]}",
         "Skins[0].GroundDetails[0].Size: unknown key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadFile opens it. Opening it again truncates the previous case's text.
        std::ofstream(file) << c.text;
        // This text stays if nothing is thrown, so a file that was wrongly accepted fails the
        // comparison with a readable reason.
        std::string error = "(loaded)";
        try {
            MapSkinsDatabase::LoadFile(file);
        } catch (const engine::DataError& e) {
            error = e.what();
        }
        std::string expected = file + ": " + c.message;
        // Just the beginning is compared. That lets the unknown-kind case stop after "(Tree, "
        // without repeating the whole list of kinds, which may grow.
        EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
    }
}

}  // namespace
