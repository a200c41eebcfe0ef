#pragma once

class GameObject;
class Transform;

// A car model shown by a camera of its own (garage, lottery, trial offer): the model
// "Car/Car<id>" under a holder, at its origin, on the showroom layer.
class ShowroomCar {
public:
    // Destroys whatever the holder shows and puts the car there; null (logged by the
    // loader) when the model is missing.
    static GameObject* Replace(Transform* holder, int carId, int layer);
    // Destroys every model under the holder.
    static void Clear(Transform* holder);
};
