/*
 * Loads car rows from a JSON file and stops at the first fault it meets. Each row passes its id
 * check, then its colour text is split and the pieces are tested, and only then is the row
 * appended. So on failure the caller's vector still holds the rows accepted before the bad one.
 */
#include "tools/cargen/CarTable.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/JsonValue.h"

namespace cargen {

// Cuts off the first and last character whatever they are, then splits at commas without trimming
// spaces. In "[E53935,1E88E5]" the inner comma sits at 6, so the second item starts at 7. "[]"
// gives one empty item, not none.
std::vector<std::string> CarTable::SplitList(const std::string& text) {
    std::vector<std::string> items;
    if (text.size() < 2) return items;
    std::string rest = text.substr(1, text.size() - 2);
    size_t start = 0;
    for (;;) {
        size_t comma = rest.find(',', start);
        items.push_back(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

bool CarTable::IsColorName(const std::string& item) {
    if (item.size() != 6) return false;
    // isxdigit is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast.
    for (char c : item)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool CarTable::Read(const std::string& path, std::vector<CarRow>& rows, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string parseError;
    JsonValue doc = JsonValue::Parse(text.str(), &parseError);
    if (!parseError.empty()) {
        error = path + ": " + parseError;
        return false;
    }
    const JsonValue* list = doc.isObject() ? doc.Find("carDataList") : nullptr;
    if (!list || !list->isArray() || list->size() == 0) {
        error = path + ": needs a non-empty \"carDataList\" array";
        return false;
    }
    // Covers this call only: rows the vector held before are not checked for the same id.
    std::set<int> ids;
    for (size_t i = 0; i < list->size(); ++i) {
        const JsonValue& r = (*list)[i];
        std::string where = path + ": carDataList[" + std::to_string(i) + "]";
        const JsonValue* id = r.isObject() ? r.Find("id") : nullptr;
        const JsonValue* colors = r.isObject() ? r.Find("unlockColor") : nullptr;
        if (!id || !id->isInteger() || id->asInt64() < 0 || !colors || !colors->isString()) {
            error = where + ": needs an integer \"id\" >= 0 and an \"unlockColor\" string";
            return false;
        }
        CarRow row;
        row.id = static_cast<int>(id->asInt64());
        if (!ids.insert(row.id).second) {
            error = where + ": id " + std::to_string(row.id) + " is used twice";
            return false;
        }
        if (const JsonValue* name = r.Find("name"); name && name->isString()) row.name = name->asString();
        row.colors = SplitList(colors->asString());
        // Only text shorter than two characters ends here; "[]" yields an empty item that the
        // colour test below turns down.
        if (row.colors.empty()) {
            error = where + ": \"unlockColor\" lists no colour";
            return false;
        }
        for (const auto& c : row.colors)
            if (!IsColorName(c)) {
                error = where + ": colour \"" + c + "\" is not six hexadecimal digits";
                return false;
            }
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace cargen
