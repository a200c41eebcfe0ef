/*
 * Shows a dictionary entry in a text component, at start and again on each UpdateText event.
 * Lookups go through I18N and come back as an optional, which SetText ignores when empty. The
 * component is searched for at the first real write and then kept.
 */
#include "localization/GetI18N.h"

#include "core/EventCenter.h"
#include "localization/I18N.h"
#include "localization/TextTarget.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"

using Script::Localization::GetI18N;

REGISTER_COMPONENT(GetI18N, "GetI18N") {
    r.Field("key", &GetI18N::key).Field("isOpenLocalize", &GetI18N::isOpenLocalize);
}

namespace Script::Localization {

namespace {
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that itself contains `from` is
    // not expanded again. `from` must not be empty, as it would match at every position.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}
}  // namespace

void GetI18N::Start() {
    // Registered even when isOpenLocalize is false: UpdateText tests the flag on each event, so it
    // can change later.
    EventCenter::AddListener(EventTypeGame::UpdateText, this, &GetI18N::UpdateText);
    if (isOpenLocalize) SetText(I18N::GetInst()->GetValue(key));
}

void GetI18N::OnDestroy() { EventCenter::RemoveListener(EventTypeGame::UpdateText, this, &GetI18N::UpdateText); }

void GetI18N::UpdateText(EventPayload) {
    if (isOpenLocalize) SetText(I18N::GetInst()->GetValue(key));
}

void GetI18N::SetText(const std::optional<std::string>& text) {
    if (!text) return;
    if (!_textComponent) _textComponent = TextTarget::Find(gameObject());
    if (!_textComponent) {
        Debug::LogError("GetI18N on " + transform()->HierarchyPath() + ": no text on the object");
        return;
    }
    // Dictionary files are split at line breaks, so a value carries a backslash and an n instead.
    TextTarget::Write(_textComponent.get(), ReplaceAll(*text, "\\n", "\n"));
}

std::optional<std::string> GetI18N::SetTextReplace(const std::string& text) const {
    std::optional<std::string> value = I18N::GetInst()->GetValue(key);
    if (!value) return std::nullopt;
    return ReplaceAll(*value, "{0}", text);
}

}  // namespace Script::Localization
