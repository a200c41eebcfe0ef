#pragma once

class Sprite;

// The pictures of a car by id: "Car2D/car_<id>" and its silhouette "Car2DYinYing/car_<id>".
class CarPicture {
public:
    static Sprite* Load(int carId);
    static Sprite* LoadShadow(int carId);
};
