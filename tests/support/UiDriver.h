#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Vector2.h"
#include "platform/ui/TextInputEvent.h"

// Drives the current scene's UI the way a player would: presses, releases and clicks go
// through the event system at the centre of the control (given by object path from the
// scene's roots), so a control that is hidden or covered by another does not get them.
// The calls that return bool say whether the press landed on the control (or something
// inside it); when it did not, lastError() says why. Reading helpers work headless.
class UiDriver {
public:
    // Object by path ("Canvas/Panel/Button"), inactive ones included; null when absent.
    static GameObject* Find(const std::string& path);
    // Screen centre of the object's rectangle, after a canvas pass.
    static Vector2 CenterOf(const std::string& path);
    // What a pointer at the object's centre would hit (null: nothing of the UI).
    static GameObject* HitAt(const std::string& path);

    static bool Press(const std::string& path);
    static bool Release(const std::string& path);
    static bool Click(const std::string& path);
    static void PressAt(Vector2 screen);
    static void ReleaseAt(Vector2 screen);
    // Press on the control, move by `pixels` in `steps` moves, release.
    static bool Drag(const std::string& path, Vector2 pixels, int steps = 8);

    // The text the object shows: its Text, an InputField's text, or the first Text below.
    static std::string ReadText(const std::string& path);
    static bool IsInteractable(const std::string& path);
    // Clicks a text field and types into it (each character through its validator).
    static bool Type(const std::string& path, const std::string& utf8);
    // An editing key for the focused text field.
    static bool Key(TextInputEvent::Key key, bool shift = false);
    // Opens a drop-down and picks an option from its list.
    static bool SelectOption(const std::string& dropdownPath, int index);

    static const std::string& lastError();
};
