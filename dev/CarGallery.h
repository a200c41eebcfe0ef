#pragma once
#include <string>

// `lineracer --gallery FILE`: one PNG with every car picture of the car table (and its
// locked silhouette) labelled with the car's id and name, then the power-up pictures, so
// the whole line-up can be looked over at once. Reads the current engine's assets.
struct CarGallery {
    // False, with one log line, when the table is unreadable or the file cannot be
    // written; a missing picture is logged and drawn as a crossed-out cell.
    static bool Write(const std::string& pngPath);
};
