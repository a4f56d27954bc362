// The main-menu scenery: one island per map skin in that skin's colours, only the skin in
// use shown, and the islands file refused with a clear message when it is wrong.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/JsonView.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/MainMenuScenery.h"
#include "game/flow/MapSkinManager.h"
#include "game/flow/MapSkinsDatabase.h"
#include "game/common/TransformExtension.h"

namespace {

using Korvane::Data::MapSkinsDatabase;
using Korvane::InGame::MainMenuScenery;
using Korvane::Managers::MapSkinManager;

class MainMenuSceneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
        // The scene owns this component, so the raw pointer is valid only until TearDown resets
        // the scene.
        manager = scene->CreateObject("MapSkins")->AddComponent<MapSkinManager>();
        MapSkinsDatabase::LoadAsset(std::string(SIEGE_DATA_DIR) + "/settings/map_skins.json");
        MainMenuScenery::Build(*scene, *manager, MainMenuScenery::LoadFile(MainMenuScenery::DefaultFile()));
    }
    void TearDown() override {
        scene.reset();
        // The skins database is held by the static asset store, not by the scene, so resetting the
        // scene does not drop it. Removing it here keeps one test's data from reaching the next.
        engine::Assets::Remove<MapSkinsDatabase>();
    }
    std::vector<int> Shown() const {
        std::vector<int> ids;
        // Ids come out in the order of the manager's own list, so an expected list with several
        // ids would have to follow that order.
        for (const auto& m : manager->SkinMainMenuObjects())
            if (m.Objects->activeSelf()) ids.push_back(m.SkinId);
        return ids;
    }

    std::unique_ptr<engine::Scene> scene;
    MapSkinManager* manager = nullptr;
};

TEST_F(MainMenuSceneryTest, EverySkinHasAnIslandOfItsOwnGround) {
    ASSERT_EQ(manager->SkinMainMenuObjects().size(), manager->Skins().size());
    EXPECT_TRUE(Shown().empty());  // nothing until the menu opens
    for (const auto& skin : manager->Skins()) {
        SCOPED_TRACE(skin.SkinName);
        engine::GameObject* island = manager->GetMainMenuObjectById(skin.SkinId);
        ASSERT_NE(island, nullptr);
        engine::Transform* ground = Plumwick::Base::TransformExtension::FindDeepChild(&island->transform(), "Ground");
        ASSERT_NE(ground, nullptr);
        // Colours are compared, not material pointers, so an island may carry a material of its
        // own as long as it matches the skin's.
        EXPECT_EQ(ground->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial()->color,
                  skin.LevelMaterial->color);
        // Props of the biome stand on it, besides the castle.
        EXPECT_GT(island->GetComponentsInChildren<engine::MeshRenderer>(true).size(), 30u);
    }
}

TEST_F(MainMenuSceneryTest, OnlyTheIslandOfTheSkinInUseIsShown) {
    // All cases run on one manager in this order, so each also checks that the island shown before
    // it is hidden again: asking for 99, which has no island, must hide island 4.
    const struct {
        int skinId;
        std::vector<int> shown;
    } cases[] = {{2, {2}}, {1, {1}}, {4, {4}}, {99, {}}, {0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("skin " + std::to_string(c.skinId));
        manager->ShowMainMenuObjects(c.skinId);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST(MainMenuSceneryFile, BadIslandsAreRefusedNamingTheFileAndPlace) {
    // Each message is searched for as a substring of the error, so a case pins only the part it
    // names; the last one asks for no more than the unknown key.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"Islands": [{"SkinId": 1}, {"SkinId": 1}]})",
         "islands.json: Islands[1].SkinId: skin 1 has an island already"},
        {R"({"Islands": [{"SkinId": 1, "Props": [{"Kind": "Castle", "Position": [0, 0]}]}]})",
         "islands.json: Islands[0].Props[0].Kind"},
        {R"({"Islands": [{"SkinId": 1, "Sky": "#ffffff"}]})", "Sky"},
    };
    for (const auto& c : cases) {
        // Parsed outside the try block, so a typo in a case's JSON fails the test instead of
        // passing for a refusal. The named variable also keeps the document alive while the view
        // reads it.
        const nlohmann::json json = nlohmann::json::parse(c.json);
        try {
            MainMenuScenery::FromJson(engine::JsonView(json, "islands.json"));
            // Reached only when FromJson returns normally; without this line an accepted bad file
            // would pass unnoticed.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
