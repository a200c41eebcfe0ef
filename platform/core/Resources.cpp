/*
 * Turns resource paths into assets, caches them by type and path, and remembers failed loads so
 * that a repeated request returns null without another log line. A request passes through the
 * cache, the table of failures, the path check, the file search and then the loader registered for
 * its type. What a loader asks for on the way is recorded with its asset, so both are kept
 * together. Scenes are told apart by a counter that stamps entries as they are used: BeginScene
 * must come before the new scene's loads, and ReleaseUnused after them. Loaders are shared by all
 * caches in the process, the entries are not.
 */
#include "platform/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <unordered_set>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"

namespace fs = std::filesystem;

namespace {
struct Loader {
    std::vector<std::string> extensions;
    AssetLoadFn load;
};
// Built on first use, because loaders are registered by static initializers such as kCoreLoaders,
// which may run before a namespace-scope table would be constructed.
std::unordered_map<std::type_index, Loader>& Loaders() {
    static std::unordered_map<std::type_index, Loader> loaders;
    return loaders;
}
std::unordered_set<std::type_index>& Releasable() {
    // Compiled scene files are kept under the scene type (see Engine::LoadSceneNow).
    static std::unordered_set<std::type_index> types{typeid(Prefab), typeid(Scene)};
    return types;
}

// Opening at the end makes tellg report the size. An empty file succeeds with an empty string; a
// short read fails.
bool ReadFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // Straight into a string of the file's size: templates run to megabytes.
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(out.data(), size);
    return static_cast<std::streamoff>(in.gcount()) == size;
}

// The two asset types the core itself knows.
const bool kCoreLoaders = [] {
    // The empty extension comes last and takes the path as written: "Data/cars" tries
    // Data/cars.txt, Data/cars.json, then Data/cars.
    ResourceCache::RegisterLoader(typeid(TextAsset), {".txt", ".json", ""},
                                  [](const std::string& file, const std::string&) -> std::unique_ptr<Asset> {
                                      auto t = std::make_unique<TextAsset>();
                                      if (!ReadFile(file, t->text)) return nullptr;
                                      return t;
                                  });
    ResourceCache::RegisterLoader(typeid(Prefab), {".json"},
                                  [](const std::string& file, const std::string& path) -> std::unique_ptr<Asset> {
                                      std::string text;
                                      if (!ReadFile(file, text)) return nullptr;
                                      std::string error;
                                      JsonValue doc = JsonValue::Parse(text, &error);
                                      if (!error.empty()) {
                                          Debug::LogError("Template " + path + ": " + error);
                                          return nullptr;
                                      }
                                      return Prefab::Compile(std::move(doc), path);
                                  });
    return true;
}();
}  // namespace

ResourceCache::ResourceCache(std::string root) : root_(std::move(root)) {
    std::error_code ec;
    // Resolved once, so InsideRoot can compare against a root with its links followed. The weak
    // form accepts a folder that does not exist yet.
    canonicalRoot_ = fs::weakly_canonical(root_, ec).string();
}

ResourceCache::~ResourceCache() = default;

void ResourceCache::RegisterLoader(std::type_index type, std::vector<std::string> extensions, AssetLoadFn load) {
    // Registering a type again replaces its earlier loader.
    Loaders()[type] = {std::move(extensions), std::move(load)};
}

// Looks only at the text of the path and never at the disk; links are checked later, in
// InsideRoot.
bool ResourceCache::IsSafePath(std::string_view path) const {
    auto refuse = [&](const char* why) {
        Debug::LogError("Resource path refused (" + std::string(why) + "): " + std::string(path));
        return false;
    };
    if (path.empty()) return refuse("empty");
    if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return refuse("absolute or not a plain path");
    size_t start = 0;
    // Whole segments are compared, so "Car/../x" is refused while "Car/..x" passes. Empty
    // segments, as in "a//b", pass too.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == ".." || part == ".") return refuse("dot segment");
        if (part.find('\0') != std::string_view::npos) return refuse("control character");
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

// The first extension that names a regular file wins. A file refused by InsideRoot ends the
// search, so later extensions are not tried.
std::string ResourceCache::Locate(std::string_view path, const std::vector<std::string>& extensions) const {
    for (const auto& ext : extensions) {
        std::string candidate = root_ + "/" + std::string(path) + ext;
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        // Links may not lead outside the assets folder.
        if (!InsideRoot(candidate)) {
            Debug::LogError("Resource path refused (leads outside the assets folder): " + std::string(path));
            return "";
        }
        return candidate;
    }
    return "";
}

bool ResourceCache::InsideRoot(const std::string& file) const {
    const auto inside = [this](const std::string& path, bool folder) {
        std::error_code ec;
        std::string real = fs::canonical(path, ec).string();
        if (ec) return false;
        if (folder && real == canonicalRoot_) return true;
        // Comparing with the slash included keeps a sibling out: for the root /data/assets, the
        // file /data/assets2/x differs at the "2". The root folder itself has no such slash, hence
        // the equality test above.
        return real.compare(0, canonicalRoot_.size() + 1, canonicalRoot_ + "/") == 0;
    };
    std::error_code ec;
    const size_t slash = file.rfind('/');
    // A link, or a file whose status cannot be read, is resolved by itself, because its folder
    // says nothing about where it leads.
    if (slash == std::string::npos || fs::is_symlink(file, ec) || ec) return inside(file, false);
    // The file is no link: it lies where its folder resolves to.
    const std::string folder = file.substr(0, slash);
    // The answer, yes or no, is kept per folder for the life of this cache, since resolving a path
    // goes to the disk.
    auto it = folderInside_.find(folder);
    if (it == folderInside_.end()) it = folderInside_.emplace(folder, inside(folder, true)).first;
    return it->second;
}

void ResourceCache::MarkReleasable(std::type_index type) { Releasable().insert(type); }

// Scene 0 is the time before the first scene; Add pins what arrives then.
void ResourceCache::BeginScene() { ++scene_; }

void ResourceCache::MarkUsed(Entry& entry) {
    if (entry.usedIn == scene_) return;
    // Stamped before the walk, so assets that refer to each other in a ring end the recursion at
    // the test above. A recorded key that is no longer cached, or failed to load, is skipped.
    entry.usedIn = scene_;
    for (const Key& k : entry.loaded)
        if (auto it = cache_.find(k); it != cache_.end()) MarkUsed(it->second);
}

size_t ResourceCache::ReleaseUnused() {
    size_t released = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        const Entry& e = it->second;
        // All three conditions must hold. In scene 2, an unpinned template last used in scene 1
        // goes, while a TextAsset of the same age stays unless its type was marked. Erasing
        // destroys the asset, so pointers to it dangle afterwards.
        if (!e.pinned && e.usedIn != scene_ && Releasable().contains(it->first.type)) {
            it = cache_.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    return released;
}

// The request is noted for the running loader before the cache is searched, so an asset that was
// already cached also counts as a dependency.
Asset* ResourceCache::Load(std::type_index type, std::string_view path) {
    const KeyView view{type, path};
    // Asked for by a loader: it lives as long as what is being loaded.
    if (!loading_.empty()) pendingLoaded_.push_back(Key{type, std::string(path)});
    if (auto it = cache_.find(view); it != cache_.end()) {
        MarkUsed(it->second);
        return it->second.asset.get();
    }
    // A path that failed stays failed until Add stores something under it.
    if (missing_.find(view) != missing_.end()) return nullptr;
    Key key{type, std::string(path)};
    auto fail = [&](const std::string& why) -> Asset* {
        Debug::LogError(why);
        missing_[key] = true;
        return nullptr;
    };
    // The check has logged its reason already; going through `fail` would log a second line.
    if (!IsSafePath(path)) {
        missing_[key] = true;
        return nullptr;
    }
    auto lit = Loaders().find(type);
    if (lit == Loaders().end()) return fail("No loader for the asset type asked for at " + key.path);
    std::string file = Locate(path, lit->second.extensions);
    if (file.empty()) return fail("Resource not found: " + key.path);
    std::vector<Key> loaded;
    std::unique_ptr<Asset> asset = RunLoader(key, [&] { return lit->second.load(file, key.path); }, loaded);
    if (!asset) {
        missing_[key] = true;
        Debug::LogError("Resource could not be loaded: " + key.path);
        return nullptr;
    }
    Asset* added = Add(type, key.path, std::move(asset));
    // Must follow Add, which clears the list of the slot it fills.
    cache_[key].loaded = std::move(loaded);
    return added;
}

std::unique_ptr<Asset> ResourceCache::RunLoader(const Key& key, const std::function<std::unique_ptr<Asset>()>& make,
                                                std::vector<Key>& loaded) {
    // pendingLoaded_ is one stack shared by nested loaders, and `first` marks where this one's
    // part begins. If a template has noted three keys when the third one's loader starts, that
    // loader gets first = 3, takes the keys from index 3 on and leaves the template its three.
    const auto first = static_cast<std::ptrdiff_t>(pendingLoaded_.size());
    // Also unwinds when a loader throws.
    struct Loading {
        ResourceCache& cache;
        std::ptrdiff_t first;
        std::vector<Key>& loaded;
        // Runs once `make` has finished and before the caller continues, so `loaded` is filled by
        // the time the caller reads it.
        ~Loading() {
            cache.loading_.pop_back();
            loaded.assign(cache.pendingLoaded_.begin() + first, cache.pendingLoaded_.end());
            cache.pendingLoaded_.erase(cache.pendingLoaded_.begin() + first, cache.pendingLoaded_.end());
        }
    } guard{*this, first, loaded};
    loading_.push_back(key);
    return make();
}

// Unlike Load, a hit here is not noted as a dependency of a running loader.
Asset* ResourceCache::Find(std::type_index type, std::string_view path) {
    auto it = cache_.find(KeyView{type, path});
    if (it == cache_.end()) return nullptr;
    MarkUsed(it->second);
    return it->second.asset.get();
}

Asset* ResourceCache::AddMade(std::type_index type, const std::string& path,
                              const std::function<std::unique_ptr<Asset>()>& make) {
    Key key{type, path};
    std::vector<Key> loaded;
    std::unique_ptr<Asset> asset = RunLoader(key, make, loaded);
    // Nothing is entered in missing_, so a later call may try again.
    if (!asset) return nullptr;
    Asset* added = Add(type, path, std::move(asset));
    cache_[key].loaded = std::move(loaded);
    return added;
}

Asset* ResourceCache::Add(std::type_index type, const std::string& path, std::unique_ptr<Asset> asset) {
    asset->path_ = path;
    // An unnamed asset takes the last part of its path: "Car/Car3" becomes "Car3".
    if (asset->name.empty()) {
        size_t slash = path.rfind('/');
        asset->name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    Key key{type, path};
    missing_.erase(key);
    Entry& slot = cache_[key];
    // Storing under a key already in use destroys the asset that was there.
    slot.asset = std::move(asset);
    slot.pinned = scene_ == 0;
    slot.usedIn = scene_;
    slot.loaded.clear();
    return slot.asset.get();
}

Asset* Resources::LoadType(std::type_index type, std::string_view path) {
    Engine* e = Engine::Current();
    if (!e) {
        Debug::LogError("Resources::Load called without an engine: " + std::string(path));
        return nullptr;
    }
    return e->resources().Load(type, path);
}
