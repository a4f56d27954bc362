#pragma once
// Options shared by the commands that show the game (play, demo), parsed from the command
// line with one clear message for anything wrong.
#include <cstdint>
#include <string>

#include "app/Commands.h"

namespace app {

struct LaunchOptions {
    int windowWidth = 0, windowHeight = 0;  // --window WxH (0: the default size)
    std::uint64_t seed = 1;                 // --seed N
    std::string dataDir;                    // --data DIR
    std::string saveDir;                    // --save-dir DIR
    std::string lang = "en";                // --lang ru|en
    std::string screenshot;                 // play --screenshot FILE
    int frames = -1;                        // play --frames N
    std::string framesDir;                  // demo --frames DIR
    float seconds = 10.0f;                  // demo --seconds S
    std::string shotsDir;                   // demo --shots DIR
    bool headless = false;                  // play --headless
    bool msaa = false;                      // play --msaa: smooth by GL multisampling
    std::string script;                     // play --script FILE ("-": standard input)
    std::string adsMode;                    // play --ads MODE (empty: the settings file's)
    std::string analyticsFile;              // play --analytics FILE
    bool marketing = false;                 // demo --marketing
    int speed = 1;                          // demo --speed 1|2|4 (fixed steps per frame)
    int matches = 0;                        // demo --matches N (window: stop after N matches)
    std::string replay;                     // play --replay FILE
    bool help = false;
};

// Which flags a command takes.
enum LaunchFlags : unsigned {
    kFlagWindow = 1u << 0,
    kFlagSeed = 1u << 1,
    kFlagData = 1u << 2,
    kFlagSaveDir = 1u << 3,
    kFlagLang = 1u << 4,
    kFlagScreenshot = 1u << 5,
    kFlagFrameCount = 1u << 6,  // --frames N
    kFlagFramesDir = 1u << 7,   // --frames DIR
    kFlagSeconds = 1u << 8,
    kFlagShots = 1u << 9,       // --shots DIR
    kFlagHeadless = 1u << 10,   // --headless
    kFlagScript = 1u << 11,     // --script FILE
    kFlagAds = 1u << 12,        // --ads MODE
    kFlagAnalytics = 1u << 13,  // --analytics FILE
    kFlagMarketing = 1u << 14,  // --marketing
    kFlagSpeed = 1u << 15,      // --speed 1|2|4
    kFlagMatches = 1u << 16,    // --matches N
    kFlagReplay = 1u << 17,     // --replay FILE
    kFlagMsaa = 1u << 18,       // --msaa
};

// False with the message in `error` on an unknown flag, a missing or bad value.
bool ParseLaunchOptions(const Args& args, unsigned allowed, LaunchOptions& out, std::string& error);

}  // namespace app
