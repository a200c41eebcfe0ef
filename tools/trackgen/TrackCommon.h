#pragma once
#include <string>
#include <vector>

#include "platform/spline/SplineCurve.h"
#include "tools/trackgen/Centerline.h"
#include "tools/trackgen/MeshData.h"
#include "tools/trackgen/Node.h"
#include "tools/trackgen/Rng.h"
#include "tools/trackgen/Theme.h"

// Lateral offsets of the three lanes (metres right of the centre line). A qualifier uses
// all three; a final puts the player on the right-hand lane.
constexpr float kLaneLeft = -3.2f;    // "CurvayAi1"
constexpr float kLaneMiddle = 0.0f;   // "CurvayPlayerCar"
constexpr float kLaneRight = 3.2f;    // "CurvayAi2"
constexpr float kRoadHalfWidth = 5.6f;
constexpr float kBridgeHalfWidth = 4.6f;  // a bridge keeps the three lanes and their kerbs
constexpr float kKerbWidth = 0.6f;
constexpr double kBridgeFlare = 5.0;      // metres at each end of a bridge where the road widens again
constexpr float kRoadThickness = 0.8f;
constexpr float kMarkerHeight = 0.5f;  // line markers ride this far above the surface
constexpr double kLineStart = 4.0;     // centre-line distance where the lines begin
constexpr double kLineEndGap = 4.0;    // and how far short of the road's end they stop

// Whether a stretch flagged as a bridge stands high enough over the ground to be one.
bool BuildsBridge(const Centerline& line, const Section& sec);
// Half the road's width at centre-line distance `s`: narrow over a bridge.
float RoadHalfWidth(const Centerline& line, double s);

// A road piece: one mesh, one collider, the line markers of its stretch.
struct Piece {
    double start = 0, end = 0;
    int section = 0;
};
std::vector<Piece> SplitPieces(const Centerline& line, double maxLength = 48);

// Centre-line distances of the markers of a piece: denser where the road bends or climbs.
std::vector<double> MarkerStations(const Centerline& line, const Piece& piece, bool lastPiece);

// The piece's road slab: coloured surface with lane stripes and edges, sides and bottom,
// in track space.
MeshData RoadMesh(const Centerline& line, const Piece& piece, const Theme& theme);

// Kerb blocks and lane dashes over the piece (drawn only, no collider).
MeshData RoadMarkings(const Centerline& line, const Piece& piece, const Theme& theme);

// Writes piece k's road mesh under `meshDir` and adds "Piece<k>" to `road` with its mesh,
// the road material and a mesh collider. Null, with the reason in `error`, when the mesh
// file cannot be written.
Node* AddRoadPiece(Node& road, const std::string& assetsDir, const std::string& meshDir, size_t k,
                   const Centerline& line, const Piece& piece, const Theme& theme, std::string& error);

// A lane's racing line as the engine will build it from the markers (same curve code, same
// rounded marker positions), to measure distances along it.
class LaneLine {
public:
    LaneLine(const Centerline& line, const std::vector<double>& stations, float offset);
    const std::vector<Vector3>& markers() const { return markers_; }
    float length() const { return curve_.length(); }
    // Distance along the line where it crosses the road's cross-section at centre-line
    // distance `s`.
    float DistanceAt(double s) const;
    const SplineCurve& curve() const { return curve_; }

private:
    const Centerline& line_;
    float offset_;
    std::vector<double> stations_;
    std::vector<Vector3> markers_;
    std::vector<float> markerDistance_;
    SplineCurve curve_;
};

// Marker position as written to the template (millimetres).
Vector3 MarkerPosition(const Centerline& line, double s, float offset);
Vector3 Rounded(Vector3 v);

// A box trigger across the road at `s`, `depth` metres long, `height` tall.
Node RoadTrigger(const std::string& name, const Centerline& line, double s, float depth, float height,
                 float width = 2 * kRoadHalfWidth + 0.6f);
// A gold pickup tagged "gold" over a lane.
Node Coin(const Centerline& line, double s, float offset);
// "FogColor" with the sky colour as its child's name.
Node FogColorNode(const Theme& theme);
// Scene light and fog for the theme (read when the track wakes).
Node LightingNode(const Theme& theme);
// The catch volume under everything, tagged "barrier".
Node CubeDown(const Centerline& line, float groundY);
// Ground, pillars under the road (from `pillarsFrom` on) and scenery beside it.
Node Scenery(const Centerline& line, const Theme& theme, float groundY, Rng& rng, const std::string& themeName,
             double pillarsFrom = 10);
// Start or finish gate over the road at `s`.
Node Gate(const std::string& name, const Centerline& line, double s, bool finish);

float GroundHeight(const Centerline& line);

// Themed material paths used by Scenery, written once per theme.
bool WriteThemeMaterials(const std::string& assetsDir, const Theme& theme);
bool WriteSharedMaterials(const std::string& assetsDir);
