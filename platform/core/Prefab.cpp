/*
 * Compiles a JSON document into a checked tree of TemplateNodes, for a single template or a whole
 * scene. TemplateCompiler walks the document recursively and carries on after most errors, logging
 * each with its source and object path, so one run can report several. References are collected on
 * the way and resolved only after the walk, since a field may name an object that comes later. The
 * nodes keep pointers into the JSON, so the Prefab takes ownership of the document before
 * compilation starts, and it is returned only if the compiler counted no error.
 */
#include "platform/core/Prefab.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/core/TemplateNode.h"

namespace {

// Checks one file. Field values are decoded once into scratch components so wrong types
// are caught here; references are checked against the names of the tree.
class TemplateCompiler final : public FieldReader {
public:
    explicit TemplateCompiler(std::string source) : source_(std::move(source)) {}

    // Returns a node even when the input is bad, so callers can add it without a test; ok() tells
    // whether the tree may be used. The JSON passed in must outlive the node, whose component
    // fields point at its values.
    std::unique_ptr<TemplateNode> CompileNode(const JsonValue& v, const std::string& parentPath) {
        auto node = std::make_unique<TemplateNode>();
        if (!v.isObject()) {
            Fail(parentPath, std::string("an object must be a JSON object, found ") + JsonValue::TypeName(v.type()));
            return node;
        }
        if (auto* n = v.Find("name")) {
            if (n->isString()) { node->name = n->asString(); node->hasName = true; }
            else Fail(parentPath, "\"name\" must be a string");
        }
        if (auto* t = v.Find("template")) {
            if (!t->isString()) {
                Fail(parentPath, "\"template\" must be a resource path string");
            } else {
                node->nested = Resources::Load<Prefab>(t->asString());
                // The nested template's root name is only a fallback, which is why "name" is read
                // first.
                if (!node->nested) Fail(parentPath, "template \"" + t->asString() + "\" is missing or broken");
                else if (!node->hasName) node->name = node->nested->root().name;
            }
        }
        // Built once the name is settled, because messages and the children's paths depend on it:
        // "Wheel" under "Car" becomes "Car/Wheel".
        node->path = parentPath.empty() ? node->name : parentPath + "/" + node->name;
        // The node is on the heap, so this pointer holds while the vectors around it grow.
        // Compiling children moves it on to their paths, so they come last.
        path_ = &node->path;
        for (const auto& [key, value] : v.members()) {
            if (key == "name" || key == "template" || key == "components" || key == "children") continue;
            if (key == "tag") {
                if (value.isString()) { node->tag = value.asString(); node->hasTag = true; }
                else Fail(node->path, "\"tag\" must be a string");
            } else if (key == "layer") {
                // The range is tested before the cast, as converting a double that does not fit an
                // int is undefined. A value of 3.5 fails the last test, since its cast gives 3.
                if (value.isNumber() && value.asDouble() >= 0 && value.asDouble() <= 31 &&
                    value.asDouble() == static_cast<int>(value.asDouble())) {
                    node->layer = static_cast<int>(value.asDouble());
                    node->hasLayer = true;
                } else {
                    Fail(node->path, "\"layer\" must be a whole number from 0 to 31");
                }
            } else if (key == "active") {
                if (value.isBool()) { node->active = value.asBool(); node->hasActive = true; }
                else Fail(node->path, "\"active\" must be a boolean");
            } else if (key == "position") {
                // The flag takes the codec's result, so the position counts as given only when it
                // was read successfully.
                node->hasPosition = FieldCodec<Vector3>::Read(node->position, value, Field("position"));
            } else if (key == "rotation") {
                node->hasRotation = FieldCodec<Quaternion>::Read(node->rotation, value, Field("rotation"));
            } else if (key == "scale") {
                node->hasScale = FieldCodec<Vector3>::Read(node->scale, value, Field("scale"));
            } else {
                Fail(node->path, "unknown object key \"" + key + "\"");
            }
        }
        if (auto* comps = v.Find("components")) {
            if (!comps->isArray()) Fail(node->path, "\"components\" must be an array");
            else {
                node->components.reserve(comps->size());
                for (const auto& c : comps->items()) CompileComponent(*node, c);
            }
        }
        if (auto* kids = v.Find("children")) {
            if (!kids->isArray()) {
                Fail(node->path, "\"children\" must be an array");
            } else {
                node->children.reserve(kids->size());
                for (const auto& c : kids->items()) node->children.push_back(CompileNode(c, node->path));
            }
        }
        return node;
    }

    // References are checked once the whole tree is known.
    void CheckReferences(const TemplateNode& root, bool sceneRoot) {
        for (const auto& [path, where] : refs_) {
            if (!Resolve(root, path, sceneRoot)) Fail(where, "reference \"" + path + "\" names no object in this file");
        }
    }

    bool ok() const { return errors_ == 0; }

    // FieldReader, used while checking values.
    void Error(const std::string& message) override {
        // Messages raised by a codec carry no place of their own; the object and field are added
        // from the current state.
        const std::string field = FieldName();
        Fail(*path_, field.empty() ? message : "field \"" + field + "\": " + message);
    }
    // The callback is dropped, as there are no live objects to bind here. The place is written out
    // at once because the current field will have changed by the time CheckReferences runs.
    void DeferRef(const std::string& path, std::function<void(GameObject*)>) override { refs_.emplace_back(path, *path_ + " (field \"" + FieldName() + "\")"); }
    // Checking loads no asset; every request is answered with null.
    Asset* LoadAsset(std::type_index, const std::string&) override { return nullptr; }

private:
    // Sets the name that Error will report and returns this reader, so it can be passed straight
    // to a codec. Clearing the component type makes FieldName use the plain name.
    FieldReader& Field(std::string name) {
        field_ = std::move(name);
        fieldType_ = nullptr;
        return *this;
    }

    void CompileComponent(TemplateNode& node, const JsonValue& c) {
        path_ = &node.path;
        // Forgets the previous field, so that a message about this component is not put down to
        // it.
        field_.clear();
        fieldType_ = nullptr;
        const JsonValue* typeName = c.isObject() ? c.Find("type") : nullptr;
        if (!typeName || !typeName->isString()) {
            Fail(node.path, "a component needs a \"type\" string");
            return;
        }
        const ComponentType* type = ComponentRegistry::Find(typeName->asString());
        if (!type) {
            Fail(node.path, "unknown component type \"" + typeName->asString() + "\"");
            return;
        }
        TemplateComponent tc;
        tc.type = type;
        // Counts every key, "type" and "enabled" included, so the vector never has to grow.
        tc.fields.reserve(c.size());
        Component* scratch = Scratch(*type);
        for (const auto& [key, value] : c.members()) {
            if (key == "type") continue;
            if (key == "enabled") {
                // Only a behaviour can be disabled, so the key is an error on any other component,
                // even with a boolean value.
                if (value.isBool() && type->isBehaviour) tc.enabled = value.asBool();
                else Fail(node.path, "component " + type->name + ": \"enabled\" must be a boolean on a behaviour");
                continue;
            }
            const FieldInfo* f = type->FindField(key);
            if (!f) {
                Fail(node.path, "component " + type->name + ": unknown field \"" + key + "\"");
                continue;
            }
            fieldType_ = &type->name;  // the name is only spelled out for a message
            fieldKey_ = key;
            // The decoded value stays behind in the scratch component; the node records the field
            // and the address of its JSON, and only if the read succeeded.
            if (f->read(scratch, value, *this)) tc.fields.emplace_back(f, &value);
        }
        fieldType_ = nullptr;
        node.components.push_back(std::move(tc));
    }

    // One scratch component per type for the whole file: it only takes values to check them.
    Component* Scratch(const ComponentType& type) {
        // Types are told apart by address. A reused component still holds values from earlier
        // reads, which does no harm as only the results of the reads are used.
        for (auto& [t, c] : scratch_)
            if (t == &type) return c.get();
        return scratch_.emplace_back(&type, type.create()).second.get();
    }

    // The node's own children come before those of its nested template, and the search goes on
    // through templates nested in that one. Among siblings of the same name the first wins.
    static const TemplateNode* Child(const TemplateNode& n, std::string_view name) {
        for (const auto& c : n.children)
            if (c->name == name) return c.get();
        if (n.nested) return Child(n.nested->root(), name);
        return nullptr;
    }

    static bool Resolve(const TemplateNode& root, std::string_view path, bool sceneRoot) {
        const TemplateNode* cur = &root;
        // An empty path means the root itself in a template. In a scene the root is a made-up
        // container, so the last line refuses it.
        if (!sceneRoot && path.empty()) return true;
        while (!path.empty()) {
            size_t slash = path.find('/');
            // Without a slash the npos length takes the whole rest. "Car/Wheel" looks up Car, then
            // Wheel inside it; "Car/" leaves an empty rest after Car and so names Car.
            cur = Child(*cur, path.substr(0, slash));
            if (!cur) return false;
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        return cur != &root || !sceneRoot;
    }

    void Fail(const std::string& objectPath, const std::string& message) {
        // Logging and counting go together here: a message sent straight to Debug::LogError would
        // not make ok() false.
        ++errors_;
        Debug::LogError(source_ + ": " + (objectPath.empty() ? "<root>" : objectPath) + ": " + message);
    }

    std::string source_;
    // Points at an empty string until the first node is reached, so Error can always dereference
    // it.
    const std::string* path_ = &kNoPath;  // the object being checked, in the tree being built
    static inline const std::string kNoPath;
    // The field being checked: `field_`, or "Type.key" while a component's fields are.
    std::string FieldName() const { return fieldType_ ? *fieldType_ + "." + std::string(fieldKey_) : field_; }
    std::string field_;
    const std::string* fieldType_ = nullptr;
    std::string_view fieldKey_;
    // Each pair is the path referred to and a description of the field that holds it, for the
    // message.
    std::vector<std::pair<std::string, std::string>> refs_;
    std::vector<std::pair<const ComponentType*, std::unique_ptr<Component>>> scratch_;
    int errors_ = 0;
};

}  // namespace

// Constructor and destructor are defined here because deleting the root through its unique_ptr
// needs the complete TemplateNode.
Prefab::Prefab() = default;
Prefab::~Prefab() = default;

std::unique_ptr<Prefab> Prefab::Compile(JsonValue tree, const std::string& sourceName) {
    auto prefab = std::unique_ptr<Prefab>(new Prefab());
    prefab->doc_ = std::move(tree);
    prefab->source_ = sourceName;
    TemplateCompiler compiler(sourceName);
    // An empty parent path makes the root's own name the start of every path below it.
    prefab->root_ = compiler.CompileNode(prefab->doc_, "");
    compiler.CheckReferences(*prefab->root_, false);
    if (!compiler.ok()) return nullptr;
    return prefab;
}

std::unique_ptr<Prefab> Prefab::CompileScene(JsonValue doc, const std::string& sourceName) {
    auto prefab = std::unique_ptr<Prefab>(new Prefab());
    prefab->doc_ = std::move(doc);
    prefab->source_ = sourceName;
    TemplateCompiler compiler(sourceName);
    prefab->root_ = std::make_unique<TemplateNode>();
    // The root stands for the scene and is no object of the file. Its objects are compiled with an
    // empty parent path, so their paths begin with their own names.
    prefab->root_->name = "";
    const JsonValue* objects = prefab->doc_.isObject() ? prefab->doc_.Find("objects") : nullptr;
    if (!objects || !objects->isArray()) {
        Debug::LogError(sourceName + ": a scene file needs an \"objects\" array");
        return nullptr;
    }
    // An unknown key at the top of a scene is logged but not counted, so the scene still loads; an
    // unknown key on an object makes compilation fail.
    for (const auto& [key, value] : prefab->doc_.members())
        if (key != "objects" && key != "name") Debug::LogError(sourceName + ": unknown scene key \"" + key + "\" ignored");
    for (const auto& o : objects->items()) prefab->root_->children.push_back(compiler.CompileNode(o, ""));
    compiler.CheckReferences(*prefab->root_, true);
    if (!compiler.ok()) return nullptr;
    return prefab;
}
