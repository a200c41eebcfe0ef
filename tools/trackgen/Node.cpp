/*
 * Serialises generated objects to compact JSON text and builds the component objects they carry.
 * Node::Write appends to one string and recurses through the children, leaving out fields that
 * hold their default. The component helpers leave out defaults in the same way where they have
 * any.
 */
#include "tools/trackgen/Node.h"

namespace {

void WriteVec(std::string& out, Vector3 v) {
    out += '[';
    Json::Number(v.x, 3).Write(out);
    out += ',';
    Json::Number(v.y, 3).Write(out);
    out += ',';
    Json::Number(v.z, 3).Write(out);
    out += ']';
}

}  // namespace

// Written straight out, without building the object's JSON tree first: a track is tens of
// thousands of objects.
void Node::Write(std::string& out) const {
    out += '{';
    bool first = true;
    // Puts the comma before each key but the first, so any of the optional fields may come first
    // or be missing.
    auto key = [&](const char* k) {
        if (!first) out += ',';
        first = false;
        WriteJsonString(out, k);
        out += ':';
    };
    // A nested template without a name of its own gets no name field; an object without a template
    // gets one even when the name is empty.
    if (templatePath.empty() || !name.empty()) {
        key("name");
        WriteJsonString(out, name);
    }
    if (!templatePath.empty()) {
        key("template");
        WriteJsonString(out, templatePath);
    }
    if (!tag.empty()) {
        key("tag");
        WriteJsonString(out, tag);
    }
    if (!active) {
        key("active");
        out += "false";
    }
    if (position != Vector3{}) {
        key("position");
        WriteVec(out, position);
    }
    if (euler != Vector3{}) {
        key("rotation");
        WriteVec(out, euler);
    }
    if (scale != Vector3{1, 1, 1}) {
        key("scale");
        WriteVec(out, scale);
    }
    // Works for both lists because Json and Node each have a Write that appends to a string. An
    // empty list leaves out its key as well.
    auto list = [&](const char* k, const auto& items) {  // components or children
        if (items.empty()) return;
        key(k);
        out += '[';
        for (size_t i = 0; i < items.size(); ++i) {
            if (i) out += ',';
            items[i].Write(out);
        }
        out += ']';
    };
    list("components", components);
    list("children", children);
    out += '}';
}

// Ends the text with a newline, which Write leaves out because it also runs for nested children.
std::string Node::Dump() const {
    std::string out;
    Write(out);
    out += '\n';
    return out;
}

Json Component(const char* type) {
    Json c = Json::Object();
    c.Set("type", type);
    return c;
}

Json BoxColliderJson(Vector3 center, Vector3 size, bool trigger) {
    Json c = Component("BoxCollider");
    // Trigger and centre are written only when they differ from false and zero; the size is always
    // there.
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
