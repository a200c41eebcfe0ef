#pragma once
#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"

namespace Script::Localization {

// Shows the Chinese version of a 3D title (child "挤压") or the one for other languages
// (child "挤压_1"), following the language.
class ModelText : public Behaviour {
public:
    void UpdateText(EventPayload payload);

    void Start() override;
    void OnDestroy() override;

private:
    void Apply();
};

}  // namespace Script::Localization
