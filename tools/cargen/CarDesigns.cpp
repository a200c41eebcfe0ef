/*
 * Builds the geometry of 24 cars out of hand-placed pieces. CarDesigns::Build picks a table entry
 * by id, wraps a fresh model in a CarBuilder, lets the entry's function add pieces through that
 * builder, then stores the entry's glow colour. The design functions keep no state of their own;
 * they change nothing but the model behind the builder. In their coordinates x runs sideways from
 * the centre line, y goes up and z points forward, so the nose lies at positive z and the tail at
 * negative z.
 */
#include "tools/cargen/CarDesigns.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "platform/render/MeshPrimitives.h"
#include "tools/cargen/CarBuilder.h"

namespace cargen {

namespace {

// Short names for the parts, which keep the long piece lists readable. A part decides which mesh
// of the model a piece joins, either through a builder call or directly as in b.model()[T], so
// changing the letter moves a piece to another mesh without altering its shape.
constexpr Part P = Part::Paint, G = Part::Glass, T = Part::Trim, C = Part::Chrome, H = Part::HeadLight,
               L = Part::TailLight, GL = Part::Glow, D = Part::Decal;
// Passed as the colour of Paint pieces where others pass white. The vents therefore stay in the
// Paint mesh and need no part of their own.
const Color kVent{0.45f, 0.45f, 0.47f, 1};  // painted vents and shut lines, darker than the paint

// Starts from a default WheelPlan and fills five fields, so anything else in the plan keeps its
// default. Front and rear plans are passed separately to Wheels, which lets a car have wider or
// taller rear tyres: Falcon pairs a 0.36 by 0.30 front with a 0.40 by 0.40 rear.
WheelPlan W(float radius, float width, const char* tyre, const char* rim, const char* material) {
    WheelPlan w;
    w.radius = radius;
    w.width = width;
    w.tyre = tyre;
    w.rim = rim;
    w.rimMaterial = material;
    return w;
}

// One cross-section of a body at position z, from height y0 up to y1, with hw measured from the
// centre line to the flank. The braces fill HullStation by position, so the order here must match
// its field order. Calls with four numbers get the common 0.8 and 0.55 profile. Every station list
// in the designs runs from the lowest z to the highest; keep that order when inserting one.
HullStation S(float z, float y0, float y1, float hw, float top = 0.8f, float shoulder = 0.55f) {
    return {z, y0, y1, hw, top, shoulder};
}

// Tilt in degrees about the sideways x axis. Mirroring a piece from left to right leaves such a
// tilt unchanged, so one value serves both sides of a Pair.
Quaternion Pitch(float deg) { return Quaternion::Euler(deg, 0, 0); }

// Checkered band along both flanks (the taxi's), alternating decal and trim squares.
void Checkers(CarBuilder& b, float x, float y, float z0, float z1, float size) {
    // Parity of i picks the colours, and the lower row swaps them, which gives the checker
    // pattern. A square is placed only if it fits whole: Lantern's run from -1.0 to 0.9 in steps
    // of 0.08 gets 23 columns and stops at 0.84, because the next would reach 0.92. The 1e-4 slack
    // keeps a last square that rounding of the summed z would push just past the end. The size
    // must be positive, or z would not advance.
    int i = 0;
    for (float z = z0; z + size <= z1 + 1e-4f; z += size, ++i) {
        b.Pair(i % 2 ? T : D, {x, y, z + size * 0.5f}, {0.02f, size, size});
        b.Pair(i % 2 ? D : T, {x, y - size, z + size * 0.5f}, {0.02f, size, size});
    }
}

// 0 Pebble: the starter hatchback, short, tall and round.
void Pebble(CarBuilder& b) {
    // The end stations are lower and narrower than their neighbours, which rounds off tail and
    // nose. Lamps, grilles and bumpers are placed by absolute numbers near these ends, at z -1.65
    // and 1.65 here, so changing the length means moving them too.
    b.Hull({S(-1.65f, 0.30f, 0.86f, 0.78f), S(-1.55f, 0.25f, 0.92f, 0.82f, 0.82f), S(-0.6f, 0.23f, 0.94f, 0.84f, 0.84f),
            S(0.6f, 0.23f, 0.90f, 0.84f, 0.84f), S(1.35f, 0.25f, 0.80f, 0.82f, 0.82f), S(1.65f, 0.32f, 0.66f, 0.76f, 0.8f)});
    b.Greenhouse({-1.45f, -1.30f, 0.25f, 0.85f, 1.42f, 0.62f});
    b.Wheels(1.05f, -1.05f, 0.80f, W(0.36f, 0.30f, "road", "hubcap", "RimSilver"), W(0.36f, 0.30f, "road", "hubcap", "RimSilver"));
    // Arches takes the same two axle positions as Wheels, and they must be changed together or the
    // arches no longer sit over the tyres. It is given no tyre radius, so keep it after Wheels.
    // The last two numbers are the arc in degrees; 0 to 180 is the usual half circle.
    b.Arches(1.05f, -1.05f, 0.80f, 0.03f, 0.30f, 0.07f, P, 0, 180);
    b.RoundPair(H, {0.55f, 0.52f, 1.64f}, 0.11f, 0.06f);
    b.Pair(L, {0.62f, 0.76f, -1.655f}, {0.16f, 0.14f, 0.04f});
    b.Bumper(1.67f, 0.34f, 0.80f, 0.14f, 0.12f);
    b.Bumper(-1.67f, 0.34f, 0.80f, 0.14f, 0.12f);
    // Surface details are centred slightly beyond the panel they sit on. This one spans z 1.64 to
    // 1.67 against a nose at 1.65, so it is sunk in by 0.01 and stands out by 0.02. With its face
    // exactly at 1.65 the two surfaces would coincide and flicker.
    b.Box(T, {0, 0.50f, 1.655f}, {0.52f, 0.1f, 0.03f});
    b.Mirrors(0.72f, 1.0f, 0.76f);
    b.Exhaust({0.45f, 0.27f, -1.75f}, 0.05f, false);
}

// 1 Sparrow: a tiny city car with a white roof and big round eyes.
void Sparrow(CarBuilder& b) {
    b.Hull({S(-1.45f, 0.28f, 0.90f, 0.72f, 0.85f), S(-1.38f, 0.24f, 0.96f, 0.76f, 0.86f), S(0.5f, 0.22f, 0.96f, 0.78f, 0.86f),
            S(1.15f, 0.24f, 0.86f, 0.76f, 0.86f), S(1.45f, 0.32f, 0.72f, 0.70f, 0.85f)});
    // A named Cabin is needed whenever a field beyond the six positional values changes, as with
    // the white roof here. Set such fields before calling Greenhouse, which receives the finished
    // Cabin.
    Cabin c{-1.36f, -1.28f, 0.35f, 0.95f, 1.52f, 0.62f};
    c.roofPart = D;
    b.Greenhouse(c);
    b.Wheels(0.92f, -0.92f, 0.74f, W(0.33f, 0.26f, "road", "hubcap", "RimWhite"), W(0.33f, 0.26f, "road", "hubcap", "RimWhite"));
    b.Arches(0.92f, -0.92f, 0.74f, 0.03f, 0.28f, 0.06f, P, 0, 180);
    b.RoundPair(H, {0.46f, 0.56f, 1.44f}, 0.14f, 0.06f);
    b.RoundPair(L, {0.58f, 0.80f, -1.45f}, 0.07f, 0.04f);
    b.Bumper(1.47f, 0.32f, 0.72f, 0.12f, 0.1f, D);
    b.Bumper(-1.47f, 0.32f, 0.72f, 0.12f, 0.1f, D);
    b.Box(T, {0, 0.40f, 1.455f}, {0.3f, 0.07f, 0.02f});
    b.Mirrors(0.85f, 1.02f, 0.70f);
    b.Exhaust({-0.42f, 0.26f, -1.52f}, 0.045f, false);
}

// 2 Cricket: an open beach buggy, roll cage, fat knobbly tyres, engine out back.
void Cricket(CarBuilder& b) {
    b.Hull({S(-1.5f, 0.44f, 0.78f, 0.66f, 0.9f, 0.5f), S(-1.2f, 0.40f, 0.84f, 0.72f, 0.9f), S(0.6f, 0.40f, 0.80f, 0.72f, 0.9f),
            S(1.3f, 0.44f, 0.70f, 0.64f, 0.9f), S(1.6f, 0.52f, 0.62f, 0.52f, 0.9f)});
    b.Wheels(1.1f, -1.05f, 0.88f, W(0.40f, 0.34f, "offroad", "beadlock", "RimWhite"), W(0.46f, 0.42f, "offroad", "beadlock", "RimWhite"));
    // The arc stops short of a half circle, from 20 to 150 degrees, where most designs use 0 to
    // 180.
    b.Arches(1.1f, -1.05f, 0.88f, 0.04f, 0.36f, 0.05f, P, 20, 150);
    // Cockpit: floor, two seats, a dash and a steering wheel.
    b.Box(T, {0, 0.845f, -0.15f}, {1.2f, 0.02f, 1.2f});
    // Seats come as a mirrored pair at x 0.3, while the steering wheel further down is a single
    // box at positive x, so there is one driver's side. Back and cushion are separate boxes: the
    // tilt belongs to the back alone.
    b.Pair(T, {0.3f, 1.08f, -0.62f}, {0.42f, 0.48f, 0.12f}, Color::white(), Pitch(-12));
    b.Pair(T, {0.3f, 0.9f, -0.4f}, {0.42f, 0.1f, 0.42f});
    b.Box(T, {0, 0.94f, 0.32f}, {1.1f, 0.16f, 0.14f});
    b.Box(T, {0.3f, 1.05f, 0.18f}, {0.28f, 0.28f, 0.04f}, Color::white(), Pitch(-30));
    // Roll cage.
    const float r = 0.035f;
    // The cage tubes meet at shared end points: (0.55, 1.58, -0.8) is the top of the rear hoop and
    // (0.52, 1.48, 0.18) the top of the front one. Both points recur in the roof rails, the rear
    // brace or the cross tubes, so move a joint in every line that names it or the cage comes
    // apart.
    b.TubePair(T, {0.62f, 0.8f, -0.8f}, {0.55f, 1.58f, -0.8f}, r);
    b.TubePair(T, {0.62f, 0.8f, 0.42f}, {0.52f, 1.48f, 0.18f}, r);
    b.TubePair(T, {0.55f, 1.58f, -0.8f}, {0.52f, 1.48f, 0.18f}, r);
    b.TubePair(T, {0.55f, 1.58f, -0.8f}, {0.48f, 0.86f, -1.35f}, r);
    // Cross tubes span the centre line from negative to positive x, so they go straight into the
    // part's mesh. TubePair would add a mirrored copy on top of the same tube.
    b.model()[T].Tube({-0.55f, 1.58f, -0.8f}, {0.55f, 1.58f, -0.8f}, r);
    b.model()[T].Tube({-0.52f, 1.48f, 0.18f}, {0.52f, 1.48f, 0.18f}, r);
    b.Box(G, {0, 1.1f, 0.44f}, {1.05f, 0.34f, 0.03f}, Color::white(), Pitch(-22));
    // Air-cooled engine and its pipes.
    b.Box(C, {0, 0.94f, -1.3f}, {0.62f, 0.28f, 0.36f});
    b.Box(T, {0, 1.12f, -1.3f}, {0.44f, 0.1f, 0.3f});
    b.RoundPair(H, {0.32f, 0.76f, 1.5f}, 0.1f, 0.1f);
    b.Box(T, {0, 0.76f, 1.45f}, {0.9f, 0.05f, 0.05f});
    b.Pair(L, {0.5f, 0.74f, -1.505f}, {0.12f, 0.08f, 0.03f});
    b.Box(T, {0, 0.5f, 1.62f}, {1.1f, 0.08f, 0.08f});
    b.Exhaust({0.2f, 0.8f, -1.62f}, 0.05f, true, 0.3f);
}

// 3 Ribbon: a rounded retro coupe with big fenders and chrome.
void Ribbon(CarBuilder& b) {
    b.Hull({S(-1.75f, 0.30f, 0.70f, 0.70f, 0.75f, 0.5f), S(-1.6f, 0.26f, 0.90f, 0.76f, 0.75f), S(-1.1f, 0.24f, 1.00f, 0.80f, 0.78f),
            S(0.2f, 0.24f, 0.98f, 0.80f, 0.80f), S(1.0f, 0.26f, 0.86f, 0.78f, 0.78f), S(1.55f, 0.30f, 0.70f, 0.70f, 0.72f),
            S(1.75f, 0.36f, 0.56f, 0.56f, 0.7f)});
    b.Greenhouse({-1.25f, -0.75f, 0.15f, 0.55f, 1.40f, 0.56f});
    b.Wheels(1.1f, -1.1f, 0.78f, W(0.35f, 0.27f, "road", "hubcap", "RimWhite"), W(0.35f, 0.27f, "road", "hubcap", "RimWhite"));
    b.Arches(1.1f, -1.1f, 0.78f, 0.03f, 0.36f, 0.13f, P, 0, 180);
    b.RoundPair(H, {0.6f, 0.72f, 1.45f}, 0.1f, 0.1f);
    b.RoundPair(L, {0.62f, 0.72f, -1.47f}, 0.06f, 0.08f);
    b.Bumper(1.79f, 0.36f, 0.78f, 0.08f, 0.08f, C);
    b.Bumper(-1.79f, 0.36f, 0.78f, 0.08f, 0.08f, C);
    // Flank strips are placed from the hull's half width. The body is 0.80 wide here on each side,
    // and a strip 0.02 thick centred at 0.805 covers 0.795 to 0.815, leaving 0.015 visible. Widen
    // the hull and the strip sinks into it unless its x follows.
    b.Pair(D, {0.805f, 0.58f, 0.0f}, {0.02f, 0.05f, 2.2f});
    b.Box(C, {0, 0.62f, 1.77f}, {0.36f, 0.12f, 0.02f});
    b.Mirrors(0.5f, 1.04f, 0.76f, C);
    b.Exhaust({0.4f, 0.26f, -1.82f}, 0.05f, false);
}

// 4 Bramble: a work pickup with an open bed and a big chrome grille.
void Bramble(CarBuilder& b) {
    // Two stations only 0.04 apart, at z -0.10 and -0.06, raise the top from 0.72 to 1.00. That
    // makes the steep wall behind the cab; moving them apart would turn it into a ramp. Badger and
    // Raptor form their beds the same way.
    b.Hull({S(-2.05f, 0.36f, 0.72f, 0.88f, 0.96f, 0.6f), S(-0.10f, 0.34f, 0.72f, 0.90f, 0.96f, 0.6f),
            S(-0.06f, 0.34f, 1.00f, 0.90f, 0.90f), S(1.3f, 0.34f, 0.96f, 0.90f, 0.90f), S(1.85f, 0.36f, 0.86f, 0.88f, 0.9f),
            S(2.05f, 0.42f, 0.80f, 0.84f, 0.9f)});
    Cabin c{-0.05f, 0.0f, 0.55f, 1.15f, 1.55f, 0.72f};
    // Cleared for the three trucks and for Barracuda; the other cabins keep the default.
    c.bPillar = false;
    b.Greenhouse(c);
    // The bed is built on top of the low rear hull. Side walls 0.3 high centred at 0.87 start at
    // 0.72, exactly the hull's top there, and end at 1.02, as does the tailgate. The trim floor
    // covers 0.715 to 0.735, so it shows just above the hull instead of sharing its surface. A
    // change to the deck height must be carried into all three.
    b.Pair(P, {0.83f, 0.87f, -1.05f}, {0.1f, 0.3f, 1.95f});
    b.Box(P, {0, 0.87f, -2.01f}, {1.76f, 0.3f, 0.08f});
    b.Box(T, {0, 0.725f, -1.05f}, {1.56f, 0.02f, 1.9f});
    b.Wheels(1.35f, -1.3f, 0.86f, W(0.42f, 0.34f, "offroad", "beadlock", "RimDark"), W(0.42f, 0.34f, "offroad", "beadlock", "RimDark"));
    b.Arches(1.35f, -1.3f, 0.88f, 0.03f, 0.38f, 0.07f, T, 0, 180);
    b.Box(C, {0, 0.62f, 2.06f}, {1.0f, 0.26f, 0.04f});
    // Three bars at y 0.54, 0.62 and 0.70, centred on the chrome plate at 0.62. Their fronts reach
    // z 2.085, just ahead of the plate's 2.08, which keeps them visible.
    for (int i = 0; i < 3; ++i) b.Box(T, {0, 0.54f + 0.08f * static_cast<float>(i), 2.075f}, {0.9f, 0.03f, 0.02f});
    b.Pair(H, {0.68f, 0.66f, 2.055f}, {0.24f, 0.14f, 0.04f});
    b.Bumper(2.09f, 0.42f, 0.9f, 0.14f, 0.12f, C);
    b.Bumper(-2.07f, 0.42f, 0.9f, 0.12f, 0.1f);
    b.Pair(L, {0.84f, 0.86f, -2.06f}, {0.08f, 0.22f, 0.04f});
    b.Mirrors(1.1f, 1.1f, 0.86f, T);
    b.Exhaust({0.55f, 0.32f, -1.95f}, 0.05f, false);
}

// 5 Comet: a hot hatch: wide arches, roof spoiler, twin pipes, bonnet stripes.
void Comet(CarBuilder& b) {
    b.Hull({S(-1.8f, 0.28f, 0.88f, 0.86f), S(-1.7f, 0.23f, 0.92f, 0.90f, 0.82f), S(-0.6f, 0.21f, 0.94f, 0.92f, 0.84f),
            S(0.6f, 0.21f, 0.88f, 0.92f, 0.84f), S(1.45f, 0.23f, 0.76f, 0.90f, 0.82f), S(1.8f, 0.28f, 0.60f, 0.84f)});
    b.Greenhouse({-1.6f, -1.35f, 0.1f, 0.8f, 1.36f, 0.66f});
    b.Box(P, {0, 1.42f, -1.46f}, {1.3f, 0.05f, 0.32f}, Color::white(), Pitch(8));
    b.Wheels(1.15f, -1.15f, 0.86f, W(0.36f, 0.32f, "road", "spoke5", "RimDark"), W(0.36f, 0.32f, "road", "spoke5", "RimDark"));
    b.Arches(1.15f, -1.15f, 0.86f, 0.02f, 0.32f, 0.08f, P, 0, 180);
    b.Pair(H, {0.58f, 0.54f, 1.79f}, {0.3f, 0.1f, 0.04f});
    b.Box(T, {0, 0.42f, 1.805f}, {0.8f, 0.14f, 0.03f});
    b.RoundPair(H, {0.6f, 0.35f, 1.82f}, 0.05f, 0.04f);
    b.Box(T, {0, 0.24f, 1.8f}, {1.7f, 0.05f, 0.2f});
    b.Pair(L, {0.64f, 0.8f, -1.805f}, {0.22f, 0.1f, 0.04f});
    b.Bumper(-1.82f, 0.32f, 0.86f, 0.12f, 0.08f);
    // Stripe gets a sideways position and a range of z but no height, unlike Box, so call it after
    // the Hull it runs along. The range starts at 0.8, the front end of the cabin above, and runs
    // to the nose at 1.8.
    b.Stripe(0.16f, 0.06f, 0.8f, 1.8f);
    b.Stripe(-0.16f, 0.06f, 0.8f, 1.8f);
    b.Box(P, {0, 0.89f, 1.1f}, {0.5f, 0.03f, 0.2f}, kVent);
    b.Mirrors(0.76f, 0.98f, 0.84f);
    // With the flag set there is a pipe on each side, so x is given for one side only. A single
    // pipe takes its side from the sign of x, as Sparrow's does at -0.42.
    b.Exhaust({0.32f, 0.27f, -1.88f}, 0.05f, true);
}

// 6 Marten: a boxy off-road SUV with roof rack, bull bar and a spare wheel.
void Marten(CarBuilder& b) {
    b.Hull({S(-2.0f, 0.42f, 1.05f, 0.90f, 0.92f, 0.6f), S(-1.9f, 0.38f, 1.08f, 0.92f, 0.92f, 0.6f),
            S(1.4f, 0.38f, 1.02f, 0.92f, 0.92f, 0.6f), S(1.85f, 0.40f, 0.94f, 0.90f, 0.92f), S(2.0f, 0.46f, 0.88f, 0.86f, 0.9f)});
    b.Greenhouse({-1.9f, -1.8f, 0.45f, 1.15f, 1.68f, 0.78f});
    // Roof rack.
    b.BeamPair(T, {0.62f, 1.8f, -1.6f}, {0.62f, 1.8f, 0.35f}, 0.05f);
    // The crossbars are 1.24 wide, which is the distance between the side rails at x 0.62 on
    // either side, so they end on the rails' centre lines.
    for (float z : {-1.45f, -0.6f, 0.2f}) b.Box(T, {0, 1.8f, z}, {1.24f, 0.04f, 0.05f});
    for (float z : {-1.5f, 0.3f}) b.Pair(T, {0.62f, 1.76f, z}, {0.05f, 0.08f, 0.05f});
    // The spare is a plain trim tube along z rather than a WheelPlan, so it belongs to the body
    // and not to the car's wheels. It starts at the rear face, z -2.0, and the chrome hub ends at
    // -2.25, 0.01 behind the tyre's -2.24, so that it shows.
    b.model()[T].Tube({0, 0.98f, -2.0f}, {0, 0.98f, -2.24f}, 0.36f, 14);
    b.model()[C].Tube({0, 0.98f, -2.2f}, {0, 0.98f, -2.25f}, 0.2f, 12);
    b.Wheels(1.3f, -1.3f, 0.9f, W(0.42f, 0.34f, "offroad", "spoke5", "RimSilver"), W(0.42f, 0.34f, "offroad", "spoke5", "RimSilver"));
    b.Arches(1.3f, -1.3f, 0.94f, 0.03f, 0.38f, 0.09f, T, 0, 180);
    // Bull bar.
    b.TubePair(C, {0.5f, 0.42f, 2.14f}, {0.5f, 0.95f, 2.1f}, 0.035f);
    b.model()[C].Tube({-0.52f, 0.95f, 2.1f}, {0.52f, 0.95f, 2.1f}, 0.035f);
    b.model()[C].Tube({-0.62f, 0.5f, 2.14f}, {0.62f, 0.5f, 2.14f}, 0.04f);
    b.Pair(H, {0.62f, 0.78f, 2.005f}, {0.3f, 0.16f, 0.04f});
    b.Box(T, {0, 0.66f, 2.005f}, {0.8f, 0.2f, 0.03f});
    b.Bumper(2.03f, 0.44f, 0.9f, 0.14f, 0.1f);
    b.Bumper(-2.03f, 0.46f, 0.9f, 0.14f, 0.1f);
    b.Pair(L, {0.82f, 0.95f, -2.005f}, {0.12f, 0.28f, 0.04f});
    b.Mirrors(1.1f, 1.22f, 0.88f, T);
    b.Exhaust({0.55f, 0.38f, -2.02f}, 0.05f, false);
}

// 7 Lantern: a three-box taxi with a roof lamp and a checkered band.
void Lantern(CarBuilder& b) {
    b.Hull({S(-2.05f, 0.30f, 0.86f, 0.84f, 0.9f), S(-1.95f, 0.26f, 0.90f, 0.86f, 0.9f), S(-1.0f, 0.25f, 0.92f, 0.88f, 0.9f),
            S(0.9f, 0.25f, 0.90f, 0.88f, 0.9f), S(1.8f, 0.27f, 0.82f, 0.86f, 0.9f), S(2.05f, 0.32f, 0.74f, 0.82f, 0.88f)});
    b.Greenhouse({-1.15f, -0.7f, 0.35f, 0.95f, 1.42f, 0.68f});
    b.Box(T, {0, 1.49f, -0.15f}, {0.56f, 0.04f, 0.26f});
    b.Box(H, {0, 1.58f, -0.15f}, {0.5f, 0.14f, 0.22f});
    b.Wheels(1.3f, -1.3f, 0.86f, W(0.36f, 0.28f, "road", "hubcap", "RimSilver"), W(0.36f, 0.28f, "road", "hubcap", "RimSilver"));
    b.Arches(1.3f, -1.3f, 0.86f, 0.03f, 0.3f, 0.05f, P, 0, 180);
    // The band lies at x 0.885 because the hull is 0.88 wide on each side between its middle
    // stations, at z -1.0 and 0.9. The band uses the same two z values, which keeps it on the
    // straight part of the flank.
    Checkers(b, 0.885f, 0.64f, -1.0f, 0.9f, 0.08f);
    b.Pair(H, {0.6f, 0.6f, 2.055f}, {0.28f, 0.14f, 0.04f});
    b.Box(C, {0, 0.58f, 2.055f}, {0.6f, 0.12f, 0.03f});
    b.Bumper(2.08f, 0.38f, 0.86f, 0.1f, 0.08f, C);
    b.Bumper(-2.08f, 0.38f, 0.86f, 0.1f, 0.08f, C);
    b.Pair(L, {0.66f, 0.74f, -2.055f}, {0.28f, 0.12f, 0.04f});
    b.Mirrors(0.9f, 1.0f, 0.84f);
    b.Exhaust({0.5f, 0.28f, -2.1f}, 0.05f, false);
}

// 8 Vortex: a rally car with a light pod, a tall wing, mud flaps and a roof scoop.
void Vortex(CarBuilder& b) {
    b.Hull({S(-1.9f, 0.30f, 0.86f, 0.86f), S(-1.8f, 0.25f, 0.92f, 0.90f, 0.82f), S(-0.6f, 0.23f, 0.92f, 0.92f, 0.84f),
            S(0.6f, 0.23f, 0.86f, 0.92f, 0.84f), S(1.5f, 0.25f, 0.74f, 0.90f, 0.82f), S(1.9f, 0.30f, 0.58f, 0.84f)});
    b.Greenhouse({-1.65f, -1.3f, 0.1f, 0.8f, 1.36f, 0.66f});
    b.Spoiler(-1.48f, 1.41f, 1.5f, 0.34f, 0.12f, P, T);
    b.Box(P, {0, 1.46f, -0.25f}, {0.34f, 0.1f, 0.44f});
    // The mouth of the scoop. The scoop box ends at z -0.03 and this dark panel covers -0.04 to
    // -0.02, so half of it shows at the front. The scoops on Monsoon and Barracuda follow the same
    // pattern, and box and mouth must move together.
    b.Box(T, {0, 1.46f, -0.03f}, {0.28f, 0.06f, 0.02f});
    b.Wheels(1.2f, -1.2f, 0.88f, W(0.37f, 0.32f, "offroad", "spoke10", "RimWhite"), W(0.37f, 0.32f, "offroad", "spoke10", "RimWhite"));
    b.Arches(1.2f, -1.2f, 0.88f, 0.04f, 0.34f, 0.08f, P, 0, 180);
    b.Pair(T, {0.84f, 0.22f, -1.6f}, {0.3f, 0.24f, 0.03f});
    b.Pair(T, {0.84f, 0.22f, 0.8f}, {0.3f, 0.22f, 0.03f});
    // Light pod on the bonnet.
    b.Box(T, {0, 0.86f, 1.42f}, {1.1f, 0.12f, 0.08f});
    b.RoundPair(H, {0.18f, 0.86f, 1.47f}, 0.075f, 0.04f);
    b.RoundPair(H, {0.44f, 0.86f, 1.47f}, 0.075f, 0.04f);
    b.Pair(H, {0.6f, 0.5f, 1.89f}, {0.26f, 0.1f, 0.04f});
    b.Box(T, {0, 0.4f, 1.905f}, {0.8f, 0.14f, 0.03f});
    b.Box(T, {0, 0.25f, 1.9f}, {1.7f, 0.05f, 0.18f});
    b.Pair(L, {0.64f, 0.78f, -1.905f}, {0.22f, 0.1f, 0.04f});
    b.Bumper(-1.92f, 0.32f, 0.86f, 0.12f, 0.08f);
    b.Pair(D, {0.925f, 0.56f, -0.2f}, {0.02f, 0.3f, 0.3f});
    b.Stripe(0, 0.1f, 0.8f, 1.9f);
    b.Mirrors(0.75f, 0.98f, 0.84f);
    b.Exhaust({-0.5f, 0.28f, -1.96f}, 0.06f, false, 0.26f);
}

// Shared by the two muscle cars: long bonnet, short deck, fastback cabin.
void MuscleBody(CarBuilder& b, float hw, float roof) {
    // All widths hang on hw: for 0.9 the stations come out as 0.84, 0.90, 0.92, 0.92, 0.90 and
    // 0.86, widest between the axles. Wheels, arches, bumpers and exhaust are left to the caller,
    // since Falcon and Jackal differ there.
    b.Hull({S(-2.2f, 0.30f, 0.86f, hw - 0.06f, 0.9f), S(-2.1f, 0.26f, 0.90f, hw, 0.9f), S(-0.8f, 0.24f, 0.90f, hw + 0.02f, 0.9f),
            S(1.2f, 0.24f, 0.86f, hw + 0.02f, 0.9f), S(2.0f, 0.26f, 0.80f, hw, 0.9f), S(2.2f, 0.30f, 0.74f, hw - 0.04f, 0.88f)});
    Cabin c{-1.45f, -0.75f, 0.0f, 0.55f, roof, 0.7f};
    // Fixed rather than derived from hw, so Falcon and Jackal share one cabin width at this level
    // although their bodies differ.
    c.hwBelt = 0.8f;
    b.Greenhouse(c);
    b.Box(T, {0, 0.55f, 2.205f}, {1.5f, 0.2f, 0.03f});
    b.RoundPair(H, {0.6f, 0.55f, 2.215f}, 0.09f, 0.03f);
    b.Pair(L, {0.5f, 0.72f, -2.205f}, {0.5f, 0.1f, 0.04f});
    b.Mirrors(0.5f, 0.98f, 0.82f, C);
}

// 9 Falcon: the classic muscle car: bonnet scoop, twin stripes, chrome.
void Falcon(CarBuilder& b) {
    MuscleBody(b, 0.9f, 1.3f);
    b.Box(P, {0, 0.92f, 1.2f}, {0.5f, 0.12f, 0.7f});
    b.Box(T, {0, 0.93f, 1.556f}, {0.4f, 0.06f, 0.02f});
    for (float x : {-0.18f, 0.18f}) {
        // Bonnet and boot stripes stop at 0.55 and -1.45, the two ends of the cabin in MuscleBody,
        // and the outer ends match the hull at 2.2 and -2.2. Changing the shared cabin or its
        // length means changing these ranges here and in Jackal.
        b.Stripe(x, 0.07f, 0.55f, 2.2f);
        b.Stripe(x, 0.07f, -2.2f, -1.45f);
        // The roof needs its own strip because the stripes skip the cabin. Its y is the roof
        // argument plus 0.056: 1.3 gives 1.356 here, and Jackal's 1.24 gives 1.296. Keep that
        // offset when the roof height changes.
        b.Box(D, {x, 1.356f, -0.375f}, {0.14f, 0.012f, 0.8f});
    }
    b.Wheels(1.35f, -1.35f, 0.9f, W(0.36f, 0.30f, "road", "spoke5", "RimSilver"), W(0.40f, 0.40f, "road", "spoke5", "RimSilver"));
    b.Arches(1.35f, -1.35f, 0.9f, 0.02f, 0.34f, 0.06f, P, 0, 180);
    b.Bumper(2.24f, 0.34f, 0.9f, 0.1f, 0.08f, C);
    b.Bumper(-2.24f, 0.34f, 0.9f, 0.1f, 0.08f, C);
    b.Exhaust({0.45f, 0.26f, -2.28f}, 0.055f, true);
}

// 10 Badger: a monster truck on huge tyres with a light bar.
void Badger(CarBuilder& b) {
    b.Hull({S(-1.8f, 1.05f, 1.45f, 0.86f, 0.95f, 0.6f), S(-0.2f, 1.0f, 1.45f, 0.88f, 0.95f, 0.6f), S(-0.16f, 1.0f, 1.72f, 0.88f, 0.9f),
            S(1.2f, 1.0f, 1.68f, 0.88f, 0.9f), S(1.8f, 1.05f, 1.52f, 0.84f, 0.9f)});
    Cabin c{-0.15f, -0.1f, 0.45f, 1.0f, 2.2f, 0.72f};
    c.bPillar = false;
    b.Greenhouse(c);
    b.Pair(P, {0.81f, 1.56f, -1.0f}, {0.1f, 0.24f, 1.6f});
    b.Box(P, {0, 1.56f, -1.76f}, {1.66f, 0.24f, 0.08f});
    b.Box(T, {0, 1.455f, -1.0f}, {1.5f, 0.02f, 1.5f});
    // Chassis, axles and shocks.
    b.Box(T, {0, 0.86f, 0}, {0.8f, 0.22f, 3.3f});
    b.Wheels(1.15f, -1.15f, 0.92f, W(0.66f, 0.5f, "offroad", "beadlock", "RimDark"), W(0.66f, 0.5f, "offroad", "beadlock", "RimDark"));
    for (float z : {1.15f, -1.15f}) {
        // The axle height of 0.66 equals the tyre radius, because the wheels stand on y 0. A new
        // radius needs a new axle height.
        b.model()[T].Tube({-0.85f, 0.66f, z}, {0.85f, 0.66f, z}, 0.07f);
        // The sign factor makes both shocks lean towards the middle of the car. At the front axle,
        // z 1.15, the tube runs from 0.95 at the bottom to 0.80 at the top; at the rear axle it
        // runs from -0.95 to -0.80.
        b.TubePair(C, {0.55f, 0.7f, z - 0.2f * (z > 0 ? 1.0f : -1.0f)}, {0.5f, 1.05f, z - 0.35f * (z > 0 ? 1.0f : -1.0f)}, 0.05f);
    }
    b.Arches(1.15f, -1.15f, 0.9f, 0.05f, 0.46f, 0.08f, T, 25, 155);
    b.Box(T, {0, 2.34f, 0.3f}, {1.3f, 0.08f, 0.1f});
    // Four lamps 0.2 wide and 0.3 apart leave gaps of 0.1 on the 1.3 wide bar. They reach z 0.375
    // while the bar ends at 0.35, so they stand out in front of it.
    for (float x : {-0.45f, -0.15f, 0.15f, 0.45f}) b.Box(H, {x, 2.34f, 0.36f}, {0.2f, 0.08f, 0.03f});
    b.Pair(H, {0.6f, 1.34f, 1.805f}, {0.26f, 0.14f, 0.04f});
    b.Box(C, {0, 1.28f, 1.805f}, {0.7f, 0.22f, 0.03f});
    b.Bumper(1.86f, 1.05f, 0.9f, 0.12f, 0.12f);
    b.Pair(L, {0.78f, 1.58f, -1.805f}, {0.1f, 0.16f, 0.04f});
    b.model()[C].Tube({0.7f, 1.5f, -0.26f}, {0.7f, 2.3f, -0.26f}, 0.05f);
    b.Exhaust({0.45f, 0.95f, -1.86f}, 0.06f, false);
}

// 11 Aurora: a long, low grand tourer with a glowing side line.
void Aurora(CarBuilder& b) {
    b.Hull({S(-2.15f, 0.30f, 0.78f, 0.86f, 0.82f), S(-2.05f, 0.24f, 0.84f, 0.92f, 0.82f), S(-1.0f, 0.22f, 0.86f, 0.94f, 0.84f),
            S(0.9f, 0.22f, 0.78f, 0.94f, 0.84f), S(1.8f, 0.24f, 0.64f, 0.90f, 0.8f), S(2.15f, 0.28f, 0.52f, 0.84f, 0.75f)});
    b.Greenhouse({-1.6f, -0.7f, 0.05f, 0.75f, 1.2f, 0.62f});
    b.Box(P, {0, 0.86f, -2.0f}, {1.5f, 0.04f, 0.26f}, Color::white(), Pitch(10));
    b.Wheels(1.4f, -1.35f, 0.9f, W(0.36f, 0.30f, "road", "spoke10", "RimSilver"), W(0.37f, 0.34f, "road", "spoke10", "RimSilver"));
    b.Arches(1.4f, -1.35f, 0.9f, 0.02f, 0.32f, 0.06f, P, 0, 180);
    b.Pair(GL, {0.945f, 0.5f, -0.2f}, {0.02f, 0.03f, 2.6f});
    b.Pair(H, {0.6f, 0.47f, 2.13f}, {0.34f, 0.07f, 0.1f}, Color::white(), Pitch(-20));
    b.Box(T, {0, 0.36f, 2.155f}, {1.0f, 0.1f, 0.03f});
    b.Box(L, {0, 0.72f, -2.155f}, {1.5f, 0.06f, 0.03f});
    b.Box(T, {0, 0.3f, -2.15f}, {1.3f, 0.1f, 0.04f});
    b.Box(P, {0, 0.79f, 1.2f}, {0.9f, 0.02f, 0.5f}, kVent);
    b.Mirrors(0.6f, 0.92f, 0.84f);
    b.Exhaust({0.5f, 0.3f, -2.2f}, 0.05f, true);
}

// 12 Cyclone: an open two-seat roadster with twin humps behind the seats.
void Cyclone(CarBuilder& b) {
    b.Hull({S(-1.95f, 0.28f, 0.80f, 0.84f, 0.84f), S(-1.85f, 0.24f, 0.84f, 0.88f, 0.84f), S(-0.5f, 0.22f, 0.84f, 0.90f, 0.86f),
            S(0.9f, 0.22f, 0.80f, 0.90f, 0.86f), S(1.7f, 0.24f, 0.66f, 0.86f, 0.82f), S(1.95f, 0.28f, 0.54f, 0.80f, 0.8f)});
    b.Box(T, {0, 0.845f, -0.2f}, {1.3f, 0.03f, 1.1f});
    b.Pair(T, {0.34f, 1.05f, -0.66f}, {0.44f, 0.42f, 0.12f}, Color::white(), Pitch(-12));
    b.Pair(T, {0.34f, 0.88f, -0.42f}, {0.42f, 0.08f, 0.42f});
    b.Box(T, {0, 0.92f, 0.3f}, {1.2f, 0.12f, 0.12f});
    b.Box(G, {0, 1.04f, 0.44f}, {1.4f, 0.34f, 0.03f}, Color::white(), Pitch(-38));
    // The rail follows the top edge of the windscreen above. A panel 0.34 tall tilted by 38
    // degrees has its edge about 0.134 up and 0.105 back from its centre, which gives y 1.174 and
    // z 0.335. Recalculate the rail if the screen's height, place or tilt changes.
    b.model()[C].Tube({-0.7f, 1.17f, 0.34f}, {0.7f, 1.17f, 0.34f}, 0.02f);
    // Both humps use the same stations and differ only in the x offset. Their base at 0.78 lies
    // below the hull's top of 0.84, so no gap opens between hump and deck.
    for (float x : {-0.34f, 0.34f})
        b.Pod({S(-1.6f, 0.78f, 0.9f, 0.2f, 0.7f), S(-0.95f, 0.78f, 1.08f, 0.22f, 0.6f), S(-0.86f, 0.78f, 0.86f, 0.2f, 0.6f)},
              {x, 0, 0});
    b.Wheels(1.2f, -1.2f, 0.88f, W(0.35f, 0.30f, "road", "spoke5", "RimSilver"), W(0.35f, 0.30f, "road", "spoke5", "RimSilver"));
    b.Arches(1.2f, -1.2f, 0.88f, 0.02f, 0.3f, 0.06f, P, 0, 180);
    b.RoundPair(H, {0.56f, 0.56f, 1.84f}, 0.09f, 0.06f);
    b.Box(T, {0, 0.4f, 1.955f}, {0.6f, 0.1f, 0.03f});
    b.RoundPair(L, {0.6f, 0.7f, -1.955f}, 0.07f, 0.03f);
    b.Bumper(-1.97f, 0.32f, 0.8f, 0.1f, 0.06f);
    b.Stripe(0, 0.12f, 0.34f, 1.95f);
    b.Mirrors(0.4f, 0.96f, 0.84f, C);
    b.Exhaust({0.18f, 0.26f, -2.0f}, 0.05f, true);
}

// 13 Jackal: the wild muscle car: blower through the bonnet, side pipes, fat rears.
void Jackal(CarBuilder& b) {
    MuscleBody(b, 0.94f, 1.24f);
    // The blower is a stack: this block ends at y 1.08, the plate covers 1.08 to 1.12 and the
    // upper block starts at 1.11. Raising one layer means raising those above it.
    b.Box(C, {0, 0.98f, 1.05f}, {0.44f, 0.2f, 0.5f});
    b.Box(T, {0, 1.1f, 1.05f}, {0.5f, 0.04f, 0.56f});
    b.Box(C, {0, 1.2f, 1.1f}, {0.34f, 0.18f, 0.22f});
    b.Box(T, {0, 1.2f, 1.215f}, {0.28f, 0.12f, 0.02f});
    b.Stripe(0, 0.22f, 0.55f, 2.2f);
    b.Stripe(0, 0.22f, -2.2f, -1.45f);
    b.Box(D, {0, 1.296f, -0.375f}, {0.4f, 0.012f, 0.8f});
    b.Box(P, {0, 0.93f, -2.08f}, {1.6f, 0.05f, 0.22f}, Color::white(), Pitch(14));
    b.Wheels(1.35f, -1.35f, 0.94f, W(0.36f, 0.30f, "road", "turbine", "RimSilver"), W(0.42f, 0.46f, "slick", "turbine", "RimSilver"));
    b.Arches(1.35f, -1.35f, 0.94f, 0.02f, 0.4f, 0.08f, P, 0, 180);
    // The side pipe ends at z -0.95, and the exhaust call below continues it at -1.0 with the same
    // x, y and 0.055 radius. Keep those values equal so the tailpipe stays in line.
    b.TubePair(C, {0.97f, 0.3f, 0.75f}, {0.97f, 0.3f, -0.95f}, 0.055f);
    b.Bumper(2.24f, 0.32f, 0.92f, 0.1f, 0.08f);
    b.Bumper(-2.24f, 0.32f, 0.92f, 0.1f, 0.08f);
    b.Exhaust({0.97f, 0.3f, -1.0f}, 0.055f, true, 0.06f);
}

// 14 Tempest: a wedge-shaped sports car with a rear wing and side intakes.
void Tempest(CarBuilder& b) {
    b.Hull({S(-2.1f, 0.28f, 0.86f, 0.88f, 0.84f), S(-2.0f, 0.24f, 0.88f, 0.94f, 0.84f), S(-0.6f, 0.22f, 0.84f, 0.96f, 0.86f),
            S(0.6f, 0.22f, 0.70f, 0.94f, 0.86f), S(1.7f, 0.22f, 0.52f, 0.90f, 0.84f), S(2.1f, 0.24f, 0.40f, 0.84f, 0.8f)});
    Cabin c{-1.1f, -0.6f, 0.15f, 0.9f, 1.12f, 0.58f};
    c.hwBelt = 0.74f;
    b.Greenhouse(c);
    b.Spoiler(-1.85f, 0.88f, 1.7f, 0.36f, 0.2f, P, T);
    b.Pair(T, {0.955f, 0.5f, -0.55f}, {0.02f, 0.2f, 0.6f});
    b.Wheels(1.3f, -1.3f, 0.92f, W(0.35f, 0.30f, "road", "spoke10", "RimSilver"), W(0.37f, 0.38f, "slick", "spoke10", "RimSilver"));
    b.Arches(1.3f, -1.3f, 0.92f, 0.02f, 0.34f, 0.06f, P, 0, 180);
    b.Pair(H, {0.6f, 0.44f, 2.0f}, {0.34f, 0.05f, 0.16f}, Color::white(), Pitch(-16));
    b.Box(T, {0, 0.3f, 2.11f}, {1.2f, 0.1f, 0.04f});
    b.Box(T, {0, 0.23f, 2.1f}, {1.7f, 0.04f, 0.2f});
    b.Pair(L, {0.55f, 0.76f, -2.105f}, {0.5f, 0.07f, 0.04f});
    b.Box(T, {0, 0.34f, -2.105f}, {1.3f, 0.14f, 0.04f});
    b.Box(P, {0, 0.72f, 1.0f}, {0.7f, 0.02f, 0.4f}, kVent);
    b.Mirrors(0.75f, 0.86f, 0.82f);
    b.Exhaust({0.3f, 0.3f, -2.16f}, 0.05f, true);
}

// 15 Nebula: a futuristic bubble-top with glowing strips and disc wheels.
void Nebula(CarBuilder& b) {
    b.Hull({S(-2.0f, 0.30f, 0.80f, 0.86f, 0.7f), S(-1.8f, 0.26f, 0.84f, 0.92f, 0.72f), S(-0.5f, 0.24f, 0.82f, 0.96f, 0.74f),
            S(0.8f, 0.24f, 0.70f, 0.94f, 0.74f), S(1.7f, 0.26f, 0.52f, 0.88f, 0.7f), S(2.05f, 0.30f, 0.42f, 0.78f, 0.65f)});
    b.Canopy(-1.3f, 1.0f, 0.44f, 0.6f);
    // The outline is a list of z and y pairs, followed by the sideways position. The trailing true
    // gives a fin on each side; Zephyr and Meteor leave it out because their single fin stands at
    // x 0, where a copy would fall on itself.
    b.Fin(P, {{-2.0f, 0.76f}, {-1.45f, 0.8f}, {-1.85f, 1.18f}, {-2.05f, 1.2f}}, 0.58f, 0.05f, true);
    b.Wheels(1.3f, -1.3f, 0.9f, W(0.36f, 0.30f, "slick", "aero", "RimWhite"), W(0.36f, 0.30f, "slick", "aero", "RimWhite"));
    b.Arches(1.3f, -1.3f, 0.9f, 0.02f, 0.34f, 0.1f, P, 0, 180);
    b.Pair(GL, {0.965f, 0.52f, -0.2f}, {0.02f, 0.05f, 3.0f});
    b.Box(GL, {0, 0.28f, 0.0f}, {1.7f, 0.02f, 3.4f});
    b.Box(H, {0, 0.4f, 2.055f}, {1.2f, 0.05f, 0.03f});
    b.Box(L, {0, 0.7f, -2.005f}, {1.4f, 0.05f, 0.03f});
    b.Box(T, {0, 0.36f, -2.0f}, {1.2f, 0.1f, 0.04f});
    b.Exhaust({0, 0.44f, -2.06f}, 0.08f, false, 0.1f);
}

// 16 Raptor: a desert trophy truck: long travel, big flares, cage and light bar.
void Raptor(CarBuilder& b) {
    b.Hull({S(-2.15f, 0.62f, 0.98f, 0.9f, 0.96f, 0.6f), S(-0.3f, 0.56f, 0.98f, 0.92f, 0.96f, 0.6f), S(-0.26f, 0.56f, 1.22f, 0.92f, 0.9f),
            S(1.3f, 0.56f, 1.18f, 0.92f, 0.9f), S(1.95f, 0.6f, 1.02f, 0.88f, 0.9f), S(2.15f, 0.68f, 0.92f, 0.8f, 0.9f)});
    Cabin c{-0.25f, -0.2f, 0.5f, 1.2f, 1.74f, 0.74f};
    c.bPillar = false;
    b.Greenhouse(c);
    b.Pair(P, {0.85f, 1.1f, -1.2f}, {0.1f, 0.26f, 1.85f});
    b.Box(T, {0, 0.99f, -1.2f}, {1.6f, 0.02f, 1.8f});
    // This spare lies flat, with its tube along y instead of z. The hub rises to 1.44, 0.04 above
    // the tyre, so it shows from the top.
    b.model()[T].Tube({0, 1.08f, -1.35f}, {0, 1.4f, -1.35f}, 0.46f, 14);
    b.model()[C].Tube({0, 1.08f, -1.35f}, {0, 1.44f, -1.35f}, 0.24f, 12);
    b.TubePair(T, {0.7f, 1.0f, -0.4f}, {0.62f, 1.62f, -0.4f}, 0.04f);
    b.model()[T].Tube({-0.62f, 1.62f, -0.4f}, {0.62f, 1.62f, -0.4f}, 0.04f);
    // The brace starts at (0.62, 1.62, -0.4), the upper corner of the hoop made by the two lines
    // above, and drops to the back of the bed. Move the corner in all three.
    b.TubePair(T, {0.62f, 1.62f, -0.4f}, {0.7f, 1.0f, -2.0f}, 0.035f);
    b.Wheels(1.4f, -1.4f, 0.96f, W(0.48f, 0.4f, "offroad", "beadlock", "RimBlack"), W(0.48f, 0.4f, "offroad", "beadlock", "RimBlack"));
    b.Arches(1.4f, -1.4f, 0.95f, 0.06f, 0.44f, 0.1f, P, 0, 180);
    b.Box(T, {0, 1.86f, 0.48f}, {1.4f, 0.08f, 0.1f});
    // Six lamps from x -0.55 to 0.55 in steps of 0.22. Each is 0.16 wide, so the row reaches 0.63
    // on either side and stays within the 1.4 wide bar.
    for (int i = 0; i < 6; ++i) b.Box(H, {-0.55f + 0.22f * static_cast<float>(i), 1.86f, 0.54f}, {0.16f, 0.07f, 0.03f});
    b.Pair(H, {0.56f, 0.86f, 2.155f}, {0.3f, 0.08f, 0.04f});
    b.Box(T, {0, 0.78f, 2.16f}, {0.9f, 0.16f, 0.03f});
    b.Box(C, {0, 0.6f, 2.1f}, {1.2f, 0.06f, 0.3f}, Color::white(), Pitch(-25));
    b.Pair(L, {0.84f, 1.1f, -2.155f}, {0.1f, 0.2f, 0.04f});
    b.Bumper(-2.18f, 0.7f, 0.9f, 0.12f, 0.08f);
    b.Pair(D, {0.925f, 0.86f, 0.45f}, {0.02f, 0.28f, 0.4f});
    b.Mirrors(1.15f, 1.3f, 0.9f, T);
    b.Exhaust({0.5f, 0.6f, -2.22f}, 0.06f, false);
}

// 17 Monsoon: a GT race car: wide body, big wing, splitter, roof scoop, number panels.
void Monsoon(CarBuilder& b) {
    b.Hull({S(-2.15f, 0.26f, 0.84f, 0.90f, 0.82f), S(-2.05f, 0.2f, 0.88f, 0.96f, 0.82f), S(-0.8f, 0.18f, 0.86f, 0.98f, 0.84f),
            S(0.7f, 0.18f, 0.76f, 0.98f, 0.84f), S(1.8f, 0.2f, 0.58f, 0.94f, 0.8f), S(2.15f, 0.24f, 0.46f, 0.88f, 0.78f)});
    Cabin c{-1.3f, -0.55f, 0.15f, 0.85f, 1.14f, 0.6f};
    c.hwBelt = 0.76f;
    b.Greenhouse(c);
    b.Spoiler(-1.95f, 0.86f, 1.9f, 0.4f, 0.3f, P, T, -12);
    b.Box(P, {0, 1.22f, -0.2f}, {0.3f, 0.08f, 0.36f});
    b.Box(T, {0, 1.22f, -0.01f}, {0.24f, 0.05f, 0.02f});
    b.Wheels(1.35f, -1.35f, 0.96f, W(0.36f, 0.34f, "slick", "spoke10", "RimGold"), W(0.37f, 0.40f, "slick", "spoke10", "RimGold"));
    b.Arches(1.35f, -1.35f, 0.96f, 0.02f, 0.38f, 0.1f, P, 0, 180);
    b.Box(T, {0, 0.19f, 2.12f}, {1.9f, 0.04f, 0.3f});
    b.Pair(T, {0.99f, 0.22f, 0.0f}, {0.06f, 0.08f, 1.9f});
    b.Pair(H, {0.6f, 0.46f, 2.05f}, {0.34f, 0.07f, 0.16f}, Color::white(), Pitch(-18));
    b.Box(T, {0, 0.34f, 2.155f}, {1.2f, 0.12f, 0.03f});
    b.Box(P, {0, 0.76f, 1.2f}, {0.24f, 0.02f, 0.5f}, kVent);
    b.Box(P, {0.45f, 0.7f, 1.35f}, {0.26f, 0.02f, 0.3f}, kVent);
    b.Box(P, {-0.45f, 0.7f, 1.35f}, {0.26f, 0.02f, 0.3f}, kVent);
    b.Pair(L, {0.6f, 0.76f, -2.155f}, {0.36f, 0.08f, 0.04f});
    b.Box(T, {0, 0.3f, -2.16f}, {1.5f, 0.14f, 0.05f});
    b.Pair(D, {0.985f, 0.52f, -0.3f}, {0.02f, 0.34f, 0.34f});
    b.Stripe(0, 0.14f, 0.85f, 2.15f);
    b.Mirrors(0.7f, 0.9f, 0.8f);
    b.Exhaust({0.99f, 0.24f, -0.9f}, 0.05f, true, 0.08f);
}

// 18 Phantom: a mid-engined supercar: cab-forward, huge intakes, louvred deck.
void Phantom(CarBuilder& b) {
    b.Hull({S(-2.15f, 0.28f, 0.80f, 0.90f, 0.84f), S(-2.05f, 0.22f, 0.84f, 0.96f, 0.84f), S(-0.9f, 0.2f, 0.84f, 0.98f, 0.84f),
            S(0.4f, 0.2f, 0.70f, 0.98f, 0.84f), S(1.7f, 0.2f, 0.48f, 0.94f, 0.82f), S(2.15f, 0.22f, 0.36f, 0.86f, 0.78f)});
    Cabin c{-0.95f, -0.45f, 0.35f, 1.15f, 1.06f, 0.56f};
    c.hwBelt = 0.72f;
    b.Greenhouse(c);
    // Five slats at z -1.10, -1.26, -1.42, -1.58 and -1.74. Each is 0.08 deep, half the step, so
    // slats and gaps are equal.
    for (int i = 0; i < 5; ++i) b.Box(T, {0, 0.85f, -1.1f - 0.16f * static_cast<float>(i)}, {1.1f, 0.02f, 0.08f});
    b.Box(P, {0, 0.88f, -2.0f}, {1.7f, 0.04f, 0.28f}, Color::white(), Pitch(12));
    b.Pair(T, {0.975f, 0.48f, -0.6f}, {0.02f, 0.3f, 0.8f});
    b.Pair(P, {0.96f, 0.66f, -0.6f}, {0.06f, 0.05f, 0.9f}, kVent);
    b.Wheels(1.35f, -1.35f, 0.96f, W(0.35f, 0.32f, "slick", "turbine", "RimSilver"), W(0.38f, 0.42f, "slick", "turbine", "RimSilver"));
    b.Arches(1.35f, -1.35f, 0.96f, 0.02f, 0.38f, 0.08f, P, 0, 180);
    b.Pair(H, {0.62f, 0.36f, 2.05f}, {0.32f, 0.04f, 0.16f}, Color::white(), Pitch(-14));
    b.Box(T, {0, 0.26f, 2.16f}, {1.5f, 0.08f, 0.04f});
    b.Box(T, {0, 0.19f, 2.12f}, {1.8f, 0.03f, 0.24f});
    b.Box(L, {0, 0.72f, -2.155f}, {1.6f, 0.04f, 0.03f});
    b.Box(T, {0, 0.3f, -2.16f}, {1.6f, 0.16f, 0.04f});
    for (int i = -2; i <= 2; ++i) b.Box(T, {0.2f * static_cast<float>(i), 0.22f, -2.05f}, {0.02f, 0.12f, 0.3f});
    b.Mirrors(0.95f, 0.8f, 0.76f);
    b.Exhaust({0.12f, 0.42f, -2.2f}, 0.06f, true);
}

// 19 Zephyr: a teardrop streamliner with skirted rear wheels and a tail fin.
void Zephyr(CarBuilder& b) {
    b.Hull({S(-2.3f, 0.5f, 0.62f, 0.36f, 0.7f, 0.5f), S(-1.9f, 0.28f, 0.86f, 0.78f, 0.72f), S(-0.9f, 0.22f, 0.9f, 0.94f, 0.74f),
            S(0.5f, 0.22f, 0.82f, 0.94f, 0.74f), S(1.6f, 0.24f, 0.62f, 0.88f, 0.72f), S(2.1f, 0.3f, 0.46f, 0.72f, 0.7f)});
    b.Canopy(-1.2f, 1.1f, 0.42f, 0.58f, 0.5f);
    b.Fin(P, {{-2.3f, 0.6f}, {-1.3f, 0.86f}, {-2.0f, 1.4f}, {-2.28f, 1.42f}}, 0, 0.06f);
    b.Wheels(1.25f, -1.2f, 0.84f, W(0.35f, 0.28f, "slick", "aero", "RimWhite"), W(0.35f, 0.28f, "slick", "aero", "RimWhite"));
    // The skirt over the rear wheel. It is centred on the rear axle at z -1.2, and its length of
    // 0.9 exceeds the tyre's diameter of 0.70. Move it along with the axle.
    b.Pair(P, {0.95f, 0.44f, -1.2f}, {0.06f, 0.44f, 0.9f});
    b.Arches(1.25f, -1.2f, 0.84f, 0.02f, 0.32f, 0.1f, P, 0, 180);
    b.Pair(GL, {0.955f, 0.62f, 0.2f}, {0.02f, 0.04f, 2.2f});
    b.Box(H, {0, 0.42f, 2.105f}, {0.9f, 0.05f, 0.03f});
    b.Box(L, {0, 0.58f, -2.305f}, {0.5f, 0.05f, 0.03f});
    b.Exhaust({0.2f, 0.36f, -2.12f}, 0.06f, true, 0.12f);
}

// 20 Meteor: an endurance prototype: long tail, shark fin, big wing, slit lamps.
void Meteor(CarBuilder& b) {
    b.Hull({S(-2.35f, 0.24f, 0.78f, 0.9f, 0.8f), S(-2.2f, 0.2f, 0.8f, 0.96f, 0.8f), S(-0.8f, 0.18f, 0.72f, 0.98f, 0.82f),
            S(0.9f, 0.18f, 0.58f, 0.98f, 0.8f), S(2.0f, 0.18f, 0.42f, 0.94f, 0.78f), S(2.35f, 0.2f, 0.3f, 0.86f, 0.74f)});
    b.Canopy(-0.9f, 0.9f, 0.42f, 0.5f, 0.35f);
    // The front and rear wings of the body do the work of arches here, so there is no Arches call.
    // Each pod peaks at 0.84 directly above an axle, and its stations follow from z: 1.55 gives
    // 1.00, 1.55 and 2.10. Starting with z minus 0.55 keeps the order rising for the rear axle
    // too.
    for (float z : {1.55f, -1.55f})
        b.Pod({S(z - 0.55f, 0.3f, 0.66f, 0.22f, 0.7f), S(z, 0.3f, 0.84f, 0.24f, 0.7f), S(z + 0.55f, 0.3f, 0.62f, 0.22f, 0.7f)},
              {0.72f, 0, 0});
    for (float z : {1.55f, -1.55f})
        b.Pod({S(z - 0.55f, 0.3f, 0.66f, 0.22f, 0.7f), S(z, 0.3f, 0.84f, 0.24f, 0.7f), S(z + 0.55f, 0.3f, 0.62f, 0.22f, 0.7f)},
              {-0.72f, 0, 0});
    b.Fin(P, {{-2.2f, 0.7f}, {-0.7f, 0.8f}, {-0.85f, 1.0f}, {-2.1f, 1.26f}}, 0, 0.05f);
    b.Spoiler(-2.15f, 0.86f, 1.9f, 0.38f, 0.36f, P, T, -10);
    b.Wheels(1.55f, -1.55f, 0.9f, W(0.36f, 0.34f, "slick", "spoke10", "RimDark"), W(0.37f, 0.40f, "slick", "spoke10", "RimDark"));
    b.Box(T, {0, 0.19f, 2.3f}, {1.9f, 0.03f, 0.3f});
    b.Pair(H, {0.72f, 0.76f, 2.08f}, {0.05f, 0.14f, 0.06f});
    b.Pair(H, {0.62f, 0.36f, 2.3f}, {0.24f, 0.04f, 0.08f}, Color::white(), Pitch(-16));
    b.Box(L, {0, 0.66f, -2.355f}, {1.5f, 0.04f, 0.03f});
    b.Box(T, {0, 0.3f, -2.36f}, {1.6f, 0.14f, 0.05f});
    b.Pair(D, {0.98f, 0.42f, 0.1f}, {0.02f, 0.24f, 0.5f});
    b.Exhaust({0.3f, 0.4f, -2.4f}, 0.06f, true);
}

// 21 Barracuda: a hypercar with a swan-neck wing, big diffuser and roof scoop.
void Barracuda(CarBuilder& b) {
    b.Hull({S(-2.2f, 0.26f, 0.82f, 0.94f, 0.82f), S(-2.1f, 0.2f, 0.86f, 1.0f, 0.82f), S(-0.8f, 0.18f, 0.84f, 1.02f, 0.84f),
            S(0.5f, 0.18f, 0.68f, 1.02f, 0.84f), S(1.8f, 0.18f, 0.46f, 0.98f, 0.8f), S(2.2f, 0.2f, 0.34f, 0.9f, 0.76f)});
    Cabin c{-1.05f, -0.5f, 0.3f, 1.1f, 1.06f, 0.56f};
    c.hwBelt = 0.74f;
    c.bPillar = false;
    b.Greenhouse(c);
    b.Box(P, {0, 1.13f, -0.6f}, {0.26f, 0.1f, 0.5f});
    b.Box(T, {0, 1.13f, -0.34f}, {0.2f, 0.06f, 0.02f});
    b.Box(P, {0, 1.28f, -2.0f}, {2.0f, 0.05f, 0.42f}, Color::white(), Pitch(-10));
    b.Pair(P, {0.99f, 1.2f, -2.0f}, {0.04f, 0.24f, 0.5f});
    // The struts start at y 0.84 on the body and end at 1.30, within the wing panel centred at
    // 1.28. This wing is made of separate pieces, so its panel, end plates, struts and glow strip
    // all have to move together.
    b.BeamPair(T, {0.45f, 0.84f, -1.85f}, {0.45f, 1.3f, -2.05f}, 0.05f);
    b.Box(GL, {0, 1.31f, -2.2f}, {1.9f, 0.02f, 0.03f});
    b.Pair(T, {1.01f, 0.46f, -0.6f}, {0.02f, 0.26f, 0.9f});
    b.Wheels(1.35f, -1.4f, 0.95f, W(0.36f, 0.34f, "slick", "turbine", "RimDark"), W(0.39f, 0.42f, "slick", "turbine", "RimDark"));
    b.Arches(1.35f, -1.4f, 0.95f, 0.02f, 0.38f, 0.08f, P, 0, 180);
    b.Pair(H, {0.64f, 0.4f, 2.1f}, {0.3f, 0.03f, 0.18f}, Color::white(), Pitch(-12));
    b.Box(T, {0, 0.19f, 2.16f}, {1.9f, 0.03f, 0.3f});
    b.Box(T, {0, 0.28f, 2.205f}, {1.4f, 0.1f, 0.03f});
    b.Box(L, {0, 0.74f, -2.205f}, {1.7f, 0.04f, 0.03f});
    b.Box(T, {0, 0.3f, -2.2f}, {1.8f, 0.2f, 0.06f});
    // Counting from -3 to 3 puts one fin on the centre line and the others evenly at each side,
    // out to x 0.72, inside the 1.8 wide trim panel.
    for (int i = -3; i <= 3; ++i) b.Box(T, {0.24f * static_cast<float>(i), 0.24f, -2.1f}, {0.02f, 0.16f, 0.4f});
    b.Mirrors(0.9f, 0.8f, 0.78f);
    b.Exhaust({0, 0.5f, -2.26f}, 0.07f, false);
}

// 22 Wyvern: a formula car: open wheels, nose cone, wings, sidepods, driver.
void Wyvern(CarBuilder& b) {
    b.Hull({S(-1.9f, 0.2f, 0.64f, 0.24f, 0.7f), S(-1.0f, 0.16f, 0.78f, 0.34f, 0.7f), S(-0.2f, 0.14f, 0.74f, 0.34f, 0.7f),
            S(0.8f, 0.16f, 0.56f, 0.26f, 0.7f), S(2.0f, 0.2f, 0.38f, 0.12f, 0.7f), S(2.2f, 0.22f, 0.34f, 0.08f, 0.7f)});
    // The sidepods are 0.22 wide to each side of x 0.48, so they cover 0.26 to 0.70. Their inner
    // edge lies inside the body, which is 0.34 wide there, and that overlap closes the joint.
    for (float x : {-0.48f, 0.48f})
        b.Pod({S(-1.2f, 0.18f, 0.42f, 0.16f, 0.7f), S(-0.8f, 0.16f, 0.56f, 0.22f, 0.7f), S(0.2f, 0.16f, 0.56f, 0.22f, 0.7f),
               S(0.3f, 0.2f, 0.52f, 0.2f, 0.7f)},
              {x, 0, 0});
    // Airbox over the driver.
    b.Pod({S(-1.6f, 0.6f, 0.72f, 0.12f, 0.7f), S(-0.9f, 0.6f, 1.08f, 0.16f, 0.7f), S(-0.72f, 0.6f, 1.08f, 0.14f, 0.7f)}, {});
    // The driver's helmet, a ready-made sphere appended to the Decal mesh and moved into place.
    // Its front lies at z -0.25, where the visor box below is set, so the two must move together.
    b.model()[D].Append(MeshPrimitives::Sphere(0.17f, 10, 7), {0, 0.92f, -0.42f});
    b.Box(G, {0, 0.94f, -0.26f}, {0.24f, 0.07f, 0.02f}, Color::white(), Pitch(-10));
    b.model()[T].Tube({0, 1.08f, -0.55f}, {0, 1.06f, 0.0f}, 0.025f);
    b.TubePair(T, {0.22f, 0.76f, -0.4f}, {0.06f, 1.06f, -0.3f}, 0.025f);
    b.model()[T].Tube({0, 1.06f, 0.0f}, {0, 0.74f, 0.22f}, 0.025f);
    // Front wing and rear wing.
    b.Box(P, {0, 0.14f, 2.05f}, {1.8f, 0.03f, 0.36f});
    b.Box(T, {0, 0.2f, 1.98f}, {1.7f, 0.03f, 0.16f}, Color::white(), Pitch(-14));
    b.Pair(T, {0.9f, 0.2f, 2.04f}, {0.03f, 0.18f, 0.44f});
    b.Spoiler(-2.0f, 0.64f, 1.2f, 0.36f, 0.42f, P, T, -14);
    b.Box(T, {0, 0.86f, -2.0f}, {1.2f, 0.03f, 0.16f}, Color::white(), Pitch(-20));
    b.Wheels(1.45f, -1.55f, 0.85f, W(0.36f, 0.36f, "slick", "spoke10", "RimDark"), W(0.40f, 0.46f, "slick", "spoke10", "RimDark"));
    for (float z : {1.45f, -1.55f}) {
        // Upper and lower arms meet the wheel just above and below its centre. With tyres of
        // radius 0.36 in front and 0.40 behind, the ends are at 0.38 and 0.32 in front and at 0.42
        // and 0.36 behind. The inner ends sit 0.1 ahead of and behind the axle, which spreads the
        // arms into a V.
        b.TubePair(T, {0.28f, 0.5f, z + 0.1f}, {0.7f, z > 0 ? 0.38f : 0.42f, z}, 0.02f);
        b.TubePair(T, {0.28f, 0.3f, z - 0.1f}, {0.7f, z > 0 ? 0.32f : 0.36f, z}, 0.02f);
    }
    b.Box(H, {0, 0.165f, 2.24f}, {1.2f, 0.02f, 0.02f});
    b.Box(L, {0, 0.4f, -1.93f}, {0.1f, 0.08f, 0.03f});
    b.Pair(D, {0.705f, 0.36f, -0.4f}, {0.02f, 0.2f, 0.5f});
    b.Exhaust({0, 0.46f, -1.92f}, 0.06f, false, 0.1f);
}

// 23 Eclipse: the top car: a black-and-gold hypercar with glowing trim, fins and a canopy.
void Eclipse(CarBuilder& b) {
    b.Hull({S(-2.3f, 0.24f, 0.8f, 0.96f, 0.78f), S(-2.15f, 0.18f, 0.84f, 1.02f, 0.8f), S(-0.8f, 0.16f, 0.8f, 1.04f, 0.82f),
            S(0.6f, 0.16f, 0.62f, 1.04f, 0.82f), S(1.9f, 0.16f, 0.4f, 0.98f, 0.78f), S(2.3f, 0.18f, 0.28f, 0.9f, 0.74f)});
    b.Canopy(-1.1f, 1.05f, 0.4f, 0.56f, 0.4f);
    b.Fin(P, {{-2.25f, 0.78f}, {-1.2f, 0.8f}, {-1.9f, 1.24f}, {-2.25f, 1.26f}}, 0.72f, 0.05f, true);
    // The two tail fins carry this wing. Their upper edge runs from z -1.9 to -2.25 at y 1.24 to
    // 1.26, and the panel sits there at 1.22, so there are no struts to adjust but the fins must
    // keep their height.
    b.Box(P, {0, 1.22f, -2.05f}, {2.0f, 0.05f, 0.4f}, Color::white(), Pitch(-10));
    b.Box(GL, {0, 1.255f, -2.22f}, {1.9f, 0.02f, 0.03f});
    b.Pair(GL, {1.045f, 0.46f, -0.1f}, {0.02f, 0.04f, 3.4f});
    b.Box(GL, {0, 0.2f, 0.0f}, {1.9f, 0.02f, 3.8f});
    b.Pair(T, {1.04f, 0.5f, -0.7f}, {0.02f, 0.24f, 0.9f});
    b.Wheels(1.4f, -1.45f, 0.96f, W(0.37f, 0.36f, "slick", "tri", "RimGold"), W(0.40f, 0.42f, "slick", "tri", "RimGold"));
    b.Arches(1.4f, -1.45f, 0.96f, 0.02f, 0.4f, 0.1f, P, 0, 180);
    b.Pair(H, {0.66f, 0.34f, 2.15f}, {0.34f, 0.025f, 0.2f}, Color::white(), Pitch(-10));
    b.Box(GL, {0, 0.26f, 2.305f}, {1.5f, 0.03f, 0.03f});
    b.Box(T, {0, 0.17f, 2.25f}, {2.0f, 0.03f, 0.3f});
    b.Box(L, {0, 0.72f, -2.305f}, {1.8f, 0.04f, 0.03f});
    b.Box(T, {0, 0.3f, -2.3f}, {1.8f, 0.2f, 0.06f});
    for (int i = -3; i <= 3; ++i) b.Box(T, {0.24f * static_cast<float>(i), 0.24f, -2.2f}, {0.02f, 0.16f, 0.4f});
    b.Exhaust({0.2f, 0.48f, -2.34f}, 0.07f, true);
}

using Design = void (*)(CarBuilder&);
// Pairs a design function with its glow colour, so that the functions need not set a colour for
// the Glow part themselves.
struct Entry {
    Design build;
    Color glow;
};
constexpr Color kCyan{0.24f, 0.95f, 1.0f, 1}, kPink{1.0f, 0.44f, 0.85f, 1}, kGold{1.0f, 0.78f, 0.24f, 1},
    kIce{0.9f, 0.98f, 1.0f, 1};
// The position in this table is the car id, matching the numbers above the functions, so append
// new designs at the end; inserting or reordering would give existing ids another car. Aurora,
// Zephyr and Eclipse have their own glow colour, the rest share cyan.
const Entry kDesigns[] = {
    {Pebble, kCyan}, {Sparrow, kCyan}, {Cricket, kCyan}, {Ribbon, kCyan}, {Bramble, kCyan},   {Comet, kCyan},
    {Marten, kCyan}, {Lantern, kCyan}, {Vortex, kCyan},  {Falcon, kCyan}, {Badger, kCyan},    {Aurora, kPink},
    {Cyclone, kCyan}, {Jackal, kCyan}, {Tempest, kCyan}, {Nebula, kCyan}, {Raptor, kCyan},    {Monsoon, kCyan},
    {Phantom, kCyan}, {Zephyr, kIce},  {Meteor, kCyan},  {Barracuda, kCyan}, {Wyvern, kCyan}, {Eclipse, kGold},
};

}  // namespace

// Taken from the table itself, so a new entry is counted without further changes.
int CarDesigns::DesignCount() { return static_cast<int>(std::size(kDesigns)); }

// Returns a complete model for any id instead of failing: negative ids give Pebble, and ids past
// the end wrap round, so 24 is Pebble again and 30 is Marten. A caller that must tell a real id
// from a wrapped one should compare it with DesignCount first.
CarModel CarDesigns::Build(int id) {
    CarModel model;
    // The clamp has to come before the cast. Cast directly, -1 would become the largest size_t and
    // its remainder by 24 would be 15, which is Nebula.
    const Entry& e = kDesigns[static_cast<size_t>(id < 0 ? 0 : id) % std::size(kDesigns)];
    CarBuilder builder(model);
    e.build(builder);
    // Set after the design has run, so the table's colour wins over anything the design might have
    // stored there.
    model.glow = e.glow;
    return model;
}

}  // namespace cargen
