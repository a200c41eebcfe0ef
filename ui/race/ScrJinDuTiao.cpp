/*
 * Moves a scrollbar by the distance a car's spline follower has covered. OnEnable resolves the
 * chain from car body to follower and tints the helmet image; Update then needs only the cached
 * follower.
 */
#include "ui/race/ScrJinDuTiao.h"

#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "race/WheelDriveMy.h"

REGISTER_COMPONENT(ScrJinDuTiao, "ScrJinDuTiao") {
    r.Field("target", &ScrJinDuTiao::target)
        .Field("targetName", &ScrJinDuTiao::targetName)
        .Field("scrollbar", &ScrJinDuTiao::scrollbar)
        .Field("touKui", &ScrJinDuTiao::touKui)
        .Field("allLength", &ScrJinDuTiao::allLength);
}

void ScrJinDuTiao::OnEnable() {
    // A target that is already set wins; the name lookup only fills an empty one.
    if (!target && !targetName.empty())
        if (GameObject* body = GameObject::Find(targetName)) target = body->GetComponent<WheelDriveMy>();
    WheelDriveMy* body = target.get();
    GameObject* followerGo = body ? body->curvayTarget.get() : nullptr;
    follower_ = followerGo ? followerGo->GetComponent<SplineFollower>() : nullptr;
    // Without a follower Update does nothing, so the bar stays where it is.
    if (!follower_) return;
    Transform* shell = DataManager::FindDeepChild(target->gameObject(), "cheshen");
    auto* renderer = shell ? shell->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    // The follower is already stored here, so a missing mesh or helmet image costs only the tint,
    // not the progress.
    if (!renderer || !renderer->material || !touKui) return;
    // Car materials are named by their colour: six hexadecimal digits first.
    if (auto colour = ColorUtility::Parse("#" + renderer->material->name.substr(0, 6))) touKui->color = *colour;
}

void ScrJinDuTiao::Update() {
    // The bar only serves the eye: a headless race lays out no handle every frame.
    if (!Engine::FramesDrawn()) return;
    SplineFollower* follower = follower_.get();
    if (!follower) return;
    // Measured once and kept across showings; a non-zero length set beforehand is used as it is.
    if (allLength == 0) allLength = follower->Length();
    // Position 250 on a length of 1000 gives 0.25. The length check prevents a division by zero,
    // and the silent setter keeps change listeners from firing each frame.
    if (Scrollbar* bar = scrollbar.get(); bar && allLength > 0) bar->SetValueWithoutNotify(follower->AbsolutePosition() / allLength);
}
