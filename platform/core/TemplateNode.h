#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/JsonValue.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

struct ComponentType;
struct FieldInfo;
class Prefab;

// A checked component entry of a template: its type and the field values to apply.
struct TemplateComponent {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<std::pair<const FieldInfo*, const JsonValue*>> fields;
};

// A checked object of a template. A node naming another template ("template") starts from
// that template's root and applies its own values on top.
struct TemplateNode {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1, 1, 1};
    bool hasName = false, hasTag = false, hasActive = false, hasPosition = false, hasRotation = false, hasScale = false, hasLayer = false;
    const Prefab* nested = nullptr;
    std::vector<TemplateComponent> components;
    std::vector<std::unique_ptr<TemplateNode>> children;
    std::string path;  // for diagnostics: names from the file's root
};
