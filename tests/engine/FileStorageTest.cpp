/*
 * Exercises FileStorage on real files: whole-file writes, reads, lengths and deletes, writes that
 * must fail, and the choice of data folder. The fixture gives each of its tests a temporary folder
 * of its own, so a test can compare the complete folder listing and notice a leftover temporary
 * file. Failures are provoked by the shape of the path or by a file size limit on the process. The
 * last test needs no folder, but it changes environment variables and a static override, which it
 * puts back at its end.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/FileStorage.h"

namespace {

using engine::FileStorage;
namespace fs = std::filesystem;

class FileStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps tests within one run
        // apart.
        dir = fs::temp_directory_path() / ("siege-fs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run skips TearDown and its process id can come round again, so start from an
        // empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // Directory iteration has no set order, hence the sort. Only the top level is listed, so a
    // folder counts as one name whatever it holds.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The read's status is not looked at here; a failed read can show only through the text the
    // caller compares.
    std::string ReadText(const std::string& path) const {
        auto r = FileStorage::ReadAll(path);
        return std::string(r.bytes.begin(), r.bytes.end());
    }

    fs::path dir;
};

TEST_F(FileStorageTest, WritesReadsMeasuresAndDeletesWholeFiles) {
    const std::string save = Path("save.bin");
    // Zeros inside and at the end reveal any handling as C text, which would stop after the first
    // byte, 8, instead of keeping all nine.
    const std::vector<std::uint8_t> bytes{8, 0, 0, 0, 1, 0, 0xFF, 0x7F, 0};
    EXPECT_FALSE(FileStorage::Exists(save));
    ASSERT_TRUE(FileStorage::WriteAtomic(save, bytes));
    EXPECT_TRUE(FileStorage::Exists(save));
    auto read = FileStorage::ReadAll(save);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.bytes, bytes);
    EXPECT_EQ(FileStorage::Length(save).length, bytes.size());

    // Overwriting with less leaves exactly the new bytes and no temporary files behind.
    ASSERT_TRUE(FileStorage::WriteAtomic(save, std::string_view("ab")));
    EXPECT_EQ(ReadText(save), "ab");
    EXPECT_EQ(FileStorage::Length(save).length, 2u);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.bin"});

    EXPECT_TRUE(FileStorage::Delete(save));
    EXPECT_FALSE(FileStorage::Exists(save));
    EXPECT_TRUE(FileStorage::Delete(save));  // already gone is fine

    auto missingRead = FileStorage::ReadAll(save);
    EXPECT_FALSE(missingRead);
    // rfind with position 0 can match only at the start, so this means "begins with the path and a
    // colon".
    EXPECT_EQ(missingRead.error.rfind(save + ": ", 0), 0u) << missingRead.error;
    auto missingLength = FileStorage::Length(save);
    EXPECT_FALSE(missingLength);
    EXPECT_EQ(missingLength.error.rfind(save + ": ", 0), 0u) << missingLength.error;
}

TEST_F(FileStorageTest, WriteThatCannotHappenReportsAndLeavesWhatWasThere) {
    // Root ignores permissions, so the failures are forced by the shape of the paths.
    std::ofstream(Path("blocker")) << "a file, not a folder";
    fs::create_directories(dir / "folder" / "inside");
    struct Case {
        std::string target;
    };
    const Case cases[] = {
        {Path("blocker") + "/save.bin"},  // parent is a regular file
        {Path("folder")},                 // target is a non-empty folder
        {Path("absent") + "/save.bin"},   // parent does not exist
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto result = FileStorage::WriteAtomic(c.target, std::string_view("new"));
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error.rfind(c.target + ": ", 0), 0u) << result.error;
    }
    EXPECT_EQ(ReadText(Path("blocker")), "a file, not a folder");
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside"));
    // "absent" is not in the list either: a write does not create the missing parent folder.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"blocker", "folder"}));
}

TEST_F(FileStorageTest, WriteFailingHalfwayKeepsTheOldFileWhole) {
    // A full disk, simulated with the file size limit (which binds root too).
    const std::string save = Path("save.bin");
    ASSERT_TRUE(FileStorage::WriteAtomic(save, std::string_view("old profile")));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error, so this must come before the limit is lowered.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The new content is 64 KiB and runs into this limit partway, while the 11 bytes of the old
    // profile lie well below it.
    small.rlim_cur = 1024;
    // Lowering the soft limit below the hard one is always allowed.
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
        std::signal(SIGXFSZ, oldHandler);
        FAIL() << "cannot lower the file size limit";
    }
    auto result = FileStorage::WriteAtomic(save, std::string(64 * 1024, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // The checks wait until the limit and the handler are back, because both apply to the whole
    // process, including any report file the test run writes.
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(save + ": cannot write"), std::string::npos) << result.error;
    EXPECT_EQ(ReadText(save), "old profile");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.bin"});
}

TEST(FileStorageDataFolder, OverrideThenXdgThenHome) {
    // Copies the value, since a later setenv may invalidate the pointer from getenv, and keeps
    // "unset" apart from "set but empty".
    auto get = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* name, const std::optional<std::string>& value) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    };
    const auto savedXdg = get("XDG_DATA_HOME");
    const auto savedHome = get("HOME");

    struct Case {
        std::optional<std::string> xdg;
        std::string override;
        std::string expected;
    };
    // An unset, empty or relative XDG_DATA_HOME falls back to the folder under HOME. An override
    // beats a valid XDG value and is used as it stands, without "siegeroads" added. The override
    // case must stay last, because the DataPath check after the loop relies on it still being in
    // force.
    const Case cases[] = {
        {"/xdg", "", "/xdg/siegeroads"},
        {std::nullopt, "", "/home/tester/.local/share/siegeroads"},
        {"", "", "/home/tester/.local/share/siegeroads"},
        {"relative/xdg", "", "/home/tester/.local/share/siegeroads"},  // invalid by the XDG rules
        {"/xdg", "/tmp/saves", "/tmp/saves"},
    };
    ::setenv("HOME", "/home/tester", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        put("XDG_DATA_HOME", c.xdg);
        FileStorage::SetDataFolderOverride(c.override);
        EXPECT_EQ(FileStorage::DataFolder(), c.expected);
    }
    EXPECT_EQ(FileStorage::DataPath("save.bin"), "/tmp/saves/save.bin");
    // The override is static and would outlive this test; an empty string turns it off, as the
    // first four cases show.
    FileStorage::SetDataFolderOverride("");
    put("XDG_DATA_HOME", savedXdg);
    put("HOME", savedHome);
}

}  // namespace
