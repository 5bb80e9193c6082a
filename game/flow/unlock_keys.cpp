#include "game/flow/unlock_keys.h"

#include "engine/io/player_prefs.h"

namespace game {

bool HasSavedInt(const char* key) {
  // Another type reads as each default in turn; an int reads the same both times.
  return engine::PlayerPrefs::HasKey(key) && engine::PlayerPrefs::GetInt(key, 0) == engine::PlayerPrefs::GetInt(key, 1);
}

int SavedIntOr(const char* key, int absent) { return HasSavedInt(key) ? engine::PlayerPrefs::GetInt(key) : absent; }

void SavePrefInt(const char* key, int value) {
  engine::PlayerPrefs::SetInt(key, value);
  engine::PlayerPrefs::Save();
}

}  // namespace game
