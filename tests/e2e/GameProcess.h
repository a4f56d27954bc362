#pragma once
// The real siegeroads binary (SIEGE_BIN, set by CTest) run as a child process in a folder of
// its own: standard input and output through pipes, so a test can feed a script line by
// line and read each answer, and standard error kept for the messages.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace e2e {

// A temporary folder for one test: the save folder, scripts and pictures go in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "siegeroads-e2e-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) _path = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + "/" + name; }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(*this / name) << text;
        return *this / name;
    }

private:
    std::string _path;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The binary under test (CTest sets SIEGE_BIN); empty when nobody said where it is.
inline std::string Binary() {
    const char* bin = std::getenv("SIEGE_BIN");
    return bin ? bin : "";
}

class GameProcess {
public:
    // Starts `siegeroads ARGS...` with HOME pointing into `folder`.
    GameProcess(const std::vector<std::string>& args, const TempFolder& folder) : _errFile(folder / "stderr.txt") {
        const std::string bin = Binary();
        if (bin.empty()) return;
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int err = open(_errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            close(in[1]);
            close(out[0]);
            setenv("HOME", folder.path().c_str(), 1);
            setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(bin.c_str())};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(bin.c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        _in = in[1];
        _out = out[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~GameProcess() {
        CloseInput();
        if (_out >= 0) close(_out);
        if (_pid > 0 && !_reaped) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return _pid > 0; }

    void WriteLine(const std::string& line) {
        const std::string text = line + "\n";
        if (_in >= 0 && write(_in, text.data(), text.size()) < 0) CloseInput();
    }
    void CloseInput() {
        if (_in >= 0) close(_in);
        _in = -1;
    }
    // The next line of standard output; empty at the end or after `seconds` without one.
    std::string ReadLine(int seconds = 60) {
        std::string line;
        char c = 0;
        while (_out >= 0) {
            pollfd p{_out, POLLIN, 0};
            if (poll(&p, 1, seconds * 1000) <= 0) break;
            if (read(_out, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }
    // Reads the rest of standard output, waits for the exit and returns the status (-1 when
    // the process did not exit normally).
    int Finish(std::string* restOfOutput = nullptr) {
        CloseInput();
        std::string rest;
        char buffer[4096];
        for (ssize_t n; _out >= 0 && (n = read(_out, buffer, sizeof buffer)) > 0;)
            rest.append(buffer, static_cast<std::size_t>(n));
        if (restOfOutput) *restOfOutput = rest;
        int status = 0;
        if (_pid <= 0 || waitpid(_pid, &status, 0) != _pid) return -1;
        _reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Stderr() const { return ReadText(_errFile); }
    // Ends the game the hard way, as a phone's system or a crash would: no chance to save.
    void Kill() {
        if (_pid <= 0 || _reaped) return;
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        _reaped = true;
    }

private:
    std::string _errFile;
    pid_t _pid = -1;
    int _in = -1, _out = -1;
    bool _reaped = false;
};

// One finished run of a script file.
struct Outcome {
    int status = -1;
    std::vector<std::string> lines;  // standard output
    std::string err;
};

inline Outcome RunScript(const TempFolder& folder, const std::string& script, std::vector<std::string> extraArgs = {}) {
    const std::string file = folder.Write("script.txt", script);
    std::vector<std::string> args{"play", "--headless", "--script", file, "--save-dir", folder / "save"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    GameProcess game(args, folder);
    Outcome o;
    std::string out;
    o.status = game.Finish(&out);
    o.err = game.Stderr();
    for (std::size_t start = 0; start < out.size();) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        o.lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return o;
}

}  // namespace e2e
