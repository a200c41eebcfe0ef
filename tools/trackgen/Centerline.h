#pragma once
#include <vector>

#include "platform/core/Vector3.h"

// One stretch of road. Straight stretches (and the stretches that carry an obstacle) are
// flat and keep their heading; the others bend, climb or jump smoothly so that heading,
// height and grade are continuous from one stretch to the next (a drop's lip aside).
struct Section {
    enum class Kind { Straight, Curve, Hill, Ramp, Jump, Obstacle, Drop };
    Kind kind = Kind::Straight;
    double length = 20;   // metres along the centre line
    double turnDeg = 0;   // Curve: heading change, positive to the right
    double rise = 0;      // Hill: crest height; Ramp and Curve: change of level; Jump, Drop: kicker height
    double fall = 0;      // Drop: grade of the face below the lip (positive: down)
    double bankDeg = 0;   // Curve: the road's tilt at the bend's middle, positive leaning right
    bool bridge = false;  // carried over water or lava rather than on pillars
    // Filled in by Centerline:
    double start = 0;     // distance of the stretch's start
    double y0 = 0;        // height at its start
    double heading0 = 0;  // heading at its start, degrees

    bool IsFlatStraight() const { return kind == Kind::Straight || kind == Kind::Obstacle; }
    double end() const { return start + length; }
};

// A drop: a kicker up to a level lip, then the road falls away steeply to a level landing
// about a metre lower. Cars leave the lip level and come down on level road, so each lands
// as softly as the next whatever its speed (the fall alone sets the landing speed); slow
// ones roll down the face.
struct DropShape {
    static constexpr double kKicker = 9;     // metres from the start to the lip
    static constexpr double kBreak = 1.0;    // metres over which the grade breaks at the lip
    static constexpr double kFace = 0.5;     // metres of steepest face
    static constexpr double kLevelOut = 0.7; // metres back to level road
    static constexpr double kLanding = 14;   // level road in the stretch, where even a charged car lands
    static constexpr double kLength = kKicker + kBreak + kFace + kLevelOut + kLanding;
    // The kicker is steepest half-way up and level at the lip, so a car leaves the lip
    // flying level at any speed.
    static double KickerGrade(const Section& sec) { return 2 * sec.rise / kKicker; }
    // Height over the section's start `x` metres into it.
    static double Height(const Section& sec, double x);
    static double Change(const Section& sec) { return Height(sec, sec.length); }
};

// The road's centre line on its surface: position, heading and height by distance.
// Heading 0 runs along +Z, 90 along +X (to the right). Bends may bank into the turn,
// levelling out at both ends; the line markers carry the tilt as their roll, so the cars
// lean with the road.
class Centerline {
public:
    explicit Centerline(std::vector<Section> sections);

    double length() const { return length_; }
    const std::vector<Section>& sections() const { return sections_; }
    int SectionAt(double s) const;

    Vector3 Point(double s) const;  // s < 0: straight on back from the start
    double HeadingDeg(double s) const;
    double Height(double s) const;
    double Grade(double s) const;  // dy/ds
    Vector3 Forward(double s) const;  // horizontal, unit
    Vector3 Right(double s) const;    // horizontal, unit
    double BankDeg(double s) const;  // positive: the left edge higher
    // A point on the road surface `offset` metres to the right of the centre.
    Vector3 Surface(double s, double offset) const;

    double minHeight() const { return minY_; }
    double maxHeight() const { return maxY_; }
    Vector3 boundsMin() const { return boundsMin_; }
    Vector3 boundsMax() const { return boundsMax_; }

private:
    double LocalHeading(const Section& sec, double u) const;
    double LocalHeight(const Section& sec, double u) const;

    std::vector<Section> sections_;
    std::vector<double> xs_, zs_;  // integrated position every kStep metres
    double length_ = 0;
    double minY_ = 0, maxY_ = 0;
    Vector3 boundsMin_, boundsMax_;
    static constexpr double kStep = 0.25;
};
