/*
 * Compiles object templates from JSON, instantiates them, and checks that bad content or paths are
 * turned down with a useful logged error. The fixture turns a JSON string into a template under a
 * fixed file name, which the expected messages then quote. The later tests go through the engine
 * and the resource loader instead, and cover scene replacement, path rules and the moment a
 * requested scene takes over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "tests/platform/core/TestBehaviours.h"
#include "tests/support/EngineTest.h"

namespace {

class TemplateTest : public EngineTest {
protected:
    // A JSON syntax error fails the test here, while a content error shows up as a null result
    // plus a logged message. The caller owns the template and must keep it alive while
    // instantiating from it.
    std::unique_ptr<Prefab> Compile(const std::string& json) {
        std::string error;
        JsonValue doc = JsonValue::Parse(json, &error);
        EXPECT_EQ(error, "");
        return Prefab::Compile(std::move(doc), "test.json");
    }
};

TEST_F(TemplateTest, CloneOfTemplateAndOfLiveObjectPointsInsideTheClone) {
    // Reference paths start at the object that holds the component, so "Body/Wheel" is resolved
    // from Car. The peer field names an object but ends up pointing to the Recorder on it.
    auto prefab = Compile(R"({"name": "Car", "components": [{"type": "Recorder", "target": "Body/Wheel", "peer": "Body"}],
        "children": [{"name": "Body", "position": [0, 1, 0], "components": [{"type": "Recorder", "label": "body"}],
                      "children": [{"name": "Wheel"}]}]})");
    ASSERT_TRUE(prefab);
    GameObject* holder = GameObject::Create("Holder");
    GameObject* a = Object::Instantiate(prefab.get(), holder->transform());
    // This clones a live object whose references already point at its own children. They must be
    // redirected to the copy's children, or b's target would be a's wheel.
    GameObject* b = Object::Instantiate(a);
    for (GameObject* car : {a, b}) {
        auto* rec = car->GetComponent<Recorder>();
        ASSERT_TRUE(rec->target);
        EXPECT_EQ(rec->target.get(), car->transform()->Find("Body/Wheel")->gameObject());
        EXPECT_EQ(rec->peer->gameObject(), car->transform()->Find("Body")->gameObject());
        EXPECT_EQ(rec->peer->label, "body");
    }
    EXPECT_NEAR(b->transform()->Find("Body")->localPosition().y, 1, 1e-6);
    EXPECT_EQ(a->transform()->parent(), holder->transform());
}

// One faulty document and a piece of text that its logged error must contain.
struct BadCase {
    const char* json;
    const char* message;
};

TEST_F(TemplateTest, ContentErrorsNameFileObjectAndProblem) {
    const BadCase cases[] = {
        {R"({"name": "R", "children": [{"name": "K", "components": [{"type": "NoSuchThing"}]}]})",
         "test.json: R/K: unknown component type \"NoSuchThing\""},
        {R"({"name": "R", "components": [{"type": "Quiet", "valu": 1}]})", "test.json: R: component Quiet: unknown field \"valu\""},
        {R"({"name": "R", "components": [{"type": "Quiet", "value": "three"}]})",
         "test.json: R: field \"Quiet.value\": expected an integer, found string"},
        {R"({"name": "R", "components": [{"type": "Recorder", "target": "Nowhere"}]})",
         "reference \"Nowhere\" names no object in this file"},
        {R"({"name": "R", "position": [1, 2]})", "expected [x, y, z]"},
        {R"({"name": "R", "colour": 1})", "unknown object key \"colour\""},
    };
    for (const auto& c : cases) {
        // Without this, a message left by an earlier case could satisfy the check for this one.
        ClearLogs();
        EXPECT_FALSE(Compile(c.json)) << c.json;
        EXPECT_TRUE(ErrorContains(c.message)) << "wanted: " << c.message << "\ngot: " << (errors().empty() ? "" : errors()[0]);
    }
}

TEST_F(TemplateTest, RefusedSceneKeepsTheOldOne) {
    LoadSceneJson(R"({"objects": [{"name": "Old"}]})");
    // The new scene must be found faulty before the old one is torn down, which is why Old can
    // still be found afterwards.
    EXPECT_FALSE(engine().LoadSceneFromJson(R"({"objects": [{"name": "New", "components": [{"type": "Nope"}]}]})"));
    EXPECT_NE(Find("Old"), nullptr);
    EXPECT_FALSE(engine().LoadSceneFromJson("{ not json"));
    EXPECT_TRUE(ErrorContains("line 1, column"));
}

TEST_F(TemplateTest, ResourcePathsStayInsideTheAssetsFolder) {
    // Covers absolute paths, climbing out at the start or midway, a backslash and a drive letter.
    // For example, "scenes/../../x" enters one folder and leaves two, ending above the assets
    // folder.
    const char* refused[] = {"/etc/passwd", "../CMakeCache", "scenes/../../x", "a\\b", "C:/x", ""};
    for (const char* p : refused) {
        ClearLogs();
        EXPECT_EQ(Resources::Load<TextAsset>(p), nullptr) << p;
        EXPECT_TRUE(ErrorContains("refused")) << p;
    }
    // A link inside the assets folder that leads outside is refused too.
    std::string link = std::string(LINERACER_TEST_ASSETS) + "/test_outside_link.txt";
    // create_symlink throws if the name exists, so a link left by an interrupted run has to go
    // first. The link is made in the real test assets folder, hence the removal at the end too.
    std::filesystem::remove(link);
    std::filesystem::create_symlink("/etc/hostname", link);
    ClearLogs();
    // The path is given without its .txt extension, as for the other assets loaded here.
    EXPECT_EQ(Resources::Load<TextAsset>("test_outside_link"), nullptr);
    EXPECT_TRUE(ErrorContains("leads outside"));
    std::filesystem::remove(link);
    // So is a plain file reached through a linked folder, even after a file of a real
    // folder beside it was found.
    std::string folder = std::string(LINERACER_TEST_ASSETS) + "/test_outside_folder";
    std::filesystem::remove(folder);
    std::filesystem::create_symlink("/etc", folder);
    EXPECT_NE(Resources::Load<TextAsset>("scenes/index"), nullptr);
    ClearLogs();
    EXPECT_EQ(Resources::Load<TextAsset>("test_outside_folder/hostname"), nullptr);
    EXPECT_TRUE(ErrorContains("leads outside"));
    std::filesystem::remove(folder);
    ClearLogs();
    EXPECT_EQ(Resources::Load<TextAsset>("no/such/asset"), nullptr);
    // A missing asset logs a single error, and a good path still loads after it.
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_NE(Resources::Load<TextAsset>("scenes/index"), nullptr);
}

TEST_F(TemplateTest, SceneFilesLoadByIndexAndSwitchAtFrameEnd) {
    LoadScene(0);
    EXPECT_EQ(engine().scene().buildIndex(), 0);
    // A request only takes effect at the end of the frame, so the index stays 0 until Step has
    // run. LoadSceneNow instead answers at once, with false for an index that isn't listed.
    engine().RequestScene(1);
    EXPECT_EQ(engine().scene().buildIndex(), 0);
    Step();
    EXPECT_EQ(engine().scene().buildIndex(), 1);
    EXPECT_FALSE(engine().LoadSceneNow(99));
    EXPECT_TRUE(ErrorContains("Scene 99 is not in scenes/index"));
}

}  // namespace
