#include "tools/trackgen/Node.h"

Json Node::ToJson() const {
    Json o = Json::Object();
    if (templatePath.empty() || !name.empty()) o.Set("name", name);
    if (!templatePath.empty()) o.Set("template", templatePath);
    if (!tag.empty()) o.Set("tag", tag);
    if (!active) o.Set("active", false);
    if (position != Vector3{}) o.Set("position", Json::Vec(position));
    if (euler != Vector3{}) o.Set("rotation", Json::Vec(euler));
    if (scale != Vector3{1, 1, 1}) o.Set("scale", Json::Vec(scale));
    if (!components.empty()) {
        Json a = Json::Array();
        for (const Json& c : components) a.Add(c);
        o.Set("components", std::move(a));
    }
    if (!children.empty()) {
        Json a = Json::Array();
        for (const Node& c : children) a.Add(c.ToJson());
        o.Set("children", std::move(a));
    }
    return o;
}

Json Component(const char* type) {
    Json c = Json::Object();
    c.Set("type", type);
    return c;
}

Json BoxColliderJson(Vector3 center, Vector3 size, bool trigger) {
    Json c = Component("BoxCollider");
    if (trigger) c.Set("isTrigger", true);
    if (center != Vector3{}) c.Set("center", Json::Vec(center));
    c.Set("size", Json::Vec(size));
    return c;
}

Json MeshFilterPrimitive(const char* primitive, Vector3 size) {
    Json c = Component("MeshFilter");
    c.Set("primitive", primitive);
    c.Set("size", Json::Vec(size));
    return c;
}

Json MeshRendererJson(const std::string& material) {
    Json c = Component("MeshRenderer");
    c.Set("material", material);
    return c;
}
