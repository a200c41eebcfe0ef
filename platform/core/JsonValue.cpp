/*
 * Turns JSON text into a JsonValue tree and back, and holds the tree's construction, lookup and
 * editing. Parse tries JsonReader first; what that gives up on goes to nlohmann's SAX parser,
 * whose events JsonBuilder turns into the same kind of tree. Dump goes the other way, building an
 * ordered nlohmann document and letting the library write it. Reading a value as the wrong
 * container yields a shared empty one, while the Mutable accessors replace the value with an empty
 * container.
 */
#include "platform/core/JsonValue.h"

#include <nlohmann/json.hpp>

#include "platform/core/JsonReader.h"

namespace {
// Deeper documents are refused: nothing the game reads nests beyond a few levels, and a
// deep tree would exhaust the stack when it is destroyed or written.
constexpr size_t kMaxDepth = 256;

// Where the nesting first passes the limit (strings skipped), for the error's position.
size_t DepthOverflowAt(std::string_view text) {
    // The count follows JsonBuilder's stack: 256 open containers pass and the next opening bracket
    // is the overflow. The result is one-based like the parser's own positions, so with 257
    // brackets at the start of the text it is 257, which Parse words as column 257.
    size_t depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (inString) {
            // The character after a backslash is passed over whatever it is, so an escaped quote
            // does not end the string.
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > kMaxDepth) return i + 1;
        } else if ((ch == ']' || ch == '}') && depth > 0) {
            // A stray closing bracket at depth 0 is ignored, because the unsigned count would wrap
            // round.
            --depth;
        }
    }
    return text.size();
}
}  // namespace

// Builds our tree straight from nlohmann's SAX events: its fast parser without its
// map-based document.
class JsonBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    JsonValue root;
    std::string error;

    bool null() override { return Put(JsonValue{}); }
    bool boolean(bool v) override { return Put(JsonValue::MakeBool(v)); }
    bool number_integer(number_integer_t v) override { return Put(JsonValue::MakeInteger(v)); }
    bool number_unsigned(number_unsigned_t v) override {
        // A value above INT64_MAX has no exact int64_t, so it becomes a double:
        // 9223372036854775807 stays an Integer, 9223372036854775808 turns into a Number.
        if (v > static_cast<number_unsigned_t>(INT64_MAX)) return Put(JsonValue::MakeNumber(static_cast<double>(v)));
        return Put(JsonValue::MakeInteger(static_cast<int64_t>(v)));
    }
    bool number_float(number_float_t v, const string_t&) override { return Put(JsonValue::MakeNumber(v)); }
    bool string(string_t& v) override { return Put(JsonValue::MakeString(std::move(v))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override {
        // Tested before Put, so the stack never holds more than kMaxDepth containers. Returning
        // false makes the parser stop.
        if (stack_.size() >= kMaxDepth) return TooDeep();
        Put(JsonValue::MakeObject());
        return true;
    }
    bool key(string_t& k) override {
        // The member goes in with a null value, and the Put for the next event fills it through
        // back(). A repeated key adds a second member; Find returns the first.
        stack_.back()->MutableMembers().emplace_back(std::move(k), JsonValue{});
        return true;
    }
    bool end_object() override { stack_.pop_back(); return true; }
    bool start_array(std::size_t) override {
        if (stack_.size() >= kMaxDepth) return TooDeep();
        Put(JsonValue::MakeArray());
        return true;
    }
    bool end_array() override { stack_.pop_back(); return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        position_ = position;
        error = ex.what();
        return false;
    }
    std::size_t position_ = 0;
    bool tooDeep_ = false;

private:
    bool TooDeep() {
        tooDeep_ = true;
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    // Places a value in its container; containers stay on the stack until closed.
    bool Put(JsonValue v) {
        bool container = v.isObject() || v.isArray();
        JsonValue* slot;
        // An empty stack means this value is the document itself. Otherwise it belongs to the
        // innermost open container: appended to an array, or written into the member that key()
        // has just added.
        if (stack_.empty()) {
            root = std::move(v);
            slot = &root;
        } else if (JsonValue* top = stack_.back(); top->isArray()) {
            auto& items = top->MutableItems();
            items.push_back(std::move(v));
            slot = &items.back();
        } else {
            auto& member = top->MutableMembers().back();
            member.second = std::move(v);
            slot = &member.second;
        }
        if (container) stack_.push_back(slot);
        return true;
    }
    // Pointers into the tree under construction, outermost first. They stay valid because only the
    // innermost open container grows; its parent's vector gets no new element until the child has
    // been popped.
    std::vector<JsonValue*> stack_;
};

static_assert(sizeof(JsonValue) <= 40, "a JsonValue is a type and one payload");

JsonValue JsonValue::MakeBool(bool b) { JsonValue v; v.v_ = b; return v; }
JsonValue JsonValue::MakeInteger(int64_t i) { JsonValue v; v.v_ = i; return v; }
JsonValue JsonValue::MakeNumber(double d) { JsonValue v; v.v_ = d; return v; }
JsonValue JsonValue::MakeString(std::string s) { JsonValue v; v.v_ = std::move(s); return v; }
JsonValue JsonValue::MakeArray() { JsonValue v; v.v_.emplace<std::vector<JsonValue>>(); return v; }
JsonValue JsonValue::MakeObject() { JsonValue v; v.v_.emplace<std::vector<Member>>(); return v; }

const std::string JsonValue::kNoString;
const std::vector<JsonValue> JsonValue::kNoItems;
const std::vector<JsonValue::Member> JsonValue::kNoMembers;

// A value of another type loses its old content here, so the reference returned is to an empty
// array.
std::vector<JsonValue>& JsonValue::MutableItems() {
    if (!isArray()) v_.emplace<std::vector<JsonValue>>();
    return std::get<std::vector<JsonValue>>(v_);
}

std::vector<JsonValue::Member>& JsonValue::MutableMembers() {
    if (!isObject()) v_.emplace<std::vector<Member>>();
    return std::get<std::vector<Member>>(v_);
}

void JsonValue::Push(JsonValue v) { MutableItems().push_back(std::move(v)); }

JsonValue JsonValue::Parse(std::string_view text, std::string* error) {
    // Content is almost always well-formed: the quick reader takes it, and the full parser
    // runs only for what it gives up on, where it also words the error.
    if (JsonValue quick; JsonReader::Read(text, quick)) return quick;
    JsonBuilder builder;
    // The last argument asks for strict parsing: anything but white space after the document is an
    // error.
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
    // The move is spelled out because a member of a local is not moved from implicitly on return.
    if (ok) return std::move(builder.root);
    if (error) {
        size_t line = 1, column = 1;
        if (builder.tooDeep_) builder.position_ = DepthOverflowAt(text);
        // Turns the one-based position into the count of characters before the error, held within
        // the text; position 0 stays 0. Columns count bytes, so a two-byte UTF-8 character
        // advances the column by two.
        size_t end = std::min(builder.position_ > 0 ? builder.position_ - 1 : 0, text.size());
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') { ++line; column = 1; } else { ++column; }
        }
        std::string what = builder.error;
        // nlohmann prefixes its own id and position; the reason follows the first ": ".
        if (auto p = what.find(": "); p != std::string::npos && !builder.tooDeep_) what = what.substr(p + 2);
        *error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    }
    return JsonValue{};
}

const char* JsonValue::TypeName(Type t) {
    switch (t) {
        case Type::Null: return "null";
        case Type::Bool: return "boolean";
        case Type::Integer: return "integer";
        case Type::Number: return "number";
        case Type::String: return "string";
        case Type::Array: return "array";
        case Type::Object: return "object";
    }
    return "?";
}

// Returns a pointer into the member vector, good only until that vector changes. A value that is
// not an object has no members, so it gives nullptr too.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const auto& m : members())
        if (m.first == key) return &m.second;
    return nullptr;
}

// An existing key keeps its place in the order and only its value changes; a new key goes last.
void JsonValue::Set(std::string key, JsonValue v) {
    auto& members = MutableMembers();
    for (auto& m : members)
        if (m.first == key) { m.second = std::move(v); return; }
    members.emplace_back(std::move(key), std::move(v));
}

namespace {
nlohmann::ordered_json ToNlohmann(const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::Type::Null: return nullptr;
        case JsonValue::Type::Bool: return v.asBool();
        case JsonValue::Type::Integer: return v.asInt64();
        case JsonValue::Type::Number: return v.asDouble();
        case JsonValue::Type::String: return v.asString();
        case JsonValue::Type::Array: {
            auto a = nlohmann::ordered_json::array();
            for (const auto& i : v.items()) a.push_back(ToNlohmann(i));
            return a;
        }
        case JsonValue::Type::Object: {
            auto o = nlohmann::ordered_json::object();
            // Indexing by key merges repeated keys into one entry, which keeps the first one's
            // place and the last one's value.
            for (const auto& [k, m] : v.members()) o[k] = ToNlohmann(m);
            return o;
        }
    }
    return nullptr;
}
}  // namespace

// An indent of 2 spreads the text over lines; -1 selects nlohmann's compact single-line form.
std::string JsonValue::Dump(bool pretty) const { return ToNlohmann(*this).dump(pretty ? 2 : -1); }
