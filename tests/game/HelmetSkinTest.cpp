// Helmet skins: the shipped catalogue and the soldiers it dresses, refused catalogue files,
// equipping, the random draw (one candidate and several) and coins for a rewarded video.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/JsonView.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/RecordingAudioManager.h"
#include "engine/services/Services.h"
#include "game/PlayerDataTestSupport.h"
#include "game/battle/PlayersInformation.h"
#include "game/battle/PlayersManager.h"
#include "game/battle/TestFollower.h"
#include "game/common/InGameEvents.h"
#include "game/progress/HelmetSkinDraw.h"
#include "game/progress/HelmetSkins.h"
#include "game/progress/HelmetSkinsCatalogue.h"
#include "game/progress/PlayerData.h"

namespace {

using Korvane::Data::HelmetSkins;
using Korvane::Data::HelmetSkinsCatalogue;
using Korvane::Data::PlayerData;
using Korvane::Data::PlayerHelmetSkinInformation;
using Korvane::Data::PlayersInformation;
using Korvane::InGame::HelmetSkinDraw;
using Korvane::InGame::InGameEvents;
using Korvane::InGame::SkinRarity;
using Korvane::Managers::PlayersManager;
using List = std::vector<std::int32_t>;

// Names of every object under `root`, depth first: what a soldier is built of.
void Names(engine::Transform& t, std::vector<std::string>& out) {
    // A parent goes in before its children and siblings keep their order, so two lists are equal
    // only when both soldiers have the same object names in the same depth-first order.
    out.push_back(t.gameObject().name());
    for (engine::Transform* c : t.children()) Names(*c, out);
}

// Each test gets a fresh scene holding a PlayersManager. The shop's hooks do no work of their own:
// they append to the vectors below, so a test acts on the shop and then reads what it called and
// in which order.
class HelmetSkinTest : public SiegeTests::SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        InGameEvents::DeclareAll();
        // The fixed seed starts the shared generator at the same point for each test, so a failing
        // draw can be repeated.
        engine::Random::Shared().Seed(11);
        auto audio = std::make_unique<engine::RecordingAudioManager>();
        // The raw pointer has to be taken before the move, which leaves `audio` empty. It must not
        // be used after ResetAll in TearDown.
        _audio = audio.get();
        engine::Services::SetAudio(std::move(audio));
        _scene = std::make_unique<engine::Scene>();
        _scene->MakeCurrent();
        _players = _scene->CreateObject("Players")->AddComponent<PlayersManager>();
    }
    void TearDown() override {
        // Handlers may capture locals of the test body by reference, and those are gone by now.
        // They are unsubscribed before the scene is torn down, so an event published during that
        // cannot reach them.
        for (auto id : _subscriptions) engine::EventHub::Instance().Unsubscribe(id);
        // The scene goes before the services, so objects that use a service while being destroyed
        // still find it.
        _scene.reset();
        engine::Services::ResetAll();
        SaveFolderTest::TearDown();
    }
    // Skins 1..4 Common, 5..6 Epic.
    void UseTestCatalogue() {
        auto info = std::make_shared<PlayersInformation>();
        for (int id = 1; id <= 6; ++id) {
            PlayerHelmetSkinInformation s;
            s.SetId(id);
            // The names follow the ids, which lets the single-candidate test expect exactly "skin
            // 6" for skin 6.
            s.SetSkinName("skin " + std::to_string(id));
            s.SetRarity(id <= 4 ? SkinRarity::Common : SkinRarity::Epic);
            info->MutablePlayerHelmetSkinInfos().push_back(s);
        }
        _players->SetPlayersInformation(info);
    }
    HelmetSkinDraw* MakeShop() {
        // Kept in the fixture so that a test can switch off the object the shop sits on.
        _shopObject = _scene->CreateObject("Shop");
        auto* shop = _shopObject->AddComponent<HelmetSkinDraw>();
        // The hooks capture the fixture itself. That holds because TearDown destroys the scene,
        // and the shop with it, while these vectors are still alive.
        shop->Cards.PrepareToUnlock = [this](int id) { prepared.push_back(id); };
        shop->Cards.UnprepareToUnlock = [this](int id) { unprepared.push_back(id); };
        shop->Cards.SelectForUnlock = [this](int id) { highlighted.push_back(id); };
        shop->Cards.Equipped = [this](int id) { equipped.push_back(id); };
        shop->SkinUnlockAnalytics = [this](int id, const std::string& name, SkinRarity rarity) {
            won.emplace_back(id, name, rarity);
        };
        return shop;
    }
    void RunFor(float seconds) {
        // Steps in fixed frames of 1/60 s, so results don't depend on the machine's speed. The
        // time run is rounded up to whole frames: 1.0f takes about 60 ticks.
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) _scene->Tick(1.0f / 60.0f);
    }
    template <class F>
    void Listen(const char* name, F&& handler) {
        // The id is stored because TearDown needs it to unsubscribe; a handler registered around
        // this helper would stay in the hub after its test.
        _subscriptions.push_back(engine::EventHub::Instance().Subscribe(name, std::forward<F>(handler)));
    }
    PlayerData& P() { return PlayerData::Instance(); }
    // Parses the save file anew at each call, while P() is the live data in memory. Comparing the
    // two shows whether a change was written or only made.
    PlayerData Saved() { return PlayerData::ProcessPlayerData(SiegeTests::ReadFile(SavePath())); }

    std::vector<int> prepared, unprepared, highlighted, equipped;
    std::vector<std::tuple<int, std::string, SkinRarity>> won;
    std::unique_ptr<engine::Scene> _scene;
    PlayersManager* _players = nullptr;
    engine::GameObject* _shopObject = nullptr;
    engine::RecordingAudioManager* _audio = nullptr;
    std::vector<engine::SubscriptionId> _subscriptions;
};

TEST_F(HelmetSkinTest, ShippedSkinsLookDifferentOnTheSoldiers) {
    auto info = std::make_shared<PlayersInformation>(PlayersInformation::LoadFile(PlayersInformation::DefaultFile()));
    // The skins are added to the player records already loaded, and the manager gets the finished
    // object afterwards.
    HelmetSkinsCatalogue::LoadInto(*info, HelmetSkinsCatalogue::DefaultFile());
    _players->SetPlayersInformation(info);
    const auto& skins = info->PlayerHelmetSkinInfos();
    ASSERT_GE(skins.size(), 12u);

    std::set<std::tuple<std::string, float, float, float>> looks;
    std::set<std::vector<std::string>> builds;
    int common = 0, epic = 0;
    for (const auto& s : skins) {
        SCOPED_TRACE(s.SkinName());
        (s.Rarity() == SkinRarity::Epic ? epic : common) += 1;
        const auto& look = s.Look();
        // The set refuses a second equal tuple, so `second` turns false on a duplicate. Sharing
        // only the shape or only the colour is allowed.
        EXPECT_TRUE(looks.insert({look.Shape, look.HelmetColor.r, look.HelmetColor.g, look.HelmetColor.b}).second)
            << "two skins share shape and colour";
        if (s.Rarity() == SkinRarity::Epic) {
            EXPECT_GT(look.Glow, 0.0f);
        }
        // Every skin dresses the human's soldiers; the others fall back to the starting skin's.
        ASSERT_NE(_players->GetUnitMaterialByPlayerId(1, s.Id()), nullptr);
        // Only the first material is compared: for player 1 it must have the same colour under
        // this skin as under skin 1.
        EXPECT_EQ(_players->GetUnitMaterialByPlayerId(1, s.Id())->front()->color,
                  _players->GetUnitMaterialByPlayerId(1, 1)->front()->color);

        // The soldier of the skin: a follower with its body, wearing the skin's helmet.
        const engine::Template* t = _players->GetUnitTemplateBySkinId(s.Id());
        // Tests both the pointer and the template behind it, because Instantiate below
        // dereferences it.
        ASSERT_TRUE(t && *t);
        engine::GameObject* soldier = _scene->Instantiate(*t);
        auto* follower = soldier->GetComponent<Korvane::InGame::TestFollower>();
        ASSERT_NE(follower, nullptr);
        ASSERT_NE(follower->Body(), nullptr);
        bool helmetColour = false;
        // One renderer with exactly the helmet colour is enough. Renderers without a material are
        // passed over instead of being dereferenced.
        for (auto* r : soldier->GetComponentsInChildren<engine::MeshRenderer>())
            helmetColour = helmetColour || (r->sharedMaterial() && r->sharedMaterial()->color == look.HelmetColor);
        EXPECT_TRUE(helmetColour);
        std::vector<std::string> names;  // the root is named after the skin; its parts after the shape
        // Starting at the children leaves out the root's name, which differs per skin. Two skins
        // of one shape then give equal lists and take one entry in `builds`.
        for (engine::Transform* part : soldier->transform().children()) Names(*part, names);
        builds.insert(names);
        _scene->Destroy(soldier);
    }
    EXPECT_GE(common, 6);
    EXPECT_GE(epic, 4);
    // Each helmet shape builds its own set of pieces.
    EXPECT_EQ(builds.size(), Korvane::Data::HelmetLook::Shapes().size());
}

TEST_F(HelmetSkinTest, BrokenCataloguesAreRefusedWithOneMessage) {
    const std::string file = Folder() + "/helmet_skins.json";
    // A valid first entry. Cases that begin with it put the fault in the second entry, so the
    // message has to name index 1.
    const std::string start = R"({"Id": 1, "Materials": [{"PlayerId": 1, "Materials": ["#3479ea", "#2f6fdb"]}]})";
    struct Case {
        std::string text;
        std::string message;
    };
    // Messages are compared only up to the length given here. The "cone" case therefore stops
    // after "(round, " and doesn't fix the rest of the shape list.
    const Case cases[] = {
        {R"({"HelmetSkins": [{"Id": 2}]})", "HelmetSkins: needs the starting skin with Id 1"},
        {R"({"HelmetSkins": [{"Id": 1}]})", "HelmetSkins[0]: the starting skin (Id 1) needs Materials"},
        {R"({"HelmetSkins": [)" + start + R"(, {"Id": 1}]})", "HelmetSkins[1].Id: 1 is already used by HelmetSkins[0]"},
        {R"({"HelmetSkins": [)" + start + R"(, {"Id": 0}]})", "HelmetSkins[1].Id: 0 is not a skin id (1 or more)"},
        {R"({"HelmetSkins": [)" + start + R"(, {"Id": 2, "Helmet": {"Shape": "cone"}}]})",
         R"(HelmetSkins[1].Helmet.Shape: "cone" is not a helmet shape (round, )"},
        {R"({"HelmetSkins": [)" + start + R"(, {"Id": 2, "Helmet": {"Glow": 2}}]})",
         "HelmetSkins[1].Helmet.Glow: expected a glow from 0 to 1"},
        {R"({"HelmetSkins": [)" + start + R"(, {"Id": 2, "Rarity": "Rare"}]})",
         R"(HelmetSkins[1].Rarity: "Rare" is not a rarity (Common, Epic))"},
        {R"({"Skins": []})", "Skins: unknown key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadFile opens it. Opening it also empties the file of the previous case.
        std::ofstream(file) << c.text;
        // Stays in place when nothing is thrown, so a catalogue accepted by mistake fails the
        // comparison below with a readable value.
        std::string error = "(loaded)";
        try {
            HelmetSkinsCatalogue::LoadFile(file);
        } catch (const engine::DataError& e) {
            error = e.what();
        }
        std::string expected = file + ": " + c.message;
        EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
    }
}

TEST_F(HelmetSkinTest, OneLockedSkinIsWonAtOnce) {
    UseTestCatalogue();
    HelmetSkinDraw* shop = MakeShop();
    // The Epic skins are 5 and 6. With 5 owned, 6 is the only candidate, so the result is known
    // without fixing the random draw.
    P().UnlockedHelmetSkins = {1, 5};
    P().Money = 2000;  // exactly the Epic price
    int coinUpdates = 0;
    Listen(InGameEvents::OnCoinsUIUpdated, [&] { ++coinUpdates; });
    std::vector<int> announced;
    Listen(InGameEvents::OnHelmetSkinUnlocked, [&](int id) { announced.push_back(id); });

    EXPECT_TRUE(shop->UnlockRandom(SkinRarity::Epic, HelmetSkins::SkinIdsOfRarity(SkinRarity::Epic)));
    // No tick has run since the call: with one candidate the payment, the unlock and the save all
    // happen inside UnlockRandom.
    EXPECT_FALSE(shop->DrawRunning());
    PlayerData saved = Saved();
    EXPECT_EQ(saved.Money, 0);
    EXPECT_EQ(saved.UnlockedHelmetSkins, (List{1, 5, 6}));
    EXPECT_EQ(saved.CurrentHelmetSkin, 6);
    EXPECT_EQ(coinUpdates, 1);
    EXPECT_EQ(announced, (std::vector<int>{6}));
    EXPECT_EQ(equipped, (std::vector<int>{6}));
    EXPECT_TRUE(prepared.empty());
    EXPECT_TRUE(highlighted.empty());
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(won[0], (std::tuple<int, std::string, SkinRarity>{6, "skin 6", SkinRarity::Epic}));

    // Nothing left to win on the page, or too few coins: nothing happens at all.
    P().Money = 5000;
    EXPECT_FALSE(shop->UnlockRandom(SkinRarity::Epic, HelmetSkins::SkinIdsOfRarity(SkinRarity::Epic)));
    // A Common draw costs 1000, as the drop from 2500 to 1500 in the next test shows, so this is
    // one coin short.
    P().Money = 999;
    EXPECT_FALSE(shop->UnlockRandom(SkinRarity::Common, HelmetSkins::SkinIdsOfRarity(SkinRarity::Common)));
    EXPECT_EQ(P().Money, 999);
    // Still the one update from the win: neither refused call published a coin change.
    EXPECT_EQ(coinUpdates, 1);

    // Only owned skins can be worn.
    shop->OnSelectSkin(3);
    EXPECT_EQ(P().CurrentHelmetSkin, 6);
    shop->OnSelectSkin(1);
    // Read back from the file, so choosing an owned skin must save by itself.
    EXPECT_EQ(Saved().CurrentHelmetSkin, 1);
}

TEST_F(HelmetSkinTest, SeveralLockedSkinsAreDrawnByARunningHighlight) {
    UseTestCatalogue();
    HelmetSkinDraw* shop = MakeShop();
    P().Money = 2500;
    // Puts 2500 in the file first, so the checks below can tell the old saved balance from the
    // 1500 held in memory.
    P().Save();
    ASSERT_TRUE(shop->UnlockRandom(SkinRarity::Common, {1, 2, 3, 4}));
    EXPECT_TRUE(shop->DrawRunning());
    // Paid, but nothing is saved until the skin is won.
    EXPECT_EQ(P().Money, 1500);
    EXPECT_EQ(Saved().Money, 2500);
    EXPECT_EQ(prepared, (std::vector<int>{2, 3, 4}));
    // The 1500 coins left would pay for another draw at 1000, so the refusal comes from the
    // running draw and not from the price.
    EXPECT_FALSE(shop->UnlockRandom(SkinRarity::Common, {1, 2, 3, 4})) << "a second draw while one runs";

    // The highlight runs for three seconds, so 2.9 s must still find it going. A last wait begun
    // just before the end can add 0.4 s, up to about 3.4 s, which the 3.7 s reached below covers.
    RunFor(2.9f);
    EXPECT_TRUE(shop->DrawRunning());
    EXPECT_EQ(Saved().Money, 2500);
    RunFor(0.8f);
    ASSERT_FALSE(shop->DrawRunning());

    // One step per wait of 0.1 to 0.4 s over three seconds, round and round the candidates.
    ASSERT_GE(highlighted.size(), 8u);
    ASSERT_LE(highlighted.size(), 31u);
    // The starting order is left open: the first three steps must be the three candidates in some
    // order, and the loop below then requires that order to repeat.
    std::set<int> cycle(highlighted.begin(), highlighted.begin() + 3);
    EXPECT_EQ(cycle, (std::set<int>{2, 3, 4}));
    for (std::size_t i = 3; i < highlighted.size(); ++i) EXPECT_EQ(highlighted[i], highlighted[i - 3]);

    // The last one highlighted is won, worn and saved with the coins.
    int winner = highlighted.back();
    EXPECT_EQ(shop->LastWonSkin(), winner);
    PlayerData saved = Saved();
    EXPECT_EQ(saved.Money, 1500);
    EXPECT_EQ(saved.UnlockedHelmetSkins, (List{1, winner}));
    EXPECT_EQ(saved.CurrentHelmetSkin, winner);
    EXPECT_EQ(equipped, (std::vector<int>{winner}));
    // Sorted because the order in which the cards are released isn't part of what is tested.
    std::sort(unprepared.begin(), unprepared.end());
    EXPECT_EQ(unprepared, (std::vector<int>{2, 3, 4}));
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(std::get<0>(won[0]), winner);
}

TEST_F(HelmetSkinTest, ADrawCutShortGivesTheCoinsBack) {
    UseTestCatalogue();
    HelmetSkinDraw* shop = MakeShop();
    P().Money = 1000;
    ASSERT_TRUE(shop->UnlockRandom(SkinRarity::Common, {2, 3}));
    RunFor(1.0f);
    // One second into the draw the object is switched off. That must end the draw and return the
    // price, taking the balance from 0 back to 1000.
    _shopObject->SetActive(false);
    EXPECT_FALSE(shop->DrawRunning());
    EXPECT_EQ(P().Money, 1000);
    EXPECT_EQ(P().UnlockedHelmetSkins, (List{1}));
    // Four seconds have now passed since the start, longer than a full draw, so a draw still
    // running on unseen would have unlocked something.
    RunFor(3.0f);
    EXPECT_EQ(P().UnlockedHelmetSkins, (List{1}));
    EXPECT_TRUE(won.empty());
}

TEST_F(HelmetSkinTest, CoinsForAVideo) {
    UseTestCatalogue();
    HelmetSkinDraw* shop = MakeShop();
    std::vector<std::string> asked;
    bool videoReady = true;
    // `videoReady` is captured by reference, so changing it later makes this same hook report that
    // no video can be shown.
    shop->ShowRewardedVideo = [&](const std::string& placement) {
        asked.push_back(placement);
        return videoReady;
    };
    std::vector<int> animated;
    shop->StartCoinAnimation = [&](int coins) { animated.push_back(coins); };
    // Enough for several draws, so the refusals below cannot be due to the price.
    P().Money = 5000;

    EXPECT_TRUE(shop->OnAddCoinsButton());
    EXPECT_EQ(asked, (std::vector<std::string>{"reward_add_coins"}));
    EXPECT_TRUE(shop->VideoPending());
    EXPECT_TRUE(shop->AddCoinsButtonBlocked());
    EXPECT_FALSE(shop->UnlockRandom(SkinRarity::Common, {2, 3})) << "a draw while the video is out";
    RunFor(1.6f);
    // The button's rest ends by time alone, while the video is still pending, as the next check
    // shows. The two states are kept apart.
    EXPECT_FALSE(shop->AddCoinsButtonBlocked());

    auto& hub = engine::EventHub::Instance();
    // A video shown for another placement must not clear the shop's pending state; only its own
    // placement does.
    hub.Publish(InGameEvents::OnRewardAdDisplayed, std::string("reward_start_boost"));
    EXPECT_TRUE(shop->VideoPending());
    hub.Publish(InGameEvents::OnRewardAdDisplayed, std::string("reward_add_coins"));
    EXPECT_FALSE(shop->VideoPending());

    hub.Publish(InGameEvents::OnRewardAdDisplayedAndRewarded, std::string("reward_add_coins"));
    // With an animation hook set, the shop passes the 200 coins to it. The hook here only records
    // the number, so the balance stays at 5000.
    EXPECT_EQ(animated, (std::vector<int>{200}));
    EXPECT_EQ(_audio->PlayedNames(), (std::vector<std::string>{"Reward"}));
    EXPECT_TRUE(shop->CoinsInFlight());
    EXPECT_TRUE(shop->AddCoinsButtonBlocked());
    RunFor(1.6f);
    EXPECT_FALSE(shop->CoinsInFlight());
    EXPECT_FALSE(shop->AddCoinsButtonBlocked());

    // Without a payout animation the coins are credited and saved at once.
    shop->StartCoinAnimation = nullptr;
    hub.Publish(InGameEvents::OnRewardAdDisplayedAndRewarded, std::string("reward_add_coins"));
    // Two rewards were published, but the result is 5000 + 200 and not 5400: the first was left to
    // the animation and only this one is credited by the shop.
    EXPECT_EQ(Saved().Money, 5200);

    // No video to show: nothing pending, the button still rests; during a draw: refused.
    videoReady = false;
    EXPECT_TRUE(shop->OnAddCoinsButton());
    EXPECT_FALSE(shop->VideoPending());
    // Accepted because the failed request left nothing pending, unlike the attempt made earlier
    // while a video was out.
    ASSERT_TRUE(shop->UnlockRandom(SkinRarity::Common, {2, 3}));
    EXPECT_FALSE(shop->OnAddCoinsButton());
    // Counts the first request and the one without a video. The press refused during the draw
    // never reached the hook.
    EXPECT_EQ(asked.size(), 2u);
}

}  // namespace
