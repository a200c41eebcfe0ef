#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// A shine that sweeps across a button or picture, from where it stands to the x of
// `end`, again and again.
class ImgLiuGuang : public Behaviour {
public:
    Ref<GameObject> start;
    Ref<GameObject> end;

    void Start() override;
};
