#include <gtest/gtest.h>

#include <string>

#include "effects/Cutaway.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

class CutawayTest : public EngineTest {};

// A one-metre block under the track's obstacles, drawn.
std::string Part(const std::string& name, float x, float y, float z) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) + ", " +
           std::to_string(z) + R"(], "components": [{"type": "MeshFilter", "primitive": "box"}, {"type": "MeshRenderer"}]})";
}

// The car at the origin heading along +z; parts of obstacles around it; the main camera is
// moved between the poses of a chase view, a side view and a view from far ahead.
TEST_F(CutawayTest, HidesPartsPassedBetweenLensAndCarAndBringsThemBack) {
    LoadSceneJson(R"({"objects": [
        {"name": "Main Camera", "position": [0, 2, -8]},
        {"name": "PlayerCar", "position": [0, 0.5, 0]},
        {"name": "Track", "children": [{"name": "Obstacles", "children": [)" +
                  Part("Behind", 0, 1, -4) + ", " + Part("AtLens", 3, 2, -9) + ", " + Part("Beside", -6, 1, -4) + ", " +
                  Part("Ahead", 0, 1, 6) + R"(]}]},
        {"name": "Effects", "components": [{"type": "Cutaway"}]}]})");
    struct Pose {
        const char* name;
        Vector3 camera;
        bool behindDrawn, atLensDrawn, besideDrawn, aheadDrawn;
    };
    const Pose poses[] = {
        // The chase camera: the part just passed stands on the sight line, another by the lens.
        {"chase", {0, 2, -8}, false, false, true, true},
        // Off to the side: both are clear and come back.
        {"side", {10, 2, 0}, true, true, true, true},
        // From ahead, looking back at the car: the obstacle to come is on the sight line and stays.
        {"ahead", {0, 2, 12}, true, true, true, true},
    };
    auto drawn = [&](const char* part) {
        return FindComponent<MeshRenderer>(std::string("Track/Obstacles/") + part)->enabled();
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        Find("Main Camera")->transform()->SetPosition(pose.camera);
        StepSeconds(0.5);  // past the short hold after a part is clear
        EXPECT_EQ(drawn("Behind"), pose.behindDrawn);
        EXPECT_EQ(drawn("AtLens"), pose.atLensDrawn);
        EXPECT_EQ(drawn("Beside"), pose.besideDrawn);
        EXPECT_EQ(drawn("Ahead"), pose.aheadDrawn);
    }
    // Only drawing changes: the parts themselves stay active for their colliders and animators.
    EXPECT_TRUE(Find("Track/Obstacles/Behind")->activeInHierarchy());
}

}  // namespace
