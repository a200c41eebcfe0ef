#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Resources.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiModule.h"
#include "tests/platform/ui/UiTest.h"

namespace {

// Quads of an image for a 200 x 100 rectangle centred on its pivot.
std::vector<UiQuad> Quads(Image& img, Rect rect = {-100, -50, 200, 100}) {
    MeshContext ctx;
    ctx.rect = rect;
    ctx.canvasScale = 1;
    return img.Mesh(ctx);
}

double Area(const std::vector<UiQuad>& qs) {
    double a = 0;
    for (const UiQuad& q : qs) a += (q.x1 - q.x0) * (q.y1 - q.y0);
    return a;
}

// Centre of mass of the covered area, relative to the rectangle's centre.
Vector2 Centroid(const std::vector<UiQuad>& qs) {
    double a = 0, x = 0, y = 0;
    for (const UiQuad& q : qs) {
        double qa = (q.x1 - q.x0) * (q.y1 - q.y0);
        a += qa, x += qa * (q.x0 + q.x1) / 2, y += qa * (q.y0 + q.y1) / 2;
    }
    return a > 0 ? Vector2{static_cast<float>(x / a), static_cast<float>(y / a)} : Vector2{};
}

class ImageTest : public UiTest {};

TEST_F(ImageTest, FillAmountShowsThatShareOfThePicture) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 centroidSign;  // where the visible part lies (0: centred on that axis)
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, true, 0.3f, {-1, 0}},
        {Image::FillMethod::Horizontal, 1, true, 0.3f, {1, 0}},
        {Image::FillMethod::Vertical, 0, true, 0.6f, {0, -1}},
        {Image::FillMethod::Vertical, 1, true, 0.25f, {0, 1}},
        {Image::FillMethod::Radial360, 2, true, 0.25f, {1, 1}},   // from the top, clockwise: upper right
        {Image::FillMethod::Radial360, 2, false, 0.25f, {-1, 1}},  // counter-clockwise: upper left
        {Image::FillMethod::Radial360, 0, true, 0.5f, {-1, 0}},    // from the bottom, clockwise: the left half
        {Image::FillMethod::Radial180, 0, true, 0.5f, {-1, 0}},  // around the bottom edge: the left half
        {Image::FillMethod::Radial90, 0, true, 1.0f, {0, 0}},
        {Image::FillMethod::Radial360, 2, true, 0.0f, {0, 0}},
    };
    GameObject* go = GameObject::Create("Fill");
    auto* img = go->AddComponent<Image>();
    img->type = Image::Type::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        std::vector<UiQuad> q = Quads(*img);
        EXPECT_NEAR(Area(q) / 20000.0, c.amount, 0.02);
        Vector2 m = Centroid(q);
        for (auto [got, sign] : {std::pair{m.x, c.centroidSign.x}, std::pair{m.y, c.centroidSign.y}}) {
            if (sign == 0) EXPECT_NEAR(got, 0, 2);
            else EXPECT_GT(got * sign, 5);
        }
    }
}

TEST_F(ImageTest, SlicedSpritesKeepTheirBordersAndShrinkThemToFit) {
    Texture2D tex(40, 40);
    auto sprite = Sprite::FromTexture(&tex);
    sprite->border = {10, 10, 10, 10};
    GameObject* go = GameObject::Create("Sliced");
    auto* img = go->AddComponent<Image>();
    img->sprite = sprite.get();
    img->type = Image::Type::Sliced;
    std::vector<UiQuad> q = Quads(*img, {0, 0, 300, 120});
    ASSERT_EQ(q.size(), 9u);
    EXPECT_EQ(q[0].x1 - q[0].x0, 10);  // corner at its size
    EXPECT_EQ(q[4].x1 - q[4].x0, 280);  // middle stretched
    EXPECT_FLOAT_EQ(q[4].u0, 0.25f);
    EXPECT_FLOAT_EQ(q[4].u1, 0.75f);
    // A rectangle lower than both borders: they share its height (a pill).
    q = Quads(*img, {0, 0, 300, 10});
    EXPECT_FLOAT_EQ(q[0].y1 - q[0].y0, 5);
    img->fillCenter = false;
    EXPECT_EQ(Quads(*img, {0, 0, 300, 120}).size(), 8u);
}

TEST_F(ImageTest, ProceduralShapesAndIconsLoadAsSprites) {
    LoadUi("");
    for (const char* path : {"UI/Shapes/ButtonYellow", "UI/Shapes/Pill", "UI/Shapes/Circle", "UI/Icons/coin", "UI/Icons/shield",
                             "UI/Icons/lightning", "UI/Icons/lock", "UI/Icons/star", "UI/Icons/gear", "UI/Icons/home",
                             "UI/Icons/retry", "UI/Icons/play", "UI/Icons/video_ad", "UI/Icons/car"}) {
        SCOPED_TRACE(path);
        Sprite* s = Resources::Load<Sprite>(path);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->texture, nullptr);
        EXPECT_GT(s->width(), 20);
        // A good part of every one of them is opaque.
        int solid = 0, all = 0;
        for (int y = 0; y < static_cast<int>(s->rect.height); y += 2)
            for (int x = 0; x < static_cast<int>(s->rect.width); x += 2, ++all)
                solid += s->texture->GetPixel(static_cast<int>(s->rect.x) + x, static_cast<int>(s->rect.y) + y).a > 0.5f;
        EXPECT_GT(solid, all / 5);
    }
    // Icons are drawn at twice their size and keep 128 units.
    EXPECT_FLOAT_EQ(Resources::Load<Sprite>("UI/Icons/coin")->width(), 128);
    EXPECT_TRUE(Resources::Load<Sprite>("UI/Shapes/ButtonYellow")->hasBorder());
}

}  // namespace
