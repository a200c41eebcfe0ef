// What the variety report reads from a track template: the road's turning and climbing
// from the left-hand line's markers, the obstacle kinds, the theme and the scenery.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/core/JsonValue.h"
#include "tools/varietyreport/TrackFacts.h"

namespace {

TrackFacts Read(const std::string& text) {
    std::string error;
    const JsonValue root = JsonValue::Parse(text, &error);
    EXPECT_TRUE(error.empty()) << error;
    return TrackFacts::Read(root);
}

// Markers of the left-hand line in two road pieces: north 10 m, then a quarter turn to the
// right climbing 3 m, then back to the left past north and down below the start.
const char* const kTrack = R"({"name": "Track", "children": [
  {"name": "Road", "children": [
    {"name": "Piece0", "children": [{"name": "CurvayAi1", "children": [
      {"name": "M", "position": [0, 0.5, 0]}, {"name": "M", "position": [0, 0.5, 10]}]}]},
    {"name": "Piece1", "children": [{"name": "CurvayAi1", "children": [
      {"name": "M", "position": [10, 3.5, 10]}, {"name": "M", "position": [10, 1.5, 20]},
      {"name": "M", "position": [0, -0.5, 30]}]}]}]},
  {"name": "Obstacles", "children": [
    {"name": "Hammer1", "template": "LevelDesign/Obstacles/Hammer"},
    {"name": "Roller2", "template": "LevelDesign/Obstacles/Roller"},
    {"name": "Hammer3", "template": "LevelDesign/Obstacles/Hammer"}]},
  {"name": "Scenery", "children": [
    {"name": "Ground", "components": [{"type": "MeshRenderer", "material": "LevelDesign/Materials/Glacier/Ground"}]},
    {"name": "Bridges", "children": [{"name": "Bridge"}]},
    {"name": "Props", "children": [{"name": "Prop"}, {"name": "Landmark"}, {"name": "Landmark"}]}]}]})";

}  // namespace

TEST(TrackFacts, ReadsShapeObstaclesThemeAndScenery) {
    const TrackFacts f = Read(kTrack);
    ASSERT_TRUE(f.ok);
    // Headings along the markers: 0, 90, 0, -45: the road swings from 90 right to 45 left.
    EXPECT_NEAR(f.headingSpan, 135, 1e-6);
    EXPECT_NEAR(f.turning, 90 + 90 + 45, 1e-6);
    EXPECT_NEAR(f.heightRange, 4.0, 1e-6);
    EXPECT_NEAR(f.length, 10 + std::hypot(10, 3) + std::hypot(10, 2) + std::hypot(std::hypot(10, 10), 2), 1e-6);
    EXPECT_EQ(f.obstacleKinds, (std::map<std::string, int>{{"Hammer", 2}, {"Roller", 1}}));
    EXPECT_EQ(f.theme, "Glacier");
    EXPECT_EQ(f.landmarks, 2);
    EXPECT_EQ(f.bridges, 1);
}

TEST(TrackFacts, ATemplateWithoutARoadIsNotRead) {
    struct Case {
        const char* what;
        const char* json;
    };
    const Case cases[] = {
        {"no road", R"({"name": "Track", "children": [{"name": "Obstacles"}]})"},
        {"a road without markers", R"({"name": "Track", "children": [{"name": "Road", "children": [{"name": "Piece0"}]}]})"},
        {"one marker only", R"({"name": "Track", "children": [{"name": "Road", "children": [{"name": "Piece0",
            "children": [{"name": "CurvayAi1", "children": [{"name": "M", "position": [0, 0, 0]}]}]}]}]})"},
        {"not an object tree", R"([1, 2, 3])"},
    };
    for (const Case& c : cases) EXPECT_FALSE(Read(c.json).ok) << c.what;
}
