#pragma once
#include <string>

// Something loaded by path from the assets folder (text, template, sprite, material,
// mesh, sound...). The engine's resource cache owns every asset; hold plain pointers to
// them. Templates and meshes a new scene does not use are released after its first frame,
// so only scene components (which die with their scene) may keep pointers to those.
class Asset {
public:
    virtual ~Asset() = default;
    // Resource path it was loaded from ("Car2D/car_3"); empty for assets made in code.
    const std::string& path() const { return path_; }
    // Display name: the last path segment unless the asset sets its own.
    std::string name;

private:
    friend class ResourceCache;
    std::string path_;
};

// A text file ("Data/CarData", "Localization/English").
class TextAsset final : public Asset {
public:
    std::string text;
};
