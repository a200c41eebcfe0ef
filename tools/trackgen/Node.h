#pragma once
#include <string>
#include <vector>

#include "platform/core/Vector3.h"
#include "tools/trackgen/Json.h"

// One object of a template being generated; turned into the engine's JSON object form.
struct Node {
    std::string name;
    std::string tag;            // empty: untagged
    std::string templatePath;   // nests another template
    Vector3 position;
    Vector3 euler;              // degrees
    Vector3 scale{1, 1, 1};
    bool active = true;
    std::vector<Json> components;
    std::vector<Node> children;

    explicit Node(std::string n = "GameObject") : name(std::move(n)) {}
    Node& Child(std::string n) {
        children.emplace_back(std::move(n));
        return children.back();
    }
    Node& Add(Json component) {
        components.push_back(std::move(component));
        return *this;
    }
    // The engine's JSON object form, compact, as Json::Dump writes it.
    void Write(std::string& out) const;
    std::string Dump() const;
};

// {"type": type}
Json Component(const char* type);
Json BoxColliderJson(Vector3 center, Vector3 size, bool trigger);
Json MeshFilterPrimitive(const char* primitive, Vector3 size);
Json MeshRendererJson(const std::string& material);
