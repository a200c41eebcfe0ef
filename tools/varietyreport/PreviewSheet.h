#pragma once
#include <string>
#include <vector>

class Engine;

// One PNG of the top-down views of several race tracks, in rows, left to right.
class PreviewSheet {
public:
    // Draws each race's preview, keeps its view from above at half size and writes the sheet.
    // False, with one log line, when a preview or the file fails.
    static bool Write(Engine& engine, const std::vector<int>& races, int columns, const std::string& pngPath);
};
