#pragma once
#include <memory>
#include <string>

#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"

class Material;
class Texture2D;

// Letters a gate's banner with a word in the player's language ("START", "FINISH") on
// its two text faces, the children "TextFront" and "TextBack", and letters it again when
// the language changes. The letters are painted once into a texture of the banner's own.
class GateBanner : public Behaviour {
public:
    std::string key;                                  // localisation key of the word
    Color background = Color(1.0f, 0.30f, 0.43f, 1);  // the banner's colour around the word
    Color letters = Color::white();

    void UpdateText(EventPayload data);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The word painted on the faces (empty before the first paint); for the look checks.
    const std::string& word() const { return word_; }
    const Texture2D* texture() const { return texture_.get(); }

private:
    void Paint();

    std::unique_ptr<Texture2D> texture_;
    std::unique_ptr<Material> material_;
    std::string word_;
    bool subscribed_ = false;
};
