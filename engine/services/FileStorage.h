#pragma once
// Whole-file reads and writes for the save file and other per-user data.
//
// No exceptions for I/O: every operation returns whether it worked and, if not, one line
// naming the file and the reason ("/home/u/.local/share/siegeroads/save.bin: cannot rename
// the temporary file over it: Permission denied").
//
// Writes are atomic: the bytes go to a temporary file in the same folder, which is flushed
// to disk and then renamed over the target. A crash or a full disk leaves either the old
// file or the new one, never a torn mix.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FileResult {
    bool ok = true;
    std::string error;  // empty when ok
    explicit operator bool() const { return ok; }
    static FileResult Ok() { return {}; }
    static FileResult Fail(std::string message) { return {false, std::move(message)}; }
};

struct FileReadResult {
    bool ok = true;
    std::string error;
    std::vector<std::uint8_t> bytes;
    explicit operator bool() const { return ok; }
};

struct FileLengthResult {
    bool ok = true;
    std::string error;
    std::uint64_t length = 0;
    explicit operator bool() const { return ok; }
};

class FileStorage {
public:
    static FileReadResult ReadAll(const std::string& path);
    static FileResult WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
    static FileResult WriteAtomic(const std::string& path, std::string_view text);
    // True for an existing regular file.
    static bool Exists(const std::string& path);
    // Deleting a file that is not there succeeds: the outcome the caller wanted holds.
    static FileResult Delete(const std::string& path);
    static FileLengthResult Length(const std::string& path);
    // Creates the folder and its missing parents; an existing folder is fine.
    static FileResult CreateFolders(const std::string& folder);

    // The per-user data folder: the override if one is set, else $XDG_DATA_HOME/siegeroads
    // (when that is an absolute path), else $HOME/.local/share/siegeroads. Not created here.
    static std::string DataFolder();
    // "--save-dir" and tests point the data folder elsewhere; an empty string clears it.
    static void SetDataFolderOverride(std::string folder);
    // DataFolder() joined with a file name.
    static std::string DataPath(std::string_view fileName);

    static constexpr const char* ApplicationFolderName = "siegeroads";
};

}  // namespace engine
