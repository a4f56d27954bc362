// siegeroads levels check|balance|generate: the level designer's tools.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "engine/core/JsonView.h"
#include "game/flow/LevelChecker.h"
#include "game/flow/LevelGenerator.h"
#include "game/flow/MapsList.h"
#include "game/progress/PlayerData.h"
#include "game/progress/TowerUpgradesSettings.h"
#include "game/sim/MatchSimulator.h"

// POSIX leaves this declaration to the program. Spawn passes it on so that a match runs with the
// same environment as this process.
extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;
using Korvane::Data::LevelChecker;
using Korvane::Data::LevelGenerator;
using Korvane::Data::MapsList;

// The 20 seeds and the 5 tries quoted here are set separately in RunBalance and RunCampaign, so
// change them together.
const char* kLevelsUsage =
    "usage: siegeroads levels check|balance|generate [options]\n"
    "\n"
    "  check [DIR|FILE] [--structure]\n"
    "      Validates every level file of DIR (default data/levels), both catalogues and the\n"
    "      tutorial level; one line per problem, exit status 1 when there is any. A FILE is\n"
    "      checked on its own; --structure holds it to the graph and layout rules only (a draft).\n"
    "\n"
    "  balance [--seeds N] [--jobs J] [--csv] [--campaign] [DIR]\n"
    "      Plays every catalogue level N times (seeds 1..N, default 20) with the human's side\n"
    "      played by the opponent logic, J matches at once (default: one per processor), and\n"
    "      prints win rate, median match length, median soldiers the human's side sent and the\n"
    "      matches left undecided.\n"
    "      --campaign plays the normal catalogue in order as N players would: each earns the\n"
    "      plain reward of a won level, buys the cheapest unlocked upgrade level while the\n"
    "      coins last, and plays a lost level again (up to 5 tries, then goes on); it prints per\n"
    "      level the first try's win rate, the mean tries and the median coins and upgrade levels\n"
    "      held when the level was played.\n"
    "\n"
    "  generate --nodes N --connections \"1-2,2-3,...\" [--out FILE] [--number N] [--name NAME]\n"
    "      A new level to start from: N nodes laid out in the field, a road per connection\n"
    "      (1-based node numbers), a neutral castle of 10 on every node. Printed, or written\n"
    "      to FILE.\n";

// Accepts a whole decimal number from min to max, both included. errno is cleared first because
// strtol sets it on overflow but never resets it. out is written even on false, so callers must
// give up on the value then.
bool ParseWhole(const std::string& text, long min, long max, long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0' && errno == 0 && out >= min && out <= max;
}

// A data/levels folder under the current directory wins, so a designer's working copy is used
// before the default data folder.
std::string DefaultLevelsFolder() {
    std::error_code ec;
    if (fs::is_directory("data/levels", ec)) return "data/levels";
    return Korvane::Sim::MatchSimulator::DefaultDataDir() + "/levels";
}

// Prefers the AI settings that belong to the given levels folder and falls back to the default
// data folder when that directory does not exist, as with levels kept on their own.
std::string AiFolderFor(const std::string& levels) {
    std::error_code ec;
    std::string folder = LevelChecker::AiFolderFor(levels);
    if (fs::is_directory(folder, ec)) return folder;
    return Korvane::Sim::MatchSimulator::DefaultDataDir() + "/settings/ai";
}

// ---- check ---------------------------------------------------------------------------------

int RunCheck(const Args& args) {
    // A folder goes to CheckFolder and a single file is loaded and checked here; both paths end in
    // the same problems list, which alone decides the exit status.
    std::string target;
    bool structure = false;
    for (const auto& a : args) {
        if (a == "--structure") structure = true;
        else if (!a.empty() && a[0] == '-') return UsageError("levels", "unknown option " + a + " for check");
        else if (target.empty()) target = a;
        else return UsageError("levels", "check takes one folder or file (got '" + target + "' and '" + a + "')");
    }
    if (target.empty()) target = DefaultLevelsFolder();

    std::error_code ec;
    LevelChecker::Options options;
    std::vector<std::string> problems;
    int levels = 0;
    if (fs::is_directory(target, ec)) {
        if (structure) return UsageError("levels", "--structure checks one level file, not a folder");
        options.AiFolder = AiFolderFor(target);
        auto report = LevelChecker::CheckFolder(target, options);
        problems = std::move(report.Problems);
        levels = report.Levels;
    } else if (fs::is_regular_file(target, ec)) {
        // The file's parent stands in for the levels folder, so a single file is held to the same
        // AI settings as a check of its whole folder.
        options.AiFolder = AiFolderFor(fs::path(target).parent_path().string());
        levels = 1;
        try {
            auto level = Korvane::InGame::LevelFile::Load(target);
            // The order of the tests matters: --structure makes any file a draft, even the
            // tutorial one; then the tutorial is known by its file name; the bonus flag inside the
            // level is asked last.
            LevelChecker::Role role = structure ? LevelChecker::Role::Draft
                                      : fs::path(target).filename() == LevelChecker::TutorialFile
                                          ? LevelChecker::Role::Tutorial
                                      : level.BonusLevel ? LevelChecker::Role::Bonus
                                                         : LevelChecker::Role::Normal;
            problems = LevelChecker::CheckLevel(level, target, role, options);
        } catch (const engine::DataError& e) {
            // A file that cannot be loaded counts as one problem of that level, so it is printed
            // and fails the check like a broken rule.
            problems.push_back(e.what());
        }
    } else {
        std::fprintf(stderr, "siegeroads levels: %s: no such folder or file\n", target.c_str());
        return 1;
    }
    for (const auto& p : problems) std::printf("%s\n", p.c_str());
    // Problems go to stdout and the count to stderr; flushing between them keeps the count after
    // the list when both reach the same terminal.
    std::fflush(stdout);
    if (!problems.empty()) {
        std::fprintf(stderr, "%zu problem%s in %d level%s\n", problems.size(), problems.size() == 1 ? "" : "s", levels,
                     levels == 1 ? "" : "s");
        return 1;
    }
    std::printf("%d level%s OK\n", levels, levels == 1 ? "" : "s");
    return 0;
}

// ---- balance -------------------------------------------------------------------------------

struct Match {
    // Index into the level list of RunBalance, which groups the outcomes by it. RunCampaign plays
    // one level at a time and leaves it 0.
    std::size_t level = 0;
    // Kept for the failure messages; the match itself gets its seed as text in argv.
    int seed = 0;
    // The full command line, program name first, as Spawn hands it to the child.
    std::vector<std::string> argv;
};

// What Parse makes of one finished match. Callers test result for being empty to tell a failed
// match from a played one, and print failure in that case.
struct Outcome {
    std::string result;  // win, lose, undecided; empty when the match failed
    double seconds = 0;
    double soldiersSent = 0;
    std::string failure;
};

// A child process whose output is still being collected. out and err are the read ends of its
// pipes, set to -1 once closed; when both are -1 the child can be waited for. match is the index
// in the matches and outcomes lists alike.
struct Running {
    pid_t pid = -1;
    int out = -1, err = -1;
    std::string stdoutText, stderrText;
    std::size_t match = 0;
};

// Starts one match with its stdout and stderr on two pipes. On true the caller owns both read ends
// and must wait for the pid; on false the pipes made here are closed again and nothing is left to
// clean up.
bool Spawn(const Match& match, Running& run) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0) return false;
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the write ends as its standard streams, and the read ends, which belong to
    // this process, are closed on its side.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<char*> argv;
    // posix_spawn wants non-const pointers. They point into match.argv, which outlives the call,
    // and the list has to end with a null pointer.
    for (const auto& a : match.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The same binary as this one: the match runs in its own process (the engine keeps global
    // state, so matches cannot share one).
    const int rc = posix_spawn(&run.pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // This process must drop its write ends. While any copy stays open, read never reports the end
    // of the stream and PlayAll would wait forever for a child that has already finished. Closing
    // them here also keeps them from being inherited by the next child.
    close(outPipe[1]);
    close(errPipe[1]);
    if (rc != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return false;
    }
    run.out = outPipe[0];
    run.err = errPipe[0];
    return true;
}

// Reads the outcome from the last line of the child's stdout, so other output before it does no
// harm. status is the raw value from waitpid.
Outcome Parse(const Running& run, int status) {
    Outcome o;
    std::string last;
    // Trailing newlines are skipped, then the line start is searched backwards. For 'ab\n{}\n',
    // end is 4, the newline before it is at 2, and the text from 3 with length 4 - 3 + 1 = 2 is
    // '{}'.
    std::size_t end = run.stdoutText.find_last_not_of('\n');
    if (end != std::string::npos) {
        std::size_t begin = run.stdoutText.rfind('\n', end);
        last = run.stdoutText.substr(begin == std::string::npos ? 0 : begin + 1,
                                     end - (begin == std::string::npos ? 0 : begin + 1) + 1);
    }
    // Adds the last line of stderr as the reason. Exit status 1 with 'loading\nbad level\n' gives
    // 'exit status 1: bad level'; an empty stderr leaves just the first part.
    auto failed = [&](const std::string& why) {
        std::string text = run.stderrText;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        o.failure =
            why +
            (text.empty() ? "" : ": " + text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1));
        return o;
    };
    // A child ended by a signal has no exit status, hence the separate word for it.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return failed(WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status)) : "crashed");
    try {
        // Empty or broken text, a missing key and a value of the wrong type all throw here, and
        // the catch reports them alike.
        auto json = nlohmann::json::parse(last);
        o.result = json.at("result").get<std::string>();
        o.seconds = json.at("seconds").get<double>();
        o.soldiersSent = json.at("soldiersSent").get<double>();
    } catch (const std::exception&) {
        return failed("no summary line");
    }
    return o;
}

// Runs the matches in child processes, at most jobs at once, and returns outcomes in the order of
// matches, whatever order they finish in. Each round fills the free places, waits for output,
// reads it and collects the children that are done. jobs must be at least 1, or nothing would ever
// start.
std::vector<Outcome> PlayAll(const std::vector<Match>& matches, int jobs) {
    std::vector<Outcome> outcomes(matches.size());
    std::vector<Running> running;
    std::size_t nextMatch = 0;
    while (nextMatch < matches.size() || !running.empty()) {
        while (nextMatch < matches.size() && static_cast<int>(running.size()) < jobs) {
            Running run;
            run.match = nextMatch;
            if (!Spawn(matches[nextMatch], run))
                outcomes[nextMatch].failure = std::string("cannot start: ") + std::strerror(errno);
            else running.push_back(std::move(run));
            // Moves on after a failed start too: the failure is recorded and the match is not
            // tried again.
            ++nextMatch;
        }
        // Reached when no child could be started. Polling an empty list without a timeout would
        // block for good.
        if (running.empty()) continue;
        // Run r has its stdout at 2r and its stderr at 2r + 1, so the stderr of run 3 is fds[7].
        // Closed streams stay in the list as -1, which poll ignores, and the positions hold. Both
        // streams are watched together because a child blocks once a pipe that nobody reads is
        // full.
        std::vector<pollfd> fds;
        for (const auto& run : running) {
            fds.push_back({run.out, POLLIN, 0});
            fds.push_back({run.err, POLLIN, 0});
        }
        // An interrupted poll leaves revents at the 0 set above, so the loops below read nothing
        // and the next round polls again.
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        char buffer[65536];
        for (std::size_t i = 0; i < running.size(); ++i)
            for (int which = 0; which < 2; ++which) {
                const pollfd& p = fds[2 * i + static_cast<std::size_t>(which)];
                int& fd = which == 0 ? running[i].out : running[i].err;
                if (fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
                // One read per ready stream is enough; poll reports what is left in the next
                // round. A second read could block.
                ssize_t n = read(fd, buffer, sizeof buffer);
                if (n > 0)
                    (which == 0 ? running[i].stdoutText : running[i].stderrText)
                        .append(buffer, static_cast<std::size_t>(n));
                else if (n == 0 || errno != EINTR) {
                    // Zero bytes mean that the write end is closed. A read error other than an
                    // interruption ends the stream as well, or the run would never count as done.
                    close(fd);
                    fd = -1;
                }
            }
        for (std::size_t i = 0; i < running.size();) {
            // A run is collected only after both streams have ended, so Parse sees the complete
            // output.
            if (running[i].out >= 0 || running[i].err >= 0) {
                ++i;
                continue;
            }
            int status = 0;
            // Fetches the exit status and frees the process entry. The child has already closed
            // its output, so the wait is normally short.
            waitpid(running[i].pid, &status, 0);
            outcomes[running[i].match] = Parse(running[i], status);
            // No step forward after the erase, since the next run has moved into place i. Erasing
            // here, after the read loop, also keeps running and fds in step while fds is in use.
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return outcomes;
}

// Takes a copy because it sorts. {3, 1, 2} gives 2, {4, 1, 2, 3} gives (2 + 3) / 2 = 2.5, and an
// empty list gives 0, which is what a level without a played match shows.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// Quotes a field only when a comma, quote or newline would break the row, and doubles the quotes
// inside it: Gate, "Old" becomes "Gate, ""Old""".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// ---- campaign balance ----------------------------------------------------------------------

struct CampaignPlayer {
    // Carried from level to level, along with the upgrade levels; tries and done start afresh for
    // each level.
    int money = 0;
    // Upgrade levels count from 1. The order is shared by CheapestUpgrade, WriteProfile and the
    // B/T/M/C/S column, so a change here must be made there too.
    int levels[5] = {1, 1, 1, 1, 1};  // barracks, turret, magic, cannon, shield
    int tries = 0;
    // Set once the current level is won, which keeps the player out of the remaining attempts at
    // it.
    bool done = false;
};

// The cheapest level a player may buy now (unlocked by the level number to be played), or -1.
int CheapestUpgrade(const CampaignPlayer& p, const Korvane::Data::TowerUpgradesSettings& tables, int levelNumber) {
    // Must stay in the order of CampaignPlayer::levels, since k indexes both.
    const Korvane::Data::TowerUpgrades* kinds[] = {&tables.BarracksTowerUpgrades, &tables.TurretTowerUpgrades,
                                                   &tables.MagicTowerUpgrades, &tables.CannonTowerUpgrades,
                                                   &tables.ShieldTowerUpgrades};
    int best = -1, bestCost = 0;
    for (int k = 0; k < 5; ++k) {
        const auto& rows = kinds[k]->Levels();
        if (levelNumber < kinds[k]->LevelForShowingUpgradeUi() || rows.empty()) continue;
        // Level 1 reads row 0: the row of the level held gives the price of the next one. The
        // clamp keeps a level beyond the table on the last row instead of reading past its end.
        const int row = std::clamp(p.levels[k], 1, static_cast<int>(rows.size())) - 1;
        const int cost = rows[static_cast<std::size_t>(row)].Cost;
        // A cost of 0 or less is treated as not for sale. It also guarantees that every purchase
        // lowers the money, so the buying loop in RunCampaign comes to an end.
        if (cost <= 0 || cost > p.money) continue;
        // The strict comparison lets the earlier kind win when two cost the same, which keeps runs
        // repeatable.
        if (best < 0 || cost < bestCost) {
            best = k;
            bestCost = cost;
        }
    }
    // Packs the kind and the cost into one number: kind 2 at 350 coins gives 200350. This holds
    // only for costs below 100000; a larger one would spill into the kind.
    if (best >= 0) return best * 100000 + bestCost;
    return -1;
}

// Writes the player's state as a save that a child match can load from folder. PlayerData is one
// shared instance in this process, so the save folder is set and the instance reset before it is
// filled.
bool WriteProfile(const std::string& folder, const CampaignPlayer& p, int levelNumber) {
    using Korvane::Data::PlayerData;
    std::error_code ec;
    fs::create_directories(folder, ec);
    PlayerData::SetSaveFolder(folder);
    PlayerData::ResetInstance();
    PlayerData& data = PlayerData::Instance();
    data.TutorialCompleted = true;
    data.LevelNumber = levelNumber;
    data.Money = p.money;
    data.BarracksTowerLevel = p.levels[0];
    data.TurretTowerLevel = p.levels[1];
    data.MagicTowerLevel = p.levels[2];
    data.CannonTowerLevel = p.levels[3];
    data.ShieldTowerLevel = p.levels[4];
    const bool ok = data.Save();
    // Drops the filled instance, so one player's figures do not linger in this process after the
    // save.
    PlayerData::ResetInstance();
    return ok;
}

// Plays the normal catalogue with one simulated player per seed. For each level it notes what the
// players hold, runs up to five rounds of tries, pays the rewards, spends the coins and prints a
// row. Money and upgrades live in players, and the saves are written from there.
int RunCampaign(const std::string& folder, long seeds, long jobs) {
    constexpr int kMaxTries = 5;
    std::vector<MapsList::LevelEntry> levels;
    Korvane::Data::TowerUpgradesSettings tables;
    // The settings sit beside the levels folder: 'data/levels' leads to 'data/', where the upgrade
    // prices are read and which the matches get as --data.
    const fs::path data = (fs::path(folder) / "..").lexically_normal();
    try {
        MapsList list =
            MapsList::LoadFile((fs::path(folder) / LevelChecker::NormalCatalogue).string(), MapsList::Kind::Normal);
        levels = list.Maps();
        tables = Korvane::Data::TowerUpgradesSettings::LoadFile((data / "settings" / "tower_upgrades.json").string());
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "siegeroads levels: %s\n", e.what());
        return 1;
    }
    // Players move through the levels by number, and unlocking depends on that number, so the
    // catalogue's own order is not relied on.
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.LevelNumber < b.LevelNumber; });
    // The process id in the name keeps two campaign runs at the same time out of each other's
    // profiles.
    const fs::path scratch = fs::temp_directory_path() / ("siegeroads-campaign-" + std::to_string(getpid()));
    std::vector<CampaignPlayer> players(static_cast<std::size_t>(seeds));
    std::printf("%-6s %-6s %-22s %9s %6s %7s %-18s\n", "level", "kind", "name", "first win", "tries", "coins",
                "upgrades B/T/M/C/S");
    int failures = 0;
    for (const auto& entry : levels) {
        // Taken before the level is played, so the row shows what the players came with and not
        // what they earned or bought there. held has one list per upgrade kind, with one value per
        // player.
        std::vector<double> coins(players.size()), held[5];
        for (std::size_t i = 0; i < players.size(); ++i) {
            players[i].tries = 0;
            players[i].done = false;
            coins[i] = players[i].money;
            for (int k = 0; k < 5; ++k) held[k].push_back(players[i].levels[k]);
        }
        int firstWins = 0;
        // One attempt is a batch: the players who have not won yet play it side by side, and the
        // next attempt starts when the batch is over.
        for (int attempt = 0; attempt < kMaxTries; ++attempt) {
            std::vector<Match> matches;
            // Maps a match back to its player, because winners are left out of the batch. With
            // players 0 and 2 remaining, who is {0, 2} and match 1 belongs to player 2.
            std::vector<std::size_t> who;
            for (std::size_t i = 0; i < players.size(); ++i) {
                if (players[i].done) continue;
                // A folder per player, so matches running at once do not share a save.
                const std::string dir = (scratch / ("player" + std::to_string(i + 1))).string();
                // Written again before each try from the figures kept here, so whatever a match
                // left in its save does not count.
                if (!WriteProfile(dir, players[i], entry.LevelNumber)) {
                    std::fprintf(stderr, "siegeroads levels: cannot write a profile in %s\n", dir.c_str());
                    return 1;
                }
                // Player 3 (i = 2) gets 300 on the first try and 301 on the second. Five attempts
                // stay within the hundred, so no two players share a seed and a retry is not the
                // same match again.
                const int seed = static_cast<int>(i + 1) * 100 + attempt;
                matches.push_back({0,
                                   seed,
                                   {"siegeroads", "sim", entry.File, "--autoplay", "--seed", std::to_string(seed),
                                    "--save-dir", dir, "--data", data.string()}});
                who.push_back(i);
            }
            if (matches.empty()) break;
            const std::vector<Outcome> outcomes = PlayAll(matches, static_cast<int>(jobs));
            for (std::size_t m = 0; m < matches.size(); ++m) {
                CampaignPlayer& p = players[who[m]];
                // A match that failed to run uses up a try as well, and the player may play again
                // in the next round.
                ++p.tries;
                if (outcomes[m].result.empty()) {
                    ++failures;
                    std::fprintf(stderr, "%s seed %d: %s\n", entry.File.c_str(), matches[m].seed,
                                 outcomes[m].failure.c_str());
                }
                if (outcomes[m].result == "win") {
                    p.done = true;
                    p.money += entry.Reward;
                    if (attempt == 0) ++firstWins;
                }
            }
        }
        // Summed for the mean: a win on the second try adds 2, and a player who never won adds 5.
        double tries = 0;
        for (CampaignPlayer& p : players) {
            tries += p.tries;
            p.done = true;  // five lost tries: the player goes on anyway (a skip)
            // Spend before the next level: the cheapest unlocked level first, while it lasts.
            for (int pick; (pick = CheapestUpgrade(p, tables, entry.LevelNumber + 1)) >= 0;) {
                // Unpacks the number from CheapestUpgrade: 200350 takes 350 coins and raises
                // levels[2]. The unlock test uses the number after this level because the upgrade
                // is for the next one.
                p.money -= pick % 100000;
                ++p.levels[pick / 100000];
            }
        }
        char upgrades[64];
        std::snprintf(upgrades, sizeof upgrades, "%.1f/%.1f/%.1f/%.1f/%.1f", Median(held[0]), Median(held[1]),
                      Median(held[2]), Median(held[3]), Median(held[4]));
        std::printf("%-6d %-6s %-22s %8.0f%% %6.2f %7.0f %-18s\n", entry.LevelNumber,
                    entry.BossLevel ? "boss" : "normal", entry.MapName.substr(0, 22).c_str(),
                    100.0 * firstWins / static_cast<double>(players.size()),
                    tries / static_cast<double>(players.size()), Median(coins), upgrades);
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    // Only matches that gave no result make the exit status 1; lost levels are a finding, not an
    // error.
    return failures ? 1 : 0;
}

int RunBalance(const Args& args) {
    // sysconf returns -1 when the count is not known, and the max turns that into one job.
    long seeds = 20, jobs = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    bool csv = false, campaign = false;
    std::string folder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--seeds" || a == "--jobs") {
            // The conditional picks the variable itself, so ParseWhole writes straight into seeds
            // or jobs.
            if (i + 1 >= args.size() || !ParseWhole(args[i + 1], 1, 100000, a == "--seeds" ? seeds : jobs))
                return UsageError("levels", a + " needs a whole number of 1 or more");
            ++i;
        } else if (a == "--csv") {
            csv = true;
        } else if (a == "--campaign") {
            campaign = true;
        } else if (!a.empty() && a[0] == '-') {
            return UsageError("levels", "unknown option " + a + " for balance");
        } else if (folder.empty()) {
            folder = a;
        } else {
            return UsageError("levels", "balance takes one folder (got '" + folder + "' and '" + a + "')");
        }
    }
    if (folder.empty()) folder = DefaultLevelsFolder();
    if (campaign) return RunCampaign(folder, seeds, jobs);

    std::vector<MapsList::LevelEntry> levels;
    // Runs parallel to levels, one entry for each, because a level entry does not say which
    // catalogue it came from.
    std::vector<std::string> kinds;
    try {
        for (auto [name, kind] : {std::pair{LevelChecker::NormalCatalogue, MapsList::Kind::Normal},
                                  std::pair{LevelChecker::BonusCatalogue, MapsList::Kind::Bonus}}) {
            MapsList list = MapsList::LoadFile((fs::path(folder) / name).string(), kind);
            for (const auto& entry : list.Maps()) {
                levels.push_back(entry);
                kinds.push_back(kind == MapsList::Kind::Bonus ? "bonus" : entry.BossLevel ? "boss" : "normal");
            }
        }
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "siegeroads levels: %s\n", e.what());
        return 1;
    }
    // Settings from the data folder the levels belong to, when it has them.
    std::error_code ec;
    const fs::path data = fs::path(folder) / "..";
    // Without a gameplay.json beside the levels, as with a loose folder of levels, no --data
    // argument is added to the matches.
    const bool ownData = fs::is_regular_file(data / "settings" / "gameplay.json", ec);

    std::vector<Match> matches;
    for (std::size_t l = 0; l < levels.size(); ++l)
        for (int seed = 1; seed <= seeds; ++seed) {
            // Every level meets the same seeds 1 to N, so the rows can be compared and a run
            // repeated.
            Match m{l, seed, {"siegeroads", "sim", levels[l].File, "--autoplay", "--seed", std::to_string(seed)}};
            if (ownData) {
                m.argv.push_back("--data");
                m.argv.push_back(data.lexically_normal().string());
            }
            matches.push_back(std::move(m));
        }
    const std::vector<Outcome> outcomes = PlayAll(matches, static_cast<int>(jobs));

    if (csv)
        std::printf("level,kind,name,matches,wins,win_rate,median_seconds,median_soldiers_sent,undecided,failed\n");
    else
        std::printf("%-6s %-6s %-22s %5s %9s %11s %9s %6s\n", "level", "kind", "name", "win", "median s", "median sent",
                    "undecided", "failed");
    int failures = 0;
    std::vector<std::string> failureLines;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        int wins = 0, undecided = 0, failed = 0, played = 0;
        std::vector<double> seconds, sent;
        for (std::size_t i = 0; i < matches.size(); ++i) {
            if (matches[i].level != l) continue;
            const Outcome& o = outcomes[i];
            // Failed matches stay out of the rate and the medians and are reported in a column of
            // their own.
            if (o.result.empty()) {
                ++failed;
                failureLines.push_back(levels[l].File + " seed " + std::to_string(matches[i].seed) + ": " + o.failure);
                continue;
            }
            // Undecided matches count as played and so lower the win rate: of 20 matches with 1
            // failed, 12 won and 2 undecided, the rate is 12 / 19, or 63%.
            ++played;
            wins += o.result == "win";
            undecided += o.result == "undecided";
            seconds.push_back(o.seconds);
            sent.push_back(o.soldiersSent);
        }
        failures += failed;
        const double rate = played ? 100.0 * wins / played : 0.0;
        // The prefix keeps bonus level 3, shown as B3, apart from level 3 of the normal catalogue.
        const std::string label = (kinds[l] == "bonus" ? "B" : "") + std::to_string(levels[l].LevelNumber);
        if (csv)
            std::printf("%s,%s,%s,%d,%d,%.1f,%.1f,%.0f,%d,%d\n", label.c_str(), kinds[l].c_str(),
                        CsvField(levels[l].MapName).c_str(), played, wins, rate, Median(seconds), Median(sent),
                        undecided, failed);
        else
            std::printf("%-6s %-6s %-22s %4.0f%% %9.1f %11.0f %9d %6d\n", label.c_str(), kinds[l].c_str(),
                        levels[l].MapName.substr(0, 22).c_str(), rate, Median(seconds), Median(sent), undecided,
                        failed);
    }
    // The table goes out first and the failures follow on stderr, so they do not break up the rows
    // or end up in a redirected CSV.
    std::fflush(stdout);
    for (const auto& line : failureLines) std::fprintf(stderr, "%s\n", line.c_str());
    return failures ? 1 : 0;
}

// ---- generate ------------------------------------------------------------------------------

int RunGenerate(const Args& args) {
    // 0 means that --nodes was not given; ParseWhole lets nothing below 2 through, so the two
    // cannot be confused.
    long nodes = 0, number = 1;
    std::string connections, out, name = "Untitled";
    // A flag of its own, so an empty --connections text gets the parser's message instead of being
    // reported as not given.
    bool haveConnections = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, or returns null at the end of the arguments; a still names the
        // flag for the messages.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (a == "--nodes") {
            const std::string* v = value();
            if (!v || !ParseWhole(*v, 2, 64, nodes)) return UsageError("levels", "--nodes needs a count from 2 to 64");
        } else if (a == "--number") {
            const std::string* v = value();
            if (!v || !ParseWhole(*v, 0, 100000, number)) return UsageError("levels", "--number needs a level number");
        } else if (a == "--connections" || a == "--out" || a == "--name") {
            const std::string* v = value();
            if (!v) return UsageError("levels", a + " needs a value");
            if (a == "--connections") {
                connections = *v;
                haveConnections = true;
            } else if (a == "--out") {
                out = *v;
            } else {
                name = *v;
            }
        } else {
            return UsageError("levels", "unknown " + std::string(!a.empty() && a[0] == '-' ? "option " : "argument ") +
                                            a + " for generate");
        }
    }
    if (nodes == 0) return UsageError("levels", "generate needs --nodes N");
    if (!haveConnections) return UsageError("levels", "generate needs --connections \"1-2,2-3,...\"");
    std::string error;
    auto pairs = LevelGenerator::ParseConnections(connections, static_cast<int>(nodes), &error);
    // An empty list is taken as failure, with the reason in error, so a level without any road
    // cannot be generated.
    if (pairs.empty()) return UsageError("levels", "--connections: " + error);

    const std::string text = LevelGenerator::ToText(
        LevelGenerator::Generate(static_cast<int>(nodes), pairs, static_cast<int>(number), name));
    if (out.empty()) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << text;
    // Closed before the test because buffered text may reach the disk only now; a full disk would
    // otherwise go unnoticed.
    file.close();
    if (!file) {
        std::fprintf(stderr, "siegeroads levels: %s: cannot write the level file\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s (%ld nodes, %zu roads)\n", out.c_str(), nodes, pairs.size());
    return 0;
}

}  // namespace

// Sends the arguments after the tool name to that tool and returns its exit status. Help is looked
// for in all arguments before that, so 'check --help' prints the usage even next to an option that
// check would refuse.
int RunLevels(const Args& args) {
    if (args.empty()) return UsageError("levels", "a tool is needed: check, balance or generate");
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(kLevelsUsage, stdout);
            return 0;
        }
    const std::string& tool = args.front();
    const Args rest(args.begin() + 1, args.end());
    if (tool == "check") return RunCheck(rest);
    if (tool == "balance") return RunBalance(rest);
    if (tool == "generate") return RunGenerate(rest);
    if (!tool.empty() && tool[0] == '-') return UsageError("levels", "unknown option " + tool);
    return UsageError("levels", "unknown tool '" + tool + "' (check, balance or generate)");
}

}  // namespace app
