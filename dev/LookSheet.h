#pragma once
#include <string>
#include <vector>

class Engine;

// A contact sheet of the race's look at fixed moments, for judging it at a glance:
//   lineracer --look-sheet FILE
// One row per race (two of each of the first twelve theme blocks of five big levels, one
// block per theme), one column per moment: the countdown's fly-in, the first view of an
// obstacle from each track camera (CM0 to CM6 and the rotating camera; a blank cell when
// the track never uses it), a wreck (in the finals, where the drive button is held, with
// no power-up to spend, until one happens; from the block's next final when a car gets
// through unhurt), the finish. The races are played by
// the bots at fixed 1/60 s steps, so the sheet is the same every run; the interface is
// left out of the pictures.
class LookSheet {
public:
    static constexpr int kCellWidth = 180, kCellHeight = 320;  // pixels of one moment
    static const std::vector<std::string>& Columns();
    // The races shown, row by row.
    static std::vector<int> Races();
    // Plays the races (by default Races()) in a hidden window and writes the PNG. False,
    // with one log line, when GL, a race or the file is unavailable.
    static bool Render(Engine& engine, const std::string& pngPath);
    static bool Render(Engine& engine, const std::string& pngPath, const std::vector<int>& races);
};
