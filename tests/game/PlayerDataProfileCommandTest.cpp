// The `siegeroads profile` command, run as the built executable (CTest passes its path in
// SIEGE_BIN; run by hand, set it to the binary first).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/PlayerDataTestSupport.h"

namespace {

using SiegeTests::Bytes;
using SiegeTests::ReadFile;
using SiegeTests::RecordBuilder;
using SiegeTests::WriteFile;

// The status stays -1 when SIEGE_BIN is unset or the process did not exit normally, so it cannot
// be mistaken for the exit codes 0, 1 and 2 that the tests expect.
struct Outcome {
    int status = -1;
    std::string out, err;
};

class ProfileCommandTest : public SiegeTests::SaveFolderTest {
protected:
    // Runs the command through the shell with both streams redirected into the test's folder, then
    // reads them back. The arguments are inserted as they are, so callers put the quotes around
    // paths themselves. Each run overwrites the same two files, hence the copies in Outcome.
    Outcome Profile(const std::string& arguments) {
        const char* bin = std::getenv("SIEGE_BIN");
        Outcome run;
        if (!bin) return run;
        const std::string out = Folder() + "/out.txt", err = Folder() + "/err.txt";
        const std::string command =
            "'" + std::string(bin) + "' profile " + arguments + " >'" + out + "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not an exit code, so the code must be unpacked, and
        // after death by a signal there is none.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        auto text = [](const std::string& path) {
            std::ifstream in(path);
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        };
        run.out = text(out);
        run.err = text(err);
        return run;
    }
    void SetUp() override {
        SaveFolderTest::SetUp();
        ASSERT_NE(std::getenv("SIEGE_BIN"), nullptr) << "SIEGE_BIN is not set (ctest sets it)";
    }
};

TEST_F(ProfileCommandTest, ShowPrintsAnOldRecordAndNeverTouchesTheFile) {
    // A version 2 record with a tail behind it: loading through the game would keep it too,
    // but only show guarantees the bytes stay exactly as they are.
    RecordBuilder r;
    r.I32(2).B(true).B(false).B(true).I32(345).B(true).I32(12).I32(1).B(false).I32(2);
    // Bit 62 marks the stored time as UTC and is not part of the ticks; the expected JSON below
    // holds the ticks without it.
    r.I64(SiegeTests::FixedNow().Ticks | (1ll << 62)).I32(13).B(true).I32(3).I32(2).I32(1).List({4, 5});
    Bytes record = r.bytes;
    record.insert(record.end(), {9, 9, 9});
    const std::string save = Folder() + "/save.bin";
    WriteFile(save, record);
    // Comparing bytes alone would miss a rewrite with identical content; the modification time
    // shows that too.
    const auto before = std::filesystem::last_write_time(save);

    Outcome run = Profile("show '" + save + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["FormatVersion"], 2);
    EXPECT_EQ(json["Money"], 345);
    EXPECT_EQ(json["LevelNumber"], 13);
    EXPECT_EQ(json["LevelsToPlay"], nlohmann::json::array({4, 5}));
    // A version 2 record ends with LevelsToPlay, so this value comes from the defaults of a new
    // profile.
    EXPECT_EQ(json["UnlockedHelmetSkins"], nlohmann::json::array({1}));
    EXPECT_EQ(json["RateUsLastTime"]["Utc"], "2024-05-01T12:00:00.0000000Z");
    EXPECT_EQ(json["RateUsLastTime"]["Ticks"], SiegeTests::FixedNow().Ticks);
    EXPECT_EQ(ReadFile(save), record);
    EXPECT_EQ(std::filesystem::last_write_time(save), before);

    // `new` writes the 103-byte record that `show` reads back.
    const std::string fresh = Folder() + "/fresh.bin";
    ASSERT_EQ(Profile("new '" + fresh + "'").status, 0);
    EXPECT_EQ(ReadFile(fresh).size(), Korvane::Data::PlayerData::NewRecordSize);
    EXPECT_EQ(nlohmann::json::parse(Profile("show '" + fresh + "'").out)["FormatVersion"], 8);
}

TEST_F(ProfileCommandTest, DamagedOrMissingFilesFailWithOneMessageAndBadUsageWithTwo) {
    const std::string save = Folder() + "/save.bin";
    // Nine bytes: the version, one flag and four more bytes, which run out inside the Money field
    // at offset 7.
    Bytes truncated = RecordBuilder().I32(8).B(true).I32(5).bytes;
    Bytes tooNew = RecordBuilder().I32(9).bytes;
    for (const Bytes& record : {truncated, tooNew}) {
        WriteFile(save, record);
        Outcome run = Profile("show '" + save + "'");
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(save), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(save), record);
    }
    EXPECT_EQ(Profile("show '" + Folder() + "/missing.bin'").status, 1);
    EXPECT_EQ(Profile("show").status, 2);
    // The loop left the version 9 record in place, which alone would give status 1; getting 2
    // shows that the bad option decides the result.
    EXPECT_EQ(Profile("show --force '" + save + "'").status, 2);
}

}  // namespace
