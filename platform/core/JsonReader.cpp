/*
 * Parses JSON text by recursive descent and answers only true or false, with no message about what
 * was wrong. Value chooses a branch by the first character, Elements walks the commas of a
 * container, and Element stores what was read. Containers still open share two lists, members_ and
 * items_, used as stacks: each notes the size at its start and, on success, moves everything past
 * that mark into its own value. A failure is passed straight up to Read, leaving the position and
 * the stacks as they were, so a reader serves a single text.
 */
#include "platform/core/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/JsonValue.h"

namespace {
// The full parser's limit: a container opened inside 256 others is refused.
constexpr size_t kMaxDepth = 256;

// The elements from `first` on, moved into a vector of exactly their number.
template <typename T>
std::vector<T> TakeFrom(std::vector<T>& stack, size_t first) {
    std::vector<T> out(std::make_move_iterator(stack.begin() + static_cast<std::ptrdiff_t>(first)),
                       std::make_move_iterator(stack.end()));
    // The moved-from elements are dropped here, so the stack is back to the size it had when the
    // container opened.
    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits the code point into 6-bit groups behind a lead byte that tells the length: 0x20AC becomes
// E2 82 AC. Surrogates are not checked here; String refuses or combines them first.
void PutUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

bool JsonReader::Read(std::string_view text, JsonValue& out) {
    JsonReader reader(text);
    reader.SkipSpace();
    if (!reader.Value(out, 0)) return false;
    reader.SkipSpace();
    // Anything but white space after the value fails the whole read, as in "1 2". After a false,
    // `out` may already hold part of a value and should not be used.
    return reader.p_ == reader.end_;
}

void JsonReader::SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
}

bool JsonReader::Literal(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
}

// The elements of a container up to its closing bracket, separated by commas.
template <typename ReadOne>
bool JsonReader::Elements(char close, ReadOne readOne) {
    // Only here may the closing bracket come without an element before it. After a comma the loop
    // goes straight back to readOne, which refuses a bracket, so "[1,]" fails.
    SkipSpace();
    if (p_ < end_ && *p_ == close) {
        ++p_;
        return true;
    }
    for (;;) {
        if (!readOne()) return false;
        SkipSpace();
        if (p_ >= end_) return false;
        if (*p_ == close) {
            ++p_;
            return true;
        }
        if (*p_ != ',') return false;
        ++p_;
        SkipSpace();
    }
}

// The value of element `at` of an open container's list. A nested container adds its own
// elements to the list while it is read, which may move the list: it is read aside first.
template <typename List>
bool JsonReader::Element(List& list, size_t at, size_t depth) {
    // Looks the element up by index at each use, because a reference taken before a nested read
    // could dangle once the list has grown.
    auto slot = [&]() -> JsonValue& {
        if constexpr (std::is_same_v<List, std::vector<JsonValue>>) return list[at];
        else return list[at].second;
    };
    if (p_ < end_ && (*p_ == '{' || *p_ == '[')) {
        JsonValue nested;
        if (!Value(nested, depth)) return false;
        slot() = std::move(nested);
        return true;
    }
    // Strings, numbers and literals add nothing to either list, so they can be written in place.
    return Value(slot(), depth);
}

bool JsonReader::Value(JsonValue& out, size_t depth) {
    if (p_ >= end_) return false;
    switch (*p_) {
        case '{': {
            if (depth >= kMaxDepth) return false;
            ++p_;
            // For [1,[2,3]] the outer array starts at 0 and the inner at 2, after the 1 and its
            // own empty slot. The inner one takes 2 and 3 off the stack and is moved into slot 1,
            // leaving the outer array its two elements.
            const size_t first = members_.size();
            const bool ok = Elements('}', [&] {
                if (p_ >= end_ || *p_ != '"') return false;
                const size_t at = members_.size();
                // The key is read directly into the new pair, which holds because String never
                // touches members_. Repeated keys are not looked for: each keeps its own pair, in
                // source order.
                if (!String(members_.emplace_back().first)) return false;
                SkipSpace();
                if (p_ >= end_ || *p_ != ':') return false;
                ++p_;
                SkipSpace();
                return Element(members_, at, depth + 1);
            });
            if (ok) out.v_ = TakeFrom(members_, first);
            return ok;
        }
        case '[': {
            if (depth >= kMaxDepth) return false;
            ++p_;
            const size_t first = items_.size();
            const bool ok = Elements(']', [&] {
                const size_t at = items_.size();
                items_.emplace_back();
                return Element(items_, at, depth + 1);
            });
            if (ok) out.v_ = TakeFrom(items_, first);
            return ok;
        }
        case '"':
            return String(out.v_.emplace<std::string>());
        case 't':
            out.v_ = true;
            return Literal("true");
        case 'f':
            out.v_ = false;
            return Literal("false");
        case 'n':
            // Stores nothing, relying on `out` being a freshly made value, as the slots and the
            // nested value in Element are.
            return Literal("null");
        default:
            return Number(out);
    }
}

bool JsonReader::Number(JsonValue& out) {
    const char* start = p_;
    if (p_ < end_ && *p_ == '-') ++p_;
    if (p_ >= end_) return false;
    if (*p_ == '0') {
        // A leading zero stands alone: in "01" the number ends after the 0, and the 1 is then
        // refused by whatever reads on.
        ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
        while (p_ < end_ && IsDigit(*p_)) ++p_;
    } else {
        return false;
    }
    bool integral = true;
    if (p_ < end_ && *p_ == '.') {
        integral = false;
        ++p_;
        if (p_ >= end_ || !IsDigit(*p_)) return false;
        while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
        integral = false;
        ++p_;
        if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (p_ >= end_ || !IsDigit(*p_)) return false;
        while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    // The grammar was checked above, so from_chars only converts. 9223372036854775807 still fits
    // and stays an integer; one more is out of range and falls through to the double below.
    if (integral) {
        int64_t i = 0;
        if (auto r = std::from_chars(start, p_, i); r.ec == std::errc() && r.ptr == p_) {
            out.v_ = i;
            return true;
        }
    }
    // Fractions, exponents and integers past 64 bits read as doubles, correctly rounded as
    // the full parser's strtod does; overflow and underflow are left to it.
    double d = 0;
    auto r = std::from_chars(start, p_, d);
    // A value such as 1e999 is out of range for a double and fails the read rather than becoming
    // infinity.
    if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) return false;
    out.v_ = d;
    return true;
}

bool JsonReader::String(std::string& out) {
    ++p_;  // the opening quote
    for (;;) {
        // Plain ASCII is gathered into a run and appended in one go; the run stops at a quote, a
        // backslash, a control character or a byte of 0x80 and up, each handled below.
        const char* run = p_;
        while (p_ < end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++p_;
        }
        out.append(run, p_);
        if (p_ >= end_) return false;
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            ++p_;
            return true;
        }
        if (c < 0x20) return false;
        if (c >= 0x80) {
            // Utf8 copies one whole sequence and moves past it, so the loop can begin a new run.
            if (!Utf8(out)) return false;
            continue;
        }
        // Steps over the backslash; a text that ends right after it is refused.
        if (++p_ >= end_) return false;
        switch (*p_++) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                auto hex4 = [this](uint32_t& v) {
                    if (end_ - p_ < 4) return false;
                    v = 0;
                    for (int i = 0; i < 4; ++i) {
                        int h = HexDigit(*p_++);
                        if (h < 0) return false;
                        v = v * 16 + static_cast<uint32_t>(h);
                    }
                    return true;
                };
                uint32_t cp;
                if (!hex4(cp)) return false;
                // A low surrogate can only follow a high one, so meeting it first is an error.
                if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    uint32_t low;
                    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                    p_ += 2;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    // Each half carries 10 bits: for D83D DE00, 0x3D shifted by 10 is 0xF400, plus
                    // 0x200 and 0x10000 gives 0x1F600.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                PutUtf8(out, cp);
                break;
            }
            default:
                return false;
        }
    }
}

// One multi-byte UTF-8 sequence, taken only where it is well-formed (no overlong forms,
// no surrogates, nothing past U+10FFFF), as the full parser requires.
bool JsonReader::Utf8(std::string& out) {
    const auto lead = static_cast<unsigned char>(*p_);
    int more;
    // Narrowing this range is what rejects bad forms: E0 80 80 is overlong and falls below A0,
    // while ED A0 80 would encode the surrogate D800 and lies above 9F.
    unsigned char lo = 0x80, hi = 0xBF;  // range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
    } else if (lead == 0xE0) {
        more = 2, lo = 0xA0;
    } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
        more = 2;
    } else if (lead == 0xED) {
        more = 2, hi = 0x9F;
    } else if (lead == 0xF0) {
        more = 3, lo = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        more = 3;
    } else if (lead == 0xF4) {
        more = 3, hi = 0x8F;
    } else {
        return false;
    }
    // The sequence needs more + 1 bytes counting the lead, so a text cut off inside it is refused
    // before p_[i] is read.
    if (end_ - p_ <= more) return false;
    for (int i = 1; i <= more; ++i) {
        const auto c = static_cast<unsigned char>(p_[i]);
        if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return false;
    }
    // Copied only once every byte has passed, so `out` never receives part of a sequence.
    out.append(p_, static_cast<size_t>(more) + 1);
    p_ += more + 1;
    return true;
}
