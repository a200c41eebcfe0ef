/*
 * Generates a straight bonus track as JSON, serves it under the path of the current jiangLiLevel
 * and loads the bonus scene, whole or without its Canvas. One copy index, 0 to 2, selects the car,
 * its line on the track and its lane, with BodyName() supplying the shared part of the names.
 * Pointer input is global state, so it is reset both before and after each test.
 */
#include "tests/game/bonus/BonusTest.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/Input.h"
#include "platform/core/JsonValue.h"

namespace {
// Also indexed by the lane numbers of coins and barriers, which are not range-checked.
const float kLaneX[3] = {0, -3.2f, 3.2f};  // PlayerCar, PlayerCar1, PlayerCar2

// %g drops trailing zeros, so -3.2f becomes "-3.2" and 0 becomes "0", both valid JSON numbers.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
std::string Vec(float x, float y, float z) { return "[" + Num(x) + "," + Num(y) + "," + Num(z) + "]"; }
}  // namespace

void BonusTest::SetUp() {
    EngineTest::SetUp();
    dm();
    Input::State() = InputState{};
    ClearLogs();
}

void BonusTest::TearDown() {
    Input::State() = InputState{};
    EngineTest::TearDown();
}

const char* BonusTest::BodyName(int copy) {
    static const char* const names[3] = {"PlayerCar", "PlayerCar1", "PlayerCar2"};
    return names[copy];
}

WheelDriveMyAward* BonusTest::Body(int copy) { return FindComponent<WheelDriveMyAward>(BodyName(copy)); }

// Each motor sits on its own line: copy 1 is found at "Track/CurvayPlayerCar1/curvayTarget".
MotorControllerMyAward* BonusTest::Motor(int copy) {
    return FindComponent<MotorControllerMyAward>(std::string("Track/Curvay") + BodyName(copy) + "/curvayTarget");
}

// The state persists across frames until it is changed again.
void BonusTest::Hold(bool held) { Input::State().mouse[0] = held; }

std::string BonusTest::TrackJson(const TrackOptions& o) {
    std::string json = R"({"name": "TestBonus", "children": [)";
    json += o.colourName.empty() ? R"({"name": "Colour"})"
                                 : R"({"name": "Colour", "children": [{"name": ")" + o.colourName + R"("}]})";
    json += R"(, {"name": "Lighting", "components": [{"type": "SceneLighting", "fogColor": "#20A040"}]})";
    // Centred at y = -0.5 with height 1, so its top is at y = 0; it reaches from z = -100 to 300.
    json += R"(, {"name": "Ground", "position": [0, -0.5, 100], "components": [{"type": "BoxCollider", "size": [40, 1, 400]}]})";
    for (int lane = 0; lane < 3; ++lane) {
        json += R"(, {"name": "Curvay)" + std::string(BodyName(lane)) + R"(", "components": [{"type": "Spline"}], "children": [
            {"name": "curvayTarget", "components": [{"type": "MotorControllerMyAward", "points": [40, 80, 120]}]})";
        for (float z : {0.0f, o.length * 0.5f, o.length}) json += R"(, {"name": "M", "position": )" + Vec(kLaneX[lane], 0, z) + "}";
        json += "]}";
    }
    // Coins and blocks share this counter: after two coins the first block is "Block2", and
    // without coins it is "Block0".
    int n = 0;
    for (auto [lane, z] : o.coins)
        json += R"(, {"name": "Coin)" + std::to_string(n++) + R"(", "tag": "gold", "position": )" + Vec(kLaneX[lane], 1, z) +
                R"(, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]}]})";
    for (auto [lane, z] : o.barriers)
        json += R"(, {"name": "Block)" + std::to_string(n++) + R"(", "tag": "barrier", "position": )" + Vec(kLaneX[lane], 1, z) +
                R"(, "components": [{"type": "BoxCollider", "size": [2.4, 2, 1]}]})";
    // At 40 wide the trigger spans x = -20 to 20, across all three lanes.
    if (o.finishZ >= 0)
        json += R"(, {"name": "Destination", "position": )" + Vec(0, 1, o.finishZ) +
                R"(, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 6, 2]}]})";
    json += R"(, {"name": "Cube_Down", "tag": "barrier", "position": [0, -30, 0],
        "components": [{"type": "BoxCollider", "size": [400, 2, 4000]}]})";
    return json + "]}";
}

void BonusTest::LoadBonus(const TrackOptions& options, bool withPanels) {
    ServeTemplate("JiangLiLevel/JiangLi" + std::to_string(dm().jiangLiLevel), TrackJson(options));
    if (withPanels) {
        LoadScene(1);
        return;
    }
    std::ifstream f(std::string(LINERACER_TEST_ASSETS) + "/scenes/Bonus.json");
    std::stringstream text;
    text << f.rdbuf();
    std::string error;
    JsonValue scene = JsonValue::Parse(text.str(), &error);
    ASSERT_TRUE(error.empty()) << error;
    JsonValue objects = JsonValue::MakeArray();
    // Only the objects are carried over, in their original order, and each of them needs a name
    // because the lookup is dereferenced unchecked.
    for (const JsonValue& o : scene.Find("objects")->items())
        if (o.Find("name")->asString() != "Canvas") objects.Push(o);
    JsonValue stripped = JsonValue::MakeObject();
    stripped.Set("name", JsonValue::MakeString("Bonus"));
    stripped.Set("objects", std::move(objects));
    LoadSceneJson(stripped.Dump());
}
