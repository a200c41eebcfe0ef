#pragma once
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonValue.h"

// Reads the table files: a JSON object whose one member, named after the wrapper's list,
// is an array of record objects. W is a wrapper (CarDataList...).
class DataTable {
public:
    // The game's reader. Like a plain JSON-to-record mapper it is lenient: a member that
    // is missing or of another type leaves the field at its default. False, with `error`
    // set, when the text is not JSON or not shaped as a table.
    template <class W>
    static bool Read(std::string_view text, W& out, std::string* error) {
        std::string parseError;
        JsonValue doc = JsonValue::Parse(text, &parseError);
        if (doc.isNull()) {
            if (error) *error = parseError.empty() ? "not a JSON object" : parseError;
            return false;
        }
        return Read(doc, out, error);
    }

    template <class W>
    static bool Read(const JsonValue& doc, W& out, std::string* error) {
        const JsonValue* list = doc.isObject() ? doc.Find(W::kMember) : nullptr;
        if (!list || !list->isArray()) {
            if (error) *error = std::string("no array member \"") + W::kMember + "\"";
            return false;
        }
        std::vector<typename W::Record>& rows = W::List(out);
        rows.clear();
        rows.reserve(list->size());
        for (const JsonValue& item : list->items()) {
            typename W::Record& row = rows.emplace_back();
            if (!item.isObject()) continue;
            for (const auto& field : W::Record::Fields()) {
                const JsonValue* v = item.Find(field.name);
                if (!v) continue;
                if (field.integer && v->isNumber()) row.*field.integer = static_cast<int>(v->asInt64());
                if (field.text && v->isString()) row.*field.text = v->asString();
            }
        }
        return true;
    }

    // The content checker's reader: appends one line per shape problem (not JSON, wrong
    // top-level member, a record member missing or of the wrong type, a list text that
    // is not bracketed), each starting with `table`. Fills `out` when the shape is sound.
    template <class W>
    static bool Check(std::string_view text, std::string_view table, W& out, std::vector<std::string>& problems) {
        const size_t before = problems.size();
        auto problem = [&](const std::string& what) { problems.push_back(std::string(table) + ": " + what); };
        if (text.empty()) {
            problem("the table is missing or empty");
            return false;
        }
        std::string parseError;
        JsonValue doc = JsonValue::Parse(text, &parseError);
        if (!doc.isObject()) {
            problem(doc.isNull() ? "not valid JSON (" + parseError + ")" : "the file is not a JSON object");
            return false;
        }
        if (doc.size() != 1 || !doc.Find(W::kMember)) {
            problem(std::string("the file must hold exactly one member, \"") + W::kMember + "\"");
            return false;
        }
        const JsonValue& list = *doc.Find(W::kMember);
        if (!list.isArray()) {
            problem(std::string("\"") + W::kMember + "\" is not an array");
            return false;
        }
        if (list.size() == 0) {
            problem("the table has no rows");
            return false;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const JsonValue& item = list[i];
            auto where = [i] { return "row " + std::to_string(i); };
            if (!item.isObject()) {
                problem(where() + " is not an object");
                continue;
            }
            for (const auto& field : W::Record::Fields()) {
                const JsonValue* v = item.Find(field.name);
                auto member = [&] { return where() + " member \"" + field.name + "\""; };
                if (!v) {
                    problem(member() + " is missing");
                } else if (field.integer && (!v->isInteger() || v->asInt64() < INT_MIN || v->asInt64() > INT_MAX)) {
                    problem(member() + " is not a 32-bit integer");
                } else if (field.text && !v->isString()) {
                    problem(member() + " is not a string");
                } else if (field.isList && !IsBracketed(v->asString())) {
                    problem(member() + " is not a bracketed list: \"" + v->asString() + "\"");
                }
            }
            for (const auto& [name, value] : item.members()) {
                bool known = false;
                for (const auto& field : W::Record::Fields()) known = known || name == field.name;
                if (!known) problem(where() + " has an unknown member \"" + name + "\"");
            }
        }
        if (problems.size() != before) return false;
        return Read(doc, out, nullptr);
    }

    static bool IsBracketed(std::string_view s) { return s.size() >= 2 && s.front() == '[' && s.back() == ']'; }
};
