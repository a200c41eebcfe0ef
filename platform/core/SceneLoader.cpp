/*
 * Turns template trees into live objects, and copies live trees, in two passes, because a
 * reference may name an object that is built later. Builder creates objects depth first and queues
 * the references that field readers defer; ResolveReferences assigns them once the tree is whole.
 * CloneTree likewise records which copy belongs to which original before field values are copied.
 * The entry points hold the scene in build mode for both passes and activate the roots afterwards,
 * so behaviours wake with their fields filled in.
 */
#include "platform/core/SceneLoader.h"

#include <unordered_map>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateNode.h"

namespace {

// Builds one batch of objects. Each file (a template, or a template nested in it) is a
// reference scope: its paths start at that file's root object.
class Builder final : public FieldReader {
public:
    Builder(Scene& scene, std::string source) : scene_(scene), source_(std::move(source)) {}

    // Returns the object made for the node. scopeRoot is the root object of the file being read,
    // null at that file's own root; sceneScope marks a scene file, whose scope stays null so that
    // paths start from the scene's roots.
    GameObject* Build(const TemplateNode& node, Transform* parent, GameObject* scopeRoot, bool sceneScope) {
        GameObject* go;
        if (node.nested) {
            // A nested template is its own file, so it starts with a null scope and its references
            // resolve below its own root, not the outer file's.
            go = Build(node.nested->root(), parent, nullptr, false);
        } else {
            go = scene_.CreateGameObject(node.name, parent);
            go->tag = node.tag;
            go->layer = node.layer;
            go->SetActive(node.active);
            go->transform()->SetLocalPosition(node.position);
            go->transform()->SetLocalRotation(node.rotation);
            go->transform()->SetLocalScale(node.scale);
        }
        // Only values the outer node states replace the template's: with hasPosition alone set,
        // the object moves but keeps its name, tag and scale.
        if (node.nested) {
            if (node.hasName) go->name = node.name;
            if (node.hasTag) go->tag = node.tag;
            if (node.hasLayer) go->layer = node.layer;
            if (node.hasActive) go->SetActive(node.active);
            if (node.hasPosition) go->transform()->SetLocalPosition(node.position);
            if (node.hasRotation) go->transform()->SetLocalRotation(node.rotation);
            if (node.hasScale) go->transform()->SetLocalScale(node.scale);
        }
        if (!scopeRoot && !sceneScope) scopeRoot = go;
        // Set after the nested call above, which leaves scope_ and path_ pointing into the inner
        // template.
        scope_ = scopeRoot;
        path_ = &node.path;
        // On a nested node these components, and the children below, add to those the template
        // already made.
        for (const auto& tc : node.components) {
            Component* c = go->Attach(tc.type->create(), tc.type, tc.type->tickMask);
            if (tc.type->isBehaviour) static_cast<Behaviour*>(c)->SetEnabled(tc.enabled);
            for (const auto& [field, value] : tc.fields) {
                field_ = &field->name;
                field->read(c, *value, *this);
            }
        }
        // Cleared so a later Error, such as one raised while references resolve, does not name the
        // last field read.
        field_ = nullptr;
        for (const auto& child : node.children) {
            Build(*child, go->transform(), scopeRoot, sceneScope);
            scope_ = scopeRoot;
        }
        return go;
    }

    // Call once the whole batch is built. An unresolved path is logged and assign still runs, with
    // null.
    void ResolveReferences() {
        for (auto& ref : refs_) {
            GameObject* target = nullptr;
            if (ref.scope) {
                Transform* t = ref.scope->transform()->Find(ref.path);
                target = t ? t->gameObject() : nullptr;
            } else {
                target = FindInScene(ref.path);
            }
            if (!target) Debug::LogError(source_ + ": reference \"" + ref.path + "\" names no object");
            path_ = ref.where;
            ref.assign(target);
        }
        refs_.clear();
    }

    void Error(const std::string& message) override {
        Debug::LogError(source_ + ": " + *path_ + (field_ ? ": field \"" + *field_ + "\"" : "") + ": " + message);
    }
    // Captures the scope and object path now, since both members move on as building continues.
    void DeferRef(const std::string& path, std::function<void(GameObject*)> assign) override {
        refs_.push_back({scope_, path, path_, std::move(assign)});
    }
    Asset* LoadAsset(std::type_index type, const std::string& path) override {
        return Engine::Current() ? Engine::Current()->resources().Load(type, path) : nullptr;
    }

private:
    // Roots may share a name, so a root lacking the rest of the path does not end the search: for
    // "A/B/C", roots named A are tried in turn until one has B/C.
    GameObject* FindInScene(std::string_view path) {
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (Transform* root : scene_.roots()) {
            if (root->gameObject()->name != first) continue;
            if (slash == std::string_view::npos) return root->gameObject();
            Transform* t = root->Find(path.substr(slash + 1));
            if (t) return t->gameObject();
        }
        return nullptr;
    }

    struct PendingRef {
        GameObject* scope;  // null: the scene's roots
        std::string path;
        const std::string* where;  // the object's path in its compiled template
        std::function<void(GameObject*)> assign;
    };
    Scene& scene_;
    std::string source_;
    GameObject* scope_ = nullptr;
    // Where values are being read, for messages; both point into the compiled templates.
    const std::string* path_ = &kNoPath;
    const std::string* field_ = nullptr;
    static inline const std::string kNoPath;
    std::vector<PendingRef> refs_;
};

class TreeMap final : public CloneMap {
public:
    std::unordered_map<Object*, Object*> map;
    // Objects outside the cloned tree map to themselves, so a copy keeps pointing at them;
    // references inside the tree move to the copies.
    Object* Map(Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
};

// Copies src and its children, leaving component fields to the caller, which needs the finished
// map and pairs.
void CloneTree(const GameObject& src, Scene& scene, Transform* parent, TreeMap& map,
               std::vector<std::pair<const Component*, Component*>>& pairs, GameObject*& out) {
    GameObject* go = scene.CreateGameObject(src.name, parent);
    go->tag = src.tag;
    go->layer = src.layer;
    go->SetActive(src.activeSelf());
    Transform* t = go->transform();
    t->SetLocalPosition(src.transform()->localPosition());
    t->SetLocalRotation(src.transform()->localRotation());
    t->SetLocalScale(src.transform()->localScale());
    map.map[const_cast<GameObject*>(&src)] = go;
    map.map[src.transform()] = t;
    for (const auto& c : src.components()) {
        const ComponentType* type = c->type();
        // The new object already has its Transform, mapped above; a component without a type has
        // no factory to create a copy from.
        if (dynamic_cast<const Transform*>(c.get()) || !type) continue;
        Component* copy = go->Attach(type->create(), type, type->tickMask);
        if (auto* b = dynamic_cast<const Behaviour*>(c.get())) static_cast<Behaviour*>(copy)->SetEnabled(b->enabled());
        map.map[c.get()] = copy;
        pairs.emplace_back(c.get(), copy);
    }
    out = go;
    for (Transform* child : src.transform()->children()) {
        GameObject* ignored;
        CloneTree(*child->gameObject(), scene, t, map, pairs, ignored);
    }
}

}  // namespace

GameObject* SceneLoader::Instantiate(const Prefab& prefab, Scene& scene, Transform* parent) {
    scene.BeginBuild();
    Builder b(scene, prefab.sourceName());
    GameObject* root = b.Build(prefab.root(), parent, nullptr, false);
    b.ResolveReferences();
    scene.EndBuild();
    if (root->activeInHierarchy()) scene.ActivateSubtree(root);
    return root;
}

void SceneLoader::BuildScene(const Prefab& sceneFile, Scene& scene) {
    scene.BeginBuild();
    Builder b(scene, sceneFile.sourceName());
    std::vector<GameObject*> roots;
    // The file's root node is only a container: no object is made for it.
    for (const auto& child : sceneFile.root().children) roots.push_back(b.Build(*child, nullptr, nullptr, true));
    b.ResolveReferences();
    scene.EndBuild();
    for (GameObject* r : roots)
        if (r->activeInHierarchy()) scene.ActivateSubtree(r);
}

GameObject* SceneLoader::Clone(const GameObject& original, Scene& scene, Transform* parent) {
    scene.BeginBuild();
    TreeMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* root = nullptr;
    CloneTree(original, scene, parent, map, pairs, root);
    for (auto& [src, dst] : pairs)
        for (const auto& f : src->type()->fields) f.copy(src, dst, map);
    scene.EndBuild();
    if (root->activeInHierarchy()) scene.ActivateSubtree(root);
    return root;
}
