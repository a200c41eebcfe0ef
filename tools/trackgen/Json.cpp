/*
 * Builds a tree of JSON values, turns it into compact text and puts text or bytes on disk. Scalars
 * become text as soon as they are constructed, so writing a number later only copies its
 * characters. Containers hold their children in `items_`, and an object's `keys_` runs parallel to
 * it, index by index. `Dump` starts a recursive `Write` in which the whole tree appends to one
 * string. Both public file writers share `WriteData`, which creates the parent folder before it
 * looks at the target.
 */
#include "tools/trackgen/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

Json::Json(bool b) : kind_(Kind::Bool), text_(b ? "true" : "false") {}
Json::Json(int v) : kind_(Kind::Number), text_(std::to_string(v)) {}
Json::Json(double v) { *this = Number(v, 4); }
Json::Json(const char* s) : kind_(Kind::String), text_(s) {}
Json::Json(std::string s) : kind_(Kind::String), text_(std::move(s)) {}

Json Json::Object() {
    Json j;
    j.kind_ = Kind::Object;
    return j;
}

Json Json::Array() {
    Json j;
    j.kind_ = Kind::Array;
    return j;
}

Json Json::Number(double v, int decimals) {
    Json j;
    j.kind_ = Kind::Number;
    // JSON has no literal for NaN or infinity, so these are written as 0.
    if (!std::isfinite(v)) v = 0;
    // Fixed notation, rounded as printf's "%.*f" rounds it; room for the largest double.
    char buf[400];
    char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals).ptr;
    // Trims only behind a decimal point: 2.5000 becomes 2.5 and 3.0000 becomes 3, while with
    // `decimals` 0 the zeros of 100 must stay.
    if (std::find(buf, end, '.') != end) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    // A small negative value can round to nothing: -0.00001 at four decimals gives -0.0000,
    // trimmed to -0, and is stored as plain 0.
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') j.text_ = "0";
    else j.text_.assign(buf, end);
    return j;
}

Json Json::Vec(Vector3 v, int decimals) {
    Json a = Array();
    a.items_.reserve(3);
    a.Add(Number(v.x, decimals));
    a.Add(Number(v.y, decimals));
    a.Add(Number(v.z, decimals));
    return a;
}

Json Json::Floats(const std::vector<float>& values, int decimals) {
    Json a = Array();
    a.items_.reserve(values.size());
    for (float f : values) a.Add(Number(f, decimals));
    return a;
}

Json Json::Ints(const std::vector<int>& values) {
    Json a = Array();
    a.items_.reserve(values.size());
    for (int i : values) a.Add(Json(i));
    return a;
}

// Searches the keys linearly; a replaced value keeps its key's first position. The returned
// reference holds until a new key is added, which may move the items.
Json& Json::Set(const std::string& key, Json value) {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return items_[i] = std::move(value);
    keys_.push_back(key);
    items_.push_back(std::move(value));
    return items_.back();
}

Json& Json::Add(Json value) {
    items_.push_back(std::move(value));
    return items_.back();
}

void WriteJsonString(std::string& out, const std::string& s) {
    out += '"';
    size_t plain = 0;  // start of the characters not yet written
    for (size_t i = 0; i < s.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up don't compare as negative and get taken for
        // control characters; they pass through unchanged.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c != '"' && c != '\\' && c >= 0x20) continue;
        out.append(s, plain, i - plain);
        plain = i + 1;
        if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += '\\';
            out += static_cast<char>(c);
        }
    }
    out.append(s, plain, std::string::npos);
    out += '"';
}

void Json::Write(std::string& out) const {
    switch (kind_) {
        case Kind::Null: out += "null"; break;
        case Kind::Bool:
        case Kind::Number: out += text_; break;
        case Kind::String: WriteJsonString(out, text_); break;
        case Kind::Array:
            out += '[';
            for (size_t i = 0; i < items_.size(); ++i) {
                if (i) out += ',';
                items_[i].Write(out);
            }
            out += ']';
            break;
        case Kind::Object:
            out += '{';
            for (size_t i = 0; i < items_.size(); ++i) {
                if (i) out += ',';
                WriteJsonString(out, keys_[i]);
                out += ':';
                items_[i].Write(out);
            }
            out += '}';
            break;
    }
}

std::string Json::Dump() const {
    std::string out;
    Write(out);
    out += '\n';
    return out;
}

namespace {
bool MakeParent(const std::string& path) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. Folders that already exist leave `ec` clear, so
    // they count as success.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return !ec;
}

// A file that already holds these bytes keeps them, and only its time is renewed, as a
// write would renew it (the build compares times): rewriting a file truncates it and
// gives back its blocks, which costs more than making most tracks.
bool WriteData(const std::string& path, const char* data, size_t size) {
    if (!MakeParent(path)) return false;
    std::error_code ec;
    // For a missing file `file_size` sets `ec`, and control goes on to the plain write below.
    if (std::filesystem::file_size(path, ec) == size && !ec) {
        std::ifstream in(path, std::ios::binary);
        std::string old(size, '\0');
        if (in.read(old.data(), static_cast<std::streamsize>(size)) && std::memcmp(old.data(), data, size) == 0) {
            std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
            // If the time can't be renewed, the file is rewritten after all, which renews it too.
            if (!ec) return true;
        }
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(data, static_cast<std::streamsize>(size));
    return static_cast<bool>(f);
}

}  // namespace

bool WriteFile(const std::string& path, const std::string& text) { return WriteData(path, text.data(), text.size()); }

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteData(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
