// Bad data and failing storage: every reader answers with one message instead of a crash,
// and the player's only copy of their progress is never destroyed.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerDataTestSupport.h"
#include "engine/core/JsonView.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "engine/services/Localization.h"
#include "engine/services/Services.h"
#include "game/battle/LevelFile.h"
#include "game/common/InGameEvents.h"
#include "game/device/ToastUtility.h"
#include "game/sim/MatchSimulator.h"
#include "game/sim/SimScript.h"

namespace {

namespace fs = std::filesystem;
using Korvane::Data::PlayerData;
using SiegeTests::Bytes;
using SiegeTests::ReadFile;
using SiegeTests::WriteFile;

// Catches what the toast shows, and detaches again.
struct ToastCatcher {
    std::vector<std::string> shown;
    ToastCatcher() {
        // Messages already waiting are delivered to the new display at once, inside this call.
        Utility::ToastUtility::SetDisplay([this](const std::string& m) { shown.push_back(m); });
        shown.clear();  // what earlier tests left waiting
    }
    ~ToastCatcher() { Utility::ToastUtility::SetDisplay(nullptr); }
};

class ReliabilityTest : public SiegeTests::SaveFolderTest {
protected:
    // The stream is a temporary, so the file is flushed and closed at the end of its statement,
    // before a reader gets the path.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = Folder() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
};

// Both numbers lie beyond the range of a double, which ends near 1.8e308. Each reader must throw a
// DataError that names the file and the cause; an exception of another type is not caught here and
// fails the test.
TEST_F(ReliabilityTest, EveryReaderTurnsBadFilesIntoOneMessage) {
    fs::create_directories(Folder() + "/a_folder");
    struct Case {
        const char* name;
        std::function<void(const std::string&)> read;
        std::string file;
        const char* message;
    } cases[] = {
        {"huge number", [](const std::string& f) { engine::JsonView::ParseFile(f); }, Write("big.json", "1e400"),
         "number overflow"},
        {"huge number in a level", [](const std::string& f) { Korvane::InGame::LevelFile::Load(f); },
         Write("big_level.json", "{\"format\": 1, \"levelNumber\": -1e309}"), "number overflow"},
        {"level is a folder", [](const std::string& f) { Korvane::InGame::LevelFile::Load(f); }, Folder() + "/a_folder",
         "is a directory"},
        {"script is a folder", [](const std::string& f) { Korvane::Sim::SimScript::Load(f); }, Folder() + "/a_folder",
         "is a directory"},
    };
    for (const Case& c : cases) {
        try {
            c.read(c.file);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file + ": "), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// A level with `count` buildings in a row, and roads of `points` points.
nlohmann::json Row(int count, int points = 2) {
    nlohmann::json nodes = nlohmann::json::array(), roads = nlohmann::json::array(), envs = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        nodes.push_back({{"position", {i * 4, 0}}});
        // The first building belongs to player 1, the last to player 2 and those between are
        // neutral: a row of three gives 1, 0, 2.
        envs.push_back({{"type", "Castle"}, {"node", i}, {"playerIdOnStart", i == 0 ? 1 : (i == count - 1 ? 2 : 0)}});
        if (i > 0) {
            nlohmann::json line = nlohmann::json::array();
            // Spreads the points evenly over the 4 units between neighbours: five points on the
            // first road lie at 0, 1, 2, 3 and 4. At least two points are needed, as the step
            // divides by points - 1.
            for (int p = 0; p < points; ++p) line.push_back({(i - 1) * 4 + 4.0 * p / (points - 1), 0});
            roads.push_back({{"node1", i - 1}, {"node2", i}, {"points", line}});
        }
    }
    return {{"format", 1}, {"levelNumber", 1}, {"nodes", nodes}, {"roads", roads}, {"environments", envs}};
}

// Each level is one past a single limit: 2001 nodes with short roads, then three nodes with 2001
// points per road. The message must therefore name the limit that was broken.
TEST_F(ReliabilityTest, AbsurdLevelSizesAreRefusedWithTheirLimit) {
    struct Case {
        nlohmann::json level;
        const char* message;
    } cases[] = {
        {Row(static_cast<int>(Korvane::InGame::LevelFile::MaxNodes) + 1),
         "nodes are more than a level may hold (2000)"},
        {Row(3, static_cast<int>(Korvane::InGame::LevelFile::MaxPointsPerRoad) + 1),
         "points are more than a level may hold (2000)"},
    };
    for (const Case& c : cases) {
        try {
            Korvane::InGame::LevelFile::FromJson(engine::JsonView(c.level, "big.json"));
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // One byte longer than the largest file allowed.
    const std::string huge = Write("huge.json", std::string(Korvane::InGame::LevelFile::MaxFileBytes + 1, ' '));
    EXPECT_THROW(Korvane::InGame::LevelFile::Load(huge), engine::DataError);
}

TEST_F(ReliabilityTest, BuildingLabelsShareOneSubscriptionPerEvent) {
    // Each building's start-up events used to reach every label: loading grew with the
    // square of the building count.
    const std::string level = Write("row.json", Row(40).dump());
    auto& hub = engine::EventHub::Instance();
    // The hub is shared by the whole process, so handlers may be there already and only the
    // increase counts.
    const std::size_t before = hub.HandlerCount(Korvane::InGame::InGameEvents::OnCapacityUpdated);
    Korvane::Sim::SimOptions o;
    o.levelPath = level;
    o.seconds = 0.1;
    Korvane::Sim::MatchSimulator sim(o);
    sim.Load();
    // One subscription per label would add 40 handlers for this row; two are allowed.
    EXPECT_LE(hub.HandlerCount(Korvane::InGame::InGameEvents::OnCapacityUpdated), before + 2);
}

TEST_F(ReliabilityTest, ASaveThatCannotBeOpenedIsNeverWrittenOver) {
    Bytes stored;
    {
        PlayerData& p = PlayerData::Instance();
        p.Money = 12345;
        p.LevelNumber = 17;
        ASSERT_TRUE(p.Save());
        stored = ReadFile(SavePath());
        // Drops the loaded data, so that the next Instance() call has to read the file again.
        PlayerData::ResetInstance();
    }
    // The toast's path runs once with handles to spare: with none left, a sanitizer's own
    // checks of that code would fail too.
    Utility::ToastUtility::ShowToastMessage(engine::Services::Localization().GetText("UI.Toast.SaveNotOpened"));
    ToastCatcher toast;
    // No file handle left: the open fails the way "too many open files" does, even for root.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    // dup returns the lowest free descriptor, and closing it frees that number again. With the
    // limit set to it, nothing new can be opened: if it is 5, handles 0 to 4 keep working and the
    // next open fails.
    const int lowest = ::dup(0);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    // Only the soft limit is lowered. The hard one stays, so the old value can be put back without
    // special rights.
    rlimit capped = old;
    capped.rlim_cur = static_cast<rlim_t>(lowest);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &capped), 0);
    // The save is opened inside this call, the only step that runs without handles.
    PlayerData& p = PlayerData::Instance();
    // Restored before the first check, because reading the file and reporting a failure need
    // handles again.
    setrlimit(RLIMIT_NOFILE, &old);

    EXPECT_TRUE(p.SaveBlocked());
    // The starting values stand in for the unread save: level 1, not the stored 17.
    EXPECT_EQ(p.LevelNumber, 1);
    p.Money = 5;
    // Saving now would replace level 17 with these starting values, so it must be refused each
    // time, while the player is told just once.
    EXPECT_FALSE(p.Save());
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(ReadFile(SavePath()), stored);
    EXPECT_EQ(toast.shown.size(), 1u);
    // The next run reads it whole.
    PlayerData::ResetInstance();
    EXPECT_EQ(PlayerData::Instance().Money, 12345);
}

TEST_F(ReliabilityTest, ASaveThatKeepsFailingIsToldOnceOnScreen) {
    // An ordinary file sits where a parent folder is needed, so the save folder cannot be created.
    // Unlike missing permissions, this also stops root.
    WriteFile(Folder() + "/blocker", Bytes{1});
    PlayerData::SetSaveFolder(Folder() + "/blocker/profile");
    ToastCatcher toast;
    PlayerData& p = PlayerData::Instance();
    EXPECT_FALSE(p.Save());
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(toast.shown.size(), 1u);
}

TEST_F(ReliabilityTest, ToastsSentBeforeTheWindowWaitForIt) {
    std::vector<std::string> shown;
    Utility::ToastUtility::ShowToastMessage("early");
    Utility::ToastUtility::SetDisplay([&](const std::string& m) { shown.push_back(m); });
    // The display writes into a local vector, so it has to be detached before the test ends.
    Utility::ToastUtility::SetDisplay(nullptr);
    ASSERT_FALSE(shown.empty());
    // Messages left by earlier tests may be delivered first, so only the last one is checked.
    EXPECT_EQ(shown.back(), "early");
}

TEST_F(ReliabilityTest, TemporaryFilesOfKilledSavesAreRemovedAtStart) {
    PlayerData::Instance().Save();
    PlayerData::ResetInstance();
    WriteFile(SavePath() + ".tmp-AbC123", Bytes{1, 2});
    // Contains the same marker but does not start with the save file's name, so the cleanup must
    // leave it.
    WriteFile(Folder() + "/other.tmp-keep", Bytes{1});
    PlayerData::Instance();
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp-AbC123"));
    EXPECT_TRUE(fs::exists(Folder() + "/other.tmp-keep"));
}

TEST_F(ReliabilityTest, TheSimulatorOnlyReadsItsProfile) {
    {
        PlayerData& p = PlayerData::Instance();
        p.BarracksTowerLevel = 3;
        p.LevelNumber = 5;
        ASSERT_TRUE(p.Save());
        PlayerData::ResetInstance();
    }
    // Taken as raw bytes, so that even a rewrite with other contents of equal size would show.
    const Bytes before = ReadFile(SavePath());
    Korvane::Sim::SimOptions o;
    o.levelPath = std::string(SIEGE_TEST_DATA_DIR) + "/levels/six_castles.json";
    o.saveDir = Folder();
    o.autoplay = true;
    {
        Korvane::Sim::MatchSimulator sim(o);
        sim.Load();
        EXPECT_EQ(PlayerData::Instance().BarracksTowerLevel, 3);
        PlayerData::Instance().LevelNumber = 6;
        // Changes the loaded profile and saves it on purpose: inside the simulator this must not
        // reach the file.
        PlayerData::Instance().Save();
        std::ostringstream out;
        sim.Run(out);
    }
    // Compared after the simulator is destroyed, so a write during its shutdown would be noticed
    // as well.
    EXPECT_EQ(ReadFile(SavePath()), before);

    // Without a profile the match writes nothing anywhere.
    o.saveDir.clear();
    {
        Korvane::Sim::MatchSimulator sim(o);
        sim.Load();
        // With an empty save path there is no file for a save to go to.
        EXPECT_TRUE(PlayerData::Instance().SaveFile.empty());
    }

    // A file is not a save folder.
    o.saveDir = SavePath();
    // Creating the simulator does not fail yet; the folder is refused in Load.
    Korvane::Sim::MatchSimulator refused(o);
    try {
        refused.Load();
        ADD_FAILURE() << "a file was taken for a save folder";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("is not a folder"), std::string::npos) << e.what();
    }
}

TEST(SceneReliabilityTest, UpdatesPastDestroyedComponentsTouchOnlyLiveOnes) {
    // Destroyed slots in the update list are null; the look-ahead must skip them (clang's
    // undefined-behaviour sanitizer reports pointer arithmetic on null).
    struct Counter : engine::Component {
        // All counters share one total owned by the test, so it can still be read after some of
        // them are destroyed.
        int* updates = nullptr;
        void Update() override { ++*updates; }
    };
    engine::Scene scene(1);
    int updates = 0;
    std::vector<Counter*> counters;
    for (int i = 0; i < 40; ++i) {
        auto* c = scene.CreateObject("c" + std::to_string(i))->AddComponent<Counter>();
        c->updates = &updates;
        counters.push_back(c);
    }
    scene.Tick(1.0f / 60);
    updates = 0;
    // Takes 20 neighbours (10 to 29) out of the middle, leaving a long run of empty slots between
    // live components.
    for (int i = 10; i < 30; ++i) scene.Destroy(&counters[static_cast<std::size_t>(i)]->gameObject());
    scene.Tick(1.0f / 60);  // the destroyed ones go at the end of this frame
    // Drops the count of the frame in which the objects were destroyed, so that only the next
    // frame is judged.
    updates = 0;
    scene.Tick(1.0f / 60);
    // Of the 40 components 20 are left, each updated exactly once: a higher count means a repeat,
    // a lower one a skipped live component.
    EXPECT_EQ(updates, 20);
}

}  // namespace
