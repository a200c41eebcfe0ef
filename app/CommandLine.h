#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game's command line. Unknown flags and bad values are errors (exit 2).
struct CommandLine {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool fullscreen = false;
    bool autoplay = false;
    bool analyticsReport = false;
    uint64_t seed = 0;
    int frames = -1;        // -1: until the window closes (headless: 600)
    double seconds = -1;
    std::string screenshot;
    int race = -1;           // --race INDEX: play that race at once (developer entry)
    int raceBonus = -1;      // --race-bonus K: play bonus level K at once
    double skill = 1;        // --skill S: the bot's skill with --autoplay, 1 perfect
    int untilLevel = -1;     // --until-level N: with --autoplay, stop after big level N
    std::string report;      // --report FILE: with --autoplay, the playthrough report
    std::string renderTest;
    std::string gallery;
    std::string uiGallery;
    std::string trackPreview, trackPreviewFile;  // --track-preview INDEX FILE   // --ui-gallery FILE: every widget in its states     // --gallery FILE: every car picture on one sheet  // --render-test FILE: the renderer's reference picture
    int windowWidth = 0, windowHeight = 0;  // --window WxH (0: the default portrait size)
    std::string menuShots;                  // --menu-shots DIR: pictures of the menus
    std::string lookSheet;                  // --look-sheet FILE: fixed moments of races on one PNG
    std::vector<std::string> extra;  // tool modes later flags add (--render-test ...)

    // Returns nothing and sets `error` on a bad command line.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
