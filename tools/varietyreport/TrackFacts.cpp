/*
 * Turns a track's template tree into a handful of measurements. Read gathers the markers of the
 * "CurvayAi1" line from all road pieces into one polyline, then walks it once for length, height
 * and heading. After that it looks up obstacles, ground, props and bridges by child name, and a
 * part that is absent leaves its count or text at the default. Without a road, or with fewer than
 * two markers, it returns early with `ok` false.
 */
#include "TrackFacts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/JsonValue.h"

namespace {

const JsonValue* Child(const JsonValue& o, std::string_view name) {
    const JsonValue* children = o.Find("children");
    if (!children || !children->isArray()) return nullptr;
    for (const JsonValue& c : children->items())
        if (const JsonValue* n = c.Find("name"); n && n->isString() && n->asString() == name) return &c;
    return nullptr;
}

// Returns a shared empty list when there are no children, so callers can loop over the reference
// without a check.
const std::vector<JsonValue>& Children(const JsonValue& o) {
    static const std::vector<JsonValue> none;
    const JsonValue* children = o.Find("children");
    return children && children->isArray() ? children->items() : none;
}

// False unless there is an array of exactly three entries; an entry that is not a number reads as
// 0.
bool Position(const JsonValue& o, double out[3]) {
    const JsonValue* p = o.Find("position");
    if (!p || !p->isArray() || p->size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) out[i] = (*p)[i].isNumber() ? (*p)[i].asDouble() : 0;
    return true;
}

std::string Material(const JsonValue& o) {
    const JsonValue* components = o.Find("components");
    if (!components || !components->isArray()) return "";
    for (const JsonValue& c : components->items())
        if (const JsonValue* m = c.Find("material"); m && m->isString()) return m->asString();
    return "";
}

}  // namespace

TrackFacts TrackFacts::Read(const JsonValue& root) {
    TrackFacts f;
    const JsonValue* road = Child(root, "Road");
    if (!road) return f;
    // The left-hand line runs in every race; its markers sit in the road pieces in order.
    std::vector<std::array<double, 3>> line;
    for (const JsonValue& piece : Children(*road))
        if (const JsonValue* lane = Child(piece, "CurvayAi1"))
            for (const JsonValue& m : Children(*lane)) {
                std::array<double, 3> p{};
                if (Position(m, p.data())) line.push_back(p);
            }
    if (line.size() < 2) return f;
    double heading = 0, lo = 0, hi = 0, previous = 0;
    double yMin = line[0][1], yMax = line[0][1];
    for (size_t i = 1; i < line.size(); ++i) {
        const double dx = line[i][0] - line[i - 1][0], dz = line[i][2] - line[i - 1][2];
        const double step = std::hypot(dx, dz);
        f.length += std::hypot(step, line[i][1] - line[i - 1][1]);
        yMin = std::min(yMin, line[i][1]);
        yMax = std::max(yMax, line[i][1]);
        // Markers that nearly coincide seen from above give no usable direction. They still count
        // towards length and height.
        if (step < 1e-6) continue;
        // Heading is 0 along +z and 90 along +x.
        const double h = std::atan2(dx, dz) * 180.0 / 3.14159265358979;
        if (i == 1) {
            heading = previous = h;
        } else {
            // Takes the shorter way round: from 170 to -170 the raw difference is -340, which
            // becomes 20. `heading` then reaches 190 instead of jumping, so the span stays right
            // across the wrap and can exceed 360 on a road that winds round.
            double d = h - previous;
            while (d > 180) d -= 360;
            while (d < -180) d += 360;
            heading += d;
            f.turning += std::fabs(d);
            previous = h;
        }
        lo = i == 1 ? heading : std::min(lo, heading);
        hi = i == 1 ? heading : std::max(hi, heading);
    }
    f.headingSpan = hi - lo;
    f.heightRange = yMax - yMin;

    if (const JsonValue* obstacles = Child(root, "Obstacles"))
        for (const JsonValue& o : Children(*obstacles))
            if (const JsonValue* t = o.Find("template"); t && t->isString()) {
                const std::string& path = t->asString();
                // Keeps the part after the last slash. Without a slash, npos + 1 wraps to 0 and
                // the whole path is the key.
                f.obstacleKinds[path.substr(path.find_last_of('/') + 1)]++;
            }
    if (const JsonValue* scenery = Child(root, "Scenery")) {
        // The ground's material is named after the theme: ".../Materials/<theme>/Ground".
        if (const JsonValue* ground = Child(*scenery, "Ground")) {
            const std::string m = Material(*ground);
            const size_t end = m.rfind('/');
            // Finds the slash before the last one, so the name lies between the two; with fewer
            // than two slashes the theme stays empty.
            const size_t start = end == std::string::npos ? end : m.rfind('/', end - 1);
            if (start != std::string::npos) f.theme = m.substr(start + 1, end - start - 1);
        }
        if (const JsonValue* props = Child(*scenery, "Props"))
            for (const JsonValue& p : Children(*props))
                if (const JsonValue* n = p.Find("name"); n && n->isString() && n->asString() == "Landmark") ++f.landmarks;
        if (const JsonValue* bridges = Child(*scenery, "Bridges")) f.bridges = static_cast<int>(Children(*bridges).size());
    }
    f.ok = true;
    return f;
}
