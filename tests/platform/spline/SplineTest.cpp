#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineCurve.h"
#include "platform/spline/SplineFollower.h"
#include "tests/support/EngineTest.h"

namespace {

struct CurvedLine {
    const char* name;
    std::vector<Vector3> points;
};

std::vector<CurvedLine> CurvedLines() {
    std::vector<Vector3> circle, helix;
    for (int i = 0; i <= 12; ++i) {
        float a = i * Mathf::PI / 8;  // one and a half turns' worth of quarter-bends
        circle.push_back({20 * std::cos(a), 0, 20 * std::sin(a)});
        helix.push_back({8 * std::cos(a), i * 1.5f, 8 * std::sin(a)});
    }
    return {
        {"circle", circle},
        {"helix", helix},
        // Uneven spacing and sharp bends: where uniform Catmull-Rom would loop.
        {"hairpins", {{0, 0, 0}, {0, 0, 30}, {1, 0, 31}, {2, 0, 30}, {2, 0, 0}, {40, 2, -5}, {41, 2, 60}}},
    };
}

// Length of the curve itself, as a polyline of very many points.
float FinePolylineLength(const SplineCurve& c) {
    const int perSegment = 20000;
    float total = 0;
    Vector3 prev = c.PositionAtParameter(0);
    for (int i = 1; i <= c.segmentCount() * perSegment; ++i) {
        Vector3 p = c.PositionAtParameter(static_cast<float>(i) / perSegment);
        total += Vector3::Distance(prev, p);
        prev = p;
    }
    return total;
}

}  // namespace

TEST(SplineCurveTest, ArcLengthMatchesFinePolylineOnCurvedLines) {
    for (const auto& line : CurvedLines()) {
        SCOPED_TRACE(line.name);
        SplineCurve c;
        c.Build(line.points);
        float reference = FinePolylineLength(c);
        EXPECT_NEAR(c.length(), reference, reference * 0.001f);
        // The point at a distance is the one the fine polyline reaches after that distance.
        const int perSegment = 2000;
        float walked = 0, next = 0;
        Vector3 prev = c.PositionAtParameter(0);
        for (int i = 1; i <= c.segmentCount() * perSegment; ++i) {
            Vector3 p = c.PositionAtParameter(static_cast<float>(i) / perSegment);
            walked += Vector3::Distance(prev, p);
            prev = p;
            if (walked < next) continue;
            ASSERT_LT(Vector3::Distance(c.PositionAt(walked), p), reference * 0.001f) << "at " << walked;
            next += 0.5f;
        }
    }
}

TEST(SplineCurveTest, PassesThroughItsControlPointsAndClampsAtTheEnds) {
    auto lines = CurvedLines();
    SplineCurve c;
    c.Build(lines[2].points);
    for (int i = 0; i < c.pointCount(); ++i)
        EXPECT_LT(Vector3::Distance(c.PositionAtParameter(static_cast<float>(i)), lines[2].points[i]), 1e-4f);
    EXPECT_EQ(c.PositionAt(-5), lines[2].points.front());
    EXPECT_LT(Vector3::Distance(c.PositionAt(c.length() + 5), lines[2].points.back()), 1e-4f);
    // Tangents follow the direction of travel.
    EXPECT_GT(Vector3::Dot(c.Evaluate(1).tangent, Vector3::forward()), 0.99f);
}

TEST(SplineCurveTest, DegenerateInputs) {
    SplineCurve c;
    c.Build({});
    EXPECT_EQ(c.length(), 0);
    EXPECT_EQ(c.PositionAt(3), Vector3{});
    c.Build({{1, 2, 3}, {1, 2, 3}});  // a duplicate is dropped: one point, no length
    EXPECT_EQ(c.pointCount(), 1);
    EXPECT_EQ(c.length(), 0);
    EXPECT_EQ(c.PositionAt(1), (Vector3{1, 2, 3}));
    c.Build({{0, 0, 0}, {0, 0, 0}, {0, 0, 10}});
    EXPECT_EQ(c.pointCount(), 2);
    EXPECT_NEAR(c.length(), 10, 1e-3f);
    EXPECT_NEAR(c.PositionAt(4).z, 4, 1e-3f);
}

class SplineComponentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadSceneJson(R"({"objects": [{"name": "Line", "components": [{"type": "Spline"}], "children": [
            {"name": "p0", "position": [0, 0, 0]},
            {"name": "curvayTarget", "components": [{"type": "SplineFollower", "absolutePosition": 4}]},
            {"name": "p1", "position": [10, 0, 0]},
            {"name": "p2", "position": [20, 0, 0], "rotation": [0, 0, 10]}]}]})");
        line = FindComponent<Spline>("Line");
        follower = FindComponent<SplineFollower>("Line/curvayTarget");
        ASSERT_TRUE(line && follower);
    }
    void AddPoint(Vector3 p) {
        GameObject* go = GameObject::Create("p", line->transform());
        go->transform()->SetPosition(p);
    }
    Spline* line = nullptr;
    SplineFollower* follower = nullptr;
};

TEST_F(SplineComponentTest, ChildrenInOrderAreControlPointsButFollowersAreNot) {
    EXPECT_EQ(line->ControlPointCount(), 3);
    EXPECT_NEAR(follower->transform()->position().x, 4, 1e-3f);  // placed from its template value
    EXPECT_NEAR(line->Length(), 20, 1e-3f);
    Spline::Pose p = line->PoseAt(10);
    EXPECT_NEAR(p.position.x, 10, 1e-3f);
    EXPECT_NEAR(p.heading, 90, 0.01f);  // along +X
    EXPECT_NEAR(p.pitch, 0, 0.01f);
    EXPECT_NEAR(line->RollAt(20), 10, 0.01f);
    EXPECT_NEAR(line->RollAt(15), 5, 0.5f);  // rolls blend between points
    // Moving the line moves the curve.
    line->transform()->SetPosition({0, 5, 0});
    EXPECT_NEAR(line->PositionAt(0).y, 5, 1e-4f);
}

TEST_F(SplineComponentTest, LineRebuildsWhenControlPointsAreAddedOrMoved) {
    // The track assembly adds markers after the line was created, then places them.
    AddPoint({20, 0, 20});
    EXPECT_EQ(line->ControlPointCount(), 4);
    EXPECT_GT(line->Length(), 39);
    // Moving a point counts from the next frame on (or at once after Refresh).
    Find("Line/p1")->transform()->SetPosition({10, 0, 5});
    Step();
    EXPECT_GT(line->PositionAt(10).z, 2);
    // A point set to its own value, then moved or turned in later frames.
    Transform* last = Find("Line/p")->transform();
    last->SetLocalPosition(last->localPosition());
    Step();
    EXPECT_NEAR(line->RollAt(line->Length()), 0, 0.01f);
    last->SetLocalEulerAngles({0, 0, 30});
    Step();
    EXPECT_NEAR(line->RollAt(line->Length()), 30, 0.01f);
}

TEST_F(SplineComponentTest, LineFollowsReorderedAndDepartedPoints) {
    // Points tell their line when they move; a new order or a departed point counts too.
    Find("Line/p2")->transform()->SetSiblingIndex(0);  // p2, p0, p1: 20 back to 0, then on to 10
    Step();
    EXPECT_NEAR(line->PositionAt(0).x, 20, 1e-3f);
    EXPECT_NEAR(line->Length(), 30, 0.5f);
    // p2 leaves for another object, then moves there: the line no longer has it.
    Transform* p2 = Find("Line/p2")->transform();
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    p2->SetParent(elsewhere->transform());
    Step();
    EXPECT_NEAR(line->Length(), 10, 1e-3f);
    p2->SetLocalPosition({50, 0, 0});
    Step();
    EXPECT_NEAR(line->Length(), 10, 1e-3f);
    EXPECT_EQ(line->ControlPointCount(), 2);
}

TEST_F(SplineComponentTest, FollowerClampsAtBothEndsAndReverses) {
    follower->SetSpeed(-4);  // a magnitude: the sign is dropped
    EXPECT_EQ(follower->Speed(), 4);
    struct Case {
        float start;
        SplineDirection dir;
        float seconds;
        float expected;
    };
    const Case cases[] = {
        {0, SplineDirection::Backward, 1, 0},   // held at the start
        {2, SplineDirection::Forward, 1, 6},
        {18, SplineDirection::Forward, 2, 20},  // held at the end
        {20, SplineDirection::Backward, 1, 16},
        {3, SplineDirection::Backward, 5, 0},
    };
    for (const Case& c : cases) {
        follower->SetAbsolutePosition(c.start);
        follower->SetDirection(c.dir);
        follower->Advance(c.seconds);
        EXPECT_NEAR(follower->AbsolutePosition(), c.expected, 1e-4f) << c.start << " over " << c.seconds << " s";
        EXPECT_NEAR(follower->transform()->position().x, c.expected, 1e-3f);
    }
    follower->SetAbsolutePosition(99);
    EXPECT_NEAR(follower->AbsolutePosition(), follower->Length(), 1e-4f);
    EXPECT_NEAR(follower->Length(), 20, 1e-3f);
}

TEST_F(SplineComponentTest, FollowerStepsItselfAndFacesAlongTheLineEitherWay) {
    follower->SetSpeed(6);
    Step(60);  // one second from 4
    EXPECT_NEAR(follower->AbsolutePosition(), 10, 0.01f);
    EXPECT_NEAR(follower->transform()->eulerAngles().y, 90, 0.01f);
    follower->SetDirection(SplineDirection::Backward);
    Step(30);
    EXPECT_NEAR(follower->AbsolutePosition(), 7, 0.01f);
    EXPECT_NEAR(follower->transform()->eulerAngles().y, 90, 0.01f);  // still the line's forward
    follower->SetEnabled(false);
    Step(30);
    EXPECT_NEAR(follower->AbsolutePosition(), 7, 0.01f);
}

TEST_F(EngineTest, FollowerOrientationMatchesTheLinesPoseEverywhere) {
    // Climbing, turning back (heading 180) and banked: the follower's fast placement must
    // agree with the line's Euler pose, below a turned line as well as below a plain one.
    for (float lineYaw : {0.0f, 30.0f}) {
        LoadSceneJson(R"({"objects": [{"name": "Line", "components": [{"type": "Spline"}], "children": [
            {"position": [0, 0, 0]}, {"position": [0, 3, 20], "rotation": [0, 0, 15]}, {"position": [15, 6, 30]},
            {"position": [10, 4, 5], "rotation": [0, 0, -20]}, {"position": [10, 0, -20]},
            {"name": "Rider", "components": [{"type": "SplineFollower"}]}]}]})");
        auto* line = FindComponent<Spline>("Line");
        auto* rider = FindComponent<SplineFollower>("Line/Rider");
        line->transform()->SetEulerAngles({0, lineYaw, 0});
        for (float d = 0; d <= line->Length(); d += 0.7f) {
            rider->SetAbsolutePosition(d);
            Spline::Pose pose = line->PoseAt(d);
            EXPECT_LT(Quaternion::Angle(rider->transform()->rotation(), pose.rotation), 0.05f) << "at " << d;
            EXPECT_LT(Vector3::Distance(rider->transform()->position(), pose.position), 1e-3f);
        }
    }
}
