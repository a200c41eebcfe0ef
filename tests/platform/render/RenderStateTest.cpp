/*
 * Loads small JSON scenes into the engine, steps it, and checks what is handed on to drawing:
 * render settings, the main camera's pose and the lists RenderFrameBuilder puts into a
 * RenderFrame. Changes to virtual cameras are followed by a Step before the brain's choice or the
 * camera's pose is read, while changed lists show up after another Build. The last test replaces
 * the fixture's engine with one that loads materials, a texture and a mesh from a folder it writes
 * itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/core/Resources.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"
#include "platform/render/VirtualCamera.h"
#include "tests/support/EngineTest.h"

namespace {

// A camera at the origin looking down +Z, two fixed virtual cameras and a few boxes.
constexpr const char* kScene = R"({"objects": [
  {"name": "Lighting", "components": [{"type": "SceneLighting", "fogColor": "#406080", "fogStartDistance": 10,
                                        "fogEndDistance": 50}]},
  {"name": "Main Camera", "tag": "MainCamera",
   "components": [{"type": "Camera", "backgroundColor": "#102030"}, {"type": "CameraBrain", "defaultBlend": 1}]},
  {"name": "CamA", "position": [0, 0, 0], "components": [{"type": "VirtualCamera", "priority": 10}]},
  {"name": "CamB", "position": [10, 0, 0], "active": false, "components": [{"type": "VirtualCamera", "priority": 10}]},
  {"name": "Near", "position": [0, 0, 5], "components": [{"type": "MeshFilter", "primitive": "box"}, {"type": "MeshRenderer"}]},
  {"name": "Behind", "position": [0, 0, -5], "components": [{"type": "MeshFilter", "primitive": "box"}, {"type": "MeshRenderer"}]},
  {"name": "Foggy", "position": [0, 0, 80], "components": [{"type": "MeshFilter", "primitive": "box"}, {"type": "MeshRenderer"}]},
  {"name": "Car", "position": [0, 0, 8], "components": [{"type": "MeshFilter", "primitive": "box", "size": [2, 1, 4]},
                                                          {"type": "MeshRenderer"}, {"type": "BlobShadow"}]}
]})";

class RenderStateTest : public EngineTest {};

TEST_F(RenderStateTest, SceneSettingsAndMaterialSwapsAreReadableWithoutGl) {
    LoadSceneJson(kScene);
    Step();
    EXPECT_EQ(RenderSettings::fogColor(), *ColorUtility::Parse("#406080"));
    EXPECT_EQ(RenderSettings::fogEndDistance(), 50);
    ASSERT_TRUE(Camera::main());
    EXPECT_EQ(Camera::main()->gameObject()->name, "Main Camera");
    EXPECT_EQ(Camera::main()->backgroundColor, *ColorUtility::Parse("#102030"));

    // What the race does with a track's fog colour: fog and background follow one parse.
    Color fog = Color::white();
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#6FB8E0", fog));
    RenderSettings::SetFogColor(fog);
    Camera::main()->backgroundColor = fog;
    EXPECT_EQ(RenderSettings::fogColor(), Camera::main()->backgroundColor);

    auto* renderer = FindComponent<MeshRenderer>("Car");
    auto red = std::make_unique<Material>("FF0000", Color::red());
    // The renderer gets a bare pointer while red keeps ownership, so red has to live as long as
    // the renderer may use it. The scene with the renderer is replaced below, before red goes out
    // of scope.
    renderer->material = red.get();
    EXPECT_EQ(renderer->material->name, "FF0000");

    // A new scene starts from the default settings again.
    LoadSceneJson(R"({"objects": []})");
    EXPECT_EQ(RenderSettings::fogColor(), RenderSettingsState{}.fogColor);
    // The camera went away with the old scene, so main() has to answer null and not keep pointing
    // at it.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderStateTest, FrameKeepsWhatTheCameraCanSeeBeforeTheFogsEnd) {
    LoadSceneJson(kScene);
    Step();
    RenderFrame frame;
    RenderFrameBuilder::Build(engine().scene(), 540, 960, frame);
    ASSERT_EQ(frame.passes.size(), 1u);
    const RenderPass& pass = frame.passes[0];
    EXPECT_EQ(pass.view.background, *ColorUtility::Parse("#102030"));
    EXPECT_EQ(frame.environment.fogColor, *ColorUtility::Parse("#406080"));
    // Near and Car are drawn; Behind is outside the view, Foggy past the fog's end.
    EXPECT_EQ(pass.opaque.size(), 2u);
    // The boxes at z = -5 and z = 80 are the two: the first lies behind the camera, the second
    // beyond the fog's end at 50.
    EXPECT_EQ(pass.culled, 2);
    // Identical primitives share one mesh, so they batch.
    EXPECT_EQ(FindComponent<MeshFilter>("Near")->sharedMesh(), FindComponent<MeshFilter>("Behind")->sharedMesh());
    // Car asks for a size of 2 x 1 x 4, so it cannot share the default box's mesh.
    EXPECT_NE(FindComponent<MeshFilter>("Near")->sharedMesh(), FindComponent<MeshFilter>("Car")->sharedMesh());
    ASSERT_EQ(frame.shadows.size(), 1u);
    EXPECT_NEAR(frame.shadows[0].position.z, 8, 1e-5);

    // Blended materials go to their own list, far to near.
    auto glass = std::make_unique<Material>("Glass", Color{1, 1, 1, 0.5f});
    FindComponent<MeshRenderer>("Near")->material = glass.get();
    FindComponent<MeshRenderer>("Car")->material = glass.get();
    // The same frame is built into again, so Build must replace the old lists; appending would
    // make the counts below too high.
    RenderFrameBuilder::Build(engine().scene(), 540, 960, frame);
    ASSERT_EQ(frame.passes[0].transparent.size(), 2u);
    // Car at z = 8 has to come before Near at z = 5, since blending needs the farther surface
    // drawn first.
    EXPECT_GT(frame.passes[0].transparent[0].distance, frame.passes[0].transparent[1].distance);
    // Deactivated objects leave the lists.
    Find("Car")->SetActive(false);
    RenderFrameBuilder::Build(engine().scene(), 540, 960, frame);
    EXPECT_EQ(frame.passes[0].transparent.size(), 1u);
    EXPECT_TRUE(frame.shadows.empty());
}

// Round shapes far away are drawn with half their segments, near ones whole; shapes without
// segments, too few to halve, or a mesh set in the primitive's place never change.
TEST_F(RenderStateTest, RoundShapesSmallOnScreenTakeTheirCoarseMesh) {
    LoadSceneJson(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
      {"name": "NearCylinder", "position": [0, 0, 30], "components": [{"type": "MeshFilter", "primitive": "cylinder"}, {"type": "MeshRenderer"}]},
      {"name": "FarCylinder", "position": [0, 0, 100], "components": [{"type": "MeshFilter", "primitive": "cylinder"}, {"type": "MeshRenderer"}]},
      {"name": "FarCylinder2", "position": [3, 0, 100], "components": [{"type": "MeshFilter", "primitive": "cylinder"}, {"type": "MeshRenderer"}]},
      {"name": "FarRing", "position": [6, 0, 100], "components": [{"type": "MeshFilter", "primitive": "ring"}, {"type": "MeshRenderer"}]},
      {"name": "FarSphere", "position": [-3, 0, 100], "components": [{"type": "MeshFilter", "primitive": "sphere"}, {"type": "MeshRenderer"}]},
      {"name": "FarCoarseSphere", "position": [-6, 0, 100], "components": [{"type": "MeshFilter", "primitive": "sphere", "segments": 8}, {"type": "MeshRenderer"}]},
      {"name": "FarBox", "position": [9, 0, 100], "components": [{"type": "MeshFilter", "primitive": "box"}, {"type": "MeshRenderer"}]},
      {"name": "FarAsset", "position": [-9, 0, 100], "components": [{"type": "MeshFilter", "primitive": "cylinder"}, {"type": "MeshRenderer"}]}
    ]})");
    Step();
    // The replacement is a cylinder as well, standing as far away as the others, so it can keep
    // its full mesh only because it was set from outside.
    Mesh asset = MeshPrimitives::Cylinder(0.5f, 1.0f, 16);
    asset.RecalculateBounds();
    FindComponent<MeshFilter>("FarAsset")->SetSharedMesh(&asset);

    RenderFrame frame;
    RenderFrameBuilder::Build(engine().scene(), 540, 960, frame);
    ASSERT_EQ(frame.passes.size(), 1u);
    std::map<std::string, const Mesh*> drawn;
    // A draw item carries no object name, so it is matched by its model matrix, byte for byte.
    // This works because each object stands at a different position; two at the same place would
    // both claim the same item.
    for (const DrawItem& d : frame.passes[0].opaque)
        for (const char* name : {"NearCylinder", "FarCylinder", "FarCylinder2", "FarRing", "FarSphere", "FarCoarseSphere", "FarBox",
                                 "FarAsset"})
            if (std::memcmp(d.model, Find(name)->transform()->localToWorldMatrix(), sizeof d.model) == 0) drawn[name] = d.mesh;
    // Eight entries show that each named object was drawn and matched, so a missing one fails here
    // and not as a null mesh below.
    ASSERT_EQ(drawn.size(), 8u);

    struct Case {
        const char* name;
        bool coarse;
    };
    // FarCylinder2 is left out because it is compared with FarCylinder after the loop.
    for (const Case& c : {Case{"NearCylinder", false}, Case{"FarCylinder", true}, Case{"FarRing", true}, Case{"FarSphere", true},
                          Case{"FarCoarseSphere", false}, Case{"FarBox", false}, Case{"FarAsset", false}}) {
        SCOPED_TRACE(c.name);
        const Mesh* full = FindComponent<MeshFilter>(c.name)->sharedMesh();
        ASSERT_NE(drawn[c.name], nullptr);
        if (!c.coarse) {
            EXPECT_EQ(drawn[c.name], full);
            continue;
        }
        EXPECT_NE(drawn[c.name], full);
        // Half the segments should leave about half the indices, and the limit of 60 % gives some
        // room. Multiplying before dividing matters in whole numbers, as 6 / 10 alone would be 0.
        EXPECT_LT(drawn[c.name]->triangles.size(), full->triangles.size() * 6 / 10);
        // About the same size (a polygon of 8 sides strays 8 % inside its circle), so the
        // bounds the renderer culls and sorts by still hold.
        const Vector3 coarseSize = drawn[c.name]->boundsMax() - drawn[c.name]->boundsMin();
        const Vector3 fullSize = full->boundsMax() - full->boundsMin();
        // The length of the difference is compared, so an error on any axis counts. For a full
        // size of 1 x 1 x 1 the diagonal is about 1.73, which allows a difference of about 0.14.
        EXPECT_LT((coarseSize - fullSize).magnitude(), 0.08f * fullSize.magnitude());
    }
    // Identical far shapes share their coarse mesh, so they still batch.
    EXPECT_EQ(drawn["FarCylinder"], drawn["FarCylinder2"]);
}

// Steps through the brain's choice of camera in one continuous scene: first cut, timed blend, tie
// between equal priorities, higher priority, and finally a camera that follows a target. Each part
// starts from the state the one before it left, so their order matters.
TEST_F(RenderStateTest, HighestPriorityVirtualCameraDrivesTheMainCameraWithABlend) {
    LoadSceneJson(kScene);
    Step();
    auto* brain = FindComponent<CameraBrain>("Main Camera");
    Transform* cam = Find("Main Camera")->transform();
    EXPECT_EQ(brain->activeVirtualCamera(), FindComponent<VirtualCamera>("CamA"));
    EXPECT_FALSE(brain->isBlending());  // the first camera is a cut

    // The track's camera switch: activate B, deactivate A.
    Find("CamB")->SetActive(true);
    // Both changes fall between two steps, so the brain sees a single switch from A to B.
    Find("CamA")->SetActive(false);
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), FindComponent<VirtualCamera>("CamB"));
    EXPECT_TRUE(brain->isBlending());
    // Half of the one-second blend puts the camera somewhere near the middle of the way from x = 0
    // to x = 10. The bounds 2 and 8 leave room for an eased curve but rule out both a cut and a
    // blend that has not moved.
    StepSeconds(0.5);
    EXPECT_GT(cam->position().x, 2);
    EXPECT_LT(cam->position().x, 8);
    // Together with the half second before, this passes the blend's one second, so the camera must
    // have arrived at B.
    StepSeconds(0.6);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_NEAR(cam->position().x, 10, 1e-4);

    // Equal priority: the most recently activated wins; a higher priority beats both.
    Find("CamA")->SetActive(true);
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), FindComponent<VirtualCamera>("CamA"));
    // With no blend time the next switches are cuts, so the pose can be checked after a single
    // step.
    brain->defaultBlend = 0;
    FindComponent<VirtualCamera>("CamB")->priority = 20;
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), FindComponent<VirtualCamera>("CamB"));

    // A virtual camera with targets follows and aims.
    auto* v = FindComponent<VirtualCamera>("CamB");
    v->follow = Find("Car");
    v->lookAt = Find("Car");
    v->followOffset = {0, 3, -6};
    Step();
    // Car stands at (0, 0, 8), and the offset (0, 3, -6) added to it gives (0, 3, 2). CamB's own
    // position of x = 10 no longer counts.
    EXPECT_NEAR((cam->position() - Vector3{0, 3, 2}).magnitude(), 0, 1e-4);
    Vector3 toCar = (Vector3{0, 0, 8} - cam->position()).normalized();
    // For two unit vectors a dot product of 1 means the same direction, so the camera looks
    // straight at the car.
    EXPECT_NEAR(Vector3::Dot(cam->forward(), toCar), 1, 1e-4);
}

// Cameras on a rig that moves with a car, one behind it and one in front, both aimed at
// it: the blend swings around the car at a distance between the two instead of passing
// through it, keeps the moving car in the middle of the view, and an interrupted blend
// does not leave the car behind.
TEST_F(RenderStateTest, BlendBetweenAimedCamerasKeepsTheirTargetInView) {
    LoadSceneJson(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera",
       "components": [{"type": "Camera"}, {"type": "CameraBrain", "defaultBlend": 1}]},
      {"name": "Rig", "children": [
        {"name": "Car"},
        {"name": "Behind", "position": [0, 3, -9], "components": [{"type": "VirtualCamera", "lookAt": "Rig/Car"}]},
        {"name": "Front", "position": [0, 2, 11], "active": false,
         "components": [{"type": "VirtualCamera", "lookAt": "Rig/Car"}]},
        {"name": "Side", "position": [-10, 3, 0], "active": false,
         "components": [{"type": "VirtualCamera", "lookAt": "Rig/Car"}]}]}]})");
    Step();
    Transform* rig = Find("Rig")->transform();
    Transform* cam = Find("Main Camera")->transform();
    // Moves the rig before each step and checks the camera after it, so the pose must match where
    // the car is in this frame, not where it was in the last. Half a second makes 30 steps.
    auto drive = [&](float seconds, const char* what) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            rig->SetPosition(rig->position() + Vector3{0, 0, 0.4f});  // 24 m/s
            Step();
            const Vector3 car = Find("Rig/Car")->transform()->position();
            const Vector3 toCar = car - cam->position();
            EXPECT_GT(toCar.magnitude(), 8.0f) << what << ", frame " << i << ": the camera keeps its distance";
            // A dot product of 0.99 allows the view to stray about 8 degrees from the car.
            EXPECT_GT(Vector3::Dot(cam->forward(), toCar.normalized()), 0.99f) << what << ", frame " << i;
        }
    };
    // The new camera is switched on before the old one goes off, so there is never a moment
    // without an active one.
    Find("Rig/Front")->SetActive(true);
    Find("Rig/Behind")->SetActive(false);
    // Stops halfway through the one-second blend, so the switch to Side has to start from a pose
    // between two cameras.
    drive(0.5f, "behind to front");
    Find("Rig/Side")->SetActive(true);
    Find("Rig/Front")->SetActive(false);
    // Longer than the blend's one second, so the camera must have reached Side by the end although
    // the rig kept moving.
    drive(1.2f, "interrupted, to the side");
    EXPECT_NEAR((cam->position() - Find("Rig/Side")->transform()->position()).magnitude(), 0, 1e-3f);
}

// The camera here has neither a brain nor the MainCamera tag, yet one step must give it a brain
// that already drives it. The first virtual camera is taken as a cut, so the position matches
// exactly.
TEST_F(RenderStateTest, MainCameraWithoutABrainGetsOneWhenVirtualCamerasExist) {
    LoadSceneJson(R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "Fixed", "position": [3, 4, 5], "components": [{"type": "VirtualCamera"}]}]})");
    Step();
    auto* brain = FindComponent<CameraBrain>("Main Camera");
    ASSERT_TRUE(brain);
    EXPECT_EQ(brain->activeVirtualCamera(), FindComponent<VirtualCamera>("Fixed"));
    EXPECT_EQ(Find("Main Camera")->transform()->position(), (Vector3{3, 4, 5}));
}

TEST_F(RenderStateTest, MeshMaterialAndTextureAssetsLoadByPath) {
    namespace fs = std::filesystem;
    std::string root = userDir_->path() + "/assets";
    fs::create_directories(root + "/CarMaterial");
    fs::create_directories(root + "/Models");
    fs::create_directories(root + "/Textures");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything loads it.
    std::ofstream(root + "/CarMaterial/D03030.material.json")
        << R"({"color": "#D03030", "shading": "smooth", "texture": "Textures/stripe"})";
    // Two RGBA texels in one row: white at x = 0 and (10, 20, 30) at x = 1. Their difference lets
    // the check below tell whether the right one was read.
    ASSERT_TRUE(PngFile::Write(root + "/Textures/stripe.png", 2, 1, {255, 255, 255, 255, 10, 20, 30, 255}));
    // Five hex digits do not make a colour, which is the error the broken material must report.
    std::ofstream(root + "/CarMaterial/Broken.material.json") << R"({"color": "#D0303"})";
    std::vector<uint8_t> bytes = MeshFile::Encode(MeshPrimitives::Wedge({1, 1, 2}));
    // Binary mode matters because a text stream may change bytes that look like line ends on some
    // platforms.
    std::ofstream(root + "/Models/ramp.mesh", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                          static_cast<std::streamsize>(bytes.size()));
    EngineConfig config = MakeConfig();
    config.assetsRoot = root;
    // The old engine is destroyed before the new one is made. Assigning directly would construct
    // the second while the first still exists. Pointers into the old engine's scene are invalid
    // from here on.
    engine_.reset();
    engine_ = std::make_unique<Engine>(config);

    auto* material = Resources::Load<Material>("CarMaterial/D03030");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name, "D03030");
    EXPECT_EQ(material->color, *ColorUtility::Parse("#D03030"));
    EXPECT_EQ(material->shading, Material::Shading::Smooth);
    ASSERT_TRUE(material->texture);
    EXPECT_EQ(material->texture->width(), 2);
    EXPECT_EQ(material->texture->GetPixel(1, 0), Color::FromBytes(10, 20, 30));
    // Loading the same path again must return the same object, not an equal copy.
    EXPECT_EQ(Resources::Load<Material>("CarMaterial/D03030"), material);

    // Earlier messages are dropped so that the search below can match only what the broken
    // material logs.
    ClearLogs();
    EXPECT_EQ(Resources::Load<Material>("CarMaterial/Broken"), nullptr);
    EXPECT_TRUE(ErrorContains("Material CarMaterial/Broken: \"color\" is not a colour"));
    EXPECT_EQ(Resources::Load<Material>("CarMaterial/Missing"), nullptr);

    LoadSceneJson(R"({"objects": [{"name": "Ramp", "components": [{"type": "MeshFilter", "mesh": "Models/ramp"},
        {"type": "MeshRenderer", "material": "CarMaterial/D03030"}]}]})");
    auto* filter = FindComponent<MeshFilter>("Ramp");
    ASSERT_TRUE(filter->sharedMesh());
    // The wedge is 2 long in z and centred, so it ends at z = 1.
    EXPECT_NEAR(filter->sharedMesh()->boundsMax().z, 1, 1e-6);
    // A path in a scene file leads to the same object as the direct load above.
    EXPECT_EQ(FindComponent<MeshRenderer>("Ramp")->material, material);
}

}  // namespace
