#include "platform/core/Time.h"

#include <chrono>
#include <ctime>

#include "platform/core/Engine.h"

namespace {
Engine* E() { return Engine::Current(); }
}

float Time::deltaTime() {
    Engine* e = E();
    if (!e) return 0;
    return e->inFixedStep ? e->fixedDeltaTime : e->deltaTime;
}
float Time::unscaledDeltaTime() { return E() ? E()->unscaledDeltaTime : 0; }
float Time::fixedDeltaTime() { return E() ? E()->fixedDeltaTime : 0.02f; }
float Time::time() {
    Engine* e = E();
    if (!e) return 0;
    return static_cast<float>(e->inFixedStep ? e->fixedTime : e->time);
}
float Time::unscaledTime() { return E() ? static_cast<float>(E()->unscaledTime) : 0; }
float Time::timeScale() { return E() ? E()->timeScale : 1; }
void Time::SetTimeScale(float scale) {
    if (E()) E()->timeScale = scale < 0 ? 0 : scale;
}
int Time::frameCount() { return E() ? E()->frameCount : 0; }

double Time::UtcNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

long Time::LocalUtcOffsetSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}
