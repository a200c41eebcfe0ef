/*
 * Forwards static preference calls to the store owned by the current engine, which is looked up
 * afresh on each call, so no pointer is kept between calls. Without an engine, reads return the
 * caller's default, HasKey is false and writes are dropped.
 */
#include "platform/store/PlayerPrefs.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/store/PreferenceStore.h"

namespace {
// Returns null after logging when no engine is current, so each caller tests the result before
// using it. The store belongs to the engine; callers must not delete it.
PreferenceStore* Store() {
    Engine* e = Engine::Current();
    if (!e) {
        Debug::LogError("PlayerPrefs used without an engine");
        return nullptr;
    }
    return &e->prefs();
}
}  // namespace

bool PlayerPrefs::HasKey(std::string_view key) { auto* s = Store(); return s && s->HasKey(key); }
int PlayerPrefs::GetInt(std::string_view key, int def) { auto* s = Store(); return s ? s->GetInt(key, def) : def; }
float PlayerPrefs::GetFloat(std::string_view key, float def) { auto* s = Store(); return s ? s->GetFloat(key, def) : def; }
std::string PlayerPrefs::GetString(std::string_view key, const std::string& def) { auto* s = Store(); return s ? s->GetString(key, def) : def; }
void PlayerPrefs::SetInt(std::string_view key, int value) { if (auto* s = Store()) s->SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { if (auto* s = Store()) s->SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, const std::string& value) { if (auto* s = Store()) s->SetString(key, value); }
void PlayerPrefs::DeleteKey(std::string_view key) { if (auto* s = Store()) s->DeleteKey(key); }
void PlayerPrefs::DeleteAll() { if (auto* s = Store()) s->DeleteAll(); }
void PlayerPrefs::Save() { if (auto* s = Store()) s->Commit(); }
