#pragma once
#include <string>

class Engine;

// A picture of a generated track, for looking at one without playing it:
//   lineracer --track-preview INDEX FILE     (INDEX: a race index, or "bonus" + index)
// The PNG shows, side by side, the whole track from above and the road ahead from the
// start line.
struct TrackPreview {
    // "12" -> "LevelDesign/Track12"; "bonus3" (or "b3") -> "JiangLiLevel/JiangLi3"; "" when
    // the text names no track.
    static std::string TemplatePath(const std::string& index);
    // Replaces the engine's scene with the track (instance "Track"), opening a hidden window
    // when the engine has none, and writes the PNG. False, with one log line, when the track,
    // GL or the file is unavailable.
    static bool Render(Engine& engine, const std::string& index, const std::string& pngPath);
};
