/*
 * Turns the held state of a set of keys into pointer presses on the UI. Awake resolves the key
 * names into codes and takes a pointer id, OnEnable decides whether the keys may act yet, and
 * Update sends a press or a release when the combined state changes. OnDisable ends a press that
 * is still open, so no pointer stays down for a button that has gone.
 */
#include "ui/race/ButtonKeys.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

REGISTER_COMPONENT(ButtonKeys, "ButtonKeys") { r.Field("keys", &ButtonKeys::keys); }

namespace {
// Each component its own virtual pointer, clear of the mouse, touches, tests and bots.
int g_nextPointer = -1000;

KeyCode Parse(const std::string& name) {
    static const std::pair<const char*, KeyCode> kNames[] = {
        {"Space", KeyCode::Space}, {"Return", KeyCode::Return}, {"Escape", KeyCode::Escape}, {"Q", KeyCode::Q}, {"E", KeyCode::E},
        {"W", KeyCode::W}, {"UpArrow", KeyCode::UpArrow}, {"LeftArrow", KeyCode::LeftArrow},
        {"RightArrow", KeyCode::RightArrow}, {"Alpha1", KeyCode::Alpha1}, {"Alpha2", KeyCode::Alpha2},
        {"GamepadA", KeyCode::GamepadA}, {"GamepadB", KeyCode::GamepadB}, {"GamepadX", KeyCode::GamepadX},
        {"GamepadY", KeyCode::GamepadY}, {"GamepadStart", KeyCode::GamepadStart}};
    for (const auto& [n, code] : kNames)
        if (name == n) return code;
    return KeyCode::None;
}
}  // namespace

void ButtonKeys::Awake() {
    // Ids count downwards: the first component gets -1000, the next -1001.
    pointerId_ = g_nextPointer--;
    for (const std::string& k : keys) {
        const KeyCode code = Parse(k);
        if (code == KeyCode::None) Debug::LogError("ButtonKeys on " + gameObject()->name + ": unknown key \"" + k + "\"");
        else codes_.push_back(static_cast<int>(code));
    }
}

bool ButtonKeys::AnyHeld() const {
    return std::any_of(codes_.begin(), codes_.end(), [](int c) { return Input::GetKey(static_cast<KeyCode>(c)); });
}

// With a key already down the component starts unarmed, and Update arms it on the first frame that
// finds all its keys up.
void ButtonKeys::OnEnable() { armed_ = !AnyHeld(); }

void ButtonKeys::Update() {
    const bool held = AnyHeld();
    if (!armed_) {
        armed_ = !held;
        return;
    }
    // The keys count as one: with Space held, pressing Q as well sends nothing, and the release
    // goes out once both are up.
    if (held == down_) return;
    down_ = held;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Brings pending layout up to date first, as the centre read below could otherwise belong to
    // an old position.
    Canvas::ForceUpdateCanvases();
    const Vector2 at = rt->worldRect().center();
    if (held) EventSystem::PointerDown(pointerId_, at);
    else EventSystem::PointerUp(pointerId_, at);
}

// A key still held when the button goes away lets go of it.
void ButtonKeys::OnDisable() {
    if (!down_) return;
    down_ = false;
    // Releases at the pointer's own last position, so no layout is needed while the button is
    // going away.
    if (PointerEventData* p = EventSystem::GetPointer(pointerId_)) EventSystem::PointerUp(pointerId_, p->position, true);
}
