/*
 * Turns the argument list into one filled CommandLine, or into an error text and no result. Parse
 * walks the list once from left to right; flags with a value take the argument after them and move
 * the loop past it. Numbers go through ParseNumber or ParseDecimal, which accept a string only as
 * a whole. The first bad argument ends the walk and drops what was filled so far, while rules
 * between flags wait until the loop is done.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace {
// from_chars stops at the first character it cannot use: for "12x" it reads 12 and leaves p before
// the x, so the end test refuses it. Empty text, leading spaces, a plus sign and a value too large
// for T fail too. After "12x" out already holds 12, so it must not be used when this returns
// false.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// A finite decimal in [lo, hi]: "nan", "inf" and huge values would later be turned into
// frame counts, which is undefined for them.
bool ParseDecimal(const std::string& s, double lo, double hi, double& out) {
    double v = 0;
    // NaN needs the finite test: comparisons with it are false, so "nan" would pass both limits.
    // The limits themselves are allowed, and a refused value leaves out as it was.
    if (!ParseNumber(s, v) || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

// A day of game time at 60 frames a second stays well inside an int frame count.
constexpr double kMaxSeconds = 24 * 3600;
}  // namespace

// A flag given twice keeps its last value: "--frames 10 --frames 20" means 20. --help does not
// stop the walk, so an unknown option after it is still an error.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i onto the value, so the loop's own ++i reaches the next flag: in "--seed 7
        // --headless" i goes from 0 to 1 here, then to 2. The argument is taken whatever it looks
        // like, leading dashes included.
        auto value = [&](const char* flag) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") cl.headless = true;
        else if (a == "--help" || a == "-h") cl.help = true;
        else if (a == "--version") cl.version = true;
        else if (a == "--fullscreen") cl.fullscreen = true;
        else if (a == "--autoplay") cl.autoplay = true;
        else if (a == "--analytics-report") cl.analyticsReport = true;
        else if (a == "--seed") {
            auto* v = value("--seed");
            if (!v) return std::nullopt;
            // The seed is unsigned, so "-1" already fails in ParseNumber. 0 is accepted, but the
            // race, bonus and bot runs in main replace it with 1.
            if (!ParseNumber(*v, cl.seed)) { error = "--seed needs a non-negative integer, got \"" + *v + "\""; return std::nullopt; }
        } else if (a == "--frames") {
            auto* v = value("--frames");
            if (!v) return std::nullopt;
            // Negatives are refused because -1 is the mark for "not given"; 0 is a real count.
            if (!ParseNumber(*v, cl.frames) || cl.frames < 0) { error = "--frames needs a non-negative integer, got \"" + *v + "\""; return std::nullopt; }
        } else if (a == "--seconds") {
            auto* v = value("--seconds");
            if (!v) return std::nullopt;
            // The upper limit gives main at most 86400 * 60 = 5184000 frames, far below what an
            // int holds.
            if (!ParseDecimal(*v, 0, kMaxSeconds, cl.seconds)) {
                error = "--seconds needs a number from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) + ", got \"" +
                        *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            auto* v = value("--screenshot");
            if (!v) return std::nullopt;
            cl.screenshot = *v;
        } else if (a == "--race") {
            auto* v = value("--race");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, cl.race) || cl.race < 0) { error = "--race needs a race index, got \"" + *v + "\""; return std::nullopt; }
        } else if (a == "--race-bonus") {
            auto* v = value("--race-bonus");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, cl.raceBonus) || cl.raceBonus < 0) { error = "--race-bonus needs a bonus index, got \"" + *v + "\""; return std::nullopt; }
        } else if (a == "--skill") {
            auto* v = value("--skill");
            if (!v) return std::nullopt;
            if (!ParseDecimal(*v, 0, 1, cl.skill)) {
                error = "--skill needs a number from 0 to 1, got \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--until-level") {
            auto* v = value("--until-level");
            if (!v) return std::nullopt;
            // Starting at 1 keeps a given level apart from the default -1, so the check after the
            // loop can test for > 0.
            if (!ParseNumber(*v, cl.untilLevel) || cl.untilLevel < 1 || cl.untilLevel > 120) {
                error = "--until-level needs a big level from 1 to 120, got \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--report") {
            auto* v = value("--report");
            if (!v) return std::nullopt;
            cl.report = *v;
        } else if (a == "--track-preview") {
            // Two values follow, so both must be there before i moves: with the flag at index 0
            // the list needs three entries. The track comes first, then the file.
            if (i + 2 >= args.size()) {
                error = "--track-preview needs a track (a race index or bonus<N>) and a file";
                return std::nullopt;
            }
            cl.trackPreview = args[++i];
            cl.trackPreviewFile = args[++i];
        } else if (a == "--look-sheet") {
            auto* v = value("--look-sheet");
            if (!v) return std::nullopt;
            cl.lookSheet = *v;
        } else if (a == "--ui-gallery") {
            auto* v = value("--ui-gallery");
            if (!v) return std::nullopt;
            cl.uiGallery = *v;
        } else if (a == "--gallery") {
            auto* v = value("--gallery");
            if (!v) return std::nullopt;
            cl.gallery = *v;
        } else if (a == "--window") {
            auto* v = value("--window");
            if (!v) return std::nullopt;
            size_t x = v->find('x');
            // For "540x960" x is 3 and the parts are "540" and "960". The npos test has to come
            // first: with no x in the text, x + 1 would wrap to 0 and read the whole text as the
            // height. "540x960x2" fails because "960x2" is not a whole number.
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), cl.windowWidth) ||
                !ParseNumber(v->substr(x + 1), cl.windowHeight) || cl.windowWidth < 64 || cl.windowHeight < 64 ||
                cl.windowWidth > 8192 || cl.windowHeight > 8192) {
                error = "--window needs a size like 540x960, got \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--menu-shots") {
            auto* v = value("--menu-shots");
            if (!v) return std::nullopt;
            cl.menuShots = *v;
        } else if (a == "--render-test") {
            auto* v = value("--render-test");
            if (!v) return std::nullopt;
            cl.renderTest = *v;
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    // Checked after the loop so that the flags can come in any order, such as --report before
    // --autoplay.
    if ((cl.untilLevel > 0 || !cl.report.empty()) && !cl.autoplay) {
        error = "--until-level and --report go with --autoplay";
        return std::nullopt;
    }
    return cl;
}

// The adjacent literals join into one string, so each line carries its own \n. The ranges are
// typed by hand and must follow the checks in Parse.
const char* CommandLine::Usage() {
    return "Usage: lineracer [options]\n"
           "  (no option)        open the game in a window\n"
           "  --headless         run without window, sound or input (fixed 1/60 s frames)\n"
           "  --seed N           seed the random source (default: from the clock)\n"
           "  --frames N         run N frames of 1/60 s, then exit (in a window too: the same seed\n"
           "                     and frame count draw the same pictures)\n"
           "  --seconds S        run S seconds, then exit (in a window: wall-clock seconds)\n"
           "  --autoplay         a bot plays the game\n"
           "  --screenshot FILE  after the last frame, save a PNG of the window\n"
           "  --fullscreen       start in fullscreen, covering the display (F11 toggles)\n"
           "  --race INDEX       play race INDEX (0-239) at once: hold Space, the mouse or a touch\n"
           "                     to drive, Q for the charge, E for the shield\n"
           "  --race-bonus K     play bonus level K (0-23) at once: hold the screen, Space or the mouse\n"
           "                     to drive all three cars; headless it prints the gold of each car\n"
           "  --skill S          with --autoplay: the bot's skill, 1 perfect (default), 0.5 average\n"
           "  --until-level N    with --autoplay: stop after big level N (default 120, the last)\n"
           "  --report FILE      with --autoplay: write the playthrough report (JSON and summary)\n"
           "  --track-preview INDEX FILE  picture of a track from above and from the start (INDEX: 0-239\n"
           "                     or bonus0-bonus23) and exit\n"
           "  --look-sheet FILE  play two races of each of the twelve track themes with the\n"
           "                     bots at fixed 1/60 s steps and write one PNG of set moments\n"
           "                     (countdown, each track camera, a wreck, the finish), the\n"
           "                     interface left out, and exit\n"
           "  --ui-gallery FILE  render every widget in its states with sample texts to FILE and exit\n"
           "  --gallery FILE     write every car picture with its id to one PNG and exit\n"
           "  --render-test FILE render the renderer's reference picture to FILE and exit\n"
           "  --window WxH       window size in points (default 540x960; landscape letterboxes)\n"
           "  --menu-shots DIR   pictures of the home screen, garage pages and lottery, English and\n"
           "                     Chinese, into DIR and exit\n"
           "  --analytics-report print the analytics events and user properties stored here\n"
           "  --version          print the version and the commit it was built from\n"
           "  --help             this text\n";
}
