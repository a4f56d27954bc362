// The save folder's replays/: numbered files, the newest kept, the oldest removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/replay/MatchRecorder.h"
#include "game/replay/ReplayFile.h"

namespace {

using Korvane::Replays::MatchRecorder;
using Korvane::Replays::ReplayFile;

// Checks how the recorder numbers the replays of one folder and removes old ones. The test stores
// two more replays than may be kept, lists the remaining names and reads the newest file back. It
// works in its own folder under the system's temporary directory, emptied before the run and
// removed after it.
std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) names.insert(item.path().filename().string());
    return names;
}

TEST(ReplayFolder, KeepsTheNewestReplaysAndRemovesTheOldestOnly) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "siegeroads-replay-folder-test";
    // Replays left by an interrupted run would otherwise be counted too.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "notes.txt") << "not a replay\n";
    ReplayFile replay;
    replay.LevelFile = "levels/level_01.json";
    replay.End = {{"result", "undecided"},
                  {"at", "stop"},
                  {"seconds", 0},
                  {"frames", 0},
                  {"hash", "0"},
                  {"buildings", nlohmann::ordered_json::array()},
                  {"soldiers", nlohmann::ordered_json::array()}};
    // The limit is 20, so 22 replays are written; numbers 1 and 2 have to go and 3 to 22 stay.
    for (int i = 1; i <= MatchRecorder::KeptInSaveFolder + 2; ++i) {
        replay.LevelNumber = i;
        ASSERT_TRUE(MatchRecorder::KeepInFolder(replay, folder.string(), MatchRecorder::KeptInSaveFolder));
    }
    const std::set<std::string> names = Names(folder);
    // The extra one is notes.txt, which must neither be removed nor take a replay's place.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(MatchRecorder::KeptInSaveFolder) + 1);
    EXPECT_EQ(names.count("notes.txt"), 1u) << "other files are left alone";
    EXPECT_EQ(names.count("replay-000001.json"), 0u);
    EXPECT_EQ(names.count("replay-000002.json"), 0u);
    EXPECT_EQ(names.count("replay-000003.json"), 1u);
    EXPECT_EQ(names.count("replay-000022.json"), 1u);
    // The newest is the last one written, read back whole.
    EXPECT_EQ(ReplayFile::Read((folder / "replay-000022.json").string()).LevelNumber,
              MatchRecorder::KeptInSaveFolder + 2);
    std::filesystem::remove_all(folder);
}

}  // namespace
