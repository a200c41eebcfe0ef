#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Asset.h"

// Turns a file into an asset of one type. `file` is the full path on disk.
using AssetLoadFn = std::function<std::unique_ptr<Asset>(const std::string& file, const std::string& resourcePath)>;

// The assets of one engine, cached by type and path. Paths are relative to the assets
// root, use '/', and never leave it: absolute paths, ".." and links that lead outside
// are refused with one log line.
//
// At a scene change, assets of releasable types (templates, meshes: the bulk of a track)
// that the new scene did not ask for are released, with what they loaded; assets loaded
// before the first scene and all other types stay for the engine's life.
class ResourceCache {
public:
    explicit ResourceCache(std::string root);
    ~ResourceCache();
    const std::string& root() const { return root_; }

    Asset* Load(std::type_index type, std::string_view path);
    // The cached asset, or null; never loads. A hit counts as asked for by this scene.
    Asset* Find(std::type_index type, std::string_view path);
    // Caches what `make` builds (null: nothing is cached, `make` reports why). Assets it
    // loads stay while this one does, as with a loader.
    Asset* AddMade(std::type_index type, const std::string& path, const std::function<std::unique_ptr<Asset>()>& make);
    // Makes an asset available under a path without a file (generated in code).
    Asset* Add(std::type_index type, const std::string& path, std::unique_ptr<Asset> asset);
    // The full file path for a resource path, or "" when refused or absent.
    std::string Locate(std::string_view path, const std::vector<std::string>& extensions) const;
    // Checks a resource path for confinement; returns false with one log line.
    bool IsSafePath(std::string_view path) const;

    // Process-wide loader table: the extensions tried in order (".json", ".png"...).
    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, AssetLoadFn load);
    // Lets assets of `type` be released when a scene no longer uses them. Only for types
    // nothing outside a scene keeps a pointer to.
    static void MarkReleasable(std::type_index type);

    // A new scene starts: from now on, what is loaded or asked for counts as its own.
    void BeginScene();
    // Releases releasable assets the current scene has not asked for; returns how many.
    size_t ReleaseUnused();
    size_t size() const { return cache_.size(); }

private:
    struct Key {
        std::type_index type;
        std::string path;
    };
    // Looked up by a view of the path, so a cache hit copies no string.
    struct KeyView {
        std::type_index type;
        std::string_view path;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const { return k.type.hash_code() ^ std::hash<std::string_view>()(k.path); }
        size_t operator()(const Key& k) const { return (*this)(KeyView{k.type, k.path}); }
    };
    struct KeyEqual {
        using is_transparent = void;
        static KeyView View(const Key& k) { return {k.type, k.path}; }
        static KeyView View(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a).type == View(b).type && View(a).path == View(b).path;
        }
    };
    struct Entry {
        std::unique_ptr<Asset> asset;
        uint32_t usedIn = 0;   // the last scene that asked for it
        bool pinned = false;   // loaded before the first scene: shared for good
        std::vector<Key> loaded;  // assets its loader asked for: they stay while it does
    };
    void MarkUsed(Entry& entry);
    // Runs `make` as the loader of `key`; `loaded` gets what it asked for.
    std::unique_ptr<Asset> RunLoader(const Key& key, const std::function<std::unique_ptr<Asset>()>& make,
                                     std::vector<Key>& loaded);

    // Whether the file resolves inside the assets folder (links followed).
    bool InsideRoot(const std::string& file) const;

    std::string root_;
    std::string canonicalRoot_;
    // Folders already found to resolve inside the assets folder: a file in one of them
    // that is no link itself needs no walk of its whole path.
    mutable std::unordered_map<std::string, bool> folderInside_;
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> cache_;
    std::unordered_map<Key, bool, KeyHash, KeyEqual> missing_;  // reported once
    std::vector<Key> loading_;        // loaders running now, innermost last
    std::vector<Key> pendingLoaded_;  // what they asked for so far
    uint32_t scene_ = 0;
};

// Game-facing facade on the current engine's cache.
class Resources {
public:
    template <class T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(LoadType(typeid(T), path));
    }
    static Asset* LoadType(std::type_index type, std::string_view path);
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, AssetLoadFn load) {
        ResourceCache::RegisterLoader(typeid(T), std::move(extensions), std::move(load));
    }
};
