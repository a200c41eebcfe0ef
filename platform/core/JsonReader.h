#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonValue.h"

// The quick path of JsonValue::Parse: one pass over well-formed text straight into the
// tree, with no token buffer and no virtual calls. It takes exactly what the full parser
// takes, with the same values, and gives up on anything else (bad text, a byte-order mark,
// nesting past the limit, a number that overflows), leaving the full parser to decide and
// word the error.
class JsonReader {
public:
    static bool Read(std::string_view text, JsonValue& out);

private:
    explicit JsonReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}
    bool Value(JsonValue& out, size_t depth);
    template <typename ReadOne>
    bool Elements(char close, ReadOne readOne);
    template <typename List>
    bool Element(List& list, size_t at, size_t depth);
    bool String(std::string& out);
    bool Number(JsonValue& out);
    bool Literal(std::string_view word);
    bool Utf8(std::string& out);
    void SkipSpace();

    const char* p_;
    const char* end_;
    // Elements of the containers still open, innermost last: a container is given a vector
    // of exactly its size when it closes, so a loaded document keeps no spare capacity.
    std::vector<JsonValue> items_;
    std::vector<JsonValue::Member> members_;
};
