#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace Script::Localization {

// How the text bindings reach the on-screen text of an object. The UI toolkit's text
// widget plugs itself in once with Use<Text>(); any type with a `std::string text`
// member, or with `text()` and `SetText(std::string)`, fits. Several may be plugged in;
// the first one found on an object wins.
class TextTarget {
public:
    struct Access {
        Component* (*find)(GameObject*);
        void (*write)(Component*, const std::string&);
        std::string (*read)(const Component*);
    };
    static void Install(Access access);

    template <class T>
    static void Use() {
        Install({[](GameObject* go) -> Component* { return go->GetComponent<T>(); },
                 [](Component* c, const std::string& s) {
                     T* t = static_cast<T*>(c);
                     if constexpr (requires { t->SetText(s); }) t->SetText(s);
                     else t->text = s;
                 },
                 [](const Component* c) -> std::string {
                     const T* t = static_cast<const T*>(c);
                     if constexpr (requires { t->text(); }) return t->text();
                     else return t->text;
                 }});
    }

    // The text component on the object, or null when it has none.
    static Component* Find(GameObject* go);
    static void Write(Component* text, const std::string& value);
    static std::string Read(const Component* text);

private:
    static std::vector<Access>& Accesses();
};

}  // namespace Script::Localization

