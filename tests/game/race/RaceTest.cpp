/*
 * Builds the small race world for the race tests as JSON text: car templates, a straight track
 * with its splines and obstacles, and a scene with the control object and three car bodies. SetUp
 * registers the animator controllers that the track names, and LoadRace then serves the templates,
 * sets the race index and loads the scene. The pieces find each other by name and path only, so a
 * name changed in one string must be changed in the others. Text is joined by hand, and optional
 * parts bring their own leading comma.
 */
#include "tests/game/race/RaceTest.h"

#include <sstream>

#include "platform/anim/AnimatorController.h"

// Registers the controllers under the names TrackJson uses, Test/Obstacle and Test/Gate. A failed
// ASSERT here ends SetUp, and the framework then skips the test body.
void RaceTest::SetUp() {
    EngineTest::SetUp();
    // An obstacle cycle of 1 s (it swings a dummy, the parts stay put) with both knock-offs.
    const std::string controller = R"({
      "parameters": [{"name": "zhuangfei1", "type": "bool"}, {"name": "zhuangfei2", "type": "bool"}],
      "layers": [{"name": "Base", "defaultState": "Cycle",
        "states": [
          {"name": "Cycle", "clip": {"length": 1, "loop": true, "curves": [
            {"path": "Swing", "property": "localPosition", "keys": [[0, [0, 1, 0]], [1, [0, 5, 0]]]}]}},
          {"name": "Knock1", "clip": {"length": 0.5, "loop": false, "curves": [
            {"path": "Part0", "property": "localPosition", "keys": [[0, [0, 1, 0]], [0.5, [10, 5, 0]]]}],
            "events": [{"time": 0.5, "function": "BeiZhuangFei1"}]}},
          {"name": "Knock2", "clip": {"length": 0.5, "loop": false, "curves": [
            {"path": "Part0", "property": "localPosition", "keys": [[0, [0, 1, 0]], [0.5, [-10, 5, 0]]]}],
            "events": [{"time": 0.5, "function": "BeiZhuangFei2"}]}}],
        "transitions": [
          {"from": "Cycle", "to": "Knock1", "conditions": [{"parameter": "zhuangfei1", "value": true}]},
          {"from": "Cycle", "to": "Knock2", "conditions": [{"parameter": "zhuangfei2", "value": true}]}]}]})";
    std::string error;
    JsonValue doc = JsonValue::Parse(controller, &error);
    auto ctl = AnimatorController::FromJson(doc, error);
    ASSERT_TRUE(ctl) << error;
    engine().resources().Add(typeid(AnimatorController), "Test/Obstacle", std::move(ctl));
    // Step interpolation makes the gate jump instead of slide: Part0 blocks the road at height 1
    // for the first second, then stands at 20 for the second one, and the 2 s cycle repeats.
    const std::string gate = R"({"layers": [{"name": "Base", "defaultState": "Cycle", "states": [
        {"name": "Cycle", "clip": {"length": 2, "loop": true, "curves": [
          {"path": "Part0", "property": "localPosition", "interpolation": "step",
           "keys": [[0, [0, 1, 0]], [1, [0, 20, 0]], [2, [0, 1, 0]]]}]}}]}]})";
    doc = JsonValue::Parse(gate, &error);
    auto gateCtl = AnimatorController::FromJson(doc, error);
    ASSERT_TRUE(gateCtl) << error;
    engine().resources().Add(typeid(AnimatorController), "Test/Gate", std::move(gateCtl));
    dm();  // tables first, so their log lines never mix with a test's
    ClearLogs();
}

void RaceTest::TearDown() {
    EngineTest::TearDown();
}

void RaceTest::AddTemplate(const std::string& path, const std::string& json) {
    ServeTemplate(path, json);
}

// Serves one template per row of the car table, so whichever car the race picks has a model. The
// carweiqi child holds a particle system that does not play by itself.
void RaceTest::AddCars() {
    for (size_t id = 0; id < dm().carData.size(); ++id) {
        AddTemplate("Car/Car" + std::to_string(id), R"({"name": "Car)" + std::to_string(id) + R"(", "children": [
            {"name": "Shell", "children": [{"name": "cheshen", "components": [
              {"type": "MeshFilter", "primitive": "box"}, {"type": "MeshRenderer"}]}]},
            {"name": "carweiqi", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})");
    }
}

// Reads one number from a bracketed list: for "[1,2.5,3]", index 1 gives 2.5 and a negative index
// gives the last, 3. An index past the end, or an empty list, makes at() throw.
float RaceTest::CarTableItem(const std::string& list, int index) {
    std::vector<float> items;
    std::stringstream in(list.substr(1, list.size() - 2));
    for (std::string item; std::getline(in, item, ',');) items.push_back(std::stof(item));
    return items.at(index < 0 ? items.size() - 1 : static_cast<size_t>(index));
}

namespace {
// %g drops trailing zeros and keeps six significant digits, so 50 becomes "50" and -0.5 stays
// "-0.5".
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
std::string Vec(float x, float y, float z) { return "[" + Num(x) + "," + Num(y) + "," + Num(z) + "]"; }
// Puts the comma in front only when there is something to add, so an empty option leaves the JSON
// valid.
std::string Comma(const std::string& members) { return members.empty() ? "" : "," + members; }

const float kLaneX[3] = {0, -4, 4};  // player, first and second opponent in a qualifier
}  // namespace

// Writes the whole track as one object: road pieces with their markers, a spline with a motor for
// each racer, the finish, a floor far below, then obstacles and extras.
std::string RaceTest::TrackJson(const TrackOptions& o) {
    const char* groups[3] = {"CurvayPlayerCar", "CurvayAi1", "CurvayAi2"};
    std::string road;
    for (int p = 0; p < o.pieces; ++p) {
        const float z0 = 100.0f * static_cast<float>(p);
        std::string piece = R"({"name": "Piece)" + std::to_string(p) + R"(", "children": [)";
        for (int g = 0; g < 3; ++g) {
            piece += std::string(g ? "," : "") + R"({"name": ")" + groups[g] + R"(", "children": [)";
            // Each piece has markers at its start and middle, and only the last adds its end, so a
            // joint is not written twice. Two pieces give 0, 50, then 100, 150, 200.
            std::vector<float> zs = {z0, z0 + 50};
            if (p == o.pieces - 1) zs.push_back(z0 + 100);
            for (size_t m = 0; m < zs.size(); ++m)
                piece += std::string(m ? "," : "") + R"({"name": "m", "position": )" + Vec(kLaneX[g], 0, zs[m]) + "}";
            piece += "]}";
        }
        // The box is 1 high and centred at -0.5, so the road surface is at height 0; with length
        // 100 the pieces meet without a gap.
        piece += R"(, {"name": "Ground", "position": )" + Vec(0, -0.5f, z0 + 50) +
                 R"(, "components": [{"type": "BoxCollider", "size": [40, 1, 100]}]}]})";
        road += (p ? "," : "") + piece;
    }
    // Puts the motor on a child of the spline object; extra fields go straight into the motor's
    // component.
    auto line = [&](const char* name, const char* motor, const std::string& fields) {
        return R"({"name": ")" + std::string(name) + R"(", "components": [{"type": "Spline"}], "children": [
            {"name": "curvayTarget", "components": [{"type": ")" + motor + R"(")" + Comma(fields) + "}]}]}";
    };
    std::string json = R"({"name": "TestTrack", "components": [{"type": "Track"}], "children": [
        {"name": "Road", "children": [)" + road + "]},";
    json += line("CurvayPlayerCar", "MotorControllerMy", o.playerMotor) + ",";
    json += line("CurvayAi1", "MotorControllerAi1", o.aiMotor);
    // Without a third racer only this spline is left out; the pieces still carry the CurvayAi2
    // markers, and the scene still has the Ai2 body.
    if (o.threeRacers) json += "," + line("CurvayAi2", "MotorControllerAi2", o.aiMotor);
    // A negative finishZ asks for the default, 10 units before the end: 10 pieces give 990. Zero
    // counts as a real position.
    const float finish = o.finishZ >= 0 ? o.finishZ : 100.0f * static_cast<float>(o.pieces) - 10;
    json += R"(, {"name": "Destination", "position": )" + Vec(0, 1, finish) +
            R"(, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 6, 2]}]})";
    // A floor with its top at -29, tagged like an obstacle part, for cars that fall off. It is
    // centred at 0 and 4000 long, so it reaches z = 2000, enough for 20 pieces.
    json += R"(, {"name": "Cube_Down", "tag": "barrier", "position": [0, -30, 0],
        "components": [{"type": "BoxCollider", "size": [400, 2, 4000]}]})";
    std::string hints;
    for (size_t i = 0; i < o.obstacles.size(); ++i) {
        const Obstacle& ob = o.obstacles[i];
        const std::string name = "Obstacle" + std::to_string(i);
        std::string parts;
        // A gate at 120 has its obstacle zone from 114 to 126 and its pass zone, centred 14
        // earlier and 16 deep, from 98 to 114, so the two touch. Part0 is 20 wide and closes all
        // three lanes. Taken as shares of the 2 s cycle, the window 0.55 to 0.75 is 1.1 s to 1.5
        // s, inside the raised half.
        if (ob.gate) {
            json += R"(, {"name": ")" + name + R"(", "tag": "barrierParent", "position": )" + Vec(0, 0, ob.z) +
                    R"(, "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [40, 6, 12]},
                      {"type": "Animator", "controller": "Test/Gate"}], "children": [
                      {"name": "Barrier", "position": [0, 0, -14], "components": [
                        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [40, 6, 16]},
                        {"type": "BarrierCycle", "animator": ")" + name + R"(", "begin1": [0.55], "end1": [0.75],
                         "begin2": [0.55], "end2": [0.75])" + Comma(ob.cycle) + R"(}]},
                      {"name": "Part0", "tag": "barrier", "position": [0, 1, 0],
                       "components": [{"type": "BoxCollider", "size": [20, 2, 1]}]}]})";
            if (o.passHint)
                hints += std::string(hints.empty() ? "" : ",") + R"({"distance": )" + Num(ob.z) +
                         R"(, "halfLength": 2.9, "begin": [0.52], "end": [0.98], "period": 2, "barrier": ")" + name + R"(/Barrier"})";
            // A gate is complete here: the plain layout below is skipped, and partLanesX and
            // animated have no effect on it.
            continue;
        }
        // Each part starts with a comma because it follows the Barrier child. The numbering
        // matters: the knock-off clips move the child named Part0.
        for (size_t j = 0; j < ob.partLanesX.size(); ++j)
            parts += R"(, {"name": "Part)" + std::to_string(j) + R"(", "tag": "barrier", "position": )" +
                     Vec(ob.partLanesX[j], 1, 0) + R"(, "components": [{"type": "BoxCollider", "size": [3, 2, 1]}]})";
        const std::string animatorRef = ob.animated ? R"("animator": ")" + name + R"(", )" : "";
        json += R"(, {"name": ")" + name + R"(", "tag": "barrierParent", "position": )" + Vec(0, 0, ob.z) +
                R"(, "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [40, 6, 12]})";
        if (ob.animated) {
            // The cycle clip animates this child by name, so the obstacle has a running cycle
            // while its parts stay still.
            parts += R"(, {"name": "Swing"})";
            // With no parts there is no Part0 to point at, so the two references are left out.
            const std::string knocked = ob.partLanesX.empty() ? "" : R"(, "beiZhuangFei1": ")" + name +
                R"(/Part0", "beiZhuangFei2": ")" + name + R"(/Part0")";
            json += R"(, {"type": "Animator", "controller": "Test/Obstacle"},
                       {"type": "BuarrierAnimator", "animator": ")" + name + "\"" + knocked + "}";
        }
        // The fixed "sta" member lets the animator reference before it end with a comma and the
        // cycle fields after it start with one.
        json += R"(], "children": [{"name": "Barrier", "position": [0, 0, -14], "components": [
                  {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [40, 6, 16]},
                  {"type": "BarrierCycle", )" + animatorRef + R"("sta": 0)" + Comma(ob.cycle) + "}]}" + parts + "]}";
    }
    // Inserts the hints just after the bracket that opens the root's component list, so PassHint
    // comes before Track. The search text must match the head written above exactly: if it were
    // not found, npos + 1 would wrap to 0 and the hints would land in front of the whole object.
    if (!hints.empty()) json.insert(json.find("[{\"type\": \"Track\"}") + 1, R"({"type": "PassHint", "passes": [)" + hints + "]},");
    if (!o.fogColor.empty()) json += R"(, {"name": "FogColor", "children": [{"name": ")" + o.fogColor + R"("}]})";
    // Added as it is, so a caller's extra objects must begin with their own comma.
    json += o.extraObjects;
    return json + "]}";
}

// Writes the control object and the three bodies, placed at the same x as their lanes: 0, -4 and
// 4. The extra objects follow the last body and need a leading comma.
std::string RaceTest::SceneJson(const std::string& gameControlFields, const std::string& extraObjects) {
    // Builds one car body. The order of Holder's children matters, since a test finds the loaded
    // model by index after these two. Only the opponents get a sound source of their own; the
    // player's engine sound is read from MusicControl.
    auto body = [](const std::string& name, float x, bool sound) {
        std::string soundSource = sound ? R"(, {"type": "AudioSource", "playOnAwake": false})" : "";
        return R"({"name": ")" + name + R"(", "position": )" + Vec(x, 0.02f, 0) + R"(, "components": [
            {"type": "Rigidbody", "mass": 1000}, {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1.6, 1, 3]},
            {"type": "WheelDriveMy", "Sphere": ")" + name + R"(/Sphere", "teXiao": ")" + name + R"(/TeXiao",
             "suduxian": ")" + name + R"(/SpeedLines/suduxian"})" + soundSource + R"(], "children": [
            {"name": "Holder", "children": [{"name": "ChongCi", "active": false}, {"name": "HuDun", "active": false}]},
            {"name": "Sphere", "active": false}, {"name": "TeXiao", "active": false},
            {"name": "SpeedLines", "children": [{"name": "suduxian", "active": false}]}]})";
    };
    return R"({"name": "RaceTest", "objects": [
        {"name": "Music", "components": [{"type": "MusicControl"}]},
        {"name": "Control", "components": [{"type": "GameControl", "playerCar": "PlayerCar/Holder",
          "ai1Car": "Ai1/Holder", "ai2Car": "Ai2/Holder", "hunDunTeXiao": "PlayerCar/Holder/HuDun",
          "chongCiTeXiao": "PlayerCar/Holder/ChongCi", "chongCiTeXiaoAi1": "Ai1/Holder/ChongCi",
          "chongCiTeXiaoAi2": "Ai2/Holder/ChongCi")" +
           Comma(gameControlFields) + "}]}," + body("PlayerCar", 0, false) + "," + body("Ai1", -4, true) + "," +
           body("Ai2", 4, true) + extraObjects + "]}";
}

// Templates and race index are set before the scene loads, because the scene looks for them as it
// starts. Odd indices set jueSai: 0 gives false, 1 gives true.
void RaceTest::LoadRace(int index, const TrackOptions& options, const std::string& gameControlFields) {
    AddCars();
    AddTemplate("LevelDesign/Track" + std::to_string(index), TrackJson(options));
    dm().leve = index;
    dm().jueSai = index % 2 == 1;
    LoadSceneJson(SceneJson(gameControlFields));
}

// Only serves the track template; the caller still has to provide the cars and load a scene. Even
// races get three racers, odd ones two. The gates at 120 and 260 have zones from 98 to 126 and
// from 238 to 266, so a car is clear of the first well before the second.
void RaceTest::ServeGateTrack(int race) {
    TrackOptions track;
    track.pieces = 4;
    track.threeRacers = race % 2 == 0;
    track.aiMotor = R"("MaxSpeed": 12, "accelerated": 20, "deceleration": 30)";
    Obstacle a, b;
    a.gate = b.gate = true;
    a.z = 120;
    b.z = 260;
    track.obstacles = {a, b};
    AddTemplate("LevelDesign/Track" + std::to_string(race), TrackJson(track));
}
