#include "ui/menu/LinkButton.h"

#include <cmath>
#include <string>

#include "core/EventCenter.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

REGISTER_COMPONENT(LinkButton, "LinkButton") { r.Field("text", &LinkButton::text).Field("linkText", &LinkButton::linkText); }

void LinkButton::Start() {
    text = GetComponent<Text>();
    if (Transform* child = transform()->Find("Text")) linkText = child->gameObject()->GetComponent<Text>();
    CreateLink(text);
    EventCenter::AddListener(EventTypeGame::UpdateText, this, &LinkButton::UpdateText);
    subscribed_ = true;
}

void LinkButton::OnDestroy() {
    if (subscribed_) EventCenter::RemoveListener(EventTypeGame::UpdateText, this, &LinkButton::UpdateText);
    subscribed_ = false;
}

// Runs after the text's own binding (it subscribed first), so it measures the new words.
void LinkButton::UpdateText(EventPayload) { CreateLink(text); }

void LinkButton::CreateLink(Text* target) {
    if (!target || !linkText) return;
    if (RectTransform* rect = linkText->rectTransform()) rect->Stretch();
    linkText->text.assign(1, '_');  // not = "_": GCC 12 warns of an overlap that cannot happen (-Wrestrict)
    const float unit = linkText->preferredWidth();
    // Halves go to the even neighbour, as the default rounding mode does.
    const int k = unit > 0 ? static_cast<int>(std::nearbyint(target->preferredWidth() / unit)) : 1;
    if (k > 1) linkText->text = std::string(static_cast<size_t>(k), '_');
}
