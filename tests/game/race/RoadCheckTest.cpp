#include "tests/game/race/RaceTest.h"

namespace {

using RoadCheckTest = RaceTest;

// A road piece whose mesh is missing or refused (damaged, not finite) refuses the race
// with one line instead of starting it over a hole.
TEST_F(RoadCheckTest, ATrackWithABrokenRoadPieceIsRefused) {
    AddCars();
    TrackOptions track;
    track.extraObjects = "";
    std::string json = TrackJson(track);
    const std::string piece = R"({"name": "Piece1", "children": [)";
    ASSERT_NE(json.find(piece), std::string::npos);
    json.replace(json.find(piece), piece.size(),
                 R"({"name": "Piece1", "components": [{"type": "MeshFilter", "mesh": "LevelDesign/Meshes/Broken/Road1"}], "children": [)");
    AddTemplate("LevelDesign/Track0", json);
    dm().leve = 0;
    dm().jueSai = false;
    LoadSceneJson(SceneJson());
    Step();
    EXPECT_TRUE(ErrorContains("The race cannot be built: road piece Piece1 of \"LevelDesign/Track0\" has no valid mesh"));
    EXPECT_EQ(GameObject::Find("Track"), nullptr);
}

}  // namespace
