/*
 * Cleans a UTF-8 name by working on whole code points rather than bytes.
 */
#include "ui/menu/NameText.h"

#include "platform/ui/Utf8.h"

bool NameText::IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string NameText::Clean(std::string_view text) {
    std::u32string kept;
    for (char32_t c : Utf8::Decode(text))
        if (!IsControl(c)) kept.push_back(c);
    auto blank = [](char32_t c) { return c == U' ' || c == U'\u3000' || c == U'\u00A0'; };
    // Trimming follows the control filter, so in "Ann \t" the space before the tab goes too.
    size_t first = 0, last = kept.size();
    while (first < last && blank(kept[first])) ++first;
    while (last > first && blank(kept[last - 1])) --last;
    return Utf8::Encode(std::u32string_view(kept).substr(first, last - first));
}
