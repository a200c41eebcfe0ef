/*
 * Polls a running game and stores one reason once it seems stalled. Update compares the screen
 * text and the car positions with those of earlier calls; a difference or a full-screen
 * advertisement restarts the clock in changedAt_, otherwise the time since then is held against
 * two limits. The first reason stored, here or through OnErrorLine, is final, since both check
 * failed() before they set one.
 */
#include "dev/StuckWatch.h"

#include <cstdio>

#include "dev/PointerDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkModule.h"
#include "platform/ui/Selectable.h"

namespace {
// The cars of a race and of the bonus level; a moving one means the race goes on.
constexpr const char* kCars[] = {"PlayerCar", "Ai1", "Ai2", "PlayerCar1", "PlayerCar2"};
constexpr float kMovedMetres = 0.05f;

std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f s", s);
    return buf;
}
}  // namespace

StuckWatch::StuckWatch(Limits limits) : limits_(limits) {}

std::string StuckWatch::DescribeScreen(Engine& engine) {
    if (!engine.hasScene()) return "no scene";
    std::string screen = "scene " + engine.scene().name();
    GameObject* canvas = PointerDriver::Find("Canvas");
    if (!canvas) return screen + " (no Canvas)";
    std::string panels;
    Transform* t = canvas->transform();
    // Walks from the last child to the first, as later children lie on top.
    for (int i = t->childCount() - 1; i >= 0; --i) {
        GameObject* panel = t->GetChild(i)->gameObject();
        if (!panel->activeInHierarchy()) continue;
        panels += (panels.empty() ? "" : " > ") + panel->name;
    }
    return screen + ": " + (panels.empty() ? "no panel open" : panels);
}

bool StuckWatch::AnyTappableControl() {
    GameObject* canvas = PointerDriver::Find("Canvas");
    if (!canvas) return false;
    for (Selectable* s : canvas->GetComponentsInChildren<Selectable>()) {
        if (!s->enabled() || !s->IsInteractable()) continue;
        GameObject* go = s->gameObject();
        if (PointerDriver::Obstacle(go, go->name).empty()) return true;
    }
    return false;
}

bool StuckWatch::CarsMoved() {
    bool moved = false;
    carPositions_.resize(std::size(kCars));
    // Goes through the whole list even after a hit: a position left stale here would count as
    // movement on a later call.
    for (size_t i = 0; i < std::size(kCars); ++i) {
        GameObject* car = PointerDriver::Find(kCars[i]);
        if (!car || !car->activeInHierarchy()) continue;
        const Vector3 at = car->transform()->position();
        if (Vector3::Distance(at, carPositions_[i]) > kMovedMetres) moved = true;
        carPositions_[i] = at;
    }
    return moved;
}

// Until the first Update has run, screen_ is empty and the line is put down to start-up.
void StuckWatch::OnErrorLine(const std::string& line) {
    if (!failed()) Fail("error line on " + (screen_.empty() ? std::string("start-up") : screen_) + ": " + line);
}

// The reason must not be empty, because failed() tests only this string.
void StuckWatch::Fail(const std::string& reason) { reason_ = reason; }

void StuckWatch::Update(Engine& engine) {
    if (failed()) return;
    const float now = Time::unscaledTime();
    std::string screen = DescribeScreen(engine);
    // A full-screen advertisement plays over the screen: waiting for it is not being stuck.
    const bool adShowing = SdkModule::Get().ads().showingFullScreen();
    if (!started_ || screen != screen_ || CarsMoved() || adShowing) {
        started_ = true;
        screen_ = std::move(screen);
        changedAt_ = now;
        return;
    }
    // With the default limits, a screen still for 12 s fails only if it has no tappable control;
    // otherwise the clock runs on to 120 s.
    const float still = now - changedAt_;
    if (still >= limits_.noTapSeconds && !AnyTappableControl())
        Fail("no possible tap on " + screen_ + " for " + Seconds(still));
    else if (still >= limits_.unchangedSeconds)
        Fail("nothing changed on " + screen_ + " for " + Seconds(still));
}
