#include "ui/menu/CarTurntable.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

REGISTER_COMPONENT(CarTurntable, "CarTurntable") { r.Field("degreesPerSecond", &CarTurntable::degreesPerSecond); }

void CarTurntable::Update() {
    // A podium nobody sees need not turn (headless races pass the showroom of the matching screen).
    if (!Engine::FramesDrawn()) return;
    // Unscaled: the showroom keeps turning while a pause or an advert slows the game.
    transform()->Rotate({0, degreesPerSecond * Time::unscaledDeltaTime(), 0});
}
