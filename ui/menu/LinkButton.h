#pragma once
#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Text;

// Underlines the text on its object with a row of "_" in its child "Text", as wide as the
// text. The row is made again when the language changes, since the text's width does.
class LinkButton : public Behaviour {
public:
    Ref<Text> text;      // the text on this object
    Ref<Text> linkText;  // the child "Text" that carries the underline

    void CreateLink(Text* target);
    void UpdateText(EventPayload payload);

    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};
