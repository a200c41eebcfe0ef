#pragma once
#include <optional>
#include <string>

#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Script::Localization {

// Binds the text on its own object to a dictionary key and rewrites it whenever the
// language changes (UpdateText).
class GetI18N : public Behaviour {
public:
    std::string key;
    // When false the binding never writes by itself; callers may still use its key
    // through SetTextReplace.
    bool isOpenLocalize = true;
    // The text written to, found on this object at the first write.
    Ref<Component> _textComponent;

    // Writes `text` with every backslash-n pair turned into a line break; no text
    // (an absent key) leaves the text as it is.
    void SetText(const std::optional<std::string>& text);
    // The key's text with every "{0}" replaced by `text` (backslash-n pairs kept); none
    // when the key is absent, so the caller leaves its text unchanged.
    std::optional<std::string> SetTextReplace(const std::string& text) const;
    void UpdateText(EventPayload payload);

    void Start() override;
    void OnDestroy() override;
};

}  // namespace Script::Localization
