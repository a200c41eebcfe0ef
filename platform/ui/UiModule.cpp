/*
 * Connects the UI to the engine. During static initialisation it registers the sprite and font
 * loaders and an overlay hook that emits the canvases. At run time the module handles input at the
 * start of a frame, then ticks tweens and runs the canvas pass after LateUpdate. Loaders and hook
 * reach the module through Current, which remembers the last lookup.
 */
#include "platform/ui/UiModule.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/CanvasPass.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ShapeStyle.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteBleed.h"
#include "platform/ui/TextInputBackend.h"
#include "platform/ui/TweenWorld.h"
#include "platform/ui/UiArt.h"

namespace {

// Binary mode keeps the bytes as they are in the file. False means the file could not be opened;
// an empty file succeeds.
bool ReadText(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A shape file is drawn into the shared atlas, while an image becomes a sprite over its own
// texture, with optional settings from a neighbouring JSON file.
std::unique_ptr<Asset> LoadSprite(const std::string& file, const std::string& path) {
    // The suffix has 11 characters. The size test comes first so the subtraction cannot wrap:
    // "ui/a.shape.json" has 15, so the comparison starts at 4.
    if (file.size() > 11 && file.compare(file.size() - 11, 11, ".shape.json") == 0) {
        std::string text, error;
        if (!ReadText(file, text)) return nullptr;
        JsonValue doc = JsonValue::Parse(text, &error);
        ShapeStyle style;
        // Parsing and reading the style share one error string, so the check below covers both.
        if (error.empty()) ShapeStyle::FromJson(doc, style, error);
        if (!error.empty()) {
            Debug::LogError("Shape " + path + ": " + error);
            return nullptr;
        }
        UiModule* ui = UiModule::Current();
        // The last argument is the pixels flag: when no frames are drawn, only size, slices and
        // outset are worked out.
        std::unique_ptr<Sprite> s = ui ? UiArt::MakeSprite(style, ui->shapeAtlas(), Engine::FramesDrawn()) : nullptr;
        if (!s) Debug::LogError("Shape " + path + ": no room left in the UI atlas");
        return s;
    }
    auto* tex = Resources::Load<Texture2D>(path);
    if (!tex) return nullptr;
    // Without repeat, filtering at one edge does not blend in texels from the opposite edge.
    tex->repeat = false;
    auto sprite = Sprite::FromTexture(tex);
    Engine* e = Engine::Current();
    bool bled = false;
    // For path "ui/button" this looks for "ui/button.sprite.json". The file is optional, and a
    // setting that is absent or has the wrong form keeps the sprite's default.
    std::string meta = e ? e->resources().Locate(path + ".sprite", {".json"}) : "";
    if (!meta.empty()) {
        std::string text, error;
        ReadText(meta, text);
        JsonValue doc = JsonValue::Parse(text, &error);
        if (const JsonValue* b = doc.Find("border"); b && b->isArray() && b->size() == 4) {
            sprite->border = {static_cast<float>((*b)[0].asDouble()), static_cast<float>((*b)[1].asDouble()),
                              static_cast<float>((*b)[2].asDouble()), static_cast<float>((*b)[3].asDouble())};
        }
        if (const JsonValue* p = doc.Find("pixelsPerUnit"); p && p->isNumber() && p->asDouble() > 0)
            sprite->pixelsPerUnit = static_cast<float>(p->asDouble());
        // True means the image needs no bleed here, so the step below is skipped.
        if (const JsonValue* b = doc.Find(SpriteBleed::kSettingsKey); b && b->isBool()) bled = b->asBool();
        if (!error.empty()) Debug::LogError("Sprite settings " + path + ".sprite.json: " + error);
    }
    // The bleed only changes filtered edges on screen.
    if (!bled && (!e || !e->drawsNothing())) {
        SpriteBleed::Apply(tex->pixels(), tex->width(), tex->height());
        tex->MarkModified();
    }
    return sprite;
}

// Initialising this constant is what performs the registration. No engine is needed yet, since the
// callbacks look up the module only when they run.
const bool kUiInstalled = [] {
    Resources::RegisterLoader<Sprite>({".png", ".shape.json"}, &LoadSprite);
    Resources::RegisterLoader<Font>({".ttf", ".ttc", ".otf"}, [](const std::string& file, const std::string& path) -> std::unique_ptr<Asset> {
        std::string error;
        auto face = FontFace::Open(file, 0, error);
        if (!face) {
            Debug::LogError("Font " + path + ": " + error);
            return nullptr;
        }
        return std::make_unique<Font>(std::move(face));
    });
    RenderFrameBuilder::AddOverlayHook([](Scene& scene, RenderFrame& frame) {
        if (UiModule* ui = UiModule::Current()) CanvasPass::Emit(scene, &ui->glyphs(), frame.overlay);
    });
    return true;
}();

}  // namespace

// Shapes sit on clear white so their filtered edges stay clean.
namespace {
// The last lookup: texts ask for the default font many times a frame.
Engine* g_cachedEngine = nullptr;
// Valid only together with the engine pointer above; the two are set and cleared as a pair.
UiModule* g_cachedModule = nullptr;
}  // namespace

UiModule::UiModule() : shapes_(1024, 2, 8, 0xFFFFFF00u) {}

UiModule::~UiModule() {
    // Clears the cache so that a later engine at the same address cannot be given this destroyed
    // module.
    if (g_cachedModule == this) g_cachedEngine = nullptr, g_cachedModule = nullptr;
}

UiModule* UiModule::Current() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // A missing module is not remembered: the engine key stays null, so the next call asks again.
    if (e != g_cachedEngine || !g_cachedModule) {
        g_cachedModule = e->GetModule<UiModule>();
        g_cachedEngine = g_cachedModule ? e : nullptr;
    }
    return g_cachedModule;
}

Font* UiModule::defaultFont() {
    if (!fontTried_) {
        // Set before opening, so a missing font is logged once and not at each request; from then
        // on the result is null.
        fontTried_ = true;
        std::string error, file = Font::DefaultFontFile();
        if (auto face = FontFace::Open(file, 0, error)) {
            defaultFont_ = std::make_unique<Font>(std::move(face));
            defaultFont_->name = "WenQuanYi Micro Hei";
        } else {
            Debug::LogError("Default font missing (install fonts-wqy-microhei or set LINERACER_FONT): " + error);
        }
    }
    return defaultFont_.get();
}

void UiModule::OnFrameBegin(Engine& engine) {
    if (!textInputTried_ && !engine.window().isHeadless()) {
        textInputTried_ = true;
        textInput_ = TextInputBackend::CreateSdl();
    }
    // Runs before the typed text is handed out, so a selection changed by this frame's input
    // already decides which field receives it.
    EventSystem::ProcessInput(engine.input());
    if (!textInput_) return;
    std::vector<TextInputEvent> events;
    // Polled even when no field has focus; those events are dropped and do not turn up in a field
    // focused later.
    textInput_->Poll(events);
    if (events.empty()) return;
    GameObject* selected = EventSystem::currentSelectedGameObject();
    InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    if (!field || !field->isFocused()) return;
    for (const TextInputEvent& e : events) field->ProcessEvent(e);
}

void UiModule::OnAfterLateUpdate(Scene& scene) {
    // Tweens go first so the canvas pass works with the values they set this frame.
    if (TweenWorld* tweens = scene.FindState<TweenWorld>()) tweens->Tick();
    Engine* e = Engine::Current();
    if (e && e->drawsNothing()) CanvasPass::Owe(scene);
    else if (e) CanvasPass::Update(scene, e->window().width(), e->window().height());
}

void UiModule::OnSceneUnloading(Scene&) {
    // The field being edited may go away with the scene, so text input must not stay active for
    // it.
    if (textInput_) textInput_->Stop();
}
