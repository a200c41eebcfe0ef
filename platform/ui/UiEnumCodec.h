/*
 * Lets an enum be a component field: the macro generates a FieldCodec for the enum, which passes
 * the list of names to the shared reader and casts the index back.
 */
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/ComponentRegistry.h"

// Enum fields of UI components read either their name ("MiddleCenter") or their number,
// so panel files stay readable.
struct UiEnumCodec {
    static bool Read(int& out, const JsonValue& v, FieldReader& r, std::initializer_list<std::string_view> names);
};

// List the names in value order from 0 without gaps, because the index is cast straight to the
// enum. A failed read returns before the field is assigned, so it keeps its earlier value.
#define LINERACER_UI_ENUM_CODEC(Type, ...)                                                      \
    template <>                                                                                 \
    struct FieldCodec<Type> {                                                                   \
        static bool Read(Type& out, const JsonValue& v, FieldReader& r) {                       \
            int i = static_cast<int>(out);                                                      \
            if (!UiEnumCodec::Read(i, v, r, {__VA_ARGS__})) return false;                       \
            out = static_cast<Type>(i);                                                         \
            return true;                                                                        \
        }                                                                                       \
        static void Copy(const Type& s, Type& d, const CloneMap&) { d = s; }                    \
    };
