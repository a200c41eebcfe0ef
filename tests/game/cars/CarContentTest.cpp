// The car content the game loads by path, checked against the car table: every car has
// its template, its pictures and a paint for each colour, with the parts the race, the
// garage and the panels look up by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "tests/support/EngineTest.h"

namespace {

// Gives each test a scene with a single holder object and a copy of the car table, so that one
// loop can check the content of every car.
class CarContentTest : public EngineTest {
protected:
    // The last assertion matters because most tests here loop over the rows: with an empty table
    // they would pass without checking anything.
    void SetUp() override {
        EngineTest::SetUp();
        LoadSceneJson(R"({"objects": [{"name": "Holder"}]})");
        rows_ = DataManager::Instance().carData;
        ASSERT_FALSE(rows_.empty());
    }

    // Instantiates "Car/Car" + id under the holder at local zero, as the race does.
    GameObject* LoadCar(int id) {
        // A missing template is reported as null, so the calling test can fail under its own trace
        // message.
        auto* prefab = Resources::Load<Prefab>("Car/Car" + std::to_string(id));
        if (!prefab) return nullptr;
        GameObject* car = Object::Instantiate(prefab, Find("Holder")->transform());
        car->transform()->SetLocalPosition(Vector3::zero());
        return car;
    }

    static std::string Where(const CarData& row) { return "car " + std::to_string(row.id) + " (" + row.name + ")"; }

    std::vector<CarData> rows_;
};

// The game reads a paint by the first six characters of its material's name.
bool NamesAColour(const std::string& name, Color& out) {
    // Characters after the sixth are ignored. The length check keeps a short name such as "FFF"
    // from being tried as a three-digit colour; the output is meaningful only when the result is
    // true.
    return name.size() >= 6 && ColorUtility::TryParseHtmlString("#" + name.substr(0, 6), out);
}

// Pixels are four bytes each, row by row, with alpha last: in a picture 100 wide, pixel (2, 1) has
// its alpha at (100 + 2) * 4 + 3 = 411. Coordinates are not checked.
uint8_t AlphaAt(const Texture2D& t, int x, int y) {
    return t.pixels()[(static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) * 4 + 3];
}

// World bounds of the meshes below `root` whose renderer's object name passes `take`.
template <class Take>
bool Bounds(GameObject* root, Take take, Vector3& lo, Vector3& hi) {
    // The first vertex seeds both corners, so callers need not initialise them. If no mesh passes,
    // the result is false and the corners stay untouched.
    bool any = false;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        if (!take(r->gameObject()->name)) continue;
        Mesh* mesh = r->GetComponent<MeshFilter>() ? r->GetComponent<MeshFilter>()->sharedMesh() : nullptr;
        if (!mesh) continue;
        for (const Vector3& v : mesh->vertices) {
            // Every vertex is transformed, not just the corners of a local box, so the bounds stay
            // tight for rotated parts.
            Vector3 p = r->transform()->TransformPoint(v);
            lo = any ? Vector3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)} : p;
            hi = any ? Vector3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)} : p;
            any = true;
        }
    }
    return any;
}

}  // namespace

TEST_F(CarContentTest, EveryCarHasItsTemplatePicturesAndPaints) {
    for (const CarData& row : rows_) {
        SCOPED_TRACE(Where(row));
        // The table stores the colours as the text of a JSON array. Each entry serves both as the
        // file name below "CarMaterial/" and as the material's own name.
        const std::vector<std::string> colors = DataManager::GetArrayInJson(row.unlockColor);
        ASSERT_FALSE(colors.empty());
        for (const std::string& item : colors) {
            auto* paint = Resources::Load<Material>("CarMaterial/" + item);
            ASSERT_NE(paint, nullptr) << item;
            Color expected;
            ASSERT_TRUE(NamesAColour(paint->name, expected)) << paint->name;
            EXPECT_EQ(paint->name, item);
            EXPECT_EQ(paint->color, expected) << "the paint's colour is the one its name says";
        }

        GameObject* car = LoadCar(row.id);
        ASSERT_NE(car, nullptr);
        // LoadCar() sets only the position, so this checks the rotation saved in the template
        // itself.
        EXPECT_EQ(car->transform()->localRotation(), Quaternion::identity());
        Transform* shell = DataManager::FindDeepChild(car, "cheshen");
        ASSERT_NE(shell, nullptr);
        auto* renderer = shell->gameObject()->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->material);
        // The helmet tint reads the shell's paint from its name; a trial car keeps the
        // template's paint, the car's first colour.
        Color shellColour;
        EXPECT_TRUE(NamesAColour(renderer->material->name, shellColour));
        EXPECT_EQ(renderer->material->name, colors.front());
        Transform* trail = DataManager::FindDeepChild(car, "carweiqi");
        ASSERT_NE(trail, nullptr);
        EXPECT_NE(trail->gameObject()->GetComponent<ParticleSystem>(), nullptr);
        ASSERT_GT(car->transform()->childCount(), 0);
        // The search starts at the car's first child and not at its root, so the effect has to sit
        // below that child; the assertion before it makes the index valid.
        Transform* upgrade = DataManager::FindDeepChild(car->transform()->GetChild(0), "shengji");
        ASSERT_NE(upgrade, nullptr);
        EXPECT_FALSE(upgrade->gameObject()->activeSelf()) << "the upgrade effect waits for an upgrade";

        // Both folders use the same file name, so car 5 needs "Car2D/car_5" and
        // "Car2DYinYing/car_5".
        for (const char* folder : {"Car2D/car_", "Car2DYinYing/car_"}) {
            auto* picture = Resources::Load<Texture2D>(folder + std::to_string(row.id));
            ASSERT_NE(picture, nullptr) << folder;
            ASSERT_GT(picture->width(), 64);
            ASSERT_GT(picture->height(), 64);
            // A cut-out: clear corners, solid middle.
            EXPECT_EQ(AlphaAt(*picture, 0, 0), 0) << folder;
            EXPECT_EQ(AlphaAt(*picture, picture->width() - 1, picture->height() - 1), 0) << folder;
            EXPECT_EQ(AlphaAt(*picture, picture->width() / 2, picture->height() / 2), 255) << folder;
        }
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(CarContentTest, TheLockedPictureIsTheSameSilhouetteInOneDarkColour) {
    for (const CarData& row : rows_) {
        SCOPED_TRACE(Where(row));
        auto* car = Resources::Load<Texture2D>("Car2D/car_" + std::to_string(row.id));
        auto* shadow = Resources::Load<Texture2D>("Car2DYinYing/car_" + std::to_string(row.id));
        ASSERT_TRUE(car && shadow);
        // Equal sizes are required first, because the loop below reads both pictures with one byte
        // index.
        ASSERT_EQ(car->width(), shadow->width());
        ASSERT_EQ(car->height(), shadow->height());
        int covered = 0, sameAlpha = 0, otherShade = 0, coloured = 0;
        // Points at the first covered pixel of the shadow, whose colour every other covered pixel
        // has to match.
        const uint8_t* first = nullptr;
        for (size_t i = 0; i < car->pixels().size(); i += 4) {
            const uint8_t* c = &car->pixels()[i];
            const uint8_t* s = &shadow->pixels()[i];
            // Counted before transparent pixels are skipped, so the total can be compared with the
            // full number of pixels, clear ones included.
            if (c[3] == s[3]) ++sameAlpha;
            if (s[3] == 0) continue;
            ++covered;
            if (!first) first = s;
            if (s[0] != first[0] || s[1] != first[1] || s[2] != first[2]) ++otherShade;
            // A pixel whose three channels are not all equal is not grey, so it counts as showing
            // colour.
            if (c[0] != c[1] || c[1] != c[2]) ++coloured;
        }
        EXPECT_EQ(sameAlpha, car->width() * car->height());
        // Guards against nearly empty pictures, which would meet the other checks too easily: at
        // 100 by 100, more than 2000 pixels have to be covered.
        EXPECT_GT(covered, car->width() * car->height() / 5);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(otherShade, 0);
        // The three channels together stay below 192, an average under 64 out of 255.
        EXPECT_LT(first[0] + first[1] + first[2], 3 * 64) << "a dark shade";
        EXPECT_GT(coloured, covered / 4) << "the unlocked picture shows the painted car";
    }
}

TEST_F(CarContentTest, OnlyTheShellWearsPaint) {
    for (const CarData& row : rows_) {
        SCOPED_TRACE(Where(row));
        GameObject* car = LoadCar(row.id);
        ASSERT_NE(car, nullptr);
        int painted = 0, parts = 0;
        // Passing true takes in inactive objects as well, so hidden parts are held to the same
        // rule.
        for (MeshRenderer* r : car->GetComponentsInChildren<MeshRenderer>(true)) {
            ++parts;
            ASSERT_NE(r->material, nullptr) << r->gameObject()->name;
            Color c;
            bool paint = r->material->path().rfind("CarMaterial/", 0) == 0;
            // Checked in both directions: a paint needs a name that reads as a colour, and any
            // other material must not have one, since the game recognises a paint by its name
            // alone.
            EXPECT_EQ(paint, NamesAColour(r->material->name, c))
                << r->gameObject()->name << " wears " << r->material->path();
            if (paint) {
                ++painted;
                EXPECT_EQ(r->gameObject()->name, "cheshen");
            }
        }
        EXPECT_EQ(painted, 1);
        EXPECT_GE(parts, 11) << "shell, glass, trim, lamps, four tyres and four rims at least";
    }
}

TEST_F(CarContentTest, CarsStandOnTheirWheelsFacingForward) {
    for (const CarData& row : rows_) {
        SCOPED_TRACE(Where(row));
        GameObject* car = LoadCar(row.id);
        ASSERT_NE(car, nullptr);
        Vector3 lo, hi;
        // The filter accepts every name, so the bounds cover the whole car. The holder has no
        // offset of its own, so world coordinates equal the car's local ones.
        ASSERT_TRUE(Bounds(car, [](const std::string&) { return true; }, lo, hi));
        EXPECT_NEAR(lo.y, 0.0f, 0.02f) << "the tyres touch the ground";
        // The sum is twice the offset of the centre, so this tolerance allows the car to be 0.01
        // off the middle.
        EXPECT_NEAR(lo.x + hi.x, 0.0f, 0.02f) << "centred across";
        EXPECT_LT(hi.x - lo.x, 2.4f);
        EXPECT_GT(hi.z - lo.z, 2.5f);
        EXPECT_LT(hi.z - lo.z, 5.0f);
        Transform* wheels = car->transform()->Find("wheels");
        ASSERT_NE(wheels, nullptr);
        EXPECT_EQ(wheels->childCount(), 4);
        // Headlamps in front, red tail lamps and smoke at the back: the nose points along +Z.
        Transform* lights = car->transform()->Find("body/lights");
        ASSERT_NE(lights, nullptr);
        const Mesh* lamps = lights->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
        // Positions and colours are read with the same index below, so there has to be one colour
        // per vertex.
        ASSERT_TRUE(lamps && lamps->colors.size() == lamps->vertices.size());
        float headZ = 0, tailZ = 0;
        int heads = 0, tails = 0;
        for (size_t i = 0; i < lamps->vertices.size(); ++i) {
            const Color& c = lamps->colors[i];
            // All lamps share one mesh, so vertex colour tells them apart: (1, 0.1, 0.1) counts as
            // a tail lamp, (1, 0.95, 0.8) as a headlamp, and vertices of other shades are left out
            // of both averages.
            if (c.r > 0.85f && c.g < 0.3f) tailZ += lamps->vertices[i].z, ++tails;
            else if (c.r > 0.95f && c.g > 0.9f && c.b > 0.75f) headZ += lamps->vertices[i].z, ++heads;
        }
        ASSERT_GT(heads, 0);
        ASSERT_GT(tails, 0);
        // Compares the mean position, so single vertices may lie elsewhere; the assertions above
        // rule out a division by zero.
        EXPECT_GT(headZ / static_cast<float>(heads), 0.5f);
        EXPECT_LT(tailZ / static_cast<float>(tails), -0.5f);
        Transform* trail = DataManager::FindDeepChild(car, "carweiqi");
        EXPECT_LT(trail->position().z, -0.5f);
        // A z below -0.9 keeps the direction within about 26 degrees of straight back.
        EXPECT_LT(trail->forward().z, -0.9f) << "smoke leaves backwards";
    }
}

TEST_F(CarContentTest, ExhaustSmokesOnlyAtTheRateTheDriverSets) {
    GameObject* car = LoadCar(0);
    ASSERT_NE(car, nullptr);
    auto* smoke = DataManager::FindDeepChild(car, "carweiqi")->gameObject()->GetComponent<ParticleSystem>();
    StepSeconds(1.0);
    EXPECT_EQ(smoke->particleCount(), 0) << "a standing car does not smoke";
    // At 150 a second, 0.3 seconds give about 45 particles, so the bound of 20 below leaves room
    // for timing and for particles that have already died.
    smoke->emission.rateOverTime = 150;
    StepSeconds(0.3);
    ASSERT_GT(smoke->particleCount(), 20);
    float behind = 0;
    for (const Particle& p : smoke->particles()) behind += p.position.z < smoke->transform()->position().z ? 1.0f : 0.0f;
    // A share and not a full count, so a few particles may drift level with the pipe or ahead of
    // it.
    EXPECT_GT(behind / static_cast<float>(smoke->particleCount()), 0.9f);
}

TEST_F(CarContentTest, TheUpgradeEffectPlaysAgainOnEachRestart) {
    GameObject* car = LoadCar(5);
    ASSERT_NE(car, nullptr);
    GameObject* upgrade = DataManager::FindDeepChild(car->transform()->GetChild(0), "shengji")->gameObject();
    GameObject* ring = upgrade->transform()->Find("halo/ring")->gameObject();
    auto* sparks = upgrade->transform()->Find("sparks")->gameObject()->GetComponent<ParticleSystem>();
    ASSERT_NE(upgrade->GetComponent<Animator>(), nullptr);
    ASSERT_NE(sparks, nullptr);
    // The second pass is the real test: it begins with the effect played out and its ring hidden,
    // so the ring and sparks return only if reactivation starts both from the beginning.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The garage's restart: off, then on.
        upgrade->SetActive(false);
        upgrade->SetActive(true);
        StepSeconds(0.2);
        EXPECT_TRUE(ring->activeSelf());
        EXPECT_GT(sparks->particleCount(), 0);
        // The checks fall 0.2 and 1.7 seconds after the restart, so the whole burst has to fit
        // between them. The parent object is left active, and only its parts go quiet.
        StepSeconds(1.5);
        EXPECT_FALSE(ring->activeSelf()) << "the burst ends by itself";
        EXPECT_EQ(sparks->particleCount(), 0);
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(CarContentTest, PowerUpPicturesAreCutOuts) {
    for (int id : {0, 1}) {
        auto* picture = Resources::Load<Texture2D>("Prop/prop_" + std::to_string(id));
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_EQ(AlphaAt(*picture, 0, 0), 0);
        // Only one corner and the centre are sampled, so a picture needs a clear first pixel and
        // an opaque middle.
        EXPECT_EQ(AlphaAt(*picture, picture->width() / 2, picture->height() / 2), 255);
    }
}
