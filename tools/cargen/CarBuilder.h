#pragma once
#include <vector>

#include "tools/cargen/CarModel.h"

namespace cargen {

// One cross-section of a lofted body, at `z` (metres, +Z is the front).
struct HullStation {
    float z;
    float y0;            // underside
    float y1;            // top
    float hw;            // half width at the shoulder
    float top = 0.78f;   // top half width as a share of hw (tumblehome)
    float shoulder = 0.55f;  // shoulder height as a share of y0..y1
    float chamfer = 0.07f;   // lower edge bevel, metres
};

// The glass house of a closed car, with its roof and pillars. The glass stands on the
// hull's top, so set the hull first.
struct Cabin {
    float zRear, zRearTop, zFrontTop, zFront;  // base of the rear window, roof ends, base of the windscreen
    float roof;          // height of the roof's underside
    float hwRoof;        // half width under the roof
    float hwBelt = 0;    // half width at the base; 0 takes the hull's flat top
    float roofThickness = 0.05f;
    bool bPillar = true;
    Part roofPart = Part::Paint;  // a white roof (Decal) gives a two-tone look
};

// Shape helpers that write into a CarModel's parts. Everything given for the right
// side (x > 0) is mirrored to the left.
class CarBuilder {
public:
    explicit CarBuilder(CarModel& model) : m_(model) {}

    // The main shell; it is also what TopAt and friends read.
    void Hull(const std::vector<HullStation>& stations, Part part = Part::Paint, Color tint = Color::white());
    // Another lofted piece (pods, noses, tails) that does not replace the main hull.
    void Pod(const std::vector<HullStation>& stations, Vector3 offset, Part part = Part::Paint,
             Color tint = Color::white());
    float TopAt(float z) const;
    float BottomAt(float z) const;
    float HalfWidthAt(float z) const;
    // Half width of the hull's flat top at z.
    float TopHalfWidthAt(float z) const;
    float FrontZ() const;
    float RearZ() const;

    void Greenhouse(const Cabin& c);
    // A rounded glass bubble on the hull from zRear to zFront, `height` above its top.
    void Canopy(float zRear, float zFront, float height, float halfWidth, float peak = 0.45f);
    // A flat plate standing in the YZ plane: the outline is (z, y) points, `thickness`
    // across, centred on x.
    void Fin(Part part, const std::vector<Vector2>& outlineZY, float x, float thickness, bool pair = false);
    // Wheels at both axles; front and rear may differ (muscle cars sit on fat rears).
    void Wheels(float zFront, float zRear, float trackHalf, const WheelPlan& front, const WheelPlan& rear);
    void Wheel(Vector3 axle, const WheelPlan& plan);
    // Wheel arches over both axles (after Wheels), `clearance` above the tyres.
    void Arches(float zFront, float zRear, float trackHalf, float clearance, float width, float thickness,
                Part part = Part::Paint, float a0 = 10, float a1 = 170);

    // A mirrored pair of boxes.
    void Pair(Part part, Vector3 centreRight, Vector3 size, Color tint = Color::white(),
              Quaternion rotation = Quaternion::identity());
    // A mirrored pair of round lamps facing along +Z (front) or -Z (back).
    void RoundPair(Part part, Vector3 centreRight, float radius, float depth, int segments = 10);
    void Beam(Part part, Vector3 a, Vector3 b, float thickness, Color tint = Color::white());
    void BeamPair(Part part, Vector3 aRight, Vector3 bRight, float thickness);
    void TubePair(Part part, Vector3 aRight, Vector3 bRight, float radius);
    void Box(Part part, Vector3 centre, Vector3 size, Color tint = Color::white(),
             Quaternion rotation = Quaternion::identity());

    // A wing on two struts. `wing` gets the blade and end plates, `struts` the posts.
    void Spoiler(float z, float y, float span, float chord, float strutHeight, Part wing, Part struts,
                 float pitch = -8);
    // Exhaust pipes pointing backwards at the right-hand tip (and its mirror when twin);
    // the smoke leaves from the right tip.
    void Exhaust(Vector3 tipRight, float radius, bool twin, float length = 0.22f);
    // A flat band over the hull's top (racing stripes), from zFrom to zTo.
    void Stripe(float xCentre, float halfWidth, float zFrom, float zTo, Part part = Part::Decal);
    void Mirrors(float z, float y, float x, Part part = Part::Paint);
    // Plain bumper bar across the car at one end.
    void Bumper(float z, float y, float halfWidth, float height, float depth, Part part = Part::Trim);

    CarModel& model() { return m_; }

private:
    CarModel& m_;
    std::vector<HullStation> hull_;
};

}  // namespace cargen
