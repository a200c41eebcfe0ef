#include "localization/TextTarget.h"

namespace Script::Localization {

std::vector<TextTarget::Access>& TextTarget::Accesses() {
    static std::vector<Access> accesses;
    return accesses;
}

void TextTarget::Install(Access access) {
    for (const Access& a : Accesses())
        if (a.find == access.find) return;  // the same type plugged in twice
    Accesses().push_back(access);
}

Component* TextTarget::Find(GameObject* go) {
    if (!go) return nullptr;
    for (const Access& a : Accesses())
        if (Component* c = a.find(go)) return c;
    return nullptr;
}

void TextTarget::Write(Component* text, const std::string& value) {
    for (const Access& a : Accesses())
        if (a.find(text->gameObject()) == text) return a.write(text, value);
}

std::string TextTarget::Read(const Component* text) {
    for (const Access& a : Accesses())
        if (a.find(text->gameObject()) == text) return a.read(text);
    return {};
}

}  // namespace Script::Localization


#include "platform/ui/Text.h"

namespace {
// The UI toolkit's text widget is where the game's texts are shown.
const bool kUiTextBound = (Script::Localization::TextTarget::Use<Text>(), true);
}  // namespace
