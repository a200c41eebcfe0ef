#pragma once
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/JsonValue.h"

class GameObject;
class Transform;
struct TemplateNode;

// An object template ("Car/Car3", "LevelDesign/Track12"): a checked object tree that
// Instantiate turns into live objects. A template with content errors fails to load.
class Prefab final : public Asset {
public:
    Prefab();
    ~Prefab() override;
    const TemplateNode& root() const { return *root_; }
    const std::string& sourceName() const { return source_; }

    // Checks a parsed object tree; on failure returns null and logs each error with the
    // file and object path.
    static std::unique_ptr<Prefab> Compile(JsonValue tree, const std::string& sourceName);
    // A scene file: {"objects": [...]} compiles to a nameless root whose children are the
    // scene's root objects.
    static std::unique_ptr<Prefab> CompileScene(JsonValue doc, const std::string& sourceName);

private:
    JsonValue doc_;  // compiled nodes point into it
    std::unique_ptr<TemplateNode> root_;
    std::string source_;
};
