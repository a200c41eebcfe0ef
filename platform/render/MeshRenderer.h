#pragma once
#include "platform/core/Behaviour.h"

class Material;

// Draws the MeshFilter of its object with one material. Swap `material` at run time to
// recolour (the game reads material->name to know which one is on).
class MeshRenderer final : public Behaviour {
public:
    Material* material = nullptr;  // null draws the default material; owned by the resource cache

    void OnEnable() override;
    void OnDisable() override;
};
