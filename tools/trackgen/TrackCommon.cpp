#include "tools/trackgen/TrackCommon.h"

#include <algorithm>
#include <cmath>

#include "tools/trackgen/Json.h"
#include "tools/trackgen/Materials.h"
#include "tools/trackgen/RoadClearance.h"
#include "tools/trackgen/SceneryKit.h"

std::vector<Piece> SplitPieces(const Centerline& line, double maxLength) {
    std::vector<Piece> pieces;
    const auto& sections = line.sections();
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section& sec = sections[i];
        int parts = std::max(1, static_cast<int>(std::ceil(sec.length / maxLength - 1e-9)));
        for (int k = 0; k < parts; ++k)
            pieces.push_back({sec.start + sec.length * k / parts, sec.start + sec.length * (k + 1) / parts,
                              static_cast<int>(i)});
    }
    return pieces;
}

bool BuildsBridge(const Centerline& line, const Section& sec) {
    if (!sec.bridge || sec.kind != Section::Kind::Straight) return false;
    return line.Point(sec.start + 0.5 * sec.length).y - GroundHeight(line) >= 5.0f;
}

float RoadHalfWidth(const Centerline& line, double s) {
    if (s < 0 || s > line.length()) return kRoadHalfWidth;
    const Section& sec = line.sections()[static_cast<size_t>(line.SectionAt(s))];
    if (!BuildsBridge(line, sec)) return kRoadHalfWidth;
    const double t = std::clamp(std::min(s - sec.start, sec.end() - s) / kBridgeFlare, 0.0, 1.0);
    const double narrow = t * t * (3 - 2 * t);
    return static_cast<float>(kRoadHalfWidth - (kRoadHalfWidth - kBridgeHalfWidth) * narrow);
}

namespace {
double MarkerSpacing(Section::Kind kind) {
    switch (kind) {
        case Section::Kind::Straight:
        case Section::Kind::Obstacle: return 6.0;
        case Section::Kind::Curve: return 3.0;
        case Section::Kind::Hill:
        case Section::Kind::Ramp: return 4.0;
        case Section::Kind::Jump: return 1.5;
        case Section::Kind::Drop: return 0.5;  // the line keeps to the road over the lip
    }
    return 4.0;
}

double RowSpacing(Section::Kind kind) {
    switch (kind) {
        case Section::Kind::Straight:
        case Section::Kind::Obstacle: return 16.0;
        case Section::Kind::Curve: return 2.5;
        case Section::Kind::Hill:
        case Section::Kind::Ramp: return 3.0;
        case Section::Kind::Jump: return 1.0;
        case Section::Kind::Drop: return 0.4;  // the lip and the face stay sharp
    }
    return 3.0;
}

std::vector<double> EvenStations(double a, double b, double spacing, bool includeEnd) {
    std::vector<double> out;
    int n = std::max(1, static_cast<int>(std::round((b - a) / spacing)));
    for (int k = 0; k < n; ++k) out.push_back(a + (b - a) * k / n);
    if (includeEnd) out.push_back(b);
    return out;
}
}  // namespace

std::vector<double> MarkerStations(const Centerline& line, const Piece& piece, bool lastPiece) {
    // The lines start a little into the road and end short of its end, so a car standing
    // at either end of its line has road under all of its body.
    std::vector<double> out;
    for (double s : EvenStations(piece.start, piece.end, MarkerSpacing(line.sections()[piece.section].kind), false))
        if (s > kLineStart && s < line.length() - kLineEndGap) out.push_back(s);
    if (piece.start <= kLineStart && piece.end > kLineStart) out.insert(out.begin(), kLineStart);
    if (lastPiece) out.push_back(line.length() - kLineEndGap);
    return out;
}

MeshData RoadMesh(const Centerline& line, const Piece& piece, const Theme& theme) {
    MeshData mesh;
    // Each slab reaches 5 cm into the next one: a ray down exactly on the seam of two
    // meshes (a wheel, say) could otherwise slip between them.
    const double end = std::min(piece.end + 0.05, line.length());
    std::vector<double> rows = EvenStations(piece.start, end, RowSpacing(line.sections()[piece.section].kind), true);
    // Offsets across the road: fixed ones, and ones measured in from the road's edge,
    // which follow it where the road narrows over a bridge.
    struct Offset {
        float value;
        bool fromEdge = false;
        float At(float halfWidth) const { return fromEdge ? std::copysign(halfWidth - std::fabs(value), value) : value; }
    };
    struct Band {
        Offset left, right;
        Color color;
    };
    const Band bands[] = {{{-0.0f, true}, {-kKerbWidth, true}, theme.edge}, {{-kKerbWidth, true}, {-1.68f}, theme.road},
                          {{-1.68f}, {-1.52f}, theme.stripe},              {{-1.52f}, {1.52f}, theme.road},
                          {{1.52f}, {1.68f}, theme.stripe},                {{1.68f}, {kKerbWidth, true}, theme.road},
                          {{kKerbWidth, true}, {0.0f, true}, theme.edge}};
    const Vector3 down{0, -kRoadThickness, 0};
    for (const Band& b : bands) {
        std::vector<Vector3> l, r;
        for (double s : rows) {
            const float w = RoadHalfWidth(line, s);
            l.push_back(line.Surface(s, b.left.At(w)));
            r.push_back(line.Surface(s, b.right.At(w)));
        }
        mesh.AddStrip(l, r, b.color, Vector3::up());
    }
    std::vector<Vector3> topL, botL, topR, botR, outL, outR;
    for (double s : rows) {
        const float w = RoadHalfWidth(line, s);
        topL.push_back(line.Surface(s, -w));
        topR.push_back(line.Surface(s, w));
        botL.push_back(topL.back() + down);
        botR.push_back(topR.back() + down);
        outL.push_back(line.Right(s) * -1.0f);
        outR.push_back(line.Right(s));
    }
    mesh.AddStrip(topL, botL, theme.roadSide, outL);
    mesh.AddStrip(topR, botR, theme.roadSide, outR);
    mesh.AddStrip(botL, botR, theme.roadSide, Vector3::down());
    return mesh;
}

MeshData RoadMarkings(const Centerline& line, const Piece& piece, const Theme& theme) {
    MeshData mesh;
    const double end = std::min(piece.end, line.length());
    const std::vector<double> rows = EvenStations(piece.start, end, RowSpacing(line.sections()[piece.section].kind), true);
    // Kerb blocks along the edges and dashes between the lanes, counted from the road's
    // start so they run on unbroken from piece to piece; a little above the road, which
    // keeps its own surface (and collider) untouched.
    struct Blocks {
        float left, right;  // metres right of the centre; kerbs follow the road's edge instead
        int kerbSide;       // -1 the left kerb, 1 the right one, 0 a lane dash
        double step;
        Color on, off;
    };
    const Color kerb{1.0f, 0.36f, 0.32f, 1};
    const Blocks blocks[] = {{0, 0, -1, 2.0, theme.edge, kerb},
                             {0, 0, 1, 2.0, theme.edge, kerb},
                             {-1.68f, -1.52f, 0, 3.0, theme.stripe, theme.road},
                             {1.52f, 1.68f, 0, 3.0, theme.stripe, theme.road}};
    const Vector3 lift{0, 0.02f, 0};
    for (const Blocks& b : blocks) {
        auto at = [&](double s, bool leftEdge) {
            if (b.kerbSide == 0) return line.Surface(s, leftEdge ? b.left : b.right) + lift;
            const float w = RoadHalfWidth(line, s);
            const float outer = b.kerbSide * w, inner = b.kerbSide * (w - kKerbWidth);
            return line.Surface(s, leftEdge == (b.kerbSide < 0) ? outer : inner) + lift;
        };
        std::vector<double> cuts = rows;
        for (double s = std::ceil(piece.start / b.step) * b.step; s < end; s += b.step)
            if (s > piece.start) cuts.push_back(s);
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double x, double y) { return y - x < 1e-6; }), cuts.end());
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            const double a = cuts[i], c = cuts[i + 1];
            const bool on = static_cast<long>(std::floor(0.5 * (a + c) / b.step)) % 2 == 0;
            mesh.AddStrip({at(a, true), at(c, true)}, {at(a, false), at(c, false)}, on ? b.on : b.off, Vector3::up());
        }
    }
    return mesh;
}

Vector3 Rounded(Vector3 v) {
    auto r = [](float f) { return static_cast<float>(std::round(static_cast<double>(f) * 1000.0) / 1000.0); };
    return {r(v.x), r(v.y), r(v.z)};
}

Vector3 MarkerPosition(const Centerline& line, double s, float offset) {
    return Rounded(line.Surface(s, offset) + Vector3{0, kMarkerHeight, 0});
}

LaneLine::LaneLine(const Centerline& line, const std::vector<double>& stations, float offset)
    : line_(line), offset_(offset), stations_(stations) {
    for (double s : stations_) markers_.push_back(MarkerPosition(line, s, offset));
    curve_.Build(markers_);
    // Distance at each marker: invert the curve's parameter (segment k starts at marker k).
    markerDistance_.resize(markers_.size());
    for (size_t k = 0; k < markers_.size(); ++k) {
        float lo = 0, hi = curve_.length();
        for (int it = 0; it < 40; ++it) {
            float mid = 0.5f * (lo + hi);
            if (curve_.ParameterAt(mid) < static_cast<float>(k)) lo = mid;
            else hi = mid;
        }
        markerDistance_[k] = 0.5f * (lo + hi);
    }
}

float LaneLine::DistanceAt(double s) const {
    if (markers_.size() < 2) return 0;
    auto it = std::upper_bound(stations_.begin(), stations_.end(), s);
    size_t k = it == stations_.begin() ? 0 : static_cast<size_t>(it - stations_.begin()) - 1;
    k = std::min(k, markers_.size() - 2);
    const Vector3 p = line_.Surface(s, offset_);
    const Vector3 f = line_.Forward(s);
    auto g = [&](float d) {
        Vector3 q = curve_.PositionAt(d) - p;
        return q.x * f.x + q.z * f.z;
    };
    float lo = markerDistance_[k] - 1.0f, hi = markerDistance_[k + 1] + 1.0f;
    lo = std::max(lo, 0.0f);
    hi = std::min(hi, curve_.length());
    if (g(lo) > 0) return lo;
    if (g(hi) < 0) return hi;
    for (int i = 0; i < 40; ++i) {
        float mid = 0.5f * (lo + hi);
        if (g(mid) < 0) lo = mid;
        else hi = mid;
    }
    return 0.5f * (lo + hi);
}

Node RoadTrigger(const std::string& name, const Centerline& line, double s, float depth, float height, float width) {
    Node n(name);
    n.position = Rounded(line.Point(s));
    n.euler = {0, static_cast<float>(line.HeadingDeg(s)), 0};
    n.Add(BoxColliderJson({0, height * 0.5f, 0}, {width, height, depth}, true));
    return n;
}

Node Coin(const Centerline& line, double s, float offset) {
    Node n("Gold");
    n.tag = "gold";
    n.position = Rounded(line.Surface(s, offset) + Vector3{0, 1.1f, 0});
    n.euler = {0, static_cast<float>(line.HeadingDeg(s)), 0};
    Json sc = Component("SphereCollider");
    sc.Set("isTrigger", true);
    sc.Set("radius", Json::Number(0.75, 3));
    n.Add(std::move(sc));
    // The picture lives on "Spin", which the race turns about the vertical; the collider
    // stays still. A bright rim and a deep centre read as a coin, not as a striped hazard.
    Node& spin = n.Child("Spin");
    Node& face = spin.Child("Face");
    face.euler = {90, 0, 0};  // face the oncoming car
    face.Add(MeshFilterPrimitive("cylinder", {0.95f, 0.14f, 0.95f}));
    face.Add(MeshRendererJson(Materials::kGold));
    Node& rim = spin.Child("Rim");
    rim.euler = {90, 0, 0};
    rim.Add(MeshFilterPrimitive("ring", {1.15f, 2.0f, 1.15f}));
    rim.Add(MeshRendererJson(Materials::kGoldRim));
    Node& centre = spin.Child("Centre");
    centre.euler = {90, 0, 0};
    centre.Add(MeshFilterPrimitive("cylinder", {0.42f, 0.2f, 0.42f}));
    centre.Add(MeshRendererJson(Materials::kGoldDeep));
    return n;
}

Node FogColorNode(const Theme& theme) {
    Node n("FogColor");
    n.Child(Materials::Hex(theme.sky, false));
    return n;
}

Node LightingNode(const Theme& theme) {
    Node n("Lighting");
    Json l = Component("SceneLighting");
    l.Set("fog", true);
    l.Set("fogColor", Materials::Hex(theme.sky));
    l.Set("fogStartDistance", Json::Number(70, 1));
    l.Set("fogEndDistance", Json::Number(340, 1));
    l.Set("ambientSkyColor", Materials::Hex(theme.ambientSky));
    l.Set("ambientGroundColor", Materials::Hex(theme.ambientGround));
    // A late sun, 14 degrees up, behind the start and a quarter to its right: car rears stay
    // lit and long shadows run ahead of the cars, where the chase view sees them; the disc
    // shows wherever a view looks back down the track (the finish view, the road coming
    // back after a hairpin), beside the interface's top bar rather than behind it.
    l.Set("sunDirection", Json::Vec({-0.41f, -0.242f, 0.879f}));
    l.Set("sunColor", Materials::Hex(theme.sun));
    n.Add(std::move(l));
    return n;
}

float GroundHeight(const Centerline& line) { return static_cast<float>(std::floor(line.minHeight()) - 7.0); }

Node CubeDown(const Centerline& line, float groundY) {
    Node n("Cube_Down");
    n.tag = "barrier";
    Vector3 lo = line.boundsMin(), hi = line.boundsMax();
    n.position = Rounded({0.5f * (lo.x + hi.x), groundY - 5.0f, 0.5f * (lo.z + hi.z)});
    n.Add(BoxColliderJson({}, Rounded({hi.x - lo.x + 400.0f, 10.0f, hi.z - lo.z + 400.0f}), false));
    return n;
}

namespace {
Node Prop(const char* name, const char* primitive, Vector3 pos, Vector3 size, const std::string& material,
          float yaw = 0) {
    Node n(name);
    n.position = Rounded(pos);
    if (yaw != 0) n.euler = {0, yaw, 0};
    n.Add(MeshFilterPrimitive(primitive, Rounded(size)));
    n.Add(MeshRendererJson(material));
    return n;
}

// A bridge: water or lava under a straight stretch, railings along it, no pillars in it.
void AddBridge(Node& bridges, const Centerline& line, const Section& sec, float groundY, const SceneryKit& kit) {
    const double mid = sec.start + 0.5 * sec.length;
    const Vector3 c = line.Point(mid);
    const float yaw = static_cast<float>(line.HeadingDeg(mid));
    Node& b = bridges.Child("Bridge");
    b.position = Rounded({c.x, groundY, c.z});
    b.euler = {0, yaw, 0};
    const float len = static_cast<float>(sec.length);
    b.children.push_back(Prop("Liquid", "box", {0, 0.1f, 0}, {40.0f, 0.2f, len + 26.0f}, kit.Material("Liquid")));
    // The railings stand just outside the kerbs of the narrow deck, clear of the lanes.
    const float deck = c.y - groundY;
    const float rail = len - 2 * static_cast<float>(kBridgeFlare);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (kBridgeHalfWidth + 0.1f);
        b.children.push_back(Prop("Rail", "box", {x, deck + 0.95f, 0}, {0.18f, 0.18f, rail}, kit.Material("Accent2")));
        const float step = rail / std::max(1.0f, std::round(rail / 5.0f));
        for (float z = -0.5f * rail; z <= 0.5f * rail + 0.01f; z += step)
            b.children.push_back(Prop("Post", "box", {x, deck + 0.45f, z}, {0.16f, 0.9f, 0.16f}, kit.Material("Accent")));
    }
}
}  // namespace

Node Scenery(const Centerline& line, const Theme& theme, float groundY, Rng& rng, const std::string& themeName,
             double pillarsFrom) {
    Node root("Scenery");
    SceneryKit kit(theme, rng);
    Vector3 lo = line.boundsMin(), hi = line.boundsMax();
    Node& ground = root.Child("Ground");
    ground.position = Rounded({0.5f * (lo.x + hi.x), groundY, 0.5f * (lo.z + hi.z)});
    ground.Add(MeshFilterPrimitive("plane", Rounded({hi.x - lo.x + 700.0f, 1, hi.z - lo.z + 700.0f})));
    ground.Add(MeshRendererJson(Materials::Themed(themeName, "Ground")));
    const RoadClearance clear(line, std::max(0.0, -pillarsFrom) + 10);

    // Bridges over straights that stand high enough above the ground.
    Node& bridges = root.Child("Bridges");
    std::vector<std::pair<double, double>> spans;
    std::vector<std::pair<Vector3, float>> pools;  // centre, radius: nothing stands in them
    for (const Section& sec : line.sections()) {
        if (!BuildsBridge(line, sec)) continue;
        const Vector3 c = line.Point(sec.start + 0.5 * sec.length);
        AddBridge(bridges, line, sec, groundY, kit);
        spans.push_back({sec.start, sec.end()});
        pools.push_back({c, 0.5f * static_cast<float>(sec.length) + 22.0f});
    }

    // Pillars carry the road wherever it stands above the ground, never on the road below
    // an overpass nor in a bridge's water.
    Node& pillars = root.Child("Pillars");
    for (double s = pillarsFrom; s < line.length() - 5; s += 22) {
        bool inSpan = false;
        for (auto [a, b] : spans) inSpan |= s > a + 1 && s < b - 1;
        if (inSpan) continue;
        Vector3 p = line.Point(s);
        float top = p.y - kRoadThickness;
        float h = top - groundY;
        if (h < 0.5f) continue;
        if (clear.Nearest(p.x, p.z, 9.0, s, 25.0) < 9.0) continue;
        pillars.children.push_back(Prop("Pillar", "cylinder", {p.x, groundY + 0.5f * h, p.z}, {2.2f, h, 2.2f},
                                        Materials::Themed(themeName, "Pillar")));
    }

    // Props on the ground beside the road, thinning out with distance. Landmarks stand
    // further back, out of the side cameras' way, and nothing stands on any stretch of road.
    Node& props = root.Child("Props");
    for (double s = 0; s < line.length(); s += rng.Range(9, 16)) {
        double side = rng.Sign();
        float scale = static_cast<float>(rng.Range(0.8, 1.6));
        const SceneryKit::Prop prop = kit.Next(scale);
        const double nearest = prop.landmark ? 22 + prop.radius : 11;
        double lateral = side * rng.Range(nearest, nearest + 34);
        Vector3 base = line.Surface(s, static_cast<float>(lateral));
        base.y = groundY;
        float yaw = static_cast<float>(rng.Range(0, 360));
        const double keep = (prop.landmark ? 20.0 : 9.0) + prop.radius;
        if (clear.Nearest(base.x, base.z, keep) < keep) continue;
        bool wet = false;
        for (const auto& [c, r] : pools) wet |= std::hypot(base.x - c.x, base.z - c.z) < r + prop.radius;
        if (wet) continue;
        kit.Add(props, prop, base, scale, yaw);
    }
    return root;
}

Node Gate(const std::string& name, const Centerline& line, double s, bool finish) {
    Node n(name);
    n.position = Rounded(line.Point(s));
    n.euler = {0, static_cast<float>(line.HeadingDeg(s)), 0};
    const std::string& mat = finish ? Materials::kFinish : Materials::kBanner;
    // The banner hangs high enough that the chase view behind the start line sees under
    // it rather than a band across the top of the picture.
    n.children.push_back(Prop("PostL", "box", {-(kRoadHalfWidth + 0.6f), 4.0f, 0}, {0.6f, 8.0f, 0.6f}, Materials::kFrame));
    n.children.push_back(Prop("PostR", "box", {kRoadHalfWidth + 0.6f, 4.0f, 0}, {0.6f, 8.0f, 0.6f}, Materials::kFrame));
    n.children.push_back(Prop("Banner", "box", {0, 8.0f, 0}, {2 * kRoadHalfWidth + 1.8f, 1.2f, 0.3f}, mat));
    // The word faces both ways: the racers read it coming, the finish view looks back at it.
    for (int side = 0; side < 2; ++side) {
        Node& face = n.Child(side == 0 ? "TextFront" : "TextBack");
        face.position = {0, 8.0f, side == 0 ? -0.16f : 0.16f};
        face.euler = {0, side == 0 ? 0.0f : 180.0f, 0};
        face.scale = {2 * kRoadHalfWidth + 1.4f, 1.1f, 1};
        face.Add(MeshFilterPrimitive("quad", {1, 1, 1}));
        face.Add(MeshRendererJson(mat));
    }
    Json banner = Component("GateBanner");
    banner.Set("key", finish ? "gate_finish" : "gate_start");
    banner.Set("background", finish ? "#F5F5F5" : "#FF4D6D");
    banner.Set("letters", finish ? "#1E2433" : "#FFFFFF");
    n.Add(std::move(banner));
    if (finish) n.children.push_back(Prop("Line", "box", {0, 0.02f, 0}, {2 * kRoadHalfWidth, 0.04f, 1.2f}, mat));
    return n;
}

bool WriteThemeMaterials(const std::string& assetsDir, const Theme& theme) {
    bool ok = true;
    ok &= Materials::Write(assetsDir, Materials::Themed(theme.name, "Ground"), theme.ground);
    ok &= Materials::Write(assetsDir, Materials::Themed(theme.name, "Pillar"), theme.pillar);
    ok &= Materials::Write(assetsDir, Materials::Themed(theme.name, "Foliage"), theme.foliage);
    ok &= Materials::Write(assetsDir, Materials::Themed(theme.name, "Trunk"), theme.trunk);
    ok &= Materials::Write(assetsDir, Materials::Themed(theme.name, "Rock"), theme.rock, false, true);
    ok &= Materials::Write(assetsDir, Materials::Themed(theme.name, "Accent"), theme.accent);
    ok &= Materials::Write(assetsDir, Materials::Themed(theme.name, "Accent2"), theme.accent2);
    ok &= Materials::Write(assetsDir, Materials::Themed(theme.name, "Glow"), theme.glow, true);
    ok &= Materials::Write(assetsDir, Materials::Themed(theme.name, "Liquid"), theme.liquid, theme.lava, true);
    return ok;
}

bool WriteSharedMaterials(const std::string& assetsDir) {
    using namespace Materials;
    bool ok = true;
    ok &= Write(assetsDir, kRoad, {1, 1, 1, 1});
    ok &= Write(assetsDir, kHazard, FromHex("E8412C"));
    ok &= Write(assetsDir, kHazardDark, FromHex("F2B623"));
    ok &= Write(assetsDir, kSteel, FromHex("8E98A3"), false, true);
    ok &= Write(assetsDir, kLaser, FromHex("FF2A6D"), true);
    ok &= Write(assetsDir, kFrame, FromHex("3B4250"));
    ok &= Write(assetsDir, kGold, FromHex("FFC83A"), false, true);
    ok &= Write(assetsDir, kGoldRim, FromHex("FFF3A6"), true);
    ok &= Write(assetsDir, kGoldDeep, FromHex("E09A1C"), false, true);
    ok &= Write(assetsDir, kBoost, FromHex("27E1FF"), true);
    ok &= Write(assetsDir, kFinish, FromHex("F5F5F5"));
    ok &= Write(assetsDir, kBanner, FromHex("FF4D6D"));
    return ok;
}

Node* AddRoadPiece(Node& road, const std::string& assetsDir, const std::string& meshDir, size_t k,
                   const Centerline& line, const Piece& piece, const Theme& theme, std::string& error) {
    const std::string meshPath = meshDir + "Road" + std::to_string(k);
    if (!WriteBytes(assetsDir + "/" + meshPath + ".mesh", RoadMesh(line, piece, theme).Encode())) {
        error = "cannot write " + meshPath;
        return nullptr;
    }
    Node& node = road.Child("Piece" + std::to_string(k));
    Json mf = Component("MeshFilter");
    mf.Set("mesh", meshPath);
    node.Add(std::move(mf));
    node.Add(MeshRendererJson(Materials::kRoad));
    node.Add(Component("MeshCollider"));
    const std::string markingsPath = meshDir + "Markings" + std::to_string(k);
    if (!WriteBytes(assetsDir + "/" + markingsPath + ".mesh", RoadMarkings(line, piece, theme).Encode())) {
        error = "cannot write " + markingsPath;
        return nullptr;
    }
    Node& markings = node.Child("Markings");
    Json marks = Component("MeshFilter");
    marks.Set("mesh", markingsPath);
    markings.Add(std::move(marks));
    markings.Add(MeshRendererJson(Materials::kRoad));
    return &node;
}
