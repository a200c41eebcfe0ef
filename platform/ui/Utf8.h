#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 helpers. Texts are stored as UTF-8; indices that users see (caret, insertion
// index) count code points. Invalid bytes decode as U+FFFD, one per byte.
struct Utf8 {
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view codePoints);
    static std::string Encode(char32_t c);
    static void Append(std::string& out, char32_t c);
    static size_t CodePointCount(std::string_view text);
    // Byte offset of the code point at `index` (the text's size when past the end).
    static size_t ByteOffset(std::string_view text, size_t index);
    // Decodes the code point starting at `pos` and moves `pos` past it.
    static char32_t Next(std::string_view text, size_t& pos);
};
