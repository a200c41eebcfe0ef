/*
 * Turns car models into content files below dir_: meshes, materials, an effect controller and one
 * JSON template per car. WriteShared writes what cars have in common, and WriteCar writes one
 * car's merged meshes and then the template, which refers to meshes and materials by path. Pieces
 * is the table behind both the meshes and the template's body objects, so their names agree. A
 * failed write puts its reason in error_ and returns false, and the calling method stops there.
 */
#include "tools/cargen/CarContentWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string_view>
#include <utility>

#include "platform/core/JsonValue.h"
#include "platform/render/MeshFile.h"
#include "tools/cargen/MeshBuilder.h"
#include "tools/cargen/WheelMeshes.h"

namespace cargen {

namespace {

// Rounded so the files stay readable and identical from run to run.
JsonValue Num(float v) { return JsonValue::MakeNumber(std::round(static_cast<double>(v) * 10000.0) / 10000.0); }
JsonValue Str(std::string s) { return JsonValue::MakeString(std::move(s)); }
JsonValue Vec(Vector3 v) {
    JsonValue a = JsonValue::MakeArray();
    for (float f : {v.x, v.y, v.z}) a.Push(Num(f));
    return a;
}
// The elements of an initializer_list are const, so each value is copied into the object, not
// moved.
JsonValue Obj(std::initializer_list<std::pair<const char*, JsonValue>> members) {
    JsonValue o = JsonValue::MakeObject();
    for (const auto& [k, v] : members) o.Set(k, v);
    return o;
}
JsonValue Arr(std::initializer_list<JsonValue> items) {
    JsonValue a = JsonValue::MakeArray();
    for (const auto& v : items) a.Push(v);
    return a;
}

// mesh and material are paths without an extension. WriteMesh and WriteShared add .mesh and
// .material.json to the same stems when they write the files.
JsonValue MeshObject(const std::string& name, const std::string& mesh, const std::string& material) {
    return Obj({{"name", Str(name)},
                {"components", Arr({Obj({{"type", Str("MeshFilter")}, {"mesh", Str(mesh)}}),
                                    Obj({{"type", Str("MeshRenderer")}, {"material", Str(material)}})})}});
}

// name is both the file name and what Piece and rimMaterial refer to, so a renamed entry has to
// change there as well. unlit is written to the file just when it is true.
struct FixedMaterial {
    const char* name;
    const char* color;
    bool unlit;
};
// Pieces that keep their look whatever the paint. Trim and Lights are white: their meshes
// carry the colours of what they merge. Lamps are unlit so they read as lit in the fog.
const FixedMaterial kFixed[] = {
    {"Glass", "#2C4A63", false},     {"Trim", "#FFFFFF", false},      {"Lights", "#FFFFFF", true},
    {"Tyre", "#2A2B2F", false},      {"RimSilver", "#C9CED4", false}, {"RimDark", "#5A5F68", false},
    {"RimGold", "#D8B04A", false},   {"RimWhite", "#F0F0F0", false},  {"RimBlack", "#2E3035", false},
    {"ShengjiRing", "#FFD54AC8", true},
};

// The objects under the model's body and the parts each merges, with their colours. None
// of the fixed material names starts with six hexadecimal digits, so none reads as paint.
struct Piece {
    // Used as the object's name in the template and as the end of its mesh file's name.
    const char* object;
    const char* material;  // under Materials/Car/; empty: the car's paint
    std::vector<std::pair<Part, Color>> parts;
};
// Built for each model because the Glow tint comes from the model. Paint and Glass are tinted
// white, which leaves their colour to the material. A Part that is not listed here reaches neither
// a mesh file nor the template.
std::vector<Piece> Pieces(const CarModel& model) {
    const Color white = Color::white();
    return {{"cheshen", "", {{Part::Paint, white}}},
            {"glass", "Glass", {{Part::Glass, white}}},
            {"trim", "Trim",
             {{Part::Trim, Color::FromBytes(0x2E, 0x30, 0x34)}, {Part::Chrome, Color::FromBytes(0xD5, 0xDA, 0xDF)},
              {Part::Decal, Color::FromBytes(0xF4, 0xF4, 0xF2)}}},
            {"lights", "Lights",
             {{Part::HeadLight, Color::FromBytes(0xFF, 0xF5, 0xD6)}, {Part::TailLight, Color::FromBytes(0xE8, 0x26, 0x2B)},
              {Part::Glow, model.glow}}}};
}

// Merges the parts of one piece into a single mesh, so the piece needs one renderer and one
// material while the tints still tell its parts apart. Empty parts are skipped; if all are empty
// the result has no vertices, which WriteCar tests for.
Mesh PieceMesh(const CarModel& model, const Piece& piece) {
    MeshBuilder merged;
    for (const auto& [part, tint] : piece.parts)
        if (!model[part].empty()) merged.Append(model[part].Build(piece.object), {}, Quaternion::identity(), Vector3::one(), tint);
    return merged.Build(piece.object);
}

// Id 3 and part glass give Car/Meshes/car3_glass. WriteCar and Template both call this, which
// keeps the file and the reference to it in step.
std::string CarMesh(int id, const char* part) { return "Car/Meshes/car" + std::to_string(id) + "_" + part; }

// Exhaust smoke: nothing until the motion controller sets a rate (standing still).
JsonValue ExhaustEmitter() {
    // With a lifetime of 0.7 seconds, 240 particles are enough for a rate of about 340 a second; a
    // higher rate needs a higher maxParticles.
    return Obj({{"type", Str("ParticleSystem")},
                {"emission", Obj({{"enabled", JsonValue::MakeBool(true)}, {"rateOverTime", Num(0)}})},
                {"startLifetime", Num(0.7f)},
                {"startSpeed", Num(2.4f)},
                {"startSize", Num(0.16f)},
                {"startColor", Arr({Num(0.84f), Num(0.84f), Num(0.86f), Num(0.75f)})},
                {"sizeOverLifetimeEnd", Num(3.2f)},
                {"colorOverLifetimeEnd", Arr({Num(1), Num(1), Num(1), Num(0)})},
                {"gravityModifier", Num(-0.06f)},
                {"shapeAngle", Num(12)},
                {"maxParticles", JsonValue::MakeInteger(240)}});
}

// The upgrade burst: gold sparks rising from a disc round the car, once per activation.
JsonValue SparkEmitter(float radius) {
    // 110 a second over 0.6 seconds makes about 66 sparks, well below the limit of 160.
    return Obj({{"type", Str("ParticleSystem")},
                {"emission", Obj({{"enabled", JsonValue::MakeBool(true)}, {"rateOverTime", Num(110)}})},
                {"duration", Num(0.6f)},
                {"loop", JsonValue::MakeBool(false)},
                {"startLifetime", Num(0.9f)},
                {"startSpeed", Num(2.6f)},
                {"startSize", Num(0.14f)},
                {"startColor", Str("#FFE27A")},
                {"sizeOverLifetimeEnd", Num(0.3f)},
                {"colorOverLifetimeEnd", Arr({Num(1), Num(1), Num(1), Num(0)})},
                {"gravityModifier", Num(0.15f)},
                {"shapeAngle", Num(8)},
                {"shapeRadius", Num(radius)},
                {"simulationSpace", JsonValue::MakeInteger(0)},
                {"maxParticles", JsonValue::MakeInteger(160)}});
}

// The ring grows and rises, then hides; the Animator replays it on each activation.
JsonValue ShengjiController() {
    // key and on each make one keyframe: the time first, then the value.
    auto key = [](float t, Vector3 v) { return Arr({Num(t), Vec(v)}); };
    auto on = [](float t, bool b) { return Arr({Num(t), JsonValue::MakeBool(b)}); };
    JsonValue curves = JsonValue::MakeArray();
    const char* rings[] = {"halo/ring", "halo/ring2"};
    for (int i = 0; i < 2; ++i) {
        // The second ring repeats the motion 0.18 seconds later and ends at 0.98, just inside the
        // clip's length of 1.0. A longer delay needs a longer clip, or the ring's last keys would
        // fall outside it.
        float d = 0.18f * static_cast<float>(i);
        // For the first ring d is 0, so its first two keys share one time and one value. The
        // second ring stays hidden from 0 to 0.18.
        curves.Push(Obj({{"path", Str(rings[i])}, {"property", Str("active")},
                         {"keys", Arr({on(0, i == 0), on(d, true), on(0.8f + d, false)})}}));
        // Each ring grows from 0.3 to full size in 0.35 seconds, then more slowly to 1.2 while it
        // rises. y stays 1, so the band keeps its thickness.
        curves.Push(Obj({{"path", Str(rings[i])}, {"property", Str("localScale")}, {"interpolation", Str("smooth")},
                         {"keys", Arr({key(0, {0.3f, 1, 0.3f}), key(d, {0.3f, 1, 0.3f}), key(0.35f + d, {1.0f, 1, 1.0f}),
                                       key(0.8f + d, {1.2f, 1, 1.2f})})}}));
        curves.Push(Obj({{"path", Str(rings[i])}, {"property", Str("localPosition")},
                         {"keys", Arr({key(0, {0, 0.05f, 0}), key(d, {0, 0.05f, 0}), key(0.8f + d, {0, 0.9f, 0})})}}));
    }
    JsonValue clip = Obj({{"name", Str("shengji")}, {"length", Num(1.0f)}, {"loop", JsonValue::MakeBool(false)},
                          {"curves", curves}});
    // The only state is also the default one, so the burst needs no trigger or parameter to start.
    return Obj({{"layers", Arr({Obj({{"name", Str("Base")},
                                     {"states", Arr({Obj({{"name", Str("Burst")}, {"clip", clip},
                                                          {"loop", JsonValue::MakeBool(false)}})})},
                                     {"defaultState", Str("Burst")}})})}});
}

// The fifth profile point repeats the first, which closes the band's cross-section.
Mesh UpgradeRing() {
    MeshBuilder mb;
    // A thin flat band of radius 1; the halo object scales it to the car.
    mb.Lathe({{-0.01f, 0.9f}, {-0.01f, 1.0f}, {0.01f, 1.0f}, {0.01f, 0.9f}, {-0.01f, 0.9f}}, {}, 40);
    Mesh lying = mb.Build("ring");
    MeshBuilder out;
    // The quarter turn about z brings the band's axis from x to y, so it lies flat and the x and z
    // scales used elsewhere act on its radius.
    out.Append(lying, {}, Quaternion::Euler(0, 0, 90));
    return out.Build("shengji_ring");
}

}  // namespace

// The text goes out in binary mode through WriteBytes, so line ends stay a plain newline on every
// platform and the files come out the same.
bool CarContentWriter::WriteText(const std::string& rel, const std::string& text) {
    return WriteBytes(rel, std::vector<uint8_t>(text.begin(), text.end()));
}

// rel is taken relative to dir_. A file that already exists is replaced as a whole.
bool CarContentWriter::WriteBytes(const std::string& rel, const std::vector<uint8_t>& bytes) {
    std::filesystem::path p = std::filesystem::path(dir_) / rel;
    std::error_code ec;
    // This overload reports through ec and does not throw for a file system error. ec is not
    // examined, because a missing folder makes the open below fail and that is reported.
    std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One test of the stream covers both a failed open and a failed write call.
    if (!out) {
        error_ = "cannot write " + p.string();
        return false;
    }
    return true;
}

bool CarContentWriter::WriteMesh(const std::string& resourcePath, const Mesh& mesh) {
    // An empty string means the mesh passed. Otherwise no file is written, and the problem goes to
    // error_ behind the path that it concerns.
    std::string problem = mesh.Validate();
    if (!problem.empty()) {
        error_ = resourcePath + ": " + problem;
        return false;
    }
    return WriteBytes(resourcePath + ".mesh", MeshFile::Encode(mesh));
}

bool CarContentWriter::WriteShared(const std::vector<CarRow>& rows) {
    // Cars may share a paint; the set leaves one file for each. Its sorted order also makes the
    // order of writing the same in every run.
    std::set<std::string> paints;
    for (const auto& r : rows) paints.insert(r.colors.begin(), r.colors.end());
    for (const auto& c : paints) {
        // The rows hold colours without the leading #. FF0000 gives
        // CarMaterial/FF0000.material.json with the colour #FF0000, and Template builds the same
        // path from the row.
        JsonValue m = Obj({{"color", Str("#" + c)}, {"shading", Str("flat")}});
        if (!WriteText("CarMaterial/" + c + ".material.json", m.Dump(true) + "\n")) return false;
    }
    for (const auto& f : kFixed) {
        JsonValue m = Obj({{"color", Str(f.color)}, {"shading", Str("flat")}});
        if (f.unlit) m.Set("unlit", JsonValue::MakeBool(true));
        // Rims sit inside their tyre, whose outline already casts the wheel's shadow.
        if (std::string_view(f.name).starts_with("Rim")) m.Set("castShadows", JsonValue::MakeBool(false));
        if (!WriteText(std::string("Materials/Car/") + f.name + ".material.json", m.Dump(true) + "\n")) return false;
    }
    // Every tyre kind and rim style is written, whether or not a car in rows uses it, so WriteCar
    // does not have to track which ones are needed.
    for (const auto& kind : WheelMeshes::TyreKinds())
        if (!WriteMesh("Car/Meshes/tyre_" + kind, WheelMeshes::Tyre(kind))) return false;
    for (const auto& style : WheelMeshes::RimStyles())
        if (!WriteMesh("Car/Meshes/rim_" + style, WheelMeshes::Rim(style))) return false;
    if (!WriteMesh("Car/Meshes/shengji_ring", UpgradeRing())) return false;
    return WriteText("Car/Effects/shengji.controller.json", ShengjiController().Dump(true) + "\n");
}

bool CarContentWriter::WriteCar(const CarRow& row, const CarModel& model) {
    for (const Piece& piece : Pieces(model)) {
        Mesh mesh = PieceMesh(model, piece);
        // Template leaves out a piece by asking whether its parts are empty, while this asks
        // whether the merged mesh has vertices. The two tests must agree, or the template would
        // name a mesh that was not written.
        if (!mesh.vertices.empty() && !WriteMesh(CarMesh(row.id, piece.object), mesh)) return false;
    }
    // The template comes last, so a mesh that fails leaves no new template that refers to it.
    return WriteText("Car/Car" + std::to_string(row.id) + ".json", Template(row, model).Dump(true) + "\n");
}

JsonValue CarContentWriter::Template(const CarRow& row, const CarModel& model) {
    // Footprint from the shell and the wheels, for the upgrade ring.
    Mesh shell = model[Part::Paint].Build("shell");
    float minX = shell.boundsMin().x, maxX = shell.boundsMax().x, minZ = shell.boundsMin().z, maxZ = shell.boundsMax().z;
    // Wheels may stand out beyond the shell. Across the car half the tyre's width counts, along it
    // the full radius, because the axle lies along x.
    for (const auto& w : model.wheels) {
        minX = std::min(minX, w.position.x - w.width * 0.5f);
        maxX = std::max(maxX, w.position.x + w.width * 0.5f);
        minZ = std::min(minZ, w.position.z - w.radius);
        maxZ = std::max(maxZ, w.position.z + w.radius);
    }
    float width = maxX - minX, length = maxZ - minZ;

    // The model's first child holds the body and, inactive, the upgrade effect.
    JsonValue bodyChildren = JsonValue::MakeArray();
    for (const Piece& piece : Pieces(model)) {
        bool any = false;
        // One filled part is enough to keep the piece, as with a car that has a Trim part but no
        // Chrome.
        for (const auto& entry : piece.parts) any = any || !model[entry.first].empty();
        if (!any) continue;
        // A piece without a fixed material takes the first of the car's colours, so row.colors
        // must hold at least one.
        std::string material = *piece.material ? std::string("Materials/Car/") + piece.material : "CarMaterial/" + row.colors.front();
        bodyChildren.Push(MeshObject(piece.object, CarMesh(row.id, piece.object), material));
    }
    // The ring's mesh has radius 1, so this scale is its radius. A car 4.0 long and 1.8 wide gets
    // 2.2, a tenth more than half its length, and the clip's last key widens that to 2.64.
    float haloScale = std::max(length, width) * 0.55f;
    JsonValue ring = MeshObject("ring", "Car/Meshes/shengji_ring", "Materials/Car/ShengjiRing");
    JsonValue ring2 = MeshObject("ring2", "Car/Meshes/shengji_ring", "Materials/Car/ShengjiRing");
    // Starts hidden, in line with the ring's first active key in ShengjiController.
    ring2.Set("active", JsonValue::MakeBool(false));
    // The clip's paths, such as halo/ring, start from the object that holds the Animator. Renaming
    // or moving halo, ring or ring2 here means changing those paths too.
    bodyChildren.Push(Obj({{"name", Str("shengji")},
                           {"active", JsonValue::MakeBool(false)},
                           {"components", Arr({Obj({{"type", Str("Animator")}, {"controller", Str("Car/Effects/shengji")}})})},
                           {"children", Arr({Obj({{"name", Str("halo")},
                                                  {"scale", Vec({haloScale, 1, haloScale})},
                                                  {"children", Arr({ring, ring2})}}),
                                             Obj({{"name", Str("sparks")},
                                                  {"position", Vec({0, 0.1f, 0})},
                                                  {"rotation", Vec({-90, 0, 0})},
                                                  {"components", Arr({SparkEmitter(haloScale * 0.8f)})}})})}}));

    static const char* kWheelNames[] = {"wheel_FL", "wheel_FR", "wheel_RL", "wheel_RR"};
    JsonValue wheels = JsonValue::MakeArray();
    for (size_t i = 0; i < model.wheels.size(); ++i) {
        const WheelPlan& w = model.wheels[i];
        // The first four names assume the order in which CarBuilder::Wheels adds its wheels, so
        // wheels added singly have to keep it. A fifth wheel becomes wheel_4.
        std::string name = i < 4 ? kWheelNames[i] : "wheel_" + std::to_string(i);
        JsonValue wheel = MeshObject(name, "Car/Meshes/tyre_" + w.tyre, "Materials/Car/Tyre");
        wheel.Set("position", Vec(w.position));
        // Left wheels turn round so their rims face out.
        if (w.position.x < 0) wheel.Set("rotation", Vec({0, 180, 0}));
        // The tyre mesh is taken as 1 wide along x with radius 1. A wheel 0.25 wide with radius
        // 0.34 gets the scale 0.25, 0.34, 0.34, and the rim, being a child, is scaled with it.
        wheel.Set("scale", Vec({w.width, w.radius, w.radius}));
        wheel.Set("children", Arr({MeshObject("rim", "Car/Meshes/rim_" + w.rim, "Materials/Car/" + w.rimMaterial)}));
        wheels.Push(wheel);
    }

    // The half turn about y points the emitter to the rear, and the 8 degrees tilt it slightly. It
    // hangs beside body and wheels, at the point that CarBuilder::Exhaust stored.
    JsonValue exhaust = Obj({{"name", Str("carweiqi")},
                             {"position", Vec(model.exhaust)},
                             {"rotation", Vec({-8, 180, 0})},
                             {"components", Arr({ExhaustEmitter()})}});

    // No shadow of its own: the car bodies and showcases that hold a model cast one.
    return Obj({{"name", Str("Car" + std::to_string(row.id))},
                {"children", Arr({Obj({{"name", Str("body")}, {"children", bodyChildren}}),
                                  Obj({{"name", Str("wheels")}, {"children", wheels}}), exhaust})}});
}

}  // namespace cargen
