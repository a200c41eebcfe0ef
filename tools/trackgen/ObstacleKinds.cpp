/*
 * Defines the moving obstacles and turns each into a template, an animation controller and sampled
 * poses. A kind is a set of pivots, each with boxes and one list of (time, value) keys, plus a
 * frame that stands still. The table is built once on first use. The clips and PoseAt read the
 * same keys through the same helpers, so the poses computed here follow what the animation plays.
 * Template and controller are tied together by object paths such as "Fly/Pivot", which have to
 * agree.
 */
#include "tools/trackgen/ObstacleKinds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "tools/trackgen/Materials.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Nearest multiple of `unit`: 1.23456 with unit 1e-3 becomes 1.235. Keys are rounded here so that
// code sampling them sees the values the clip stores.
float Round(double v, double unit) { return static_cast<float>(std::round(v / unit) * unit); }

// Eases from 0 to 1 with no speed at either end: 0.25 gives 0.0625 * 2.5 = 0.156. Input outside
// 0..1 is clamped.
double Smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Keys at `samples` even steps of the cycle plus the given breakpoints (where a motion
// holds still, so the linear keys are exact there).
std::vector<std::pair<float, float>> MakeKeys(float clipLength, int samples, const std::function<double(double)>& value,
                                              std::vector<double> breakpoints = {}) {
    std::vector<double> phases;
    // Both ends are included, so the keys run from time 0 to the clip's full length.
    for (int i = 0; i <= samples; ++i) phases.push_back(static_cast<double>(i) / samples);
    phases.insert(phases.end(), breakpoints.begin(), breakpoints.end());
    std::sort(phases.begin(), phases.end());
    std::vector<std::pair<float, float>> keys;
    for (double p : phases) {
        float t = Round(p * clipLength, 1e-4);
        // Breakpoints often fall on an even step, as 0.30 does on step 18 of 60. Comparing the
        // rounded times drops the double and keeps key times strictly rising. The phases must be
        // sorted before this.
        if (!keys.empty() && t <= keys.back().first) continue;
        keys.emplace_back(t, Round(value(p), 1e-3));
    }
    return keys;
}

// Raised forward, slammed down onto the road, rested, lifted back.
std::vector<std::pair<float, float>> HammerKeys(float clipLength, double slamStart, double slamEnd, double liftStart) {
    // Degrees about x. The fall follows 1 - t * t, so it gathers speed until it hits: with a slam
    // from 0.30 to 0.42, phase 0.36 gives t = 0.5 and -75 degrees. The lift ends back at -100 at
    // phase 1, which is where the next cycle starts.
    const double raised = -100;
    auto f = [=](double p) {
        if (p <= slamStart) return raised;
        if (p <= slamEnd) {
            double t = (p - slamStart) / (slamEnd - slamStart);
            return raised * (1 - t * t);
        }
        if (p <= liftStart) return 0.0;
        return raised * Smooth((p - liftStart) / (1 - liftStart));
    };
    return MakeKeys(clipLength, 60, f, {slamStart, slamEnd, liftStart});
}

// At 0 degrees the arm hangs straight down from 7.6. The head's centre is then at 1.2 and its
// underside at 0.2, just clear of height 0. Changing the pivot height, arm or head means working
// this out again.
Pivot HammerPivot(float clipLength, double slamStart, double slamEnd, double liftStart, float headDepth) {
    Pivot p;
    p.name = "Pivot";
    p.position = {0, 7.6f, 0};
    p.motion = Pivot::Motion::RotateX;
    p.keys = HammerKeys(clipLength, slamStart, slamEnd, liftStart);
    p.parts.push_back({"Arm", {0, -2.7f, 0}, {0.6f, 5.4f, 0.6f}, Materials::kSteel});
    p.parts.push_back({"Head", {0, -6.4f, 0}, {10.0f, 2.0f, headDepth}, Materials::kHazard});
    return p;
}

// Two posts with a beam resting on their tops. The extra 0.7 in the beam's length is one post
// width, which brings its ends flush with the outer faces.
std::vector<BoxPart> Gantry(float halfSpan, float height) {
    return {{"PostL", {-halfSpan, height * 0.5f, 0}, {0.7f, height, 0.7f}, Materials::kFrame},
            {"PostR", {halfSpan, height * 0.5f, 0}, {0.7f, height, 0.7f}, Materials::kFrame},
            {"Beam", {0, height + 0.3f, 0}, {2 * halfSpan + 0.7f, 0.6f, 0.8f}, Materials::kFrame}};
}

Pivot PendulumPivot(const std::string& name, float clipLength, float z, double amplitude, double sign) {
    Pivot p;
    p.name = name;
    p.position = {0, 9.6f, z};
    p.motion = Pivot::Motion::RotateZ;
    // A full sine swing: the bob passes the middle at phases 0 and 0.5 and is furthest out at 0.25
    // and 0.75. `sign` mirrors the swing. At the lowest point the bob's underside is 9.6 - 8.0 -
    // 1.2 = 0.4 up.
    p.keys = MakeKeys(clipLength, 64, [=](double ph) { return sign * amplitude * std::sin(2 * kPi * ph); });
    p.parts.push_back({"Rod", {0, -3.6f, 0}, {0.35f, 7.2f, 0.35f}, Materials::kSteel});
    p.parts.push_back({"Bob", {0, -8.0f, 0}, {2.4f, 2.4f, 2.4f}, Materials::kHazard});
    return p;
}

Pivot WallPivot(float clipLength, float width, float travel) {
    Pivot p;
    p.name = "Pivot";
    p.position = {0, 0, 0};
    p.motion = Pivot::Motion::SlideX;
    // Starts at -travel, crosses the middle at phase 0.25, reaches +travel at 0.5 and comes back.
    // The cosine slows the wall at both ends.
    p.keys = MakeKeys(clipLength, 64, [=](double ph) { return -travel * std::cos(2 * kPi * ph); });
    p.parts.push_back({"Wall", {0, 1.5f, 0}, {width, 2.8f, 1.0f}, Materials::kHazard});
    return p;
}

Pivot BarPivot(float clipLength, int arms) {
    Pivot p;
    p.name = "Pivot";
    p.position = {0, 5.5f, 0};
    p.motion = Pivot::Motion::RotateZ;
    // A bar looks the same after half a turn, a cross after a quarter: one cycle is that much.
    const double turn = arms == 2 ? 90 : 180;
    // The turn is linear in the phase, so a few keys describe it exactly and more would add
    // nothing.
    p.keys = MakeKeys(clipLength, 8, [=](double ph) { return turn * ph; });
    p.parts.push_back({"Bar", {0, 0, 0}, {11.4f, 0.8f, 0.8f}, Materials::kHazard});
    if (arms == 2) p.parts.push_back({"Bar2", {0, 0, 0}, {0.8f, 11.4f, 0.8f}, Materials::kHazardDark});
    return p;
}

Pivot DoorPivot(const std::string& name, float clipLength, float side) {
    // Closed, opening, open, closing; the doors meet on the centre line.
    auto open = [](double ph) {
        if (ph <= 0.25) return 0.0;
        if (ph <= 0.45) return Smooth((ph - 0.25) / 0.2);
        if (ph <= 0.80) return 1.0;
        return 1.0 - Smooth((ph - 0.80) / 0.2);
    };
    // Each door is 5.9 wide with its centre 2.95 to its side, so its inner edge lies at x = 0
    // while shut. It slides 6.8 outwards, which puts that edge at 6.8 when fully open.
    Pivot p;
    p.name = name;
    p.position = {0, 0, 0};
    p.motion = Pivot::Motion::SlideX;
    // The three breakpoints put keys exactly where a hold begins or ends. With even steps alone,
    // the linear keys would round those corners off.
    p.keys = MakeKeys(clipLength, 64, [=](double ph) { return side * 6.8 * open(ph); }, {0.25, 0.45, 0.80});
    p.parts.push_back({"Door", {side * 2.95f, 1.5f, 0}, {5.9f, 2.8f, 0.9f}, side < 0 ? Materials::kHazard : Materials::kHazardDark});
    return p;
}

// Everything here starts at z = 0.5 or beyond, while the bar reaches only to z = 0.4, so the bar
// turns clear of its mounting. The axle runs from the hub out to the post.
std::vector<BoxPart> BarFrame() {
    return {{"Post", {7.2f, 3.0f, 0.9f}, {0.8f, 6.0f, 0.8f}, Materials::kFrame},
            {"Axle", {3.8f, 5.5f, 0.9f}, {6.8f, 0.45f, 0.45f}, Materials::kSteel},
            {"Hub", {0, 5.5f, 0.75f}, {1.2f, 1.2f, 0.5f}, Materials::kFrame}};
}

std::vector<BoxPart> WallFrame(float halfSpan) {
    return {{"Rail", {0, 0.03f, 0}, {2 * halfSpan - 1.0f, 0.06f, 0.5f}, Materials::kSteel},
            {"StopL", {-halfSpan, 1.2f, 0}, {0.8f, 2.4f, 1.4f}, Materials::kFrame},
            {"StopR", {halfSpan, 1.2f, 0}, {0.8f, 2.4f, 1.4f}, Materials::kFrame}};
}

// A block held above the road drops onto it, rests, and is winched back up.
Pivot CrusherPivot(float clipLength, double dropStart, double dropEnd, double liftStart, double liftEnd, float width) {
    // Height of the lift. The drop speeds up as the hammer's does: halfway through its time the
    // block is still at 4.6 * 0.75 = 3.45. At 0 its underside is at height 0.
    const double raised = 4.6;
    auto f = [=](double p) {
        if (p <= dropStart) return raised;
        if (p <= dropEnd) {
            double t = (p - dropStart) / (dropEnd - dropStart);
            return raised * (1 - t * t);
        }
        if (p <= liftStart) return 0.0;
        if (p <= liftEnd) return raised * Smooth((p - liftStart) / (liftEnd - liftStart));
        // Held up from liftEnd to the end of the cycle, at the height the next cycle starts from,
        // so the loop has no jump.
        return raised;
    };
    Pivot p;
    p.name = "Pivot";
    p.position = {0, 0, 0};
    p.motion = Pivot::Motion::SlideY;
    p.keys = MakeKeys(clipLength, 60, f, {dropStart, dropEnd, liftStart, liftEnd});
    p.parts.push_back({"Block", {0, 1.25f, 0}, {width, 2.5f, 3.2f}, Materials::kHazard});
    // The teeth sit against the block's front and back faces, 1.6 from its middle, and move with
    // it as parts of the same pivot.
    p.parts.push_back({"Teeth", {0, 0.2f, 1.75f}, {width - 0.6f, 0.4f, 0.3f}, Materials::kHazardDark});
    p.parts.push_back({"Teeth2", {0, 0.2f, -1.75f}, {width - 0.6f, 0.4f, 0.3f}, Materials::kHazardDark});
    return p;
}

// A beam across the road that is switched on and off; `on` lists the (from, to) phases
// it burns.
Pivot LaserPivot(const std::string& name, float clipLength, float z, std::vector<std::pair<double, double>> on,
                 float halfSpan = 5.9f, float x = 0) {
    Pivot p;
    p.name = name;
    p.position = {x, 0, z};
    p.motion = Pivot::Motion::Blink;
    std::vector<std::pair<double, double>> edges;  // phase, value
    // A burn that spans the end of the cycle is passed as two ranges, one from 0 and one up to 1.
    // For {0, 0.28} and {0.78, 1} in a 3 second clip the keys are 0 on, 0.84 off, 2.34 on and 3
    // on.
    bool startsOn = false;
    for (auto [a, b] : on) {
        // A range starting at 0 adds no edge, as the first key already carries that state. One
        // that ends at 1 needs no switch-off.
        if (a <= 0) startsOn = true;
        else edges.emplace_back(a, 1);
        if (b < 1) edges.emplace_back(b, 0);
    }
    // Ranges may be given in any order. At equal phases the off edge sorts before the on edge, so
    // StepKeys reads two touching ranges as one burn.
    std::sort(edges.begin(), edges.end());
    p.keys.emplace_back(0.0f, startsOn ? 1.0f : 0.0f);
    for (auto [ph, v] : edges) p.keys.emplace_back(Round(ph * clipLength, 1e-4), static_cast<float>(v));
    // Repeats the last state at the clip's end, so the keys cover the whole length without adding
    // a switch.
    p.keys.emplace_back(clipLength, p.keys.back().second);
    for (float y : {0.55f, 1.25f})
        p.parts.push_back({y < 1 ? "BeamLow" : "BeamHigh", {0, y, 0}, {2 * halfSpan, 0.22f, 0.22f}, Materials::kLaser});
    return p;
}

// Emitters are 0.6 wide, so with the default span their inner faces stand at 6.2 - 0.3 = 5.9,
// where the default beams end. Change both defaults together. The running number keeps names
// distinct when there are several gates.
std::vector<BoxPart> LaserFrame(std::initializer_list<float> zs, float halfSpan = 6.2f) {
    std::vector<BoxPart> frame;
    int i = 0;
    for (float z : zs) {
        const std::string n = std::to_string(++i);
        frame.push_back({"EmitterL" + n, {-halfSpan, 1.1f, z}, {0.6f, 2.2f, 0.6f}, Materials::kFrame});
        frame.push_back({"EmitterR" + n, {halfSpan, 1.1f, z}, {0.6f, 2.2f, 0.6f}, Materials::kFrame});
        frame.push_back({"LensL" + n, {-halfSpan, 2.35f, z}, {0.8f, 0.3f, 0.8f}, Materials::kLaser});
        frame.push_back({"LensR" + n, {halfSpan, 2.35f, z}, {0.8f, 0.3f, 0.8f}, Materials::kLaser});
    }
    return frame;
}

// A ram that shoots out of a housing beside the road, holds, and draws back slowly.
Pivot PistonPivot(const std::string& name, float clipLength, float side, float z, double strike) {
    const double reach = 6.6;  // head from beside the road to just past the centre line
    auto out = [=](double p) {
        // Phase since the strike, wrapped into 0..1 so that a stroke may run past the end of the
        // cycle. With strike 0.65, phase 0.05 gives -0.6, and subtracting the floor of -1 makes it
        // 0.4, the end of the draw back.
        double q = p - strike;
        q -= std::floor(q);
        if (q <= 0.07) return Smooth(q / 0.07);
        if (q <= 0.17) return 1.0;
        if (q <= 0.40) return 1.0 - Smooth((q - 0.17) / 0.23);
        return 0.0;
    };
    std::vector<double> breaks;
    // Breakpoints wrap the same way: 0.65 + 0.40 becomes 0.05. Left above 1, they would put keys
    // past the clip's end.
    for (double q : {0.0, 0.07, 0.17, 0.40}) breaks.push_back(std::fmod(strike + q, 1.0));
    Pivot p;
    p.name = name;
    p.position = {side * 8.6f, 0, z};
    p.motion = Pivot::Motion::SlideX;
    // The minus sign sends the ram from its own side towards the middle. Its centre goes from 8.6
    // to 2.0, and with half a head of 2.2 the front face stops 0.2 beyond the centre line.
    p.keys = MakeKeys(clipLength, 80, [=](double ph) { return -side * reach * out(ph); }, breaks);
    p.parts.push_back({"Head", {0, 1.2f, 0}, {4.4f, 2.2f, 2.0f}, side < 0 ? Materials::kHazard : Materials::kHazardDark});
    // Begins at the head's back face, 2.2 behind its centre, and travels with it.
    p.parts.push_back({"Rod", {side * 4.2f, 1.2f, 0}, {4.0f, 0.6f, 0.6f}, Materials::kSteel});
    return p;
}

// Each pair is (side, z) and must repeat what the matching PistonPivot was given, or the ram would
// not line up with its housing.
std::vector<BoxPart> PistonFrame(std::initializer_list<std::pair<float, float>> housings) {
    std::vector<BoxPart> frame;
    int i = 0;
    for (auto [side, z] : housings) {
        const std::string n = std::to_string(++i);
        frame.push_back({"Housing" + n, {side * 11.4f, 1.4f, z}, {3.4f, 2.8f, 2.8f}, Materials::kFrame});
        frame.push_back({"Lamp" + n, {side * 11.4f, 3.0f, z}, {1.0f, 0.4f, 1.0f}, Materials::kHazardDark});
    }
    return frame;
}

// A drum with an eight-sided rim, rolled from one verge to the other and back.
Pivot RollerPivot(const std::string& name, float clipLength, float z, float phase, float sign) {
    Pivot p;
    p.name = name;
    p.position = {0, 1.75f, z};
    p.motion = Pivot::Motion::RollX;
    // Distance that counts as the radius when the slide is turned into degrees. It lies about
    // midway between the rim's flats at 1.2 and its corners at 1.70, because an eight-sided drum
    // has no single radius.
    p.rollRadius = 1.45f;
    // `phase` shifts the start within the cycle and `sign` mirrors the path. With 0 and 1 the drum
    // starts at 8.4, is in the middle at phase 0.25 and at -8.4 at 0.5.
    p.keys = MakeKeys(clipLength, 96, [=](double ph) { return sign * 8.4 * std::cos(2 * kPi * (ph + phase)); });
    p.parts.push_back({"Rim", {0, 0, 0}, {2.4f, 2.4f, 3.0f}, Materials::kHazard});
    BoxPart rim2{"Rim2", {0, 0, 0}, {2.4f, 2.4f, 2.6f}, Materials::kHazardDark};
    // A second square turned by 45 degrees gives the eight corners. They reach 1.70 from the axis,
    // just under the axis height of 1.75, so the drum clears height 0 at any angle.
    rim2.roll = 45;
    p.parts.push_back(rim2);
    return p;
}

// The buffers' inner faces stand at 10.8, beyond the 8.4 + 1.70 = 10.1 that the drum's corners can
// reach.
std::vector<BoxPart> RollerFrame(float z) {
    return {{"RailNear", {0, 0.03f, z - 1.7f}, {21.0f, 0.06f, 0.3f}, Materials::kSteel},
            {"RailFar", {0, 0.03f, z + 1.7f}, {21.0f, 0.06f, 0.3f}, Materials::kSteel},
            {"BufferL", {-11.2f, 1.0f, z}, {0.8f, 2.0f, 4.0f}, Materials::kFrame},
            {"BufferR", {11.2f, 1.0f, z}, {0.8f, 2.0f, 4.0f}, Materials::kFrame}};
}

// One leaf of a gate hinged beside the road: across its half of the road while shut, swung
// down the verge to open.
Pivot SwingGatePivot(const std::string& name, float clipLength, float side, double delay) {
    auto open = [=](double ph) {
        // The phase is shifted but not wrapped: before `delay` it is negative, which counts as
        // shut. The delay may be at most 0.14, so that 0.86 + delay still falls within the cycle
        // and the leaf is shut again when it loops. With 0.06 the leaf opens from 0.26 to 0.44.
        ph -= delay;
        if (ph <= 0.20) return 0.0;
        if (ph <= 0.38) return Smooth((ph - 0.20) / 0.18);
        if (ph <= 0.70) return 1.0;
        if (ph <= 0.86) return 1.0 - Smooth((ph - 0.70) / 0.16);
        return 0.0;
    };
    Pivot p;
    p.name = name;
    p.position = {side * 7.0f, 0, 0};
    p.motion = Pivot::Motion::RotateY;
    // Turning the free end downstream: the leaf ends up along the verge, ahead of the cars.
    p.keys = MakeKeys(clipLength, 72, [=](double ph) { return side * 90.0 * open(ph); },
                      {0.20 + delay, 0.38 + delay, 0.70 + delay, 0.86 + delay});
    // Part centres are measured from the hinge at side * 7.0. A leaf 7 long, centred 3.5 inwards,
    // therefore ends at x = 0 when shut, where the other leaf meets it.
    p.parts.push_back({"Leaf", {-side * 3.5f, 1.3f, 0}, {7.0f, 1.2f, 0.7f}, side < 0 ? Materials::kHazard : Materials::kHazardDark});
    p.parts.push_back({"Brace", {-side * 3.5f, 0.5f, 0}, {6.4f, 0.4f, 0.6f}, side < 0 ? Materials::kHazardDark : Materials::kHazard});
    return p;
}

std::vector<BoxPart> SwingGateFrame() {
    return {{"HingeL", {-7.0f, 1.6f, 0}, {1.0f, 3.2f, 1.0f}, Materials::kFrame},
            {"CapL", {-7.0f, 3.4f, 0}, {1.3f, 0.4f, 1.3f}, Materials::kHazardDark},
            {"HingeR", {7.0f, 1.6f, 0}, {1.0f, 3.2f, 1.0f}, Materials::kFrame},
            {"CapR", {7.0f, 3.4f, 0}, {1.3f, 0.4f, 1.3f}, Materials::kHazardDark}};
}

// A paddle on an arm turning about a shaft hung over the middle of the road, balanced by a
// weight that stays above the cars.
Pivot CarouselPivot(float clipLength, float radius) {
    Pivot p;
    p.name = "Pivot";
    p.position = {0, 6.6f, 0};
    p.motion = Pivot::Motion::RotateY;
    // A full turn is needed here, unlike for the bar, because the paddle hangs on one side only
    // and looks the same again only after 360 degrees.
    p.keys = MakeKeys(clipLength, 8, [](double ph) { return 360 * ph; });
    // Runs from 2.6 behind the shaft to radius + 0.6, flush with the paddle's outer face, whatever
    // the radius.
    p.parts.push_back({"Arm", {0.5f * radius - 1.0f, 0, 0}, {radius + 3.2f, 0.5f, 0.5f}, Materials::kSteel});
    // The paddle's underside is at 6.6 - 3.4 - 2.6 = 0.6, whereas the weight's stays at 5.3.
    p.parts.push_back({"Paddle", {radius, -3.4f, 0}, {1.2f, 5.2f, 1.6f}, Materials::kHazard});
    p.parts.push_back({"Weight", {-2.4f, -0.6f, 0}, {1.4f, 1.4f, 1.4f}, Materials::kHazardDark});
    return p;
}

std::vector<BoxPart> CarouselFrame() {
    std::vector<BoxPart> frame = Gantry(7.0f, 8.4f);
    // Hangs from the underside of the beam at 8.4, so its height depends on the value passed to
    // Gantry.
    frame.push_back({"Shaft", {0, 7.75f, 0}, {0.5f, 1.3f, 0.5f}, Materials::kSteel});
    return frame;
}

// Fills the fields common to all kinds; pivots and frame are added by the caller. `knockSide` is
// +1 or -1 and picks the direction in which the knock-off clips throw the obstacle.
ObstacleKind Kind(const char* name, const char* family, float clipLength, int firstBigLevel, float knockSide) {
    ObstacleKind k;
    k.name = name;
    k.family = family;
    k.clipLength = clipLength;
    k.firstBigLevel = firstBigLevel;
    k.knockSide = knockSide;
    return k;
}

// Cycle lengths are set so that at playback speed 1.25 (the fastest the difficulty curve
// asks for) every lane still has a fair window for the quickest opponents.
std::vector<ObstacleKind> BuildKinds() {
    // Kinds are listed by rising firstBigLevel. Each passes its own k.clipLength to its pivots, so
    // that their keys span exactly the length CycleClip writes.
    std::vector<ObstacleKind> kinds;
    {
        ObstacleKind k = Kind("Hammer", "Hammer", 2.9f, 0, 1);
        k.pivots.push_back(HammerPivot(k.clipLength, 0.30, 0.42, 0.56, 2.2f));
        k.frame = Gantry(6.4f, 7.3f);
        kinds.push_back(k);
    }
    {
        ObstacleKind k = Kind("Pendulum", "Pendulum", 3.5f, 3, -1);
        k.pivots.push_back(PendulumPivot("Pivot", k.clipLength, 0, 60, 1));
        k.frame = Gantry(6.8f, 9.6f);
        kinds.push_back(k);
    }
    {
        ObstacleKind k = Kind("SlidingWall", "SlidingWall", 3.3f, 7, 1);
        k.pivots.push_back(WallPivot(k.clipLength, 3.0f, 7.4f));
        k.frame = WallFrame(10.0f);
        kinds.push_back(k);
    }
    {
        ObstacleKind k = Kind("RotatingBar", "RotatingBar", 2.4f, 13, -1);
        k.pivots.push_back(BarPivot(k.clipLength, 1));
        k.frame = BarFrame();
        kinds.push_back(k);
    }
    {
        ObstacleKind k = Kind("SlidingDoors", "SlidingWall", 3.4f, 20, 1);
        // Both doors share one timing and differ only in side, so they part and meet together.
        k.pivots.push_back(DoorPivot("PivotL", k.clipLength, -1));
        k.pivots.push_back(DoorPivot("PivotR", k.clipLength, 1));
        k.frame = WallFrame(13.6f);
        kinds.push_back(k);
    }
    {
        ObstacleKind k = Kind("HammerHeavy", "Hammer", 3.6f, 28, 1);
        // Stays down longer than the plain hammer: 0.24 of 3.6 seconds is 0.86 seconds, against
        // 0.14 of 2.9, or 0.41 seconds.
        k.pivots.push_back(HammerPivot(k.clipLength, 0.30, 0.40, 0.64, 2.8f));
        k.frame = Gantry(6.4f, 7.3f);
        kinds.push_back(k);
    }
    {
        ObstacleKind k = Kind("SlidingWallWide", "SlidingWall", 3.6f, 36, -1);
        k.pivots.push_back(WallPivot(k.clipLength, 4.4f, 8.1f));
        k.frame = WallFrame(11.2f);
        kinds.push_back(k);
    }
    {
        // Two gates a few metres apart, burning in turns: the gap between them is short.
        ObstacleKind k = Kind("LaserGate", "LaserGate", 3.0f, 44, 1);
        // The beams overlap from 0.12 to 0.28, and both are dark from 0.46 to 0.78, which is 0.96
        // seconds at normal speed.
        k.pivots.push_back(LaserPivot("BeamNear", k.clipLength, -1.5f, {{0.0, 0.28}, {0.78, 1.0}}));
        k.pivots.push_back(LaserPivot("BeamFar", k.clipLength, 1.5f, {{0.12, 0.46}}));
        k.frame = LaserFrame({-1.5f, 1.5f});
        kinds.push_back(k);
    }
    {
        ObstacleKind k = Kind("PendulumHeavy", "Pendulum", 3.8f, 50, 1);
        Pivot p = PendulumPivot("Pivot", k.clipLength, 0, 64, 1);
        // Relies on PendulumPivot adding the bob last. The bigger bob is hung higher to keep the
        // same clearance: 9.6 - 7.7 - 1.5 = 0.4.
        p.parts.back().size = {3.0f, 3.0f, 3.0f};
        p.parts.back().center = {0, -7.7f, 0};
        k.pivots.push_back(p);
        k.frame = Gantry(6.8f, 9.6f);
        kinds.push_back(k);
    }
    {
        ObstacleKind k = Kind("Crusher", "Crusher", 3.0f, 56, 1);
        // Drops within 0.07 of the cycle, 0.21 seconds, rests for 0.45 seconds and takes about a
        // second to rise.
        k.pivots.push_back(CrusherPivot(k.clipLength, 0.30, 0.37, 0.52, 0.86, 10.6f));
        k.frame = Gantry(6.6f, 8.2f);
        kinds.push_back(k);
    }
    {
        ObstacleKind k = Kind("RotatingCross", "RotatingBar", 3.1f, 64, 1);
        k.pivots.push_back(BarPivot(k.clipLength, 2));
        k.frame = BarFrame();
        kinds.push_back(k);
    }
    {
        // Rams from both sides, a few metres apart, striking half a cycle apart.
        ObstacleKind k = Kind("Piston", "Piston", 3.8f, 70, -1);
        k.pivots.push_back(PistonPivot("PistonL", k.clipLength, -1, -1.4f, 0.15));
        k.pivots.push_back(PistonPivot("PistonR", k.clipLength, 1, 1.4f, 0.65));
        k.frame = PistonFrame({{-1.0f, -1.4f}, {1.0f, 1.4f}});
        kinds.push_back(k);
    }
    {
        ObstacleKind k = Kind("SwingGate", "SwingGate", 3.8f, 78, 1);
        // The right leaf lags a little behind the left one.
        k.pivots.push_back(SwingGatePivot("LeafL", k.clipLength, -1, 0.0));
        // Its opening and closing both come 0.06 * 3.8 = 0.23 seconds after the left leaf's.
        k.pivots.push_back(SwingGatePivot("LeafR", k.clipLength, 1, 0.06));
        k.frame = SwingGateFrame();
        kinds.push_back(k);
    }
    {
        ObstacleKind k = Kind("Roller", "Roller", 3.6f, 85, -1);
        k.pivots.push_back(RollerPivot("Pivot", k.clipLength, 0, 0, 1));
        k.frame = RollerFrame(0);
        kinds.push_back(k);
    }
    {
        ObstacleKind k = Kind("Carousel", "Carousel", 5.0f, 94, -1);
        k.pivots.push_back(CarouselPivot(k.clipLength, 4.2f));
        k.frame = CarouselFrame();
        kinds.push_back(k);
    }
    {
        // Two drums a few metres apart rolling against each other.
        ObstacleKind k = Kind("RollerPair", "Roller", 4.0f, 103, 1);
        k.pivots.push_back(RollerPivot("RollerNear", k.clipLength, -1.7f, 0, 1));
        // The opposite sign starts this drum at -8.4 while the near one is at 8.4, so both cross
        // the middle at the same moments, phases 0.25 and 0.75.
        k.pivots.push_back(RollerPivot("RollerFar", k.clipLength, 1.7f, 0, -1));
        k.frame = RollerFrame(-1.7f);
        for (BoxPart b : RollerFrame(1.7f)) {
            // Both frames come from the same function, so the second set is renamed to keep part
            // names distinct.
            b.name += "2";
            k.frame.push_back(b);
        }
        kinds.push_back(k);
    }
    return kinds;
}

// Degrees a rolling pivot has turned after sliding `v` metres, rounded as the clip stores it.
float RollDegrees(const Pivot& p, float v) { return Round(-v / p.rollRadius * 180.0 / kPi, 1e-3); }

// The pivot's local rotation as the clip writes it (Euler degrees).
Vector3 PivotEuler(const Pivot& p, float v) {
    switch (p.motion) {
        case Pivot::Motion::RotateX: return {v, 0, 0};
        case Pivot::Motion::RotateY: return {0, v, 0};
        case Pivot::Motion::RotateZ: return {0, 0, v};
        // Rolling towards +x turns the drum by a negative angle about z: a slide of 1.45, one
        // radius, gives about -57.3 degrees.
        case Pivot::Motion::RollX: return {0, 0, RollDegrees(p, v)};
        case Pivot::Motion::SlideX:
        case Pivot::Motion::SlideY:
        case Pivot::Motion::Blink: break;
    }
    // Sliding and blinking pivots never turn.
    return {0, 0, 0};
}

// Slides are offsets from the pivot's resting place, whereas the clip needs absolute local
// positions, so the two are added here for clip, template and PoseAt alike.
Vector3 PivotPosition(const Pivot& p, float v) {
    switch (p.motion) {
        case Pivot::Motion::SlideX:
        case Pivot::Motion::RollX: return p.position + Vector3{v, 0, 0};
        case Pivot::Motion::SlideY: return p.position + Vector3{0, v, 0};
        default: return p.position;
    }
}

// Moves and Turns decide which curves and fields a pivot gets. RollX is in both, since it slides
// and turns, and Blink is in neither.
bool Moves(const Pivot& p) {
    return p.motion == Pivot::Motion::SlideX || p.motion == Pivot::Motion::SlideY || p.motion == Pivot::Motion::RollX;
}
bool Turns(const Pivot& p) {
    return p.motion == Pivot::Motion::RotateX || p.motion == Pivot::Motion::RotateY ||
           p.motion == Pivot::Motion::RotateZ || p.motion == Pivot::Motion::RollX;
}

// The key in force at `time` for curves the animator holds from key to key.
float StepKeys(const std::vector<std::pair<float, float>>& keys, float time) {
    // Without keys the value is 0, which for a blinking pivot means dark.
    if (keys.empty()) return 0;
    float v = keys.front().second;
    for (const auto& [t, value] : keys) {
        // A key already counts at its own time, so a beam switched on at 2.34 burns at 2.34.
        // Before the first key its value holds.
        if (t > time) break;
        v = value;
    }
    return v;
}

// Builds one box object. Only parts of a pivot get the "barrier" tag and a collider, which has the
// same size as the visible box; frame parts are drawn but carry neither.
Json Box(const BoxPart& b, bool moving) {
    Json o = Json::Object();
    o.Set("name", b.name);
    if (moving) o.Set("tag", "barrier");
    o.Set("position", Json::Vec(b.center));
    if (b.roll != 0) o.Set("rotation", Json::Vec({0, 0, b.roll}));
    Json comps = Json::Array();
    Json mf = Json::Object();
    mf.Set("type", "MeshFilter");
    mf.Set("primitive", b.primitive);
    mf.Set("size", Json::Vec(b.size));
    comps.Add(std::move(mf));
    Json mr = Json::Object();
    mr.Set("type", "MeshRenderer");
    mr.Set("material", b.material);
    comps.Add(std::move(mr));
    if (moving) {
        Json bc = Json::Object();
        bc.Set("type", "BoxCollider");
        bc.Set("size", Json::Vec(b.size));
        comps.Add(std::move(bc));
    }
    o.Set("components", std::move(comps));
    return o;
}

// One key in clip form: an array of the time and a vector.
Json Key(float time, Vector3 v) {
    Json k = Json::Array();
    k.Add(Json::Number(time, 4));
    k.Add(Json::Vec(v));
    return k;
}

Json Curve(const std::string& path, const char* property, Json keys) {
    Json c = Json::Object();
    c.Set("path", path);
    c.Set("property", property);
    c.Set("keys", std::move(keys));
    return c;
}

Json KnockOffClip(const ObstacleKind& kind, int which) {
    // The two clips mirror each other. With knockSide 1, clip 1 ends at x = -13 and clip 2 at x =
    // 13.
    const float side = (which == 1 ? 1.0f : -1.0f) * kind.knockSide;
    const float length = 0.9f;
    Json clip = Json::Object();
    clip.Set("name", kind.name + "ZhuangFei" + std::to_string(which));
    clip.Set("length", Json::Number(length, 4));
    clip.Set("loop", false);
    Json curves = Json::Array();
    Json pos = Json::Array();
    // Starts from zero because the template gives "Fly" no offset or rotation, so the throw begins
    // without a jump.
    pos.Add(Key(0, {0, 0, 0}));
    pos.Add(Key(0.45f, {-7 * side, 9, 11}));
    pos.Add(Key(length, {-13 * side, 12, 22}));
    // Moves "Fly", the parent of all pivots, so the moving parts leave together while the frame
    // stays.
    curves.Add(Curve("Fly", "localPosition", std::move(pos)));
    Json rot = Json::Array();
    rot.Add(Key(0, {0, 0, 0}));
    rot.Add(Key(length, {-250, 40 * side, 140 * side}));
    curves.Add(Curve("Fly", "localRotation", std::move(rot)));
    clip.Set("curves", std::move(curves));
    Json events = Json::Array();
    Json e = Json::Object();
    // Fires at the very end of the throw, and each clip names a function of its own.
    e.Set("time", Json::Number(length, 4));
    e.Set("function", which == 1 ? "BeiZhuangFei1" : "BeiZhuangFei2");
    events.Add(std::move(e));
    clip.Set("events", std::move(events));
    return clip;
}

// Writes the looping motion: an on/off curve for a blinking pivot, and position, rotation or both
// for the others.
Json CycleClip(const ObstacleKind& kind) {
    Json clip = Json::Object();
    clip.Set("name", kind.name + "Cycle");
    clip.Set("length", Json::Number(kind.clipLength, 4));
    clip.Set("loop", true);
    Json curves = Json::Array();
    for (const Pivot& p : kind.pivots) {
        // Has to match the object names ObstacleTemplateJson writes below "Anim".
        const std::string path = "Fly/" + p.name;
        if (p.motion == Pivot::Motion::Blink) {
            Json keys = Json::Array();
            for (auto [t, v] : p.keys) {
                Json k = Json::Array();
                k.Add(Json::Number(t, 4));
                // The same 0.5 threshold as in PoseAt and in the template's starting state, so all
                // three agree on when a beam is lit.
                k.Add(Json(v > 0.5f));
                keys.Add(std::move(k));
            }
            curves.Add(Curve(path, "active", std::move(keys)));
            continue;
        }
        if (Moves(p)) {
            Json keys = Json::Array();
            for (auto [t, v] : p.keys) keys.Add(Key(t, PivotPosition(p, v)));
            curves.Add(Curve(path, "localPosition", std::move(keys)));
        }
        if (Turns(p)) {
            Json keys = Json::Array();
            // One rotation key for each slide key, which is why PoseAt interpolates a roll's
            // angles separately.
            for (auto [t, v] : p.keys) keys.Add(Key(t, PivotEuler(p, v)));
            curves.Add(Curve(path, "localRotation", std::move(keys)));
        }
    }
    clip.Set("curves", std::move(curves));
    return clip;
}

// Conditions are an array in the controller format; here it holds a single test.
Json Condition(const char* parameter, bool value) {
    Json c = Json::Object();
    c.Set("parameter", parameter);
    c.Set("value", value);
    Json a = Json::Array();
    a.Add(std::move(c));
    return a;
}

Json Transition(const char* from, const char* to, const char* parameter, bool value) {
    Json t = Json::Object();
    t.Set("from", from);
    t.Set("to", to);
    t.Set("conditions", Condition(parameter, value));
    return t;
}

}  // namespace

const std::vector<ObstacleKind>& ObstacleKinds() {
    // Built on the first call and never changed afterwards, so references and pointers into it
    // stay valid for the rest of the run.
    static const std::vector<ObstacleKind> kinds = BuildKinds();
    return kinds;
}

const ObstacleKind* FindObstacleKind(const std::string& name) {
    for (const ObstacleKind& k : ObstacleKinds())
        if (k.name == name) return &k;
    // Names match exactly, case included; callers have to handle null for an unknown one.
    return nullptr;
}

float SampleKeys(const std::vector<std::pair<float, float>>& keys, float time) {
    if (keys.empty()) return 0;
    if (time <= keys.front().first) return keys.front().second;
    if (time >= keys.back().first) return keys.back().second;
    // Finds the first key later than `time`. The two returns above guarantee that such a key
    // exists and has one before it. Between (0, 0) and (2, 10), time 0.5 gives u = 0.25 and the
    // value 2.5.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const std::pair<float, float>& k) { return t < k.first; });
    const auto& b = *it;
    const auto& a = *(it - 1);
    float span = b.first - a.first;
    float u = span > 0 ? (time - a.first) / span : 0.0f;
    return a.second + (b.second - a.second) * u;
}

// Lists the boxes of the moving parts at a fraction of the cycle, in the template root's space;
// the frame is not included. `out` is emptied first, so one vector can serve many calls. The
// fraction is not wrapped: outside 0..1 the first or last key holds.
void PoseAt(const ObstacleKind& kind, float fraction, std::vector<PartPose>& out) {
    out.clear();
    const float time = fraction * kind.clipLength;
    for (const Pivot& p : kind.pivots) {
        if (p.motion == Pivot::Motion::Blink) {
            // A dark beam adds no boxes, so the number of poses can change over the cycle.
            if (StepKeys(p.keys, time) < 0.5f) continue;
            for (const BoxPart& b : p.parts) {
                Quaternion r = Quaternion::Euler(0, 0, b.roll);
                // Poses hold half sizes, measured from the box's centre.
                out.push_back({p.position + b.center, r, b.size * 0.5f});
            }
            continue;
        }
        const float v = SampleKeys(p.keys, time);
        Vector3 euler = PivotEuler(p, v);
        if (p.motion == Pivot::Motion::RollX) {
            // The clip holds the turn as keys of its own; interpolate those, not the slide.
            std::vector<std::pair<float, float>> turn;
            turn.reserve(p.keys.size());
            for (auto [t, k] : p.keys) turn.emplace_back(t, RollDegrees(p, k));
            euler = {0, 0, SampleKeys(turn, time)};
        }
        const Quaternion r = Quaternion::Euler(euler.x, euler.y, euler.z);
        const Vector3 origin = PivotPosition(p, v);
        // The part's centre is turned about the pivot and then moved to the pivot's place. The
        // part's own roll applies first, within the turned pivot. A hammer head at 0 degrees ends
        // up at 7.6 - 6.4 = 1.2.
        for (const BoxPart& b : p.parts)
            out.push_back({origin + r * b.center, r * Quaternion::Euler(0, 0, b.roll), b.size * 0.5f});
    }
}

// Builds the object tree: the root holds "Anim" and "Frame", "Anim" holds "Fly", and "Fly" holds
// the pivots with their boxes. The animator sits on "Anim", so clip paths start at "Fly".
Json ObstacleTemplateJson(const ObstacleKind& kind) {
    Json root = Json::Object();
    root.Set("name", kind.name);
    root.Set("tag", "barrierParent");
    Json children = Json::Array();

    Json anim = Json::Object();
    anim.Set("name", "Anim");
    Json comps = Json::Array();
    Json animator = Json::Object();
    animator.Set("type", "Animator");
    animator.Set("controller", kind.TemplatePath());
    comps.Add(std::move(animator));
    Json ba = Json::Object();
    ba.Set("type", "BuarrierAnimator");
    ba.Set("animator", "Anim");
    // Both knock-offs refer to the same object, since either clip throws the whole of "Fly".
    ba.Set("beiZhuangFei1", "Anim/Fly");
    ba.Set("beiZhuangFei2", "Anim/Fly");
    comps.Add(std::move(ba));
    anim.Set("components", std::move(comps));

    Json fly = Json::Object();
    fly.Set("name", "Fly");
    Json pivots = Json::Array();
    for (const Pivot& p : kind.pivots) {
        // Placed at the cycle's first pose so nothing jumps on the first frame.
        float v = p.keys.empty() ? 0.0f : p.keys.front().second;
        Json pj = Json::Object();
        pj.Set("name", p.name);
        // A beam whose cycle begins dark starts inactive, matching the first key of its "active"
        // curve.
        if (p.motion == Pivot::Motion::Blink && v < 0.5f) pj.Set("active", false);
        pj.Set("position", Json::Vec(PivotPosition(p, v)));
        if (Turns(p)) pj.Set("rotation", Json::Vec(PivotEuler(p, v)));
        Json parts = Json::Array();
        for (const BoxPart& b : p.parts) parts.Add(Box(b, true));
        pj.Set("children", std::move(parts));
        pivots.Add(std::move(pj));
    }
    fly.Set("children", std::move(pivots));
    Json animChildren = Json::Array();
    animChildren.Add(std::move(fly));
    anim.Set("children", std::move(animChildren));
    children.Add(std::move(anim));

    // The frame sits beside "Anim" rather than under it, so neither the cycle nor a knock-off
    // moves it.
    Json frame = Json::Object();
    frame.Set("name", "Frame");
    Json frameParts = Json::Array();
    for (const BoxPart& b : kind.frame) frameParts.Add(Box(b, false));
    frame.Set("children", std::move(frameParts));
    children.Add(std::move(frame));

    root.Set("children", std::move(children));
    return root;
}

// Builds the state machine: "Cycle" loops by default, and each of two bool parameters leads to its
// own knock-off state and, once cleared, back again.
Json ObstacleControllerJson(const ObstacleKind& kind) {
    Json ctl = Json::Object();
    ctl.Set("name", kind.name);
    Json params = Json::Array();
    // These names are repeated in the transitions below and have to be spelled the same there.
    for (const char* p : {"zhuangfei1", "zhuangfei2"}) {
        Json pj = Json::Object();
        pj.Set("name", p);
        pj.Set("type", "bool");
        params.Add(std::move(pj));
    }
    ctl.Set("parameters", std::move(params));

    Json layer = Json::Object();
    layer.Set("name", "Base");
    layer.Set("defaultState", "Cycle");
    Json states = Json::Array();
    Json cycle = Json::Object();
    cycle.Set("name", "Cycle");
    cycle.Set("clip", CycleClip(kind));
    states.Add(std::move(cycle));
    for (int which : {1, 2}) {
        Json s = Json::Object();
        // Gives "ZhuangFei1" and "ZhuangFei2", the state names the transitions refer to.
        s.Set("name", "ZhuangFei" + std::to_string(which));
        s.Set("clip", KnockOffClip(kind, which));
        states.Add(std::move(s));
    }
    layer.Set("states", std::move(states));
    Json transitions = Json::Array();
    transitions.Add(Transition("Cycle", "ZhuangFei1", "zhuangfei1", true));
    transitions.Add(Transition("Cycle", "ZhuangFei2", "zhuangfei2", true));
    // Once BuarrierAnimator has hidden the part and cleared the parameter, the (now
    // invisible) cycle resumes, so the obstacle's advice stays periodic.
    transitions.Add(Transition("ZhuangFei1", "Cycle", "zhuangfei1", false));
    transitions.Add(Transition("ZhuangFei2", "Cycle", "zhuangfei2", false));
    layer.Set("transitions", std::move(transitions));
    Json layers = Json::Array();
    layers.Add(std::move(layer));
    ctl.Set("layers", std::move(layers));
    return ctl;
}
