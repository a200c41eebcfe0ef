#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The coins that fly to the gold counter when a reward is paid. It sits on a child of
// the coin group; the group (its parent) is what flies.
class ImgGoldAnim : public Behaviour {
public:
    Ref<GameObject> goldTarget;  // the gold counter's coin icon

    void ToGoldTarget();
    void GoldTargetScaleMax();
    void GoldTargetScaleMin();

    void OnEnable() override;
};
