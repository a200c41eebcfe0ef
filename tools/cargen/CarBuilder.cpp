/*
 * Builds a car's shapes from lofts, boxes, tubes and beams and adds them to the part meshes of a
 * CarModel. Hull comes first: it stores the stations that the TopAt family interpolates, and the
 * greenhouse, canopy and stripe take their heights from those. Wheels come before Arches, which
 * look up the wheel on each axle. Mirrored pieces share one pattern: Mark the mesh, add the
 * right-hand piece, then MirrorX from that mark, so older geometry is not doubled.
 */
#include "tools/cargen/CarBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"

namespace cargen {

namespace {

// An octagon-like section: flat underside, bevelled lower edge, upright sides up to the
// shoulder, then the tumblehome up to a flat top.
LoftRing Ring(const HullStation& s, Vector3 offset) {
    // The lower limit keeps the underside from turning inside out on narrow stations: hw 0.05 with
    // chamfer 0.07 would give -0.02, and becomes 0.02.
    float hw = s.hw, bw = std::max(s.hw - s.chamfer, 0.02f), tw = s.hw * s.top;
    // The bevel takes at most 30% of the height, which keeps it below the default shoulder. At a
    // height of 0.2, a chamfer of 0.07 rises just 0.06.
    float yl = s.y0 + std::min(s.chamfer, (s.y1 - s.y0) * 0.3f);
    float ys = s.y0 + (s.y1 - s.y0) * s.shoulder;
    float ox = offset.x, oy = offset.y;
    // Eight points, counter-clockwise with x to the right and y up, from the left end of the
    // underside. Every ring keeps this count and order, so point k of one ring matches point k of
    // the next.
    return {s.z + offset.z,
            {{ox - bw, oy + s.y0}, {ox + bw, oy + s.y0}, {ox + hw, oy + yl}, {ox + hw, oy + ys}, {ox + tw, oy + s.y1},
             {ox - tw, oy + s.y1}, {ox - hw, oy + ys}, {ox - hw, oy + yl}}};
}

// Blends the two stations around z linearly. Stations must run from rear to front, by rising z.
// Beyond either end the end station comes back unchanged, with its own z; with no stations,
// heights and width are 0.
HullStation Interpolate(const std::vector<HullStation>& h, float z) {
    if (h.empty()) return {z, 0, 0, 0};
    if (z <= h.front().z) return h.front();
    if (z >= h.back().z) return h.back();
    for (size_t i = 0; i + 1 < h.size(); ++i) {
        const HullStation &a = h[i], &b = h[i + 1];
        if (z > b.z) continue;
        // Between stations at z -1 and 1, z 0.5 gives t 0.75, so three quarters of the result
        // comes from the front station.
        float t = b.z > a.z ? (z - a.z) / (b.z - a.z) : 0.0f;
        auto mix = [t](float u, float v) { return u + (v - u) * t; };
        return {z, mix(a.y0, b.y0), mix(a.y1, b.y1), mix(a.hw, b.hw), mix(a.top, b.top), mix(a.shoulder, b.shoulder),
                mix(a.chamfer, b.chamfer)};
    }
    return h.back();
}

}  // namespace

void CarBuilder::Hull(const std::vector<HullStation>& stations, Part part, Color tint) {
    hull_ = stations;
    Pod(stations, Vector3::zero(), part, tint);
}

void CarBuilder::Pod(const std::vector<HullStation>& stations, Vector3 offset, Part part, Color tint) {
    std::vector<LoftRing> rings;
    for (const auto& s : stations) rings.push_back(Ring(s, offset));
    m_[part].Loft(rings, tint);
}

float CarBuilder::TopAt(float z) const { return Interpolate(hull_, z).y1; }
float CarBuilder::BottomAt(float z) const { return Interpolate(hull_, z).y0; }
float CarBuilder::HalfWidthAt(float z) const { return Interpolate(hull_, z).hw; }
float CarBuilder::TopHalfWidthAt(float z) const {
    HullStation s = Interpolate(hull_, z);
    return s.hw * s.top;
}
// Relies on the rear-to-front order: the last station is the foremost one.
float CarBuilder::FrontZ() const { return hull_.empty() ? 0 : hull_.back().z; }
float CarBuilder::RearZ() const { return hull_.empty() ? 0 : hull_.front().z; }

void CarBuilder::Greenhouse(const Cabin& c) {
    const float sink = 0.06f;  // the glass starts inside the body so no gap shows
    const float lip = 0.012f;
    // Half width of the glass at its foot. A given hwBelt is still cut to the hull's flat top, so
    // the glass cannot overhang the body.
    auto base = [&](float z) { return c.hwBelt > 0 ? std::min(c.hwBelt, TopHalfWidthAt(z)) : TopHalfWidthAt(z) - 0.01f; };
    auto glassRing = [&](float z, float yTop, float hwTop) {
        float y = TopAt(z), hb = base(z);
        return LoftRing{z, {{-hb, y - sink}, {hb, y - sink}, {hwTop, yTop}, {-hwTop, yTop}}};
    };
    // Four rings from rear to front: foot of the rear window, both roof ends, foot of the
    // windscreen. The end rings rise just 0.012 above the hull, so the stretches up to the roof
    // rings become the sloping windows.
    m_[Part::Glass].Loft({glassRing(c.zRear, TopAt(c.zRear) + lip, base(c.zRear) - 0.03f),
                          glassRing(c.zRearTop, c.roof + 0.01f, c.hwRoof), glassRing(c.zFrontTop, c.roof + 0.01f, c.hwRoof),
                          glassRing(c.zFront, TopAt(c.zFront) + lip, base(c.zFront) - 0.03f)});
    // Roof slab, a little proud of the glass all round.
    float t = c.roofThickness;
    // The slab narrows upwards: hwRoof 0.5 gives 0.53 at the underside and 0.49 on top. It starts
    // 0.01 below the upper edge of the glass, so the two overlap.
    auto roofRing = [&](float z) {
        return LoftRing{z,
                        {{-(c.hwRoof + 0.03f), c.roof}, {c.hwRoof + 0.03f, c.roof}, {c.hwRoof - 0.01f, c.roof + t},
                         {-(c.hwRoof - 0.01f), c.roof + t}}};
    };
    m_[c.roofPart].Loft({roofRing(c.zRearTop - 0.03f), roofRing(c.zFrontTop + 0.03f)});
    const float p = 0.065f;
    auto pillar = [&](float zBase, float zTop, float thickness) {
        BeamPair(Part::Paint, {base(zBase) - 0.015f, TopAt(zBase), zBase}, {c.hwRoof + 0.01f, c.roof + 0.01f, zTop}, thickness);
    };
    pillar(c.zFront, c.zFrontTop, p);
    pillar(c.zRear, c.zRearTop, p);
    if (c.bPillar) {
        // One z for foot and top keeps the middle pillar from leaning along the car.
        float zm = (c.zRearTop + c.zFrontTop) * 0.5f;
        pillar(zm, zm, 0.075f);
    }
}

void CarBuilder::Canopy(float zRear, float zFront, float height, float halfWidth, float peak) {
    // Rings along the bubble: a half ellipse across, an eased hump lengthwise.
    const int rings = 7, around = 9;
    std::vector<LoftRing> loft;
    // peak is a share of the length from the rear: zRear 0, zFront 2 and peak 0.45 put the crown
    // at z 0.9. It must stay below 1, because the front slope divides by zFront - zPeak.
    float zPeak = zRear + (zFront - zRear) * peak;
    for (int i = 0; i < rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rings - 1);
        float z = zRear + (zFront - zRear) * t;
        float u = z < zPeak ? (z - zRear) / (zPeak - zRear) : (zFront - z) / (zFront - zPeak);
        // The square root makes the bubble rise steeply at its ends and flatten near the crown: a
        // quarter of the way up the slope, lift is already 0.5.
        float lift = std::sqrt(std::clamp(u, 0.0f, 1.0f));
        // At the ends lift is 0, which leaves a height of 0.01 and 45% of halfWidth, so the end
        // rings do not shrink to a point.
        float h = std::max(height * lift, 0.01f), w = std::max(std::min(halfWidth * (0.45f + 0.55f * lift), TopHalfWidthAt(z)), 0.05f);
        // The base lies 0.05 inside the hull, and the arc below adds the same 0.05, so the crown
        // still stands h above the hull's top.
        float y = TopAt(z) - 0.05f;
        LoftRing r{z, {}};
        for (int k = 0; k < around; ++k) {
            float a = Mathf::PI * static_cast<float>(k) / static_cast<float>(around - 1);
            r.points.push_back({std::cos(a) * w, y + std::sin(a) * (h + 0.05f)});
        }
        loft.push_back(r);
    }
    m_[Part::Glass].Loft(loft);
}

void CarBuilder::Fin(Part part, const std::vector<Vector2>& outlineZY, float x, float thickness, bool pair) {
    // The plate is made in a mesh of its own because it has to be turned before it joins the part.
    MeshBuilder plate;
    plate.Prism(outlineZY, 0, thickness, thickness * 0.3f);
    Mesh mesh = plate.Build("fin");
    // Prism x runs along the car (z), its depth across (x).
    MeshBuilder& mb = m_[part];
    size_t mark = mb.Mark();
    mb.Append(mesh, {x, 0, 0}, Quaternion::Euler(0, -90, 0));
    if (pair) mb.MirrorX(mark);
}

void CarBuilder::Wheel(Vector3 axle, const WheelPlan& plan) {
    WheelPlan w = plan;
    // The copy takes its own position, so one plan can serve both sides of an axle.
    w.position = axle;
    m_.wheels.push_back(w);
}

// The axle height equals the radius, so each tyre stands on y 0 even when front and rear sizes
// differ. CarContentWriter names wheels by index and depends on the order below.
void CarBuilder::Wheels(float zFront, float zRear, float trackHalf, const WheelPlan& front, const WheelPlan& rear) {
    // Order: front left, front right, rear left, rear right.
    Wheel({-trackHalf, front.radius, zFront}, front);
    Wheel({trackHalf, front.radius, zFront}, front);
    Wheel({-trackHalf, rear.radius, zRear}, rear);
    Wheel({trackHalf, rear.radius, zRear}, rear);
}

void CarBuilder::Arches(float zFront, float zRear, float trackHalf, float clearance, float width, float thickness, Part part,
                        float a0, float a1) {
    MeshBuilder& mb = m_[part];
    for (float z : {zFront, zRear}) {
        // The arch follows the wheel on that axle.
        float r = 0.36f, y = 0.36f;
        // With no wheel within 0.01 of this axle the 0.36 values stay. If several match, the last
        // one counts.
        for (const auto& w : m_.wheels)
            if (std::fabs(w.position.z - z) < 0.01f) r = w.radius, y = w.position.y;
        // The mark is taken anew for each axle; a single mark before the loop would mirror the
        // first arch twice.
        size_t mark = mb.Mark();
        mb.Arch({trackHalf, y, z}, r + clearance, r + clearance + thickness, width, a0, a1, 7);
        mb.MirrorX(mark);
    }
}

void CarBuilder::Pair(Part part, Vector3 c, Vector3 size, Color tint, Quaternion rotation) {
    MeshBuilder& mb = m_[part];
    size_t mark = mb.Mark();
    mb.Box(c, size, tint, rotation);
    mb.MirrorX(mark);
}

void CarBuilder::RoundPair(Part part, Vector3 c, float radius, float depth, int segments) {
    MeshBuilder& mb = m_[part];
    size_t mark = mb.Mark();
    // c is the middle of the lamp, so half of the depth lies on either side of it.
    mb.Tube(c - Vector3{0, 0, depth * 0.5f}, c + Vector3{0, 0, depth * 0.5f}, radius, segments);
    mb.MirrorX(mark);
}

void CarBuilder::Beam(Part part, Vector3 a, Vector3 b, float thickness, Color tint) { m_[part].Beam(a, b, thickness, tint); }

void CarBuilder::BeamPair(Part part, Vector3 a, Vector3 b, float thickness) {
    MeshBuilder& mb = m_[part];
    size_t mark = mb.Mark();
    mb.Beam(a, b, thickness);
    mb.MirrorX(mark);
}

void CarBuilder::TubePair(Part part, Vector3 a, Vector3 b, float radius) {
    MeshBuilder& mb = m_[part];
    size_t mark = mb.Mark();
    mb.Tube(a, b, radius, 8);
    mb.MirrorX(mark);
}

void CarBuilder::Box(Part part, Vector3 centre, Vector3 size, Color tint, Quaternion rotation) {
    m_[part].Box(centre, size, tint, rotation);
}

void CarBuilder::Spoiler(float z, float y, float span, float chord, float strutHeight, Part wing, Part struts, float pitch) {
    float top = y + strutHeight;
    m_[wing].Box({0, top, z}, {span, 0.045f, chord}, Color::white(), Quaternion::Euler(pitch, 0, 0));
    // The end plates sit at the blade's tips, x 0.7 and -0.7 for a span of 1.4, and are 15% longer
    // than the chord, so they show past its edges.
    Pair(wing, {span * 0.5f, top - 0.02f, z}, {0.035f, 0.17f, chord * 1.15f});
    BeamPair(struts, {span * 0.3f, y - 0.04f, z - chord * 0.1f}, {span * 0.3f, top, z}, 0.055f);
}

void CarBuilder::Exhaust(Vector3 tip, float radius, bool twin, float length) {
    MeshBuilder& mb = m_[Part::Chrome];
    size_t mark = mb.Mark();
    // tip is the rear end of the pipe, which runs forward from there. The bore starts 0.004
    // further back, so its dark face is not hidden by the end of the pipe.
    mb.Tube(tip, tip + Vector3{0, 0, length}, radius, 10);
    // A dark bore makes the pipe read as hollow.
    mb.Tube(tip - Vector3{0, 0, 0.004f}, tip + Vector3{0, 0, 0.02f}, radius * 0.62f, 10, Color{0.12f, 0.12f, 0.12f, 1});
    if (twin) mb.MirrorX(mark);
    // Smoke starts 0.03 behind the tip. A later call overwrites this point, so the last exhaust
    // built decides it.
    m_.exhaust = tip - Vector3{0, 0, 0.03f};
}

void CarBuilder::Stripe(float xc, float halfWidth, float zFrom, float zTo, Part part) {
    // The hull's top is straight between stations, so a ring at each station in range makes the
    // stripe follow every bend. The strict comparisons keep a station at zFrom or zTo from being
    // added twice.
    std::vector<float> zs = {zFrom};
    for (const auto& s : hull_)
        if (s.z > zFrom && s.z < zTo) zs.push_back(s.z);
    zs.push_back(zTo);
    std::vector<LoftRing> rings;
    for (float z : zs) {
        float y = TopAt(z);
        rings.push_back({z, {{xc - halfWidth, y - 0.004f}, {xc + halfWidth, y - 0.004f}, {xc + halfWidth, y + 0.012f},
                             {xc - halfWidth, y + 0.012f}}});
    }
    m_[part].Loft(rings);
}

void CarBuilder::Mirrors(float z, float y, float x, Part part) {
    // The housing reaches from x - 0.01 to x + 0.15, and the trim stub from x - 0.04 to x + 0.02,
    // so the two overlap and join.
    Pair(part, {x + 0.07f, y, z}, {0.16f, 0.09f, 0.07f});
    Pair(Part::Trim, {x - 0.01f, y - 0.01f, z + 0.01f}, {0.06f, 0.04f, 0.05f});
}

void CarBuilder::Bumper(float z, float y, float halfWidth, float height, float depth, Part part) {
    m_[part].Box({0, y, z}, {halfWidth * 2, height, depth});
}

}  // namespace cargen
