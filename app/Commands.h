#pragma once
// The subcommands of `siegeroads`. Each takes the arguments after its name and returns the
// process exit status (0 success, 1 failure, 2 bad usage).
#include <string>
#include <vector>

namespace app {

using Args = std::vector<std::string>;

int RunPlay(const Args& args);
int RunDemo(const Args& args);
int RunSim(const Args& args);
int RunProfile(const Args& args);
int RunLevels(const Args& args);
int RunAnalytics(const Args& args);
int RunReplay(const Args& args);

struct LaunchOptions;
// The scripted screenshots of `demo --shots DIR`.
int RunScreenshotTour(const LaunchOptions& options);
// A replay in the window (play --replay FILE).
int RunReplayWindow(const LaunchOptions& options);
// The panels around the battles, into the same folder (after the tour).
int RunPanelShots(const LaunchOptions& options);

// Prints "siegeroads <command>: <message>" and the hint to use --help; returns 2.
int UsageError(const std::string& command, const std::string& message);

}  // namespace app
