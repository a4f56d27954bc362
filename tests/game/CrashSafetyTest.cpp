// Kills a process that saves the profile in a loop at random moments: whatever survives is a
// whole record, old or new, and the next start leaves no temporary file behind.
// SIEGE_CRASH_KILLS sets the number of kills (tools/crash_safety.sh --kills N).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "PlayerDataTestSupport.h"
#include "game/progress/PlayerData.h"

namespace {

namespace fs = std::filesystem;
using Korvane::Data::PlayerData;

int Kills() {
    const char* env = std::getenv("SIEGE_CRASH_KILLS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 40;
}

class CrashSafetyTest : public SiegeTests::SaveFolderTest {};

TEST_F(CrashSafetyTest, AKilledSaveLeavesAWholeRecordAndNoLeftovers) {
    std::mt19937 random(17);
    std::uniform_int_distribution<int> delayMicros(0, 6000);
    std::int32_t lastMoney = 0;
    PlayerData::Instance().Save();
    const int kills = Kills();
    for (int kill = 0; kill < kills; ++kill) {
        PlayerData::ResetInstance();
        const std::int32_t start = lastMoney;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each record differs in its money and in the length of one list.
            PlayerData& p = PlayerData::Instance();
            for (std::int32_t i = 1;; ++i) {
                p.Money = start + i;
                p.PlayedLevels.assign(static_cast<std::size_t>(i % 7), i);
                p.Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill;

        const SiegeTests::Bytes record = SiegeTests::ReadFile(SavePath());
        PlayerData survivor;
        ASSERT_NO_THROW(survivor = PlayerData::ProcessPlayerData(record)) << "kill " << kill;
        ASSERT_GE(survivor.Money, start) << "kill " << kill;
        // Whole: exactly as long as the record those values make.
        ASSERT_EQ(record.size(), survivor.GetBinaryData().size()) << "kill " << kill;
        const std::int32_t step = survivor.Money - start;
        if (step > 0) {
            ASSERT_EQ(survivor.PlayedLevels.size(), static_cast<std::size_t>(step % 7)) << "kill " << kill;
        }
        lastMoney = survivor.Money;

        // The next start finds it whole and cleans up what the kill left.
        PlayerData::ResetInstance();
        ASSERT_EQ(PlayerData::Instance().Money, lastMoney);
        for (const auto& entry : fs::directory_iterator(Folder()))
            ASSERT_EQ(entry.path().filename().string(), "save.bin") << "kill " << kill;
    }
}

}  // namespace
