#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Animator;
class GameObject;

// On an obstacle's animated object: the knock-off animations end by calling these, which
// hide the part that was knocked away and clear the knock-off parameter.
class BuarrierAnimator : public Behaviour {
public:
    Ref<Animator> animator;
    Ref<GameObject> beiZhuangFei1;  // knocked off by the first knock-off animation
    Ref<GameObject> beiZhuangFei2;  // and by the second

    void BeiZhuangFei1();
    void BeiZhuangFei2();
};
