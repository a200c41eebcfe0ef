#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector2.h"

class GameObject;

// Presses, holds and releases on-screen controls by object path ("Canvas/PanelGame/
// BtnDrive") through the UI event system, the way fingers would: each control held
// keeps its own finger, a tap uses a spare one. A control that is hidden, inactive or
// covered by another is not pressed; the call says false and lastError() says why.
class PointerDriver {
public:
    // Pointer ids of the driver's fingers start here and count down.
    static constexpr int kFirstFinger = -200;

    // Object by path from the scene's roots, inactive ones included; null when absent.
    static GameObject* Find(std::string_view path);
    // Screen centre of the object's rectangle, after a canvas pass.
    static Vector2 CenterOf(GameObject* go);
    // Why a press at the object's centre would not reach it; empty when it would.
    static std::string Obstacle(GameObject* go, std::string_view path);

    bool Press(std::string_view path);
    // Releases the finger held on that control (where it was pressed).
    bool Release(std::string_view path);
    // Press or release so that the control ends up held exactly when `down`.
    bool Hold(std::string_view path, bool down);
    bool Tap(std::string_view path);
    bool IsHeld(std::string_view path) const;
    // Lifts every finger, or those on controls whose path starts with `prefix`.
    void ReleaseAll();
    void ReleaseUnder(std::string_view prefix);
    // Forgets the fingers without lifting them: the scene they pressed is gone.
    void Forget();

    const std::string& lastError() const { return error_; }

private:
    struct Finger {
        std::string path;
        int pointerId;
        Vector2 at;
    };
    int FreeFinger() const;
    std::vector<Finger> held_;
    std::string error_;
};
