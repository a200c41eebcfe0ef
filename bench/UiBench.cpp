/*
 * Measures what a busy canvas costs, once on the CPU alone and once as complete GL frames. Both
 * benchmarks build the same grid of cards through one fixture. The CPU one drives the canvas pass
 * by hand, updating the layout and then emitting quads into a reused list, so the rest of the
 * engine's frame is left out. The GL one runs the engine's own frame in a hidden window and
 * afterwards reads the draw calls and quads of the last frame.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/render/GlRenderBackend.h"
#include "platform/backends/render/GlRenderer.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasPass.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngineConfig.h"

// Layout and drawing of a canvas of 500 elements (100 of them texts) at the phone's
// 540 x 960: the CPU side headless (canvas pass plus the screen quads), and whole GL
// frames on llvmpipe under Xvfb, each ended with glFinish.
namespace {

struct UiEngine {
    TempDir dir;
    std::unique_ptr<Engine> engine;
    GlRenderBackend* gl = nullptr;
    // In creation order, two per card: card i has its title at 2i and its button label at 2i + 1.
    // The CPU benchmark picks labels by this rule, so adding a text to the cards shifts its
    // indices.
    std::vector<Text*> texts;

    // Without a window gl stays null, so only a windowed engine may use it. With one, the window
    // is attached before the scene loads, and failing to get it returns false.
    bool Open(bool windowed) {
        Debug::SetQuiet(true);
        engine = std::make_unique<Engine>(TestEngineConfig(dir));
        std::string error;
        if (windowed && !(gl = AttachHiddenWindow(*engine, 540, 960, error))) return false;
        return engine->LoadSceneFromJson(R"({"objects": []})", "bench");
    }

    static RectTransform* Rect(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size) {
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    // 50 cards in a grid, each: panel, title, value, button with label, icon, filled
    // ring, badge and three bar pieces: 10 elements, 2 of them texts.
    void Build() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        GameObject* grid = GameObject::Create("Grid", canvas->transform());
        // Anchors at opposite corners tie the grid to the whole canvas, so it needs no offset or
        // size of its own.
        Rect(grid, {0, 0}, {1, 1}, {}, {});
        auto* g = grid->AddComponent<GridLayoutGroup>();
        // Five columns take 5 x 136 + 4 x 8 + 16 = 728 units across, and the ten rows 10 x 122 + 9
        // x 4 + 16 = 1272 down.
        g->cellSize = {136, 122};
        g->spacing = {8, 4};
        g->padding = {8, 8, 8, 8};
        g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        g->constraintCount = 5;
        // Loaded once and shared by all cards, so many images draw from the same few sprites.
        Sprite* panel = Resources::Load<Sprite>("UI/Shapes/Panel");
        Sprite* button = Resources::Load<Sprite>("UI/Shapes/ButtonYellow");
        Sprite* coin = Resources::Load<Sprite>("UI/Icons/coin");
        Sprite* pill = Resources::Load<Sprite>("UI/Shapes/Pill");
        // Returns the image so that the caller can tint it, set its fill or hang children on it.
        // Positions are offsets from the parent's centre, since both anchors are at 0.5.
        auto image = [](Transform* parent, Sprite* s, Vector2 pos, Vector2 size, Image::Type type) {
            GameObject* go = GameObject::Create("Image", parent);
            Rect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
            auto* img = go->AddComponent<Image>();
            img->sprite = s;
            img->type = type;
            return img;
        };
        // The outline width also picks the colour: outlined labels are white, plain ones dark.
        // Each text is recorded in texts as it is made, so the order of calls sets the indices.
        auto text = [&](Transform* parent, const std::string& t, Vector2 pos, int size, float outline) {
            GameObject* go = GameObject::Create("Text", parent);
            Rect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {120, 34});
            auto* tx = go->AddComponent<Text>();
            tx->text = t;
            tx->fontSize = size;
            tx->alignment = TextAnchor::MiddleCenter;
            tx->outlineWidth = outline;
            tx->color = outline > 0 ? Color::white() : Color{0.2f, 0.25f, 0.35f, 1};
            texts.push_back(tx);
        };
        for (int i = 0; i < 50; ++i) {
            GameObject* card = GameObject::Create("Card " + std::to_string(i), grid->transform());
            Rect(card, {0, 1}, {0, 1}, {}, {136, 122});
            auto* bg = card->AddComponent<Image>();
            bg->sprite = panel;
            bg->type = Image::Type::Sliced;
            Transform* t = card->transform();
            // Even cards have an English title and odd ones a Chinese title, so the glyph atlas
            // has to serve both scripts.
            text(t, i % 2 ? "关卡 " + std::to_string(i + 1) : "Level " + std::to_string(i + 1), {0, 40}, 22, 0);
            Image* b = image(t, button, {10, -32}, {100, 44}, Image::Type::Sliced);
            // The label and the coin are children of the button, so their offsets count from its
            // centre and they move with it.
            text(b->transform(), std::to_string(100 * i + 35), {8, 2}, 22, 2);
            image(b->transform(), coin, {-34, 0}, {32, 32}, Image::Type::Simple);
            Image* ring = image(t, coin, {-44, 4}, {36, 36}, Image::Type::Filled);
            // The fill grows by 0.02 a card, from 0 on the first to 0.98 on the last, so partly
            // filled shapes of many sizes are generated.
            ring->fillAmount = 0.02f * static_cast<float>(i);
            // The dark piece spans x 0 to 60 and the green one 0 to 40, so they share a left edge
            // and read as a bar two thirds full. The green one is created second so that it lies
            // on top.
            image(t, pill, {30, 8}, {60, 14}, Image::Type::Sliced)->color = Color{0.15f, 0.2f, 0.3f, 1};
            image(t, pill, {20, 8}, {40, 14}, Image::Type::Sliced)->color = Color{0.3f, 0.8f, 0.3f, 1};
            image(t, pill, {58, 44}, {18, 18}, Image::Type::Sliced)->color = Color{0.9f, 0.2f, 0.2f, 1};
        }
    }
};

void BM_UiLayoutAndDraw_Cpu(benchmark::State& state) {
    UiEngine u;
    u.Open(false);
    u.Build();
    Scene& scene = u.engine->scene();
    GlyphAtlas& glyphs = UiModule::Current()->glyphs();
    std::vector<OverlayQuad> quads;
    // How many button labels are rewritten per frame, taken from every tenth entry of texts
    // starting at 1. The largest argument, 10, reaches index 91; an eleventh label would need
    // index 101, past the 100 texts.
    const int changing = static_cast<int>(state.range(0));
    // Emitting during the warm-up brings the glyphs of the starting texts into the atlas before
    // the count below is taken.
    for (int i = 0; i < 3; ++i) {
        u.engine->StepFrames(1);
        quads.clear();
        CanvasPass::Emit(scene, &glyphs, quads);
    }
    int frame = 0, rasterizedBefore = glyphs.rasterized();
    for (auto _ : state) {
        // Counters that change every frame, like a gold total.
        for (int k = 0; k < changing; ++k) u.texts[static_cast<size_t>(k * 10 + 1)]->text = std::to_string(frame * 7 + k);
        ++frame;
        // Must follow the text changes and precede Emit, so that the quads come from the new
        // layout.
        CanvasPass::Update(scene, 540, 960);
        // Clearing keeps the vector's capacity, so once it has grown to size, filling it again
        // does not add allocations to the time.
        quads.clear();
        CanvasPass::Emit(scene, &glyphs, quads);
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["elements"] = 500;
    state.counters["quads"] = static_cast<double>(quads.size());
    // Counts only glyphs rasterised since the warm-up, which tells whether changing the labels
    // needed new ones or was served from the atlas.
    state.counters["glyphsDrawnWhileTimed"] = glyphs.rasterized() - rasterizedBefore;
}
// With 0 no text changes, so the gap between the two figures is the cost of ten changing labels.
BENCHMARK(BM_UiLayoutAndDraw_Cpu)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_UiFrame_Gl(benchmark::State& state) {
    UiEngine u;
    if (!u.Open(true)) {
        state.SkipWithError("no GL window");
        return;
    }
    if (state.range(0)) u.Build();
    // Untimed frames take the first uploads and glyph drawing out of the figure.
    for (int i = 0; i < 5; ++i) {
        u.engine->Frame(1.0f / 60.0f);
        u.gl->gl().Finish();
    }
    for (auto _ : state) {
        u.engine->Frame(1.0f / 60.0f);
        u.gl->gl().Finish();
    }
    state.counters["drawCalls"] = u.gl->gl().stats().drawCalls;
    state.counters["quads"] = static_cast<double>(u.gl->lastFrame().overlay.size());
    double area = 0;
    // Sums the full rectangle of each quad, counting overlaps every time. One quad of 540 x 960
    // adds exactly 1 to the figure, and two stacked ones make 2; with no quads it stays 0.
    for (const auto& q : u.gl->lastFrame().overlay) area += (q.x1 - q.x0) * (q.y1 - q.y0);
    state.counters["overdraw"] = area / (540.0 * 960.0);  // screens' worth of pixels blended
}
// 0: the same frame without the canvas, to tell the UI's share.
BENCHMARK(BM_UiFrame_Gl)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
