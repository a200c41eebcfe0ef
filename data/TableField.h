#pragma once
#include <string>

// One member of a table record as it appears in the JSON file: its name and the record
// field it fills. Exactly one of `integer` and `text` is set; `isList` marks a text field
// that holds a bracketed list.
template <class R>
struct TableField {
    const char* name;
    int R::*integer;
    std::string R::*text;
    bool isList;
};

template <class R>
constexpr TableField<R> IntField(const char* name, int R::*field) { return {name, field, nullptr, false}; }
template <class R>
constexpr TableField<R> TextField(const char* name, std::string R::*field) { return {name, nullptr, field, false}; }
template <class R>
constexpr TableField<R> ListField(const char* name, std::string R::*field) { return {name, nullptr, field, true}; }
