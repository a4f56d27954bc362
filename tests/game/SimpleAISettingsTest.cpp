// Opponent settings files: the shipped difficulties load, and a bad file is refused with one
// message naming the file, the JSON path and the problem.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PlayerDataTestSupport.h"
#include "engine/core/JsonView.h"
#include "game/opponents/SimpleAiSettings.h"

namespace {

using Korvane::Data::SimpleAiSettings;

// Compares each difficulty with the one before it, in the order of the name list. Equal values
// pass, so two neighbours may share a setting, but none may become easier.
TEST(SimpleAISettingsTest, ShippedDifficultiesLoadAndGrowHarder) {
    std::vector<std::shared_ptr<const SimpleAiSettings>> all;
    for (const char* name : {"easy", "normal", "hard", "boss"}) {
        std::string error;
        all.push_back(SimpleAiSettings::TryLoadNamed(name, &error));
        // Stops the test here on a failed load, because the loop below dereferences every entry.
        ASSERT_NE(all.back(), nullptr) << error;
    }
    for (std::size_t i = 1; i < all.size(); ++i) {
        // The y component is the longest wait: a harder opponent may not wait longer, while its
        // capacity and unit rate offsets may not shrink.
        EXPECT_LE(all[i]->MinMaxTimeForWaitingUntilCapturing().y, all[i - 1]->MinMaxTimeForWaitingUntilCapturing().y);
        EXPECT_GE(all[i]->CapacityDiff(), all[i - 1]->CapacityDiff());
        EXPECT_GE(all[i]->UnitsPerSecondDiff(), all[i - 1]->UnitsPerSecondDiff());
    }
}

// Messages are compared whole, so rewording one in the loader means changing it here. The JSON is
// parsed in memory, and "ai.json" is only the label that the messages must begin with.
TEST(SimpleAISettingsTest, BadFilesAreRefusedWithFilePathAndProblem) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"CapacityDif": 3})", "ai.json: CapacityDif: unknown key"},
        {R"({"MinMaxTimeForWaitingUntilCapturing": [6, 3]})",
         "ai.json: MinMaxTimeForWaitingUntilCapturing: min 6 is above max 3"},
        {R"({"MinMaxTimeForWaitingUntilCapturing": 4})",
         "ai.json: MinMaxTimeForWaitingUntilCapturing: expected [min, max] in seconds"},
        {R"({"MinMaxTimeForWaitingUntilCapturing": [-1, 3]})",
         "ai.json: MinMaxTimeForWaitingUntilCapturing[0]: -1 is below the minimum 0"},
        {R"({"TurretLevelsDiff": 1.5})", "ai.json: TurretLevelsDiff: expected an integer"},
        {R"({"CastleMaxCapacity": 0})", "ai.json: CastleMaxCapacity: 0 is below the minimum 1"},
        {R"([1, 2])", "ai.json: (top level): expected an object"},
    };
    for (const auto& c : cases) {
        const auto json = nlohmann::json::parse(c.json);
        try {
            SimpleAiSettings::FromJson(engine::JsonView(json, "ai.json"));
            // Reached only if FromJson accepted the bad input. The failure is recorded without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(SimpleAISettingsTest, NamedDifficultiesComeFromTheSettingsFolderOnly) {
    // The folder is static state shared by the whole process, so it is remembered here and put
    // back at the end for the tests that follow.
    const std::string saved = SimpleAiSettings::SettingsFolder();
    const std::string folder = SiegeTests::g_processSaveFolder.Root() + "/ai-settings";
    std::filesystem::create_directories(folder);
    // Cut off after the colon, so it exists but cannot be parsed. Each temporary stream closes at
    // the end of its statement, so the text is on disk before loading.
    std::ofstream(folder + "/broken.json") << "{ \"CapacityDiff\": ";
    std::ofstream(folder + "/kind.json") << R"({"CapacityDiff": -4})";
    SimpleAiSettings::SetSettingsFolder(folder);

    engine::Log::SetConsoleEnabled(false);
    // Created before the first load, so that it catches the messages of the failing names below.
    engine::LogCapture log;
    auto kind = SimpleAiSettings::TryLoadNamed("kind");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->CapacityDiff(), -4);
    EXPECT_EQ(kind->MinMaxTimeForWaitingUntilCapturing().x, SimpleAiSettings{}.MinMaxTimeForWaitingUntilCapturing().x)
        << "keys left out keep the built-in values";
    // Covers a file that does not parse, one that does not exist and a path that climbs out of the
    // folder. Each gives null and an error containing the folder, which is also logged.
    for (const char* name : {"broken", "absent", "../kind", ""}) {
        std::string error;
        EXPECT_EQ(SimpleAiSettings::TryLoadNamed(name, &error), nullptr) << name;
        EXPECT_NE(error.find(folder), std::string::npos) << error;
        EXPECT_TRUE(log.ContainsText(error)) << "logged once: " << error;
    }
    SimpleAiSettings::SetSettingsFolder(saved);
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
