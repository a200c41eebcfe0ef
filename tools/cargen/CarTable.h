#pragma once
#include <string>
#include <vector>

namespace cargen {

// The rows of the car table the car content is made for.
struct CarRow {
    int id = 0;
    std::string name;
    std::vector<std::string> colors;  // unlockColor items in slot order: six hex digits each
};

struct CarTable {
    // Reads {"carDataList": [...]} from a file. False with a message naming the file and
    // the row on a broken table, a duplicate id or a colour that is not six hex digits.
    static bool Read(const std::string& path, std::vector<CarRow>& rows, std::string& error);
    // "[E53935,1E88E5]" -> {"E53935", "1E88E5"}, the way the game splits its list fields.
    static std::vector<std::string> SplitList(const std::string& text);
    static bool IsColorName(const std::string& item);
};

}  // namespace cargen
