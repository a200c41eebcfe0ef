#include "ui/menu/CarTurntable.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

REGISTER_COMPONENT(CarTurntable, "CarTurntable") { r.Field("degreesPerSecond", &CarTurntable::degreesPerSecond); }

void CarTurntable::Update() {
    // Unscaled: the showroom keeps turning while a pause or an advert slows the game.
    transform()->Rotate({0, degreesPerSecond * Time::unscaledDeltaTime(), 0});
}
