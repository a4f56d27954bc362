/*
 * Fills a LaunchOptions from the arguments of a command that shows the game. ParseLaunchOptions
 * walks them once, and apart from help a flag is taken only when its bit is set in allowed;
 * otherwise it drops through the chain to the unknown option message. Flags with a value pull in
 * the next argument through a lambda that moves the loop on. The first problem ends the parse, and
 * whatever was set before it stays in out, so out is complete only on true.
 */
#include "app/LaunchOptions.h"

#include "engine/services/DesktopAdProvider.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {
// from_chars skips no spaces and takes no plus sign, and the pointer check demands that the whole
// text was used: '12a' and an empty text fail, as does a number too big for long long.
bool ParseInt(const std::string& text, long long& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}
}  // namespace

bool ParseLaunchOptions(const Args& args, unsigned allowed, LaunchOptions& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Help does not stop the parse, so a bad flag after it still makes the call fail.
            out.help = true;
            continue;
        }
        // Moves i past the value so the loop does not read it as a flag, while a stays bound to
        // the flag for the messages. The next argument is taken whatever it looks like, which lets
        // '--script -' through.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--window" && (allowed & kFlagWindow)) {
            const std::string* v = value("a size like 540x1170");
            if (!v) return false;
            std::size_t x = v->find('x');
            long long w = 0, h = 0;
            // '540x1170' splits at index 3 into 540 and 1170. A second x, as in '5x6x7', lands in
            // the height text and fails there. The limits are checked in long long, before the
            // narrowing to int.
            if (x == std::string::npos || !ParseInt(v->substr(0, x), w) || !ParseInt(v->substr(x + 1), h) || w < 64 ||
                h < 64 || w > 16384 || h > 16384) {
                error = "--window: '" + *v + "' is not a size like 540x1170 (64 to 16384 per side)";
                return false;
            }
            out.windowWidth = static_cast<int>(w);
            out.windowHeight = static_cast<int>(h);
        } else if (a == "--seed" && (allowed & kFlagSeed)) {
            const std::string* v = value("a number");
            if (!v) return false;
            long long s = 0;
            if (!ParseInt(*v, s) || s < 0) {
                error = "--seed: '" + *v + "' is not a non-negative whole number";
                return false;
            }
            out.seed = static_cast<std::uint64_t>(s);
        } else if (a == "--data" && (allowed & kFlagData)) {
            const std::string* v = value("a folder");
            if (!v) return false;
            out.dataDir = *v;
        } else if (a == "--save-dir" && (allowed & kFlagSaveDir)) {
            const std::string* v = value("a folder");
            if (!v) return false;
            out.saveDir = *v;
        } else if (a == "--lang" && (allowed & kFlagLang)) {
            const std::string* v = value("ru or en");
            if (!v) return false;
            if (*v != "ru" && *v != "en") {
                error = "--lang: '" + *v + "' is not a language of the game (ru or en)";
                return false;
            }
            out.lang = *v;
        } else if (a == "--screenshot" && (allowed & kFlagScreenshot)) {
            const std::string* v = value("a file name");
            if (!v) return false;
            out.screenshot = *v;
        } else if (a == "--frames" && (allowed & kFlagFrameCount)) {
            const std::string* v = value("a number of frames");
            if (!v) return false;
            long long n = 0;
            if (!ParseInt(*v, n) || n < 1 || n > 10000000) {
                error = "--frames: '" + *v + "' is not a number of frames (1 or more)";
                return false;
            }
            out.frames = static_cast<int>(n);
        } else if (a == "--frames" && (allowed & kFlagFramesDir)) {
            // The same flag names a folder for commands that hold kFlagFramesDir. The count branch
            // stands first, so it wins if both bits are set.
            const std::string* v = value("a folder for the frames");
            if (!v) return false;
            out.framesDir = *v;
        } else if (a == "--shots" && (allowed & kFlagShots)) {
            const std::string* v = value("a folder for the screenshots");
            if (!v) return false;
            out.shotsDir = *v;
        } else if (a == "--headless" && (allowed & kFlagHeadless)) {
            out.headless = true;
        } else if (a == "--msaa" && (allowed & kFlagMsaa)) {
            out.msaa = true;
        } else if (a == "--replay" && (allowed & kFlagReplay)) {
            const std::string* v = value("a replay file");
            if (!v) return false;
            out.replay = *v;
        } else if (a == "--script" && (allowed & kFlagScript)) {
            const std::string* v = value("a script file (or - for standard input)");
            if (!v) return false;
            out.script = *v;
        } else if (a == "--ads" && (allowed & kFlagAds)) {
            const std::string* v = value("an ads mode");
            if (!v) return false;
            // The parsed mode serves only as a test here; the text itself is stored.
            if (!engine::ParseAdForcedMode(*v)) {
                error = "--ads: '" + *v +
                        "' is not an ads mode (none, always_fill, never_fill, fail_to_display, close_early)";
                return false;
            }
            out.adsMode = *v;
        } else if (a == "--marketing" && (allowed & kFlagMarketing)) {
            out.marketing = true;
        } else if (a == "--analytics" && (allowed & kFlagAnalytics)) {
            const std::string* v = value("a file for the event log");
            if (!v) return false;
            out.analyticsFile = *v;
        } else if (a == "--speed" && (allowed & kFlagSpeed)) {
            const std::string* v = value("a speed (1, 2 or 4)");
            if (!v) return false;
            // Comparing with three exact texts also means that stoi below gets a number it can
            // read.
            if (*v != "1" && *v != "2" && *v != "4") {
                error = "--speed: '" + *v + "' is not a speed (1, 2 or 4)";
                return false;
            }
            out.speed = std::stoi(*v);
        } else if (a == "--matches" && (allowed & kFlagMatches)) {
            const std::string* v = value("a number of matches");
            if (!v) return false;
            char* end = nullptr;
            long n = std::strtol(v->c_str(), &end, 10);
            // A number too large for long comes back from strtol as LONG_MAX, so the upper limit
            // rejects it without a look at errno.
            if (v->empty() || *end != '\0' || n < 1 || n > 1000) {
                error = "--matches: '" + *v + "' is not a number of matches (1 to 1000)";
                return false;
            }
            out.matches = static_cast<int>(n);
        } else if (a == "--seconds" && (allowed & kFlagSeconds)) {
            const std::string* v = value("a number of seconds");
            if (!v) return false;
            char* end = nullptr;
            double s = std::strtod(v->c_str(), &end);
            // isfinite is needed for nan, which would slip past both limits: nan <= 0 and nan >
            // 3600 are both false.
            if (v->empty() || *end != '\0' || !std::isfinite(s) || s <= 0 || s > 3600) {
                error = "--seconds: '" + *v + "' is not a number of seconds (above 0, at most 3600)";
                return false;
            }
            out.seconds = static_cast<float>(s);
        } else {
            // A leading dash decides the wording, so a known flag that this command does not take
            // is also called an unknown option.
            error = a.rfind("-", 0) == 0 ? "unknown option " + a : "unexpected argument '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace app
