/*
 * Turns a JSON document into keyframe curves and timed events, and evaluates a curve at a given
 * time. FromJson gives up at the first bad value, so the caller gets a whole clip or null with a
 * message. Its checks are what Sample builds on: finite numbers, at least one key per curve and
 * times that never decrease. Sample keeps no state of its own; the caller holds the key index used
 * last.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace {

// The test for a finite value comes after narrowing, so 1e39, fine as a double, is refused because
// it becomes infinite as a float.
bool ReadNumber(const JsonValue& v, float& out) {
    if (!v.isNumber()) return false;
    out = static_cast<float>(v.asDouble());
    return std::isfinite(out);
}

// The property decides the JSON shape: active takes true or false and stores 1 or 0 in x, the
// others take exactly three finite numbers.
bool ReadValue(AnimationClip::Property prop, const JsonValue& v, Vector3& out) {
    if (prop == AnimationClip::Property::Active) {
        if (!v.isBool()) return false;
        out = {v.asBool() ? 1.0f : 0.0f, 0, 0};
        return true;
    }
    if (!v.isArray() || v.size() != 3) return false;
    return ReadNumber(v[0], out.x) && ReadNumber(v[1], out.y) && ReadNumber(v[2], out.z);
}

bool ParseProperty(const std::string& name, AnimationClip::Property& out) {
    using P = AnimationClip::Property;
    if (name == "localPosition") out = P::LocalPosition;
    else if (name == "localRotation" || name == "localEulerAngles") out = P::LocalRotation;
    else if (name == "localScale") out = P::LocalScale;
    else if (name == "active") out = P::Active;
    else return false;
    return true;
}

std::unique_ptr<AnimationClip> Fail(std::string& error, std::string message) {
    error = std::move(message);
    return nullptr;
}

}  // namespace

Vector3 AnimationClip::Sample(const Curve& curve, float time, int& hint) {
    const auto& keys = curve.keys;
    const int n = static_cast<int>(keys.size());
    // A curve without keys gives zero. Outside the keys the nearest end value comes back and the
    // hint stays as it was, so from here on there are at least two keys with the time between
    // them.
    if (n == 0) return {};
    if (n == 1 || time <= keys[0].time) return keys[0].value;
    if (time >= keys[n - 1].time) return keys[n - 1].value;
    // Key i with keys[i].time <= time < keys[i + 1].time; playback moves forward, so the
    // cached index or its successor is almost always it.
    int i = std::clamp(hint, 0, n - 2);
    // Try the cached interval, then the next one, then search. With keys at 0, 1, 2 and 3 and a
    // hint of 0, time 1.5 moves on to 1, while time 2.5 needs the search: upper_bound finds key 3,
    // and one less gives 2.
    if (!(keys[i].time <= time && time < keys[i + 1].time)) {
        if (i + 2 < n && keys[i + 1].time <= time && time < keys[i + 2].time) {
            ++i;
        } else {
            auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
            i = std::clamp(static_cast<int>(it - keys.begin()) - 1, 0, n - 2);
        }
    }
    hint = i;
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    // Step holds the earlier key until the next one's time. Active curves do so whatever their
    // interpolation says, as a flag has nothing in between.
    if (curve.interpolation == Interpolation::Step || curve.property == Property::Active) return a.value;
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 0.0f;
    // Rotations blend as plain Euler numbers too: 350 to 10 passes through 180 halfway, so the
    // short turn needs keys of 350 and 370.
    if (curve.interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * u;
    // Cubic Hermite with Catmull-Rom tangents from the neighbouring keys.
    auto slope = [&](int k) {
        // An end key stands in for its missing neighbour. Keys at 0, 1 and 3 with x 0, 4 and 6
        // have slope 4 at the first and (6 - 0) / 3 = 2 at the second; halfway between those two,
        // x is 2.25 where linear gives 2.
        int lo = std::max(k - 1, 0), hi = std::min(k + 1, n - 1);
        float dt = keys[hi].time - keys[lo].time;
        return dt > 0 ? (keys[hi].value - keys[lo].value) / dt : Vector3{};
    };
    // Slopes are per second while u runs from 0 to 1, hence the scaling by the interval's length.
    Vector3 m0 = slope(i) * span, m1 = slope(i + 1) * span;
    float u2 = u * u, u3 = u2 * u;
    return a.value * (2 * u3 - 3 * u2 + 1) + m0 * (u3 - 2 * u2 + u) + b.value * (-2 * u3 + 3 * u2) + m1 * (u3 - u2);
}

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const JsonValue& doc, std::string& error) {
    if (!doc.isObject()) {
        error = "a clip must be a JSON object";
        return nullptr;
    }
    auto clip = std::make_unique<AnimationClip>();
    float maxKey = 0;
    bool hasLength = false;
    for (const auto& [key, v] : doc.members()) {
        if (key == "name") {
            if (!v.isString()) return Fail(error, "\"name\" must be a string");
            clip->name = v.asString();
        } else if (key == "length") {
            if (!ReadNumber(v, clip->length) || clip->length < 0) return Fail(error, "\"length\" must be a number >= 0");
            hasLength = true;
        } else if (key == "loop") {
            if (!v.isBool()) return Fail(error, "\"loop\" must be true or false");
            clip->loop = v.asBool();
        } else if (key == "curves") {
            if (!v.isArray()) return Fail(error, "\"curves\" must be an array");
            for (size_t ci = 0; ci < v.size(); ++ci) {
                const JsonValue& c = v[ci];
                std::string where = "curve " + std::to_string(ci);
                const JsonValue* path = c.Find("path");
                const JsonValue* prop = c.Find("property");
                const JsonValue* keys = c.Find("keys");
                Curve curve;
                if (!c.isObject() || !prop || !prop->isString() || !ParseProperty(prop->asString(), curve.property))
                    return Fail(error, where + ": \"property\" must be localPosition, localRotation, localScale or active");
                if (path) {
                    if (!path->isString()) return Fail(error, where + ": \"path\" must be a string");
                    curve.path = path->asString();
                }
                if (const JsonValue* interp = c.Find("interpolation")) {
                    std::string s = interp->isString() ? interp->asString() : "";
                    if (s == "linear") curve.interpolation = Interpolation::Linear;
                    else if (s == "step") curve.interpolation = Interpolation::Step;
                    else if (s == "smooth") curve.interpolation = Interpolation::Smooth;
                    else return Fail(error, where + ": \"interpolation\" must be linear, step or smooth");
                }
                if (!keys || !keys->isArray() || keys->size() == 0)
                    return Fail(error, where + ": \"keys\" must be a non-empty array of [time, value]");
                for (size_t ki = 0; ki < keys->size(); ++ki) {
                    const JsonValue& k = (*keys)[ki];
                    Key key;
                    if (!k.isArray() || k.size() != 2 || !ReadNumber(k[0], key.time) ||
                        !ReadValue(curve.property, k[1], key.value))
                        return Fail(error, where + ", key " + std::to_string(ki) + ": expected [time, " +
                                       (curve.property == Property::Active ? "true|false]" : "[x, y, z]]"));
                    // Equal times pass and make the value jump; a falling time would break the
                    // binary search in Sample.
                    if (!curve.keys.empty() && key.time < curve.keys.back().time)
                        return Fail(error, where + ", key " + std::to_string(ki) + ": times must not decrease");
                    curve.keys.push_back(key);
                    maxKey = std::max(maxKey, key.time);
                }
                clip->curves.push_back(std::move(curve));
            }
        } else if (key == "events") {
            if (!v.isArray()) return Fail(error, "\"events\" must be an array");
            for (size_t ei = 0; ei < v.size(); ++ei) {
                const JsonValue& e = v[ei];
                std::string where = "event " + std::to_string(ei);
                AnimationEvent ev;
                const JsonValue* t = e.Find("time");
                const JsonValue* f = e.Find("function");
                if (!e.isObject() || !t || !ReadNumber(*t, ev.time) || ev.time < 0 || !f || !f->isString() ||
                    f->asString().empty())
                    return Fail(error, where + ": needs \"time\" (seconds >= 0) and \"function\" (a handler name)");
                ev.functionName = f->asString();
                // The parameters are optional: one that is missing or of the wrong type keeps its
                // default and is no error.
                if (const JsonValue* s = e.Find("string"); s && s->isString()) ev.stringParameter = s->asString();
                if (const JsonValue* x = e.Find("float")) ReadNumber(*x, ev.floatParameter);
                if (const JsonValue* x = e.Find("int"); x && x->isNumber()) ev.intParameter = static_cast<int>(x->asInt64());
                clip->events.push_back(std::move(ev));
            }
        } else {
            return Fail(error, "unknown clip key \"" + key + "\"");
        }
    }
    // Without a length the clip ends at the latest key of its curves. Event times don't count, so
    // a clip with events alone has length 0 unless it states one.
    if (!hasLength) clip->length = maxKey;
    // Events may be listed in any order; the stable sort keeps those with equal times in the
    // document's order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}
