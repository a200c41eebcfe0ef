/*
 * Answers time queries from the current engine's clock, with fixed fallbacks when there is no
 * engine; wall-clock queries go to the system instead.
 */
#include "platform/core/Time.h"

#include <chrono>
#include <ctime>

#include "platform/core/Engine.h"

namespace {
Engine* E() { return Engine::Current(); }
}

// Inside a fixed step this is the fixed step length, so one formula works in both kinds of update;
// time() switches likewise.
float Time::deltaTime() {
    Engine* e = E();
    if (!e) return 0;
    return e->clock().inFixedStep ? e->clock().fixedDeltaTime : e->clock().deltaTime;
}
float Time::unscaledDeltaTime() { return E() ? E()->clock().unscaledDeltaTime : 0; }
float Time::fixedDeltaTime() { return E() ? E()->clock().fixedDeltaTime : 0.02f; }
float Time::time() {
    Engine* e = E();
    if (!e) return 0;
    return static_cast<float>(e->clock().inFixedStep ? e->clock().fixedTime : e->clock().time);
}
float Time::unscaledTime() { return E() ? static_cast<float>(E()->clock().unscaledTime) : 0; }
float Time::timeScale() { return E() ? E()->clock().timeScale : 1; }
void Time::SetTimeScale(float scale) {
    if (E()) E()->SetTimeScale(scale);
}
int Time::frameCount() { return E() ? E()->clock().frameCount : 0; }

double Time::UtcNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Seconds east of UTC, daylight saving included: at UTC+2 this is 7200.
long Time::LocalUtcOffsetSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}
