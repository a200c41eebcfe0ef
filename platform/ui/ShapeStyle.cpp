/*
 * Reads a shape's look from a JSON object into a ShapeStyle. FromJson resets the result, applies
 * the defaults of the chosen kind, then lets explicit keys override them through the small
 * readers, and checks ranges last. The first problem stops the reading with a message in error,
 * and by then the output may be partly filled, so it is meaningful only when true is returned.
 */
#include "platform/ui/ShapeStyle.h"

#include "platform/core/JsonValue.h"

namespace {

bool ReadColor(const JsonValue* v, Color& out, const char* key, std::string& error) {
    // A missing key is not an error: the value already in out stays as the default. The other two
    // readers follow the same rule.
    if (!v) return true;
    if (v->isString())
        if (auto c = ColorUtility::Parse(v->asString())) {
            out = *c;
            return true;
        }
    // Reached both by a value that is not a string and by a string that does not parse.
    error = std::string("\"") + key + "\" is not a colour";
    return false;
}

bool ReadNumber(const JsonValue* v, float& out, const char* key, std::string& error) {
    if (!v) return true;
    if (!v->isNumber()) {
        error = std::string("\"") + key + "\" is not a number";
        return false;
    }
    out = static_cast<float>(v->asDouble());
    return true;
}

bool ReadVector(const JsonValue* v, Vector2& out, const char* key, std::string& error) {
    if (!v) return true;
    // The length is tested before the elements are indexed.
    if (!v->isArray() || v->size() != 2 || !(*v)[0].isNumber() || !(*v)[1].isNumber()) {
        error = std::string("\"") + key + "\" is not a pair of numbers";
        return false;
    }
    out = {static_cast<float>((*v)[0].asDouble()), static_cast<float>((*v)[1].asDouble())};
    return true;
}

}  // namespace

bool ShapeStyle::FromJson(const JsonValue& doc, ShapeStyle& out, std::string& error) {
    if (!doc.isObject()) {
        error = "a shape is a JSON object";
        return false;
    }
    out = ShapeStyle{};
    if (const JsonValue* k = doc.Find("kind")) {
        std::string kind = k->isString() ? k->asString() : "";
        if (kind == "roundedRect") out.kind = Kind::RoundedRect;
        else if (kind == "ellipse" || kind == "circle") out.kind = Kind::Ellipse;
        else if (kind == "pill") {
            // A pill is a rounded rectangle whose corners meet at any height up to 2 radii.
            out.kind = Kind::RoundedRect;
            // Twice the radius of 48 is the height of 96, so the two corners on each side meet and
            // form a half circle.
            out.radius = 48;
            out.size = {100, 96};
        } else {
            error = "\"kind\" is one of roundedRect, pill, ellipse, circle";
            return false;
        }
    }
    // Must come before the reads below, so that a "size" in the document replaces this default.
    if (out.kind == Kind::Ellipse) out.size = {64, 64};
    if (!ReadNumber(doc.Find("radius"), out.radius, "radius", error)) return false;
    if (!ReadVector(doc.Find("size"), out.size, "size", error)) return false;
    if (!ReadColor(doc.Find("fill"), out.fill, "fill", error)) return false;
    if (const JsonValue* g = doc.Find("gradient")) {
        if (!g->isArray() || g->size() != 2) {
            error = "\"gradient\" is [top colour, bottom colour]";
            return false;
        }
        // An element's address is not null, so unlike a missing key, a bad entry here fails. The
        // gradient is switched on only after both colours have parsed.
        if (!ReadColor(&(*g)[0], out.gradientTop, "gradient", error)) return false;
        if (!ReadColor(&(*g)[1], out.gradientBottom, "gradient", error)) return false;
        out.gradient = true;
    }
    if (!ReadNumber(doc.Find("border"), out.borderWidth, "border", error)) return false;
    if (!ReadColor(doc.Find("borderColor"), out.borderColor, "borderColor", error)) return false;
    if (!ReadNumber(doc.Find("gloss"), out.gloss, "gloss", error)) return false;
    if (const JsonValue* s = doc.Find("shadow")) {
        if (!s->isObject()) {
            error = "\"shadow\" is an object with offset, blur and color";
            return false;
        }
        // A shadow object without a "color" gets black at 35% opacity, so an empty object is
        // enough to ask for that colour.
        out.shadowColor = Color{0, 0, 0, 0.35f};
        if (!ReadVector(s->Find("offset"), out.shadowOffset, "offset", error)) return false;
        if (!ReadNumber(s->Find("blur"), out.shadowBlur, "blur", error)) return false;
        if (!ReadColor(s->Find("color"), out.shadowColor, "color", error)) return false;
    }
    if (!ReadNumber(doc.Find("resolution"), out.resolution, "resolution", error)) return false;
    // Checked once at the end, so the limits cover defaults and document values alike. Both
    // resolution limits are allowed: 0.25 and 8 pass.
    if (out.radius < 0 || out.borderWidth < 0 || out.shadowBlur < 0 || out.resolution < 0.25f || out.resolution > 8) {
        error = "radius, border and blur must not be negative; resolution is 0.25 to 8";
        return false;
    }
    return true;
}
