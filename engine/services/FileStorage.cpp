/*
 * Reads, replaces, measures and deletes files through POSIX calls, and works out where the game's
 * data lives. Failures come back as results whose message starts with the path concerned. Writes
 * go to a temporary file that is flushed and then renamed over the target, so a failure before the
 * rename leaves the old contents in place. DataPath builds on DataFolder, which consults a
 * process-wide override before the environment; neither creates the folder, which is the job of
 * CreateFolders.
 */
#include "engine/services/FileStorage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// A function-local static is built on first use, so the override can be set even during static
// initialisation elsewhere.
std::string& DataFolderOverride() {
    static std::string folder;
    return folder;
}

// Takes the error number as an argument because cleanup calls such as close may overwrite errno
// before the message is built.
std::string Problem(const std::string& path, std::string_view what, int err) {
    return path + ": " + std::string(what) + ": " + std::strerror(err);
}

// Writes everything, retrying short writes and interruptions.
bool WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // If 60 of 100 bytes are taken, the next round writes the remaining 40 from the advanced
        // pointer.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string ParentFolder(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare name such as "save.dat" has no parent, so the current folder stands in and can still
    // be opened for syncing.
    return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

FileReadResult FileStorage::ReadAll(const std::string& path) {
    FileReadResult result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {false, Problem(path, "cannot open the file", errno), {}};
    struct stat st {};
    // Opening a folder read-only succeeds, so it is caught here with a clear message instead of
    // failing at the first read.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return {false, path + ": is a folder, not a file", {}};
    }
    // The size is only a hint for reserving memory. The loop reads until end of file, so a file
    // that grows or reports a size of 0 is still read in full.
    if (st.st_size > 0) result.bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return {false, Problem(path, "cannot read the file", err), {}};
        }
        if (n == 0) break;
        result.bytes.insert(result.bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return result;
}

FileResult FileStorage::WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string folder = ParentFolder(path);
    // The temporary file sits beside the target because rename cannot cross file systems. mkstemp
    // replaces the six X characters in this string, which then holds the real name for the rename
    // or unlink.
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return FileResult::Fail(Problem(path, "cannot create a temporary file next to it", errno));
    // Only for failures while the descriptor is open. From the close onwards errors are handled
    // separately, so that it is not closed twice.
    auto fail = [&](std::string_view what) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return FileResult::Fail(Problem(path, what, err));
    };
    // mkstemp makes the file private; data files are ordinary user files.
    ::fchmod(fd, 0644);
    if (!WriteFully(fd, bytes.data(), bytes.size())) return fail("cannot write the temporary file");
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (::fsync(fd) != 0) return fail("cannot flush the temporary file to disk");
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return FileResult::Fail(Problem(path, "cannot close the temporary file", err));
    }
    // Replaces an existing target in one step: anyone opening the path gets either the old file or
    // the complete new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return FileResult::Fail(Problem(path, "cannot rename the temporary file over it", err));
    }
    // Make the rename itself durable. Best effort: some file systems refuse to sync folders.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return FileResult::Ok();
}

FileResult FileStorage::WriteAtomic(const std::string& path, std::string_view text) {
    return WriteAtomic(path,
                       std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool FileStorage::Exists(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts, while a folder or a
    // dangling link does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileResult FileStorage::Delete(const std::string& path) {
    // A file that is already gone counts as deleted, so repeating the call succeeds.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return FileResult::Fail(Problem(path, "cannot delete the file", errno));
    return FileResult::Ok();
}

FileLengthResult FileStorage::Length(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {false, Problem(path, "cannot read the file's length", errno), 0};
    if (!S_ISREG(st.st_mode)) return {false, path + ": is not a regular file", 0};
    return {true, {}, static_cast<std::uint64_t>(st.st_size)};
}

FileResult FileStorage::CreateFolders(const std::string& folder) {
    std::error_code ec;
    // A folder that already exists is no error, so callers need not check first.
    std::filesystem::create_directories(folder, ec);
    if (ec) return FileResult::Fail(folder + ": cannot create the folder: " + ec.message());
    if (!std::filesystem::is_directory(folder, ec)) return FileResult::Fail(folder + ": exists but is not a folder");
    return FileResult::Ok();
}

std::string FileStorage::DataFolder() {
    // An empty override means none is set, so passing an empty string to SetDataFolderOverride
    // restores the normal lookup.
    if (!DataFolderOverride().empty()) return DataFolderOverride();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is invalid and must be ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + ApplicationFolderName;
    std::string home;
    // An empty HOME is treated like a missing one and falls through to the user database, then to
    // the current folder. With HOME as "/home/user" the result starts with
    // "/home/user/.local/share/".
    if (const char* env = std::getenv("HOME"); env && env[0] != '\0') {
        home = env;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = ".";
    }
    return home + "/.local/share/" + ApplicationFolderName;
}

void FileStorage::SetDataFolderOverride(std::string folder) { DataFolderOverride() = std::move(folder); }

std::string FileStorage::DataPath(std::string_view fileName) {
    std::string folder = DataFolder();
    // Adds a slash only where needed: "/data" and "/data/" both give "/data/a.json" for "a.json".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + std::string(fileName);
}

}  // namespace engine
