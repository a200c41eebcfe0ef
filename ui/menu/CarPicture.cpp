/*
 * Builds the resource path from the car id and loads the sprite through Resources on every call.
 */
#include "ui/menu/CarPicture.h"

#include <string>

#include "platform/core/Resources.h"
#include "platform/ui/Sprite.h"

Sprite* CarPicture::Load(int carId) { return Resources::Load<Sprite>("Car2D/car_" + std::to_string(carId)); }

Sprite* CarPicture::LoadShadow(int carId) { return Resources::Load<Sprite>("Car2DYinYing/car_" + std::to_string(carId)); }
